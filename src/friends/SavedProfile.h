// A copy of the player's profile files for the backup service: each listed file
// read whole, in list order, packed into one zlib-compressed blob with a SHA-1
// fingerprint. A listed file that is missing makes the copy invalid, and an
// invalid copy is never sent.
//
// The raw blob, little-endian: the version byte (1), then per file a record
//   uint32 n, the name (n bytes), uint32 m, the file's bytes (m bytes),
// with no count and no terminator. Names are relative to the per-user folder
// (as the file manager names its files); an absolute path never leaves the
// machine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sSavedProfileData {
    // 40 lower-case hexadecimal digits of the SHA-1 of data; empty when the
    // blob could not be made.
    std::string hash;
    // The compressed blob.
    std::vector<uint8_t> data;
};

namespace diz
{

class cSaveFile
{
  public:
    // Reads the whole file through the file manager; an unreadable file leaves
    // the data empty.
    explicit cSaveFile(const std::string& path);
    virtual ~cSaveFile() = default;

    // The file's record: name length, name, data length, data.
    virtual std::vector<uint8_t> serialize() const;
    const std::string& getName() const { return m_name; }
    const std::vector<uint8_t>& getData() const { return m_data; }

  private:
    std::string m_name;
    std::vector<uint8_t> m_data;
};

// The name a path travels under: relative to the per-user folder, or the bare
// file name of any other absolute path.
std::string savedFileName(const std::string& path);

class iSavedProfile
{
  public:
    virtual ~iSavedProfile() = default;
    virtual sSavedProfileData getData() const = 0;
};

class cSavedProfile : public iSavedProfile
{
  public:
    // Stops at the first listed file that does not exist; the files read so far stay.
    explicit cSavedProfile(const std::vector<std::string>& paths);

    bool isValid() const { return m_valid; }
    const std::vector<std::shared_ptr<cSaveFile>>& getFiles() const { return m_files; }

    // The version byte and the file records, uncompressed.
    std::vector<uint8_t> rawBlob() const;
    // The compressed blob (zlib, level 9) and its hash.
    sSavedProfileData getData() const override;

  private:
    std::vector<std::shared_ptr<cSaveFile>> m_files;
    uint8_t m_version = 1;
    bool m_valid = true;
};

} // namespace diz
