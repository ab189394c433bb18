// Helpers shared by the file tests: temporary folders, raw file bytes, zip
// archives built with minizip's writer (including entries whose declared sizes
// lie), and a recorder for the file code's neighbour services.
#pragma once

#include "file/FileServices.h"
#include "interfaces/IFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fileTest
{

// A fresh folder below /tmp whose name holds capitals, removed with its content.
class cTempFolder
{
  public:
    cTempFolder();
    ~cTempFolder();
    cTempFolder(const cTempFolder&) = delete;
    cTempFolder& operator=(const cTempFolder&) = delete;

    // Ends without a slash.
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
};

// Writes a file, creating its folders.
void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);
bool fileExists(const std::string& path);
// Permission bits (e.g. 0700) of a file or folder.
unsigned permissionsOf(const std::string& path);
// Names (not paths) in a folder, dot-files included, sorted.
std::vector<std::string> folderNames(const std::string& folder);

// Reads a file object from its position to its end.
std::string readAll(Engine::iFile& file);

struct sZipEntry {
    std::string name;
    std::string data;
    bool deflate = true;
};
void makeZip(const std::string& path, const std::vector<sZipEntry>& entries);

// One deflated entry whose header declares `declaredSize` uncompressed bytes
// and `crc` whatever the data really is.
void makeLyingZip(const std::string& path, const std::string& name, const std::string& data,
                  uint32_t declaredSize, uint32_t crc);
// A stored entry whose two headers claim `compressedSize` compressed bytes.
void makeZipClaimingCompressedSize(const std::string& path, const std::string& name,
                                   const std::string& data, uint32_t compressedSize);
uint32_t crcOf(const std::string& data);

// A small deterministic generator for mutation tests (the same recurrence the
// game uses, so runs repeat exactly).
class cTestRandom
{
  public:
    explicit cTestRandom(uint32_t seed) : m_state(seed) {}
    uint32_t next()
    {
        m_state = m_state * 214013u + 2531011u;
        return (m_state >> 16) & 0x7FFF;
    }
    uint32_t below(uint32_t limit) { return limit == 0 ? 0 : (next() << 15 | next()) % limit; }

  private:
    uint32_t m_state;
};

// Lowers the process's file size limit for its lifetime, so that writes past
// it fail the way a full disk makes them fail.
class cFileSizeLimit
{
  public:
    explicit cFileSizeLimit(uint64_t bytes);
    ~cFileSizeLimit();
    cFileSizeLimit(const cFileSizeLimit&) = delete;
    cFileSizeLimit& operator=(const cFileSizeLimit&) = delete;

  private:
    uint64_t m_oldLimit = 0;
    void (*m_oldHandler)(int) = nullptr;
};

// Points the file services at a test world and records what they are told;
// restores the defaults when it goes.
class cServiceRecorder
{
  public:
    cServiceRecorder(const std::string& appDataFolder, const std::u16string& appDirectory,
                     const std::u16string& windowTitle = u"");
    ~cServiceRecorder();

    std::vector<std::string> messageBoxes; // "caption|text"
    std::vector<std::string> debugLines;
    std::vector<std::string> errorTexts;
    std::vector<std::string> detached;
    Engine::sAppFolderNames names;
};

} // namespace fileTest
