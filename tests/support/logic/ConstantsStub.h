// A constants stand-in for tests and fuzz targets: it answers the strings it
// is given and finds nothing else.
#pragma once

#include "interfaces/IConstants.h"

#include <map>
#include <string>

namespace profileTest
{

// Answers the string constants it is given; every other getter finds nothing.
class cConstantsStub : public Engine::iConstants
{
  public:
    std::map<std::string, std::string> strings; // "section/key" -> text

    bool getWString(const std::string&, const std::string&, std::u16string&) override
    {
        return false;
    }
    bool getString(const std::string& section, const std::string& key, std::string& out) override
    {
        const auto found = strings.find(section + "/" + key);
        if (found == strings.end())
            return false;
        out = found->second;
        return true;
    }
    bool getVector3(const std::string&, const std::string&, Engine::cVector3&) override
    {
        return false;
    }
    bool getColor(const std::string&, const std::string&, Engine::cColor&) override
    {
        return false;
    }
    bool getFloat(const std::string&, const std::string&, float&, float) override { return false; }
    bool getULong(const std::string&, const std::string&, unsigned long&, unsigned long) override
    {
        return false;
    }
    bool getLong(const std::string&, const std::string&, long&, long) override { return false; }
    bool getUInt(const std::string&, const std::string&, unsigned int&, unsigned int) override
    {
        return false;
    }
    bool getInt(const std::string&, const std::string&, int&, int) override { return false; }
    bool getBool(const std::string&, const std::string&, bool&, bool) override { return false; }
};

} // namespace profileTest
