// Writes synthesised sound: 16-bit PCM WAV files (RIFF, "fmt ", "data" and
// nothing else) and Ogg Vorbis streams. The Ogg serial number is given by the
// caller, so the same samples always encode to the same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace zdtools::sound
{

// channels holds one buffer per channel, all of the same length.
std::vector<uint8_t> encodeWav(const std::vector<std::vector<float>>& channels, int rate);
std::vector<uint8_t> encodeOgg(const std::vector<std::vector<float>>& channels, int rate,
                               float quality, int serial);

} // namespace zdtools::sound
