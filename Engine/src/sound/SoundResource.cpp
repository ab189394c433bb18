#include "sound/SoundResource.h"

#include "AudioSystem/AudioDevice.h"
#include "sound/PcmData.h"

namespace Engine
{

cSoundResource::cSoundResource(const std::string& name) : cResource(name) {}

iAudioBuffer* cSoundResource::getAudioBuffer()
{
    if (!m_loadTried)
        load(m_name);
    return m_audioBuffer;
}

cSoundResource::~cSoundResource()
{
    deleteBuffer();
}

bool cSoundResource::load(const std::string& name)
{
    deleteBuffer();
    // Without a device (it may still be opening) the samples are read when
    // one is there: a sound asked for early is not silent for good.
    iAudioDevice* device = getAudioDevice();
    if (device == nullptr)
        return false;
    m_loadTried = true;
    m_audioBuffer = device->createBuffer();
    if (m_audioBuffer == nullptr)
        return false;
    sPcmData pcm;
    bool ok = pcm.load(name) &&
              m_audioBuffer->create(pcm.m_sampleRate, pcm.m_bitsPerSample, pcm.m_channels,
                                    pcm.m_byteSize) &&
              m_audioBuffer->setData(pcm.m_data, pcm.m_byteSize);
    // The samples live on only in the audio buffer.
    pcm.free();
    if (!ok)
        deleteBuffer();
    return ok;
}

void cSoundResource::deleteBuffer()
{
    delete m_audioBuffer;
    m_audioBuffer = nullptr;
}

} // namespace Engine
