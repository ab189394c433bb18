// Fuzz target: the game's own row decoder for plain PNGs (decodeDirectPngInto).
// It only reads streams whose every chunk checksum is right, which random
// mutations almost never keep, so the target first writes each chunk's CRC
// as the stream's bytes ask, then decodes. A picture it takes must be the one
// libpng reads from the same bytes, row for row; the rows' padding is never
// written.
#include "fuzz/FuzzTarget.h"

#include "graphics/ImageDecoding.h"
#include "support/graphics/LibpngReference.h"

#include <zlib.h>

#include <cstring>
#include <vector>

using namespace Engine;

namespace
{

constexpr uint8_t kPadding = 0xA5;
constexpr size_t kPaddingBytes = 5;

uint32_t bigEndian(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Every whole chunk after the signature gets the CRC of its type and data.
void writeChunkChecksums(std::vector<uint8_t>& png)
{
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t length = bigEndian(png.data() + at);
        if (length > png.size() - at - 12)
            break;
        const size_t end = at + 8 + length;
        const uint32_t crc = uint32_t(crc32(0, png.data() + at + 4, uInt(length + 4)));
        for (int i = 0; i < 4; ++i)
            png[end + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
        at = end + 4;
    }
}

struct sCanvas {
    std::vector<uint8_t> memory;
    size_t pitch = 0;
    uint32_t width = 0, height = 0;

    tPngCanvas rows()
    {
        return [this](uint32_t w, uint32_t h, size_t& rowPitch) {
            width = w;
            height = h;
            pitch = size_t(w) * 4 + kPaddingBytes;
            memory.assign(pitch * h, kPadding);
            rowPitch = pitch;
            return memory.data();
        };
    }
};

int fuzzPngDirect(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> png(data, data + size);
    writeChunkChecksums(png);
    sCanvas direct;
    const int answer = decodeDirectPngInto(png.data(), png.size(), direct.rows());
    if (answer != kPlainPngDecoded && answer != kNotPlainPng && answer != kPlainPngNoRoom &&
        answer != kPlainPngDamaged)
        fuzz::fail("an answer the decoder does not have: " + std::to_string(answer));
    if (answer == kNotPlainPng && !direct.memory.empty())
        fuzz::fail("rows asked for by a stream the decoder does not take");
    if (answer != kPlainPngDecoded)
        return 0;
    for (uint32_t y = 0; y < direct.height; ++y)
        for (size_t i = size_t(direct.width) * 4; i < direct.pitch; ++i)
            if (direct.memory[y * direct.pitch + i] != kPadding) {
                fuzz::fail("a row's padding was written");
                return 0;
            }

    sCanvas reference;
    if (!zdtest::readWithLibpng(png.data(), png.size(), reference.rows())) {
        fuzz::fail("a picture the decoder took that libpng refuses or cannot finish");
        return 0;
    }
    if (reference.width != direct.width || reference.height != direct.height) {
        fuzz::fail("libpng reads another size");
        return 0;
    }
    if (reference.memory != direct.memory)
        fuzz::fail("the decoder's texels differ from libpng's");
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("png_direct", fuzzPngDirect)
