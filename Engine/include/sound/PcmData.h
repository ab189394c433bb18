// A whole sound decoded into one block of interleaved PCM samples: 8-bit
// unsigned or 16-bit signed little-endian, mono or stereo, exactly as the
// audio library takes them. Sounds and music are decoded completely when they
// are loaded; nothing is streamed while playing.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Engine
{

struct sPcmData {
    // Owned sample bytes, released by free().
    uint8_t* m_data = nullptr;
    uint32_t m_byteSize = 0;
    uint32_t m_bitsPerSample = 0;
    uint32_t m_sampleRate = 0;
    uint32_t m_channels = 0;

    sPcmData() = default;
    ~sPcmData() { free(); }
    sPcmData(const sPcmData&) = delete;
    sPcmData& operator=(const sPcmData&) = delete;

    // Releases the samples; the format fields stay as they were.
    void free();

    // Reads the named sound file and decodes it as WAVE, else as Ogg Vorbis.
    bool load(const std::string& fileName);
    // Both decoders first release a block that is still held. They accept only
    // what the audio library can play: 8 or 16 bits, one or two channels.
    // A WAVE whose data chunk declares more than the file holds plays what is
    // there, with one warning naming the file.
    bool readWave(std::span<const uint8_t> bytes, const std::string& fileName = "");
    bool decodeOggVorbis(std::span<const uint8_t> bytes);
};

// Decoded sounds larger than this are refused: it bounds what a damaged or
// hostile file can make the game allocate (about 25 minutes of CD stereo).
inline constexpr uint32_t kMaxPcmBytes = 256u << 20;

} // namespace Engine
