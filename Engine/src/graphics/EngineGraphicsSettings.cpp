/*
 * Adapts the engine's iSettings and iConstants singletons to the iGraphicsSettings interface that
 * the graphics device reads through. Each call looks up its singleton at that moment and keeps
 * nothing between calls. When the singleton is null, the setting readers return false, the
 * constant readers return their fallback, and the writers do nothing. The colour and vector
 * readers take no fallback: the caller's value stays as it was unless the constants service fills
 * it in.
 */
#include "graphics/EngineGraphicsSettings.h"

#include "interfaces/IConstants.h"
#include "interfaces/ISettings.h"

namespace Engine
{

bool cEngineGraphicsSettings::settingInt(const std::string& section, const std::string& key,
                                         int& value)
{
    iSettings* settings = iSettings::instance();
    // The null test short-circuits, so without a settings service the call returns false and never
    // touches value.
    return settings != nullptr && settings->getInt(section, key, value);
}

bool cEngineGraphicsSettings::settingUInt(const std::string& section, const std::string& key,
                                          uint32_t& value)
{
    iSettings* settings = iSettings::instance();
    // The read goes through a local unsigned int seeded with the caller's value. The caller's
    // value is replaced only after getUInt reports success, so a failed read leaves it exactly as
    // passed.
    unsigned int read = value;
    if (settings == nullptr || !settings->getUInt(section, key, read))
        return false;
    value = read;
    return true;
}

bool cEngineGraphicsSettings::settingBool(const std::string& section, const std::string& key,
                                          bool& value)
{
    iSettings* settings = iSettings::instance();
    return settings != nullptr && settings->getBool(section, key, value);
}

void cEngineGraphicsSettings::setSettingBool(const std::string& section, const std::string& key,
                                             bool value)
{
    // Without a settings service the write is dropped silently; nothing is queued for later.
    if (iSettings* settings = iSettings::instance())
        settings->setBool(section, key, value);
}

void cEngineGraphicsSettings::setSettingUInt(const std::string& section, const std::string& key,
                                             uint32_t value)
{
    if (iSettings* settings = iSettings::instance()) {
        // The value is handed to setUInt as an unsigned int, the same type settingUInt reads back
        // through.
        const unsigned int stored = value;
        settings->setUInt(section, key, stored);
    }
}

bool cEngineGraphicsSettings::constBool(const std::string& section, const std::string& key,
                                        bool fallback)
{
    // value starts as the fallback so that the fallback comes back when the constants service is
    // absent. The service is also given the fallback for a key it lacks.
    bool value = fallback;
    if (iConstants* constants = iConstants::instance())
        constants->getBool(section, key, value, fallback);
    return value;
}

int cEngineGraphicsSettings::constInt(const std::string& section, const std::string& key,
                                      int fallback)
{
    int value = fallback;
    if (iConstants* constants = iConstants::instance())
        constants->getInt(section, key, value, fallback);
    return value;
}

unsigned long cEngineGraphicsSettings::constULong(const std::string& section,
                                                  const std::string& key, unsigned long fallback)
{
    unsigned long value = fallback;
    if (iConstants* constants = iConstants::instance())
        constants->getULong(section, key, value, fallback);
    return value;
}

float cEngineGraphicsSettings::constFloat(const std::string& section, const std::string& key,
                                          float fallback)
{
    float value = fallback;
    if (iConstants* constants = iConstants::instance())
        constants->getFloat(section, key, value, fallback);
    return value;
}

void cEngineGraphicsSettings::constColor(const std::string& section, const std::string& key,
                                         cColor& value)
{
    if (iConstants* constants = iConstants::instance())
        constants->getColor(section, key, value);
}

void cEngineGraphicsSettings::constVector3(const std::string& section, const std::string& key,
                                           cVector3& value)
{
    if (iConstants* constants = iConstants::instance())
        constants->getVector3(section, key, value);
}

} // namespace Engine
