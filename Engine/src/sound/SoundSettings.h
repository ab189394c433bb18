// Where the sound volumes are kept between runs: section "Sound", keys "Sound"
// and "Music" of the engine settings. The engine installs its settings here;
// without them the volumes start at full and are not saved.
#pragma once

namespace Engine
{

class iSoundSettings
{
  public:
    virtual ~iSoundSettings() = default;
    // Leaves value unchanged when the section or key is missing.
    virtual void getFloat(const char* section, const char* key, float& value) = 0;
    virtual void setFloat(const char* section, const char* key, float value) = 0;
};

// Installs the settings (not owned); null removes them.
void setSoundSettings(iSoundSettings* settings);
iSoundSettings* getSoundSettings();

// A stored or handed-in volume brought into 0..1; a value that is not a
// number becomes the fallback.
float clampVolume(float volume, float fallback = 1.0f);

} // namespace Engine
