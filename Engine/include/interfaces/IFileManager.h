// The engine's file system: two roots (the data folder beside the program and
// the per-user folder) and one index of every readable file, loose or inside a
// pack archive. Content names are relative UTF-8 paths with "/" separators and
// are looked up case-insensitively; the paths on disk keep their case.
#pragma once

#include "Singleton.h"
#include "interfaces/IFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

// Asked about each pack archive by its path relative to the root it lies in;
// true keeps the archive. An empty filter keeps every archive.
using tPackFilter = std::function<bool(const std::string& packPath)>;

class iFileManager : public cSingleton<iFileManager>
{
  public:
    ~iFileManager() override = default;

    virtual const std::u16string& getDataRoot() const = 0;
    virtual const std::u16string& getUserRoot() const = 0;
    // A file on disk outside the index, opened for reading and writing; the
    // missing folders of the path are created. Throws when it cannot be opened.
    virtual std::unique_ptr<iFile> openRealFileW(const std::u16string& path, bool create) = 0;
    virtual bool isAccessible(const std::u16string& path) = 0;
    // Appends the files of a folder (and of its sub-folders when recursive);
    // names beginning with "." are skipped.
    virtual void listDiskFiles(const std::u16string& folder, std::vector<std::u16string>& out,
                               bool recursive) = 0;
    virtual void moveFileW(const std::u16string& source, const std::u16string& destination) = 0;
    virtual void copyFileW(const std::u16string& source, const std::u16string& destination) = 0;
    virtual std::unique_ptr<iFile> openRealFile(const std::string& path, bool create) = 0;
    // The indexed file of a content name, or null when the name is unknown.
    // Loose files come through the enciphered layer, which reads plain files
    // unchanged; pass fileAccessRead | fileAccessWrite to rewrite one in place.
    virtual std::unique_ptr<iFile> openFile(const std::string& name, uint32_t access) = 0;
    // The file a per-user file of the name hides (the copy in a pack or the
    // data folder), opened for reading; null when the name has no such copy.
    virtual std::unique_ptr<iFile> openHiddenFile(const std::string& name) = 0;
    // The writer's entry point: a file below the per-user folder, written
    // enciphered. The new content replaces the old file only when the object
    // is closed without a failed write.
    virtual std::unique_ptr<iFile> openCryptFile(const std::string& name, bool create) = 0;
    virtual bool removeFile(const std::string& name) = 0;
    virtual bool exists(const std::string& name) const = 0;
    virtual bool existsOnDisk(const std::string& path) const = 0;
    virtual bool isUserFile(const std::string& name) const = 0;
    virtual void listFiles(const std::string& prefix, std::vector<std::string>& out,
                           bool descendants) const = 0;
    virtual void listUserFiles(const std::string& folder, std::vector<std::string>& out) = 0;
    virtual void moveFile(const std::string& source, const std::string& destination) = 0;
    // Copies an indexed file into the per-user folder, enciphered.
    virtual void copyFile(const std::string& source, const std::string& destination) = 0;
    virtual void update() = 0;
};

} // namespace Engine
