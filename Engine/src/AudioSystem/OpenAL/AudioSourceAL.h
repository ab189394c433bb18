// One OpenAL source: plays a buffer with its own gain, pitch and looping.
#pragma once

#include "AudioSystem/AudioDevice.h"

namespace Engine
{

class cAudioSourceAL final : public iAudioSource
{
  public:
    cAudioSourceAL() = default;
    ~cAudioSourceAL() override;
    cAudioSourceAL(const cAudioSourceAL&) = delete;
    cAudioSourceAL& operator=(const cAudioSourceAL&) = delete;

    // Makes the OpenAL source; false when the library has none left.
    bool generate();

    void setBuffer(iAudioBuffer* buffer) override;
    void detachBuffer() override;
    bool hasBuffer() override;
    void play() override;
    void pause() override;
    void stop() override;
    void setLooping(bool looping) override;
    bool isLooping() override;
    void setGain(float gain) override;
    float getGain() override;
    void setPitch(float pitch) override;
    float getPitch() override;
    bool isPlaying() override;
    bool isPaused() override;
    bool queueBuffer(iAudioBuffer* buffer) override;
    int unqueuePlayed() override;

  private:
    bool ready() const;
    int state() const;

    uint32_t m_source = 0;
};

} // namespace Engine
