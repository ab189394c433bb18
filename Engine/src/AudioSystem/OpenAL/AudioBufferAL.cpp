/*
 * Wraps one OpenAL buffer name. create checks the format, makes the name and remembers rate, depth
 * and channels; setData then picks the OpenAL format from those and uploads the samples. Each
 * OpenAL call's error flag is cleared before it and read after it.
 */
#include "AudioSystem/OpenAL/AudioBufferAL.h"

#include <AL/al.h>

#include <climits>

namespace Engine
{

cAudioBufferAL::~cAudioBufferAL()
{
    deleteBuffer();
}

void cAudioBufferAL::deleteBuffer()
{
    if (m_buffer == 0)
        return;
    ALuint name = m_buffer;
    alDeleteBuffers(1, &name);
    m_buffer = 0;
}

bool cAudioBufferAL::create(uint32_t sampleRate, uint32_t bitsPerSample, uint32_t channels,
                            uint32_t /*byteSize*/)
{
    // Dropped first, so a refused or failed create leaves no buffer: getId gives 0 and setData
    // refuses.
    deleteBuffer();
    // Rate and byte size must fit the signed size type OpenAL takes; see also the check in
    // setData.
    if ((bitsPerSample != 8 && bitsPerSample != 16) || (channels != 1 && channels != 2) ||
        sampleRate == 0 || sampleRate > INT_MAX)
        return false;
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR)
        return false;
    m_buffer = name;
    m_sampleRate = sampleRate;
    m_bitsPerSample = bitsPerSample;
    m_channels = channels;
    return true;
}

bool cAudioBufferAL::setData(const void* data, uint32_t byteSize)
{
    if (!ZD_AUDIO_CHECK(m_buffer != 0, "m_buffer != 0"))
        return false;
    if (byteSize > INT_MAX)
        return false;
    ALenum format;
    // For example, 2 channels at 16 bits gives AL_FORMAT_STEREO16.
    if (m_channels == 1)
        format = m_bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    else
        format = m_bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    alGetError();
    alBufferData(m_buffer, format, data, static_cast<ALsizei>(byteSize),
                 static_cast<ALsizei>(m_sampleRate));
    return alGetError() == AL_NO_ERROR;
}

} // namespace Engine
