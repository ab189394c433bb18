// The graphics device's settings seam served by the engine's settings and
// constants services. A service that does not exist answers with defaults.
#pragma once

#include "graphics/GraphicsHost.h"

namespace Engine
{

// A final iGraphicsSettings with no state of its own. Every member forwards to the engine's
// settings or constants singleton as it exists at the moment of the call.
class cEngineGraphicsSettings final : public iGraphicsSettings
{
  public:
    bool settingInt(const std::string& section, const std::string& key, int& value) override;
    // Returns true only when the settings service exists and reported the key. On false the
    // caller's value is left untouched, so it can carry a default in.
    bool settingUInt(const std::string& section, const std::string& key, uint32_t& value) override;
    bool settingBool(const std::string& section, const std::string& key, bool& value) override;
    // The writers do nothing when the settings service is absent.
    void setSettingBool(const std::string& section, const std::string& key, bool value) override;
    void setSettingUInt(const std::string& section, const std::string& key,
                        uint32_t value) override;
    // The const readers never report failure: the fallback comes back whenever the constant cannot
    // be read.
    bool constBool(const std::string& section, const std::string& key, bool fallback) override;
    int constInt(const std::string& section, const std::string& key, int fallback) override;
    unsigned long constULong(const std::string& section, const std::string& key,
                             unsigned long fallback) override;
    float constFloat(const std::string& section, const std::string& key, float fallback) override;
    // These two take no fallback; the value passed in is kept unless the constants service fills
    // it in.
    void constColor(const std::string& section, const std::string& key, cColor& value) override;
    void constVector3(const std::string& section, const std::string& key, cVector3& value) override;
};

} // namespace Engine
