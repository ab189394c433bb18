// Decoders for the published image families: PNG, JNG and MNG through libmng,
// JPEG through libjpeg, both reading from memory and both giving 32-bit pixels
// in the byte order blue, green, red, alpha, rows from top to bottom.
// Every input is untrusted: a decoder never reads past the data, never loops
// on a truncated stream, and refuses pictures too large to allocate sensibly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

// Pictures with more pixels than this are refused (4096 x 4096, the largest
// texture the game's content uses).
constexpr uint64_t kMaxImagePixels = uint64_t(1) << 24;

// Decodes the first image of a PNG, JNG or MNG stream. Throws a C string
// naming the failed libmng step; a stream libmng cannot read throws
// "Error mng_read.".
void decodePngFamily(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height,
                     std::vector<uint8_t>& pixels);
// Why the last decodePngFamily that threw failed, in words: a picture too
// large, or libmng's own error and the chunk it stopped in.
const std::string& pngFamilyProblem();

// Decodes a JPEG stream. On failure width and height are 0 and pixels empty;
// the library's message goes to the debug output.
void decodeJpeg(const uint8_t* data, int size, uint32_t& width, uint32_t& height,
                std::vector<uint8_t>& pixels);

// A failed device call cannot be survived: the message goes to the debug
// output and leaves as an exception (Engine::cNarrowString). Success returns.
void checkDirect3DResult(int32_t result, const std::string& description);

} // namespace Engine
