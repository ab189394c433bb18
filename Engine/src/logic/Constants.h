// The constants service: "sys/constants.xml" read once at start and never
// written. Getters of missing keys add them in memory only.
#pragma once

#include "interfaces/IConstants.h"
#include "logic/SettingsSections.h"

#include <string>

namespace Engine
{

class cConstants final : public iConstants
{
  public:
    // Loads at once. Throws "Object already exist." when a constants service
    // exists.
    explicit cConstants(const std::string& path);
    ~cConstants() override = default;

    bool getWString(const std::string& section, const std::string& key,
                    std::u16string& out) override;
    bool getString(const std::string& section, const std::string& key, std::string& out) override;
    bool getVector3(const std::string& section, const std::string& key, cVector3& out) override;
    bool getColor(const std::string& section, const std::string& key, cColor& out) override;
    bool getFloat(const std::string& section, const std::string& key, float& out,
                  float defaultValue) override;
    bool getULong(const std::string& section, const std::string& key, unsigned long& out,
                  unsigned long defaultValue) override;
    bool getLong(const std::string& section, const std::string& key, long& out,
                 long defaultValue) override;
    bool getUInt(const std::string& section, const std::string& key, unsigned int& out,
                 unsigned int defaultValue) override;
    bool getInt(const std::string& section, const std::string& key, int& out,
                int defaultValue) override;
    bool getBool(const std::string& section, const std::string& key, bool& out,
                 bool defaultValue) override;

    // Adds what the file holds. A missing file gives no constants; a file that
    // is not well-formed gives what was read before the fault, and the fault
    // is logged.
    void load();

  private:
    tSettingSections m_sections;
    std::string m_path;
};

} // namespace Engine
