#include "sound/SoundResource.h"

#include "AudioSystem/AudioDevice.h"
#include "sound/PcmData.h"

namespace Engine {

cSoundResource::cSoundResource(const std::string& name) : m_name(name) { load(name); }

cSoundResource::~cSoundResource() { unload(); }

bool cSoundResource::load(const std::string& name)
{
    unload();
    iAudioDevice* device = getAudioDevice();
    if (device == nullptr)
        return false;
    m_audioBuffer = device->createBuffer();
    if (m_audioBuffer == nullptr)
        return false;
    sPcmData pcm;
    bool ok = pcm.load(name) && m_audioBuffer->create(pcm.m_sampleRate, pcm.m_bitsPerSample,
                                                      pcm.m_channels, pcm.m_byteSize) &&
              m_audioBuffer->setData(pcm.m_data, pcm.m_byteSize);
    // The samples live on only in the audio buffer.
    pcm.free();
    if (!ok)
        unload();
    return ok;
}

void cSoundResource::unload()
{
    delete m_audioBuffer;
    m_audioBuffer = nullptr;
}

cSoundResource* cSoundResource::addRef()
{
    ++m_refCount;
    return this;
}

bool cSoundResource::release() { return --m_refCount < 1; }

} // namespace Engine
