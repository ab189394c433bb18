// The fixed configuration values of the engine and the game: typed values by
// section and key, read once from "sys/constants.xml" and never written back.
// Frame-rate limits, developer switches, folder names and tuning values.
//
// Getters without a default behave as the settings' getters: true when the key
// exists, and a missing key is added empty with the output left as it was.
// Getters with a default store the default's text under a missing key, read it
// back into the output and return false; the next call then finds it and
// returns true. A key present with an empty or unreadable text leaves the
// output as the caller passed it: the default is not applied then.
#pragma once

#include "Math.h"
#include "Singleton.h"

#include <string>

namespace Engine
{

class iConstants : public cSingleton<iConstants>
{
  public:
    ~iConstants() override = default;

    virtual bool getWString(const std::string& section, const std::string& key,
                            std::u16string& out) = 0;
    // The whole stored text in UTF-8, spaces included.
    virtual bool getString(const std::string& section, const std::string& key,
                           std::string& out) = 0;
    virtual bool getVector3(const std::string& section, const std::string& key, cVector3& out) = 0;
    virtual bool getColor(const std::string& section, const std::string& key, cColor& out) = 0;

    // A float default comes back at 6 significant digits after a miss.
    virtual bool getFloat(const std::string& section, const std::string& key, float& out,
                          float defaultValue) = 0;
    // Decimal only: a text beginning "0x" reads as 0.
    virtual bool getULong(const std::string& section, const std::string& key, unsigned long& out,
                          unsigned long defaultValue) = 0;
    virtual bool getLong(const std::string& section, const std::string& key, long& out,
                         long defaultValue) = 0;
    virtual bool getUInt(const std::string& section, const std::string& key, unsigned int& out,
                         unsigned int defaultValue) = 0;
    virtual bool getInt(const std::string& section, const std::string& key, int& out,
                        int defaultValue) = 0;
    // Only the numbers 0 and 1 are read; any other text leaves the output.
    virtual bool getBool(const std::string& section, const std::string& key, bool& out,
                         bool defaultValue) = 0;
};

} // namespace Engine
