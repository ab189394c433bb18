// The user's settings service: "sys/settings.xml" read once at start (the
// per-user copy first, then the one shipped in the data folder) and written
// back to the per-user folder by every save and once more at shutdown.
//
// The saved file is one line of UTF-16 XML behind a byte-order mark:
// <?xml version="1.0" encoding="UTF-16"?><main><graphics height="640" .../></main>
// with sections and keys in ascending byte order.
#pragma once

#include "interfaces/ISettings.h"
#include "logic/SettingsSections.h"

#include <string>

namespace Engine
{

class cSettings final : public iSettings
{
  public:
    // Loads at once. Throws "Object already exist." when a settings service
    // exists.
    explicit cSettings(const std::string& path);
    // Saves; a failed save is logged, never thrown.
    ~cSettings() override;

    bool getColor(const std::string& section, const std::string& key, cColor& out) override;
    bool getWString(const std::string& section, const std::string& key,
                    std::u16string& out) override;
    bool getString(const std::string& section, const std::string& key, std::string& out) override;
    bool getVector3(const std::string& section, const std::string& key, cVector3& out) override;
    bool getFloat(const std::string& section, const std::string& key, float& out) override;
    bool getULong(const std::string& section, const std::string& key, unsigned long& out) override;
    bool getLong(const std::string& section, const std::string& key, long& out) override;
    bool getUInt(const std::string& section, const std::string& key, unsigned int& out) override;
    bool getInt(const std::string& section, const std::string& key, int& out) override;
    bool getBool(const std::string& section, const std::string& key, bool& out) override;

    void setColor(const std::string& section, const std::string& key, const cColor& value) override;
    void setWString(const std::string& section, const std::string& key,
                    const std::u16string& value) override;
    void setString(const std::string& section, const std::string& key,
                   const std::string& value) override;
    void setVector3(const std::string& section, const std::string& key,
                    const cVector3& value) override;
    void setFloat(const std::string& section, const std::string& key, const float& value) override;
    void setULong(const std::string& section, const std::string& key,
                  const unsigned long& value) override;
    void setLong(const std::string& section, const std::string& key, const long& value) override;
    void setUInt(const std::string& section, const std::string& key,
                 const unsigned int& value) override;
    void setInt(const std::string& section, const std::string& key, const int& value) override;
    void setBool(const std::string& section, const std::string& key, const bool& value) override;

    // Replaces the per-user file whole; the old file stays when the save
    // fails (the failure is logged). Never throws.
    void save() override;
    // Adds what the file holds to the values in memory. A file that is not
    // well-formed XML, or is empty, is not trusted in part: nothing of it is
    // used, a copy of a per-user one is kept beside it with ".damaged" added
    // to its name (the next save replaces it), the values of the copy shipped
    // in the data folder are used instead, and the failure is logged.
    void load();

    // The text that save writes, without the byte-order mark.
    std::u16string buildText() const;

  private:
    // Reads the copy of the file that a per-user one hides; false when there
    // is none or it is damaged too.
    bool loadShipped();
    void setText(const std::string& section, const std::string& key, std::u16string text);

    tSettingSections m_sections;
    std::string m_path;
};

} // namespace Engine
