// Pictures made inside the tests: PNG through the engine's own encoder, JPEG
// through libjpeg's compressor, RAW containers by hand.
#pragma once

#include "graphics/PngWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace testPictures
{

// A w x h PNG whose every pixel is (r, g, b, a).
inline std::vector<uint8_t> solidPng(uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b,
                                     uint8_t a)
{
    std::vector<uint8_t> bgra;
    for (uint32_t i = 0; i < w * h; ++i)
        bgra.insert(bgra.end(), {b, g, r, a});
    return Engine::encodePng(bgra.data(), w, h);
}

// A w x h JPEG of these rows, three bytes a pixel (red, green, blue), or one
// (the grey level) when grey.
inline std::vector<uint8_t> encodeJpeg(const std::vector<uint8_t>& pixels, uint32_t w, uint32_t h,
                                       int quality, bool grey = false)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t rowSize = size_t(w) * (grey ? 1 : 3);
    std::vector<uint8_t> row(rowSize);
    while (info.next_scanline < info.image_height) {
        const auto start = pixels.begin() + std::ptrdiff_t(info.next_scanline * rowSize);
        std::copy(start, start + std::ptrdiff_t(rowSize), row.begin());
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// A w x h JPEG of one colour (quality 100, three components; one component,
// the red level, when grey).
inline std::vector<uint8_t> solidJpeg(uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b,
                                      bool grey = false)
{
    std::vector<uint8_t> pixels;
    for (uint32_t i = 0; i < w * h; ++i) {
        if (grey)
            pixels.push_back(r);
        else
            pixels.insert(pixels.end(), {r, g, b});
    }
    return encodeJpeg(pixels, w, h, 100, grey);
}

inline std::vector<uint8_t> raw(uint8_t format, uint16_t w, uint16_t h, std::vector<uint8_t> pixels)
{
    const uint8_t header[8] = {
        'R', 'A', 'W', format, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8)};
    std::vector<uint8_t> out(8 + pixels.size());
    std::copy(header, header + 8, out.begin());
    if (!pixels.empty())
        std::memcpy(out.data() + 8, pixels.data(), pixels.size());
    return out;
}

} // namespace testPictures
