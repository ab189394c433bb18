// The file manager: the data folder beside the program, the per-user folder,
// and one index of every readable file in them and in their pack archives.
//
// Index keys are content names folded to lower case; each entry keeps the name
// as it is spelled on disk or in the archive, because Linux file systems are
// case-sensitive. The roots are never folded either: an install below
// "/opt/Games/" must keep working.
//
// Precedence of a name, highest first: a loose file in the user folder; an
// entry of a pack in the user folder (the last pack in byte order); an entry of
// a pack in the data folder (the last pack); a loose file in the data folder.
#pragma once

#include "interfaces/IFileManager.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Engine
{

class cFileManager : public iFileManager
{
  public:
    struct sIndexEntry {
        // Empty for a loose data file, userSource for a loose user file,
        // otherwise the path of the pack archive relative to its root.
        std::string source;
        // 1 when the source lies below the data root, 0 below the user root.
        int32_t inData = 0;
        // The name as spelled on disk (relative to the root) or in the archive.
        std::string path;
    };
    using tIndex = std::map<std::string, sIndexEntry>;

    static constexpr const char* userSource = "#common#";

    // programFolder: the folder the data folder "data/" lies in (an empty one
    // means the current folder). Reads the per-user folder's name through
    // fileServices().appFolderNames and throws "app_directory not defined."
    // without one. A pack of the data folder that cannot be read stops
    // construction with the pack finder's exception; one of the per-user
    // folder is skipped with a warning.
    // A non-empty dataFolder names the data folder itself (the --data switch)
    // instead of the "data/" folder beside the program.
    cFileManager(const std::u16string& programFolder, const std::string& packExtension,
                 tPackFilter packFilter = {}, const std::u16string& dataFolder = {});
    ~cFileManager() override;

    const std::u16string& getDataRoot() const override { return m_dataRoot; }
    const std::u16string& getUserRoot() const override { return m_userRoot; }
    std::unique_ptr<iFile> openRealFileW(const std::u16string& path, bool create) override;
    bool isAccessible(const std::u16string& path) override;
    void listDiskFiles(const std::u16string& folder, std::vector<std::u16string>& out,
                       bool recursive) override;
    void moveFileW(const std::u16string& source, const std::u16string& destination) override;
    void copyFileW(const std::u16string& source, const std::u16string& destination) override;
    std::unique_ptr<iFile> openRealFile(const std::string& path, bool create) override;
    std::unique_ptr<iFile> openFile(const std::string& name, uint32_t access) override;
    std::unique_ptr<iFile> openHiddenFile(const std::string& name) override;
    std::unique_ptr<iFile> openCryptFile(const std::string& name, bool create) override;
    bool removeFile(const std::string& name) override;
    bool exists(const std::string& name) const override;
    bool existsOnDisk(const std::string& path) const override;
    bool isUserFile(const std::string& name) const override;
    void listFiles(const std::string& prefix, std::vector<std::string>& out,
                   bool descendants) const override;
    void listUserFiles(const std::string& folder, std::vector<std::string>& out) override;
    void moveFile(const std::string& source, const std::string& destination) override;
    void copyFile(const std::string& source, const std::string& destination) override;
    void update() override {}

    // The text after the last dot, folded; empty without a dot. A dot in a
    // folder name counts, so "a.b/c" gives "b/c".
    static std::string getExtension(const std::string& path);
    // The text after the last "/", folded; the whole path folded without one.
    static std::string getFileName(const std::string& path);

  private:
    void build(const std::u16string& programFolder, const tPackFilter& packFilter,
               const std::u16string& dataFolder);
    void listFilesRelative(const std::u16string& root, std::vector<std::string>& out,
                           bool recursive);
    std::unique_ptr<iFile> openEntry(const std::string& key, const sIndexEntry& entry,
                                     uint32_t access);
    void indexFolder(const std::vector<std::string>& names, const std::string& tag);
    void indexPacks(const std::u16string& root, int32_t inData, tIndex& index,
                    const tPackFilter& packFilter);
    std::u16string readUserFolderName() const;
    void moveOnDisk(const std::string& source, const std::string& destination);
    void enterMovedFile(const std::string& destination);

    std::u16string m_dataRoot;
    std::u16string m_userRoot;
    tIndex m_fileIndex;
    // What lies below the data root and in packs, kept so that removing a user
    // file can bring back the file it hid.
    tIndex m_dataIndex;
    std::set<std::string> m_packList;
    std::string m_packExtension;
};

} // namespace Engine
