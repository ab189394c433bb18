// The sound manager's settings seam served by the engine's settings service.
#pragma once

#include "sound/SoundSettings.h"

namespace Engine
{

class cEngineSoundSettings final : public iSoundSettings
{
  public:
    void getFloat(const char* section, const char* key, float& value) override;
    void setFloat(const char* section, const char* key, float value) override;
};

} // namespace Engine
