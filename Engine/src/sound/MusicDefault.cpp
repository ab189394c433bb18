#include "sound/Music.h"

#include "AudioSystem/AudioDevice.h"
#include "sound/PcmData.h"
#include "sound/SoundSettings.h"

namespace Engine
{

namespace
{
iAudioSource* MusicSource = nullptr;
iAudioBuffer* MusicBuffer = nullptr;

void detachCurrent()
{
    if (MusicSource != nullptr && MusicSource->hasBuffer()) {
        MusicSource->stop();
        MusicSource->detachBuffer();
    }
}
} // namespace

void createMusicSource()
{
    iAudioDevice* device = getAudioDevice();
    if (!ZD_AUDIO_CHECK(device != nullptr, "device != NULL") || MusicSource != nullptr)
        return;
    MusicSource = device->createSource();
    if (!ZD_AUDIO_CHECK(MusicSource != nullptr, "MusicSource != NULL"))
        return;
    MusicSource->setLooping(true);
    MusicBuffer = device->createBuffer();
}

void destroyMusicSource()
{
    if (MusicSource != nullptr) {
        detachCurrent();
        delete MusicSource;
        MusicSource = nullptr;
    }
    delete MusicBuffer;
    MusicBuffer = nullptr;
}

void playMusicFile(const std::string& fileName)
{
    if (MusicSource == nullptr)
        return;
    detachCurrent();
    if (MusicBuffer == nullptr)
        return;
    sPcmData pcm;
    if (pcm.load(fileName) &&
        MusicBuffer->create(pcm.m_sampleRate, pcm.m_bitsPerSample, pcm.m_channels,
                            pcm.m_byteSize) &&
        MusicBuffer->setData(pcm.m_data, pcm.m_byteSize)) {
        MusicSource->setBuffer(MusicBuffer);
        MusicSource->play();
    }
    pcm.free();
}

void stopMusic()
{
    detachCurrent();
}

void pauseMusic(bool paused)
{
    if (MusicSource == nullptr || !MusicSource->hasBuffer())
        return;
    if (paused && MusicSource->isPlaying())
        MusicSource->pause();
    else if (!paused && MusicSource->isPaused())
        MusicSource->play();
}

void setMusicVolume(float volume)
{
    ZD_AUDIO_CHECK((0.0f <= volume) && (volume <= 1.0f), "(0.0f<=volume) && (volume<=1.0f)");
    if (MusicSource != nullptr)
        MusicSource->setGain(clampVolume(volume, MusicSource->getGain()));
}

float getMusicVolume()
{
    return MusicSource != nullptr ? MusicSource->getGain() : 0.0f;
}

bool isMusicPlaying()
{
    return MusicSource != nullptr && MusicSource->isPlaying();
}

} // namespace Engine
