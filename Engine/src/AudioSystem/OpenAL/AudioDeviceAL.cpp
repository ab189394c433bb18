/*
 * Opens the system's default output with one context and makes it current, so the source and
 * buffer calls need no context argument. Sources and buffers are plain heap objects that the
 * caller owns. suspend and resume pause and restart the context's processing.
 */
#include "AudioSystem/OpenAL/AudioDeviceAL.h"

#include "AudioSystem/OpenAL/AudioBufferAL.h"
#include "AudioSystem/OpenAL/AudioSourceAL.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace Engine
{

std::unique_ptr<iAudioDevice> makeLibraryAudioDevice()
{
    return std::make_unique<cAudioDeviceAL>();
}

cAudioDeviceAL::~cAudioDeviceAL()
{
    close();
}

bool cAudioDeviceAL::open()
{
    // A second open keeps the device and context that are already open.
    if (m_device != nullptr)
        return true;
    m_device = alcOpenDevice(nullptr);
    if (m_device == nullptr)
        return false;
    m_context = alcCreateContext(m_device, nullptr);
    // Without a context the device is closed again and the state stays empty, so a later open
    // starts over.
    if (m_context == nullptr) {
        alcCloseDevice(m_device);
        m_device = nullptr;
        return false;
    }
    alcMakeContextCurrent(m_context);
    // No distance attenuation: each source plays at its own gain.
    alDistanceModel(AL_NONE);
    alcProcessContext(m_context);
    return true;
}

void cAudioDeviceAL::close()
{
    if (m_device == nullptr)
        return;
    // The context stops being current before it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
    m_context = nullptr;
    m_device = nullptr;
}

iAudioSource* cAudioDeviceAL::createSource()
{
    // Null when OpenAL cannot make another source; the half-made object is deleted first.
    auto* source = new cAudioSourceAL();
    if (!source->generate()) {
        delete source;
        return nullptr;
    }
    return source;
}

iAudioBuffer* cAudioDeviceAL::createBuffer()
{
    return new cAudioBufferAL();
}

void cAudioDeviceAL::suspend()
{
    if (m_context == nullptr)
        return;
    // The context is suspended and then released, so OpenAL calls act on no context until resume
    // makes it current again.
    alcSuspendContext(m_context);
    alcMakeContextCurrent(nullptr);
}

void cAudioDeviceAL::resume()
{
    if (m_context == nullptr)
        return;
    alcMakeContextCurrent(m_context);
    alcProcessContext(m_context);
}

} // namespace Engine
