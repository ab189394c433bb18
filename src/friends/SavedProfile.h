// A copy of the player's profile files for the backup service: each listed
// file read whole, in list order. A listed file that is missing makes the copy
// invalid, and an invalid copy is never sent.
#pragma once

#include "friends/NetworkService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace diz
{

class cSaveFile
{
  public:
    // Reads the whole file through the file manager; an unreadable file leaves
    // the data empty.
    explicit cSaveFile(const std::string& path);
    virtual ~cSaveFile() = default;

    const std::string& getName() const { return m_name; }
    const std::vector<uint8_t>& getData() const { return m_data; }

  private:
    std::string m_name;
    std::vector<uint8_t> m_data;
};

class iSavedProfile
{
  public:
    virtual ~iSavedProfile() = default;
};

class cSavedProfile : public iSavedProfile
{
  public:
    // Stops at the first listed file that does not exist; the files read so far stay.
    explicit cSavedProfile(const std::vector<std::string>& paths);

    bool isValid() const { return m_valid; }
    uint8_t getVersion() const { return m_version; }
    const std::vector<std::shared_ptr<cSaveFile>>& getFiles() const { return m_files; }

  private:
    std::vector<std::shared_ptr<cSaveFile>> m_files;
    uint8_t m_version = 1;
    bool m_valid = true;
};

} // namespace diz

// The backup service's component: sends a profile with the player's label and
// score to the address its creator gave it.
class cProfileBackupClient : public iNetworkComponent
{
  public:
    virtual void saveProfile(const std::u16string& humanName, int32_t score,
                             const diz::iSavedProfile& profile) = 0;
};
