// Sound fixtures made inside the tests: WAVE files written byte by byte, Ogg
// Vorbis encoded with libvorbisenc, in-memory sound files for the engine's
// file reader, and the fake audio device (sound/FakeAudioDevice.h).
#pragma once

#include "support/sound/FakeAudioDevice.h"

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

} // namespace zdtest
