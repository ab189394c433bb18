// Decoders for the published image families: PNG, JNG and MNG through libmng,
// JPEG through libjpeg, both reading from memory and both giving 32-bit pixels
// in the byte order blue, green, red, alpha, rows from top to bottom.
// Every input is untrusted: a decoder never reads past the data, never loops
// on a truncated stream, and refuses pictures too large to allocate sensibly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
// Where decodePngFamilyInto draws: called once the picture's size is known, it
// gives the first of height rows, each at least width * 4 bytes and pitch bytes
// after the one before, or null when there is no room. The rows may hold
// anything: the decoder writes the first width * 4 bytes of each and leaves
// the rest of the pitch alone.
using tPngCanvas = std::function<uint8_t*(uint32_t width, uint32_t height, size_t& pitch)>;
// Decodes the first image like decodePngFamily, straight into the caller's
// rows, which saves a copy of every pixel. Throws like decodePngFamily, also
// when the canvas gives no rows; the rows may then hold part of the picture.
void decodePngFamilyInto(const uint8_t* data, size_t size, const tPngCanvas& canvas);
// The libpng road decodePngFamilyInto takes first (PlainPngDecoder.cpp): it
// answers kNotPlainPng, before asking for rows, for a stream it leaves to
// libmng; once it had rows it says whether they hold the picture.
enum : int { kPlainPngDecoded, kNotPlainPng, kPlainPngNoRoom, kPlainPngDamaged };
int decodePlainPngInto(const uint8_t* data, size_t size, const tPngCanvas& canvas);
// True when the header asks for 8-bit RGB or RGBA without interlacing and
// every chunk before the first IDAT is one whose meaning the quick road keeps
// (text, resolution, time carry nothing drawn).
bool isPlainPngStream(const uint8_t* data, size_t size);
// The game's own row decoder, which decodePlainPngInto tries before libpng
// (DirectPngDecoder.cpp). It takes only a plain stream laid out as PNG says,
// every chunk's CRC right, one run of IDAT chunks and an empty IEND at the
// very end: anything else is kNotPlainPng, before it asks for rows. Once it
// has rows, kPlainPngDamaged says the image data broke (a bad filter, a bad
// or short zlib stream, data left over); the rows then hold part of it.
int decodeDirectPngInto(const uint8_t* data, size_t size, const tPngCanvas& canvas);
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
