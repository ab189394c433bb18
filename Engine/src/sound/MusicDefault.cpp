// The music player (see Music.h). A piece that fits into one chunk, and every
// WAVE piece, is one looping buffer. A longer Ogg Vorbis piece streams: a few
// chunks are decoded when it starts, and every update puts the chunks played
// meanwhile back at the end of the queue with the next samples, so that
// starting a piece never waits for all of it to be decoded.
#include "sound/Music.h"

#include "AudioSystem/AudioDevice.h"
#include "Platform.h"
#include "sound/OggStream.h"
#include "sound/PcmData.h"
#include "sound/SoundFiles.h"
#include "sound/SoundSettings.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace Engine
{

namespace
{

// A chunk holds a quarter of a second; a piece starts with two and the queue
// grows by one per update to eight, two seconds ahead of what is heard, which
// covers a long frame such as the loading of a battle.
constexpr uint32_t kChunksPerSecond = 4;
constexpr size_t kFirstChunks = 2;
constexpr size_t kQueuedChunks = 8;

struct sStream {
    cOggStream ogg;
    // Every buffer the stream ever made, queued or not; owned.
    std::vector<iAudioBuffer*> buffers;
    // The queued ones in the order they play.
    std::deque<iAudioBuffer*> queued;
    std::vector<uint8_t> chunk;
    bool active = false;
};

iAudioSource* MusicSource = nullptr;
iAudioBuffer* MusicBuffer = nullptr;
std::unique_ptr<sStream> Stream;
// Set by pauseMusic: a streamed piece that ran dry is not started again.
bool Paused = false;
// Between awaitMusicSource and the source's making: the volume it starts with.
bool Awaited = false;
float AwaitedVolume = 1.0f;

// A source that streams may say it holds no buffer (OpenAL names only a
// source's single buffer), so the stream counts too.
bool holdsPiece()
{
    return MusicSource != nullptr && ((Stream && Stream->active) || MusicSource->hasBuffer());
}

void detachCurrent()
{
    if (holdsPiece()) {
        MusicSource->stop();
        MusicSource->detachBuffer();
    }
    if (Stream) {
        Stream->active = false;
        Stream->queued.clear();
        Stream->ogg.close();
    }
}

bool prepare(iAudioBuffer* buffer)
{
    return buffer->create(Stream->ogg.sampleRate(), 16, Stream->ogg.channels(),
                          uint32_t(Stream->chunk.size()));
}

// Decodes the next chunk into buffer and queues it; false at a stream that
// gives nothing any more.
bool queueChunk(iAudioBuffer* buffer)
{
    const size_t bytes = Stream->ogg.read(Stream->chunk.data(), Stream->chunk.size());
    if (bytes == 0 || !buffer->setData(Stream->chunk.data(), uint32_t(bytes)) ||
        !MusicSource->queueBuffer(buffer))
        return false;
    Stream->queued.push_back(buffer);
    return true;
}

// Adds one buffer of the stream's own to the queue, made when none is free.
bool queueAnotherChunk()
{
    auto spare = std::find_if(Stream->buffers.begin(), Stream->buffers.end(), [](iAudioBuffer* b) {
        return std::find(Stream->queued.begin(), Stream->queued.end(), b) == Stream->queued.end();
    });
    iAudioBuffer* buffer = spare != Stream->buffers.end() ? *spare : nullptr;
    if (buffer == nullptr) {
        iAudioDevice* device = getAudioDevice();
        buffer = device != nullptr ? device->createBuffer() : nullptr;
        if (buffer == nullptr)
            return false;
        Stream->buffers.push_back(buffer);
    }
    return prepare(buffer) && queueChunk(buffer);
}

void playWhole(const void* data, uint32_t bytes, uint32_t rate, uint32_t bits, uint32_t channels)
{
    if (MusicBuffer->create(rate, bits, channels, bytes) && MusicBuffer->setData(data, bytes)) {
        MusicSource->setLooping(true);
        MusicSource->setBuffer(MusicBuffer);
        MusicSource->play();
    }
}

void playStreamed(std::vector<uint8_t> bytes, const std::string& fileName)
{
    if (!Stream)
        Stream = std::make_unique<sStream>();
    cOggStream& ogg = Stream->ogg;
    if (!ogg.open(std::move(bytes))) {
        debugPrintString("(WW) Sound file '" + fileName +
                         "' is neither usable WAVE nor Ogg Vorbis.");
        return;
    }
    const uint32_t frames = std::max(ogg.sampleRate() / kChunksPerSecond, 1u);
    Stream->chunk.resize(size_t(frames) * ogg.channels() * 2);
    const size_t first = ogg.read(Stream->chunk.data(), Stream->chunk.size());
    if (first == 0) {
        ogg.close();
        return;
    }
    if (ogg.endedInLastRead()) {
        // The whole piece is in hand: it loops like a WAVE piece.
        playWhole(Stream->chunk.data(), uint32_t(first), ogg.sampleRate(), 16, ogg.channels());
        ogg.close();
        return;
    }
    MusicSource->setLooping(false);
    if (Stream->buffers.empty()) {
        iAudioDevice* device = getAudioDevice();
        iAudioBuffer* buffer = device != nullptr ? device->createBuffer() : nullptr;
        if (buffer == nullptr) {
            ogg.close();
            return;
        }
        Stream->buffers.push_back(buffer);
    }
    iAudioBuffer* head = Stream->buffers.front();
    if (!prepare(head) || !head->setData(Stream->chunk.data(), uint32_t(first)) ||
        !MusicSource->queueBuffer(head)) {
        detachCurrent();
        return;
    }
    Stream->queued.push_back(head);
    Stream->active = true;
    while (Stream->queued.size() < kFirstChunks && queueAnotherChunk()) {
    }
    MusicSource->play();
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
    if (Awaited)
        MusicSource->setGain(AwaitedVolume);
    Awaited = false;
    MusicBuffer = device->createBuffer();
}

void awaitMusicSource()
{
    if (MusicSource != nullptr)
        return;
    Awaited = true;
    AwaitedVolume = 1.0f;
}

void destroyMusicSource()
{
    Awaited = false;
    if (MusicSource != nullptr) {
        detachCurrent();
        delete MusicSource;
        MusicSource = nullptr;
    }
    if (Stream) {
        for (iAudioBuffer* buffer : Stream->buffers)
            delete buffer;
        Stream.reset();
    }
    delete MusicBuffer;
    MusicBuffer = nullptr;
}

void playMusicFile(const std::string& fileName)
{
    if (MusicSource == nullptr)
        return;
    detachCurrent();
    Paused = false;
    if (MusicBuffer == nullptr)
        return;
    std::vector<uint8_t> bytes;
    if (!readSoundFile(fileName, bytes))
        return;
    sPcmData pcm;
    if (pcm.readWave(bytes, fileName)) {
        playWhole(pcm.m_data, pcm.m_byteSize, pcm.m_sampleRate, pcm.m_bitsPerSample,
                  pcm.m_channels);
        return;
    }
    playStreamed(std::move(bytes), fileName);
}

void updateMusic()
{
    if (MusicSource == nullptr || !Stream || !Stream->active)
        return;
    std::vector<iAudioBuffer*> played;
    for (int count = MusicSource->unqueuePlayed(); count > 0 && !Stream->queued.empty(); --count) {
        played.push_back(Stream->queued.front());
        Stream->queued.pop_front();
    }
    for (iAudioBuffer* buffer : played)
        if (!queueChunk(buffer))
            break;
    if (Stream->queued.size() < kQueuedChunks)
        queueAnotherChunk();
    if (Stream->queued.empty()) {
        // Nothing could be decoded any more: the piece is over.
        detachCurrent();
        return;
    }
    if (!Paused && !MusicSource->isPlaying() && !MusicSource->isPaused())
        MusicSource->play();
}

void stopMusic()
{
    detachCurrent();
}

void pauseMusic(bool paused)
{
    Paused = paused;
    if (!holdsPiece())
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
    else if (Awaited)
        AwaitedVolume = clampVolume(volume, AwaitedVolume);
}

float getMusicVolume()
{
    if (MusicSource != nullptr)
        return MusicSource->getGain();
    return Awaited ? AwaitedVolume : 0.0f;
}

bool isMusicPlaying()
{
    return MusicSource != nullptr && MusicSource->isPlaying();
}

} // namespace Engine
