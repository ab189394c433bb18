// The user's settings: typed values by section and key, kept as text and saved
// to "sys/settings.xml" in the per-user folder. Graphics mode, volumes, the
// measured performance class and the payments group live here; fixed tuning
// values belong to the constants instead.
//
// A getter returns true when the key exists; a missing key is added with an
// empty value (so the next save lists it) and the output keeps what the caller
// put in it. An empty or unreadable stored text also leaves the output as it
// was, except for the two string getters, which copy any text. Setters change
// memory only; the file is written by the next save.
#pragma once

#include "Math.h"
#include "Singleton.h"

#include <string>

namespace Engine
{

class iSettings : public cSingleton<iSettings>
{
  public:
    ~iSettings() override = default;

    // Hexadecimal: up to 6 characters RRGGBB (alpha kept), more AARRGGBB.
    virtual bool getColor(const std::string& section, const std::string& key, cColor& out) = 0;
    virtual bool getWString(const std::string& section, const std::string& key,
                            std::u16string& out) = 0;
    // The whole stored text in UTF-8, spaces included.
    virtual bool getString(const std::string& section, const std::string& key,
                           std::string& out) = 0;
    virtual bool getVector3(const std::string& section, const std::string& key, cVector3& out) = 0;
    virtual bool getFloat(const std::string& section, const std::string& key, float& out) = 0;
    // Decimal only: a text beginning "0x" reads as 0.
    virtual bool getULong(const std::string& section, const std::string& key,
                          unsigned long& out) = 0;
    virtual bool getLong(const std::string& section, const std::string& key, long& out) = 0;
    virtual bool getUInt(const std::string& section, const std::string& key, unsigned int& out) = 0;
    virtual bool getInt(const std::string& section, const std::string& key, int& out) = 0;
    // Only the numbers 0 and 1 are read; any other text leaves the output (and
    // the getter still returns true).
    virtual bool getBool(const std::string& section, const std::string& key, bool& out) = 0;

    // "0x" and the packed ARGB value in lower-case hexadecimal.
    virtual void setColor(const std::string& section, const std::string& key,
                          const cColor& value) = 0;
    virtual void setWString(const std::string& section, const std::string& key,
                            const std::u16string& value) = 0;
    virtual void setString(const std::string& section, const std::string& key,
                           const std::string& value) = 0;
    // Three floats separated by single spaces.
    virtual void setVector3(const std::string& section, const std::string& key,
                            const cVector3& value) = 0;
    // At most 6 significant digits.
    virtual void setFloat(const std::string& section, const std::string& key,
                          const float& value) = 0;
    virtual void setULong(const std::string& section, const std::string& key,
                          const unsigned long& value) = 0;
    virtual void setLong(const std::string& section, const std::string& key, const long& value) = 0;
    virtual void setUInt(const std::string& section, const std::string& key,
                         const unsigned int& value) = 0;
    virtual void setInt(const std::string& section, const std::string& key, const int& value) = 0;
    // "1" or "0".
    virtual void setBool(const std::string& section, const std::string& key, const bool& value) = 0;
    // Writes the settings file now (a failed write is logged, never thrown).
    virtual void save() {}
};

} // namespace Engine
