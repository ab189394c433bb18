// Sound fixtures made inside the tests: WAVE files written byte by byte, Ogg
// Vorbis encoded with libvorbisenc, in-memory sound files for the engine's
// file reader, and a fake audio device whose sources end when a test says so.
#pragma once

#include "AudioSystem/AudioDevice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zdtest
{

using tBytes = std::vector<uint8_t>;

// ---- WAVE -------------------------------------------------------------------

// One RIFF chunk; declared overrides the size field. Odd bodies get their pad byte.
tBytes waveChunk(const char* id, const tBytes& body, int64_t declared = -1);
// The 16 bytes of a plain fmt chunk body.
tBytes waveFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits);
// "RIFF" size "WAVE" followed by the chunks.
tBytes riffWave(const std::vector<tBytes>& chunks);
// A plain PCM file of these samples.
tBytes makeWave(uint16_t channels, uint32_t rate, uint16_t bits, const tBytes& samples);

// A sine tone as interleaved 16-bit little-endian samples (same in every channel).
tBytes toneSamples16(uint32_t frames, uint16_t channels, uint32_t rate, double hertz,
                     double amplitude);
tBytes toneSamples8(uint32_t frames, uint32_t rate, double hertz, double amplitude);

// ---- Ogg Vorbis -------------------------------------------------------------

// Encodes a sine tone of the given length (quality 0.4).
tBytes encodeOggTone(uint32_t frames, int channels, uint32_t rate, double hertz, double amplitude);
// Rewrites the granule position of the last page and fixes its checksum, so
// the stream announces another length than it holds.
void setLastGranule(tBytes& ogg, int64_t granule);

// ---- sound files ----------------------------------------------------------

// While it lives, the engine reads sound files from this map instead of disk.
class cMemorySoundFiles
{
  public:
    cMemorySoundFiles();
    ~cMemorySoundFiles();
    void add(const std::string& name, tBytes bytes) { s_files[name] = std::move(bytes); }

  private:
    static bool read(const std::string& name, std::vector<uint8_t>& bytes);
    static inline std::map<std::string, tBytes> s_files;
};

// ---- fake audio device ------------------------------------------------------

class cFakeBuffer;

enum class eFakeState { Initial, Playing, Paused, Stopped };

class cFakeSource final : public Engine::iAudioSource
{
  public:
    cFakeSource();
    ~cFakeSource() override;
    void setBuffer(Engine::iAudioBuffer* buffer) override;
    void detachBuffer() override { m_buffer = nullptr; }
    bool hasBuffer() override { return m_buffer != nullptr; }
    void play() override;
    void pause() override;
    void stop() override;
    void setLooping(bool looping) override { m_looping = looping; }
    bool isLooping() override { return m_looping; }
    void setGain(float gain) override { m_gain = gain; }
    float getGain() override { return m_gain; }
    void setPitch(float pitch) override { m_pitch = pitch; }
    float getPitch() override { return m_pitch; }
    bool isPlaying() override { return m_state == eFakeState::Playing; }
    bool isPaused() override { return m_state == eFakeState::Paused; }

    // What the library does when a sound that does not loop reaches its end.
    void end() { m_state = eFakeState::Stopped; }

    Engine::iAudioBuffer* m_buffer = nullptr;
    eFakeState m_state = eFakeState::Initial;
    bool m_looping = false;
    float m_gain = 1.0f;
    float m_pitch = 1.0f;
    int m_playCalls = 0;
};

class cFakeBuffer final : public Engine::iAudioBuffer
{
  public:
    bool create(uint32_t sampleRate, uint32_t bitsPerSample, uint32_t channels,
                uint32_t byteSize) override;
    bool setData(const void* data, uint32_t byteSize) override;

    bool m_created = false;
    uint32_t m_sampleRate = 0, m_bits = 0, m_channels = 0, m_dataSize = 0;
};

class cFakeAudioDevice final : public Engine::iAudioDevice
{
  public:
    bool open() override { return s_openSucceeds; }
    void close() override {}
    Engine::iAudioSource* createSource() override;
    Engine::iAudioBuffer* createBuffer() override { return new cFakeBuffer(); }
    void suspend() override {}
    void resume() override {}

    // Knobs for the next device, and the sources alive now in creation order.
    static inline bool s_openSucceeds = true;
    static inline int s_sourcesLeft = 1000;
    static inline std::vector<cFakeSource*> s_sources;
};

// Installs the fake device factory for the life of the object.
class cUseFakeAudio
{
  public:
    explicit cUseFakeAudio(int sources = 1000, bool opens = true);
    ~cUseFakeAudio();
};

} // namespace zdtest
