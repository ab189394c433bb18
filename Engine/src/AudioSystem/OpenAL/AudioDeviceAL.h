// The audio device on OpenAL Soft: the system's default output with one
// context. Distance attenuation is switched off, so every source is heard at
// its own gain wherever it is placed.
#pragma once

#include "AudioSystem/AudioDevice.h"

#include <AL/alc.h>

namespace Engine
{

class cAudioDeviceAL final : public iAudioDevice
{
  public:
    cAudioDeviceAL() = default;
    ~cAudioDeviceAL() override;
    cAudioDeviceAL(const cAudioDeviceAL&) = delete;
    cAudioDeviceAL& operator=(const cAudioDeviceAL&) = delete;

    bool open() override;
    void close() override;
    iAudioSource* createSource() override;
    iAudioBuffer* createBuffer() override;
    void suspend() override;
    void resume() override;

  private:
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
};

} // namespace Engine
