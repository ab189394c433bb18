// The quick road for the pictures the game ships: 8-bit RGB or RGBA PNGs,
// not interlaced, without colour-space chunks. The game's own row decoder
// (DirectPngDecoder.cpp) reads those whose every chunk and checksum is right;
// libpng decodes the others straight into the caller's rows in one pass, where
// libmng stores, clones and then composes every picture. The result is the one
// libmng gives on a zeroed canvas: a fully transparent pixel stays all zero.
// Anything else goes to libmng (see PngFamilyDecoder.cpp).
#include "graphics/ImageDecoding.h"

#include <png.h>

#include <cstring>

namespace Engine
{

namespace
{

uint32_t readBig32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace

bool isPlainPngStream(const uint8_t* data, size_t size)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data == nullptr || size < 8 + 25 || std::memcmp(data, signature, 8) != 0)
        return false;
    const uint8_t* ihdr = data + 8;
    if (readBig32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0)
        return false;
    const uint8_t depth = ihdr[16];
    const uint8_t colour = ihdr[17];
    const uint8_t interlace = ihdr[20];
    if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0)
        return false;
    size_t position = 8 + 25;
    while (size - position >= 12) {
        const uint32_t length = readBig32(data + position);
        const char* type = reinterpret_cast<const char*>(data + position + 4);
        if (std::memcmp(type, "IDAT", 4) == 0)
            return true;
        const bool harmless =
            std::memcmp(type, "tEXt", 4) == 0 || std::memcmp(type, "zTXt", 4) == 0 ||
            std::memcmp(type, "iTXt", 4) == 0 || std::memcmp(type, "pHYs", 4) == 0 ||
            std::memcmp(type, "tIME", 4) == 0;
        if (!harmless || length > size - position - 12)
            return false;
        position += 12 + size_t(length);
    }
    return false;
}

namespace
{

int decodeWithLibpng(const uint8_t* data, size_t size, const tPngCanvas& canvas)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return kNotPlainPng;
    const uint32_t width = image.width;
    const uint32_t height = image.height;
    if (width == 0 || height == 0 || uint64_t(width) * height > kMaxImagePixels) {
        png_image_free(&image);
        return kNotPlainPng;
    }
    size_t pitch = 0;
    uint8_t* rows = canvas(width, height, pitch);
    if (rows == nullptr || pitch < size_t(width) * 4 || pitch > size_t(INT32_MAX)) {
        png_image_free(&image);
        return kPlainPngNoRoom;
    }
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&image, nullptr, rows, png_int_32(pitch), nullptr)) {
        png_image_free(&image);
        return kPlainPngDamaged;
    }
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* pixel = rows + size_t(y) * pitch;
        for (uint32_t x = 0; x < width; ++x, pixel += 4)
            if (pixel[3] == 0)
                std::memset(pixel, 0, 4);
    }
    return kPlainPngDecoded;
}

} // namespace

int decodePlainPngInto(const uint8_t* data, size_t size, const tPngCanvas& canvas)
{
    if (!isPlainPngStream(data, size))
        return kNotPlainPng;
    uint8_t* given = nullptr;
    size_t givenPitch = 0;
    const int direct =
        decodeDirectPngInto(data, size, [&](uint32_t width, uint32_t height, size_t& pitch) {
            given = canvas(width, height, pitch);
            givenPitch = pitch;
            return given;
        });
    if (direct == kPlainPngDecoded || direct == kPlainPngNoRoom)
        return direct;
    if (given == nullptr)
        return decodeWithLibpng(data, size, canvas);
    // libpng reads the stream the row decoder gave up on into the same rows.
    return decodeWithLibpng(data, size, [&](uint32_t, uint32_t, size_t& pitch) {
        pitch = givenPitch;
        return given;
    });
}

} // namespace Engine
