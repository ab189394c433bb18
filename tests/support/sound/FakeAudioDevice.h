// A fake audio device for the sound tests and benchmarks: sources that play
// only in the test's imagination and end when the test says so, and buffers
// that keep the format and the loudest sample of what was uploaded.
#pragma once

#include "AudioSystem/AudioDevice.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

namespace zdtest
{

enum class eFakeState { Initial, Playing, Paused, Stopped };

class cFakeSource;

class cFakeAudioDevice final : public Engine::iAudioDevice
{
  public:
    bool open() override
    {
        ++s_opens;
        // A device opened on the engine's worker thread finishes when the test says.
        if (s_openGate.valid())
            s_openGate.wait();
        return s_openSucceeds;
    }
    void close() override {}
    Engine::iAudioSource* createSource() override;
    Engine::iAudioBuffer* createBuffer() override;
    void suspend() override {}
    void resume() override {}

    // Knobs for the next device, and the sources alive now in creation order.
    static inline bool s_openSucceeds = true;
    static inline int s_sourcesLeft = 1000;
    static inline std::vector<cFakeSource*> s_sources;
    // When set, open waits for it.
    static inline std::shared_future<void> s_openGate;
    // How many devices began to open.
    static inline std::atomic<int> s_opens{0};
};

class cFakeSource final : public Engine::iAudioSource
{
  public:
    cFakeSource() { cFakeAudioDevice::s_sources.push_back(this); }
    ~cFakeSource() override
    {
        auto& all = cFakeAudioDevice::s_sources;
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
    void setBuffer(Engine::iAudioBuffer* buffer) override
    {
        m_buffer = buffer;
        m_queue.clear();
        m_state = eFakeState::Initial;
    }
    void detachBuffer() override
    {
        m_buffer = nullptr;
        m_queue.clear();
    }
    bool hasBuffer() override { return m_buffer != nullptr; }
    void play() override
    {
        ++m_playCalls;
        if (m_buffer != nullptr)
            m_state = eFakeState::Playing;
    }
    void pause() override
    {
        if (m_state == eFakeState::Playing)
            m_state = eFakeState::Paused;
    }
    void stop() override { m_state = eFakeState::Stopped; }
    void setLooping(bool looping) override { m_looping = looping; }
    bool isLooping() override { return m_looping; }
    void setGain(float gain) override { m_gain = gain; }
    float getGain() override { return m_gain; }
    void setPitch(float pitch) override { m_pitch = pitch; }
    float getPitch() override { return m_pitch; }
    bool isPlaying() override { return m_state == eFakeState::Playing; }
    bool isPaused() override { return m_state == eFakeState::Paused; }
    bool queueBuffer(Engine::iAudioBuffer* buffer) override
    {
        if (buffer == nullptr)
            return false;
        m_queue.push_back(buffer);
        m_buffer = m_queue.front();
        return true;
    }
    int unqueuePlayed() override
    {
        const int taken = std::min(m_played, int(m_queue.size()));
        m_queue.erase(m_queue.begin(), m_queue.begin() + taken);
        m_played = 0;
        m_buffer = m_queue.empty() ? nullptr : m_queue.front();
        return taken;
    }

    // What the library does when a sound that does not loop reaches its end.
    void end() { m_state = eFakeState::Stopped; }

    Engine::iAudioBuffer* m_buffer = nullptr;
    // The streamed buffers, first the one playing; m_played of them have
    // played to their end (the test says how many).
    std::vector<Engine::iAudioBuffer*> m_queue;
    int m_played = 0;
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
                uint32_t /*byteSize*/) override
    {
        m_created = true;
        m_sampleRate = sampleRate;
        m_bits = bitsPerSample;
        m_channels = channels;
        return true;
    }
    bool setData(const void* data, uint32_t byteSize) override
    {
        m_dataSize = byteSize;
        if (data != nullptr)
            m_data.assign(static_cast<const uint8_t*>(data),
                          static_cast<const uint8_t*>(data) + byteSize);
        m_peak = peakOf(static_cast<const uint8_t*>(data), byteSize);
        return m_created;
    }

    bool m_created = false;
    uint32_t m_sampleRate = 0, m_bits = 0, m_channels = 0, m_dataSize = 0;
    // The samples last uploaded.
    std::vector<uint8_t> m_data;
    // The loudest sample uploaded, on the 16-bit scale (0..32768).
    int m_peak = 0;

  private:
    int peakOf(const uint8_t* data, uint32_t byteSize) const
    {
        int peak = 0;
        if (data == nullptr)
            return peak;
        if (m_bits == 8) {
            for (uint32_t i = 0; i < byteSize; ++i)
                peak = std::max(peak, std::abs(int(data[i]) - 128) * 256);
            return peak;
        }
        for (uint32_t i = 0; i + 1 < byteSize; i += 2) {
            int16_t sample;
            std::memcpy(&sample, data + i, sizeof(sample));
            peak = std::max(peak, std::abs(int(sample)));
        }
        return peak;
    }
};

inline Engine::iAudioSource* cFakeAudioDevice::createSource()
{
    if (s_sourcesLeft <= 0)
        return nullptr;
    --s_sourcesLeft;
    return new cFakeSource();
}

inline Engine::iAudioBuffer* cFakeAudioDevice::createBuffer()
{
    return new cFakeBuffer();
}

// Installs the fake device factory for the life of the object.
class cUseFakeAudio
{
  public:
    explicit cUseFakeAudio(int sources = 1000, bool opens = true)
    {
        cFakeAudioDevice::s_sourcesLeft = sources;
        cFakeAudioDevice::s_openSucceeds = opens;
        Engine::setAudioDeviceFactory([]() -> std::unique_ptr<Engine::iAudioDevice> {
            return std::make_unique<cFakeAudioDevice>();
        });
    }
    ~cUseFakeAudio()
    {
        Engine::setAudioDeviceFactory(nullptr);
        cFakeAudioDevice::s_openGate = {};
    }
    cUseFakeAudio(const cUseFakeAudio&) = delete;
    cUseFakeAudio& operator=(const cUseFakeAudio&) = delete;
};

} // namespace zdtest
