/*
 * Forwards the sound manager's float settings to the engine's settings service; while no service
 * exists, a get leaves value as it was and a set is dropped.
 */
#include "sound/EngineSoundSettings.h"

#include "interfaces/ISettings.h"

namespace Engine
{

void cEngineSoundSettings::getFloat(const char* section, const char* key, float& value)
{
    if (iSettings* settings = iSettings::instance())
        settings->getFloat(section, key, value);
}

void cEngineSoundSettings::setFloat(const char* section, const char* key, float value)
{
    if (iSettings* settings = iSettings::instance())
        settings->setFloat(section, key, value);
}

} // namespace Engine
