/*
 * Wraps one OpenAL source name that generate makes. Every call first goes through ready, which
 * traces an assertion line and refuses when there is no source name. Buffers are handed over as
 * OpenAL buffer names: one at a time with setBuffer, or as a stream with queueBuffer and
 * unqueuePlayed.
 */
#include "AudioSystem/OpenAL/AudioSourceAL.h"

#include "AudioSystem/OpenAL/AudioBufferAL.h"

#include <AL/al.h>

#include <algorithm>

namespace Engine
{

cAudioSourceAL::~cAudioSourceAL()
{
    // Zero means generate never succeeded, so there is no name to delete.
    if (m_source != 0) {
        ALuint name = m_source;
        alDeleteSources(1, &name);
    }
}

bool cAudioSourceAL::generate()
{
    // Calling generate again replaces the earlier source instead of keeping both.
    if (m_source != 0) {
        ALuint old = m_source;
        alDeleteSources(1, &old);
        m_source = 0;
    }
    alGetError();
    ALuint name = 0;
    alGenSources(1, &name);
    if (alGetError() != AL_NO_ERROR)
        return false;
    m_source = name;
    return true;
}

bool cAudioSourceAL::ready() const
{
    return ZD_AUDIO_CHECK(m_source != 0, "m_source != 0");
}

// Reads the source without calling ready; isPlaying and isPaused call ready first, and && stops
// them before this read when it fails.
int cAudioSourceAL::state() const
{
    ALint value = AL_INITIAL;
    alGetSourcei(m_source, AL_SOURCE_STATE, &value);
    return value;
}

void cAudioSourceAL::setBuffer(iAudioBuffer* buffer)
{
    if (!ready())
        return;
    // Every buffer of this device is an OpenAL buffer.
    auto* alBuffer = static_cast<cAudioBufferAL*>(buffer);
    // A null buffer, or one whose create failed, is traced and ignored, and the source keeps
    // whatever buffer it had.
    if (!ZD_AUDIO_CHECK(alBuffer != nullptr && alBuffer->getId() != 0, "b->getId() != 0"))
        return;
    alSourcei(m_source, AL_BUFFER, static_cast<ALint>(alBuffer->getId()));
}

void cAudioSourceAL::detachBuffer()
{
    // Buffer 0 detaches the current buffer.
    if (ready())
        alSourcei(m_source, AL_BUFFER, 0);
}

bool cAudioSourceAL::hasBuffer()
{
    if (!ready())
        return false;
    ALint buffer = 0;
    alGetSourcei(m_source, AL_BUFFER, &buffer);
    return buffer != 0;
}

void cAudioSourceAL::play()
{
    if (ready())
        alSourcePlay(m_source);
}

void cAudioSourceAL::pause()
{
    if (ready())
        alSourcePause(m_source);
}

void cAudioSourceAL::stop()
{
    if (ready())
        alSourceStop(m_source);
}

void cAudioSourceAL::setLooping(bool looping)
{
    if (ready())
        alSourcei(m_source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

bool cAudioSourceAL::isLooping()
{
    if (!ready())
        return false;
    ALint value = AL_FALSE;
    alGetSourcei(m_source, AL_LOOPING, &value);
    return value == AL_TRUE;
}

void cAudioSourceAL::setGain(float gain)
{
    if (ready())
        alSourcef(m_source, AL_GAIN, gain);
}

float cAudioSourceAL::getGain()
{
    if (!ready())
        return 0.0f;
    ALfloat value = 0.0f;
    alGetSourcef(m_source, AL_GAIN, &value);
    return value;
}

void cAudioSourceAL::setPitch(float pitch)
{
    if (ready())
        alSourcef(m_source, AL_PITCH, pitch);
}

float cAudioSourceAL::getPitch()
{
    if (!ready())
        return 0.0f;
    ALfloat value = 0.0f;
    alGetSourcef(m_source, AL_PITCH, &value);
    return value;
}

bool cAudioSourceAL::isPlaying()
{
    return ready() && state() == AL_PLAYING;
}

bool cAudioSourceAL::isPaused()
{
    return ready() && state() == AL_PAUSED;
}

bool cAudioSourceAL::queueBuffer(iAudioBuffer* buffer)
{
    auto* alBuffer = static_cast<cAudioBufferAL*>(buffer);
    // Refuses without writing an assertion line, unlike setBuffer; the caller sees only the false
    // result.
    if (!ready() || alBuffer == nullptr || alBuffer->getId() == 0)
        return false;
    alGetError();
    ALuint name = alBuffer->getId();
    alSourceQueueBuffers(m_source, 1, &name);
    return alGetError() == AL_NO_ERROR;
}

int cAudioSourceAL::unqueuePlayed()
{
    if (!ready())
        return 0;
    ALint played = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &played);
    int taken = 0;
    // Takes the played buffers in batches of at most 16 and throws the names away. For example, 20
    // played buffers are taken as 16 and then 4, and the call returns 20.
    while (taken < played) {
        ALuint names[16];
        const int now = std::min(played - taken, 16);
        alSourceUnqueueBuffers(m_source, now, names);
        taken += now;
    }
    return taken;
}

} // namespace Engine
