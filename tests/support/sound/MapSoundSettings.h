// Sound settings kept in a map by "section/key", for the sound manager's tests.
#pragma once

#include "sound/SoundSettings.h"

#include <map>
#include <string>

namespace zdtest
{

class cMapSoundSettings final : public Engine::iSoundSettings
{
  public:
    void getFloat(const char* section, const char* key, float& value) override
    {
        auto found = m_values.find(std::string(section) + "/" + key);
        if (found != m_values.end())
            value = found->second;
    }
    void setFloat(const char* section, const char* key, float value) override
    {
        m_values[std::string(section) + "/" + key] = value;
    }
    std::map<std::string, float> m_values;
};

} // namespace zdtest
