// What libpng alone reads from a PNG stream, the way the image loader's libpng
// road reads it: BGRA rows into the canvas the caller lends, every wholly
// transparent texel stored as zero in all four channels. False when libpng
// refuses the stream or cannot finish it.
#pragma once

#include "graphics/ImageDecoding.h"

#include <png.h>

#include <cstdint>
#include <cstring>

namespace zdtest
{

inline bool readWithLibpng(const uint8_t* png, size_t size, const Engine::tPngCanvas& canvas)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png, size))
        return false;
    size_t pitch = 0;
    uint8_t* target = canvas(image.width, image.height, pitch);
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&image, nullptr, target, png_int_32(pitch), nullptr)) {
        png_image_free(&image);
        return false;
    }
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x) {
            uint8_t* texel = target + y * pitch + size_t(x) * 4;
            if (texel[3] == 0)
                std::memset(texel, 0, 4);
        }
    return true;
}

} // namespace zdtest
