/*
 * Holds the single installed settings pointer and clamps volumes: NaN gives the fallback, and any
 * other value is pinned to 0..1.
 */
#include "sound/SoundSettings.h"

#include <cmath>

namespace Engine
{

namespace
{
iSoundSettings* g_settings = nullptr;
} // namespace

void setSoundSettings(iSoundSettings* settings)
{
    g_settings = settings;
}

iSoundSettings* getSoundSettings()
{
    return g_settings;
}

float clampVolume(float volume, float fallback)
{
    if (std::isnan(volume))
        return fallback;
    return volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

} // namespace Engine
