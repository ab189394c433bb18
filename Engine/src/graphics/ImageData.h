// Recognising image bytes by their first bytes and turning them into texels:
// the engine's own "RAW" container, the PNG family and JPEG. Images are
// sniffed, never taken by their file extension.
#pragma once

#include "GpuTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine
{

enum class eImageKind { Unknown, Raw, Png, Jng, Jpeg, Pvr };

// The kind texture creation decodes as (PNG is recognised by its first three bytes).
eImageKind sniffImage(const uint8_t* data, size_t size);

// True for bytes the engine knows as a picture: more than 3 bytes beginning
// with "RAW", the JNG, PNG or JPEG signature, or more than 48 bytes with
// "PVR!" at offset 44.
bool isImageData(const uint8_t* data, int size);

struct sDecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = platform::gpu::kFormatA8R8G8B8;
    // Rows top first, width times bytes-per-pixel bytes each, no padding.
    std::vector<uint8_t> texels;
};

// Decodes bytes of any kind above; false (and a zero size) when nothing can be
// made of them. The caller's bytes are never changed.
bool decodeImage(const uint8_t* data, size_t size, sDecodedImage& out);
// Where decodeImageInto puts the texels: called once with the picture's size
// and texel format, it gives the first of height rows, pitch bytes apart, or
// null when there is no room for them. The rows need not be cleared: every
// texel of the picture is written, the rest of each pitch left alone.
using tTexelCanvas =
    std::function<uint8_t*(uint32_t width, uint32_t height, uint32_t format, size_t& pitch)>;
// Decodes like decodeImage into the canvas's rows; out gets the size and the
// format, and its texels stay empty for a PNG-family picture, which is decoded
// straight into the rows. False when the bytes make no picture (the reason is
// in lastImageProblem) or the canvas gave no rows (out keeps the size then).
bool decodeImageInto(const uint8_t* data, size_t size, const tTexelCanvas& canvas,
                     sDecodedImage& out);
// Why the last decodeImage that failed made nothing of its bytes, in words
// that follow "cannot be shown: "; empty after one that succeeded.
const std::string& lastImageProblem();

// The "RAW" container alone: 8-byte header ("RAW", format, width, height as
// little-endian 16-bit values) and the packed rows. Data shorter than the
// header plus its rows is refused.
bool decodeRawImage(const uint8_t* data, size_t size, sDecodedImage& out);

// One texel of a texture format as a packed 0xAARRGGBB colour.
uint32_t texelArgb(uint32_t format, const uint8_t* texel);

} // namespace Engine
