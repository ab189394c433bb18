// One OpenAL buffer holding a block of 8- or 16-bit, mono or stereo PCM.
#pragma once

#include "AudioSystem/AudioDevice.h"

namespace Engine
{

class cAudioBufferAL final : public iAudioBuffer
{
  public:
    cAudioBufferAL() = default;
    ~cAudioBufferAL() override;
    cAudioBufferAL(const cAudioBufferAL&) = delete;
    cAudioBufferAL& operator=(const cAudioBufferAL&) = delete;

    // Replaces any earlier OpenAL buffer. Formats OpenAL cannot take as they
    // are (other depths, more channels) are refused here rather than being
    // uploaded under a wrong format.
    bool create(uint32_t sampleRate, uint32_t bitsPerSample, uint32_t channels,
                uint32_t byteSize) override;
    bool setData(const void* data, uint32_t byteSize) override;

    // The OpenAL buffer name, 0 while there is none.
    uint32_t getId() const { return m_buffer; }

  private:
    void deleteBuffer();

    uint32_t m_buffer = 0;
    uint32_t m_sampleRate = 0;
    uint32_t m_bitsPerSample = 0;
    uint32_t m_channels = 0;
};

} // namespace Engine
