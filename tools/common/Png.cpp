// Row filters are chosen per row by the usual minimum-sum-of-differences rule;
// the choice depends only on the pixels, which keeps the output deterministic.
#include "Png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace zdtools
{
namespace
{

// Big-endian, as PNG stores every multi-byte integer.
void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// A chunk is length, four-letter type, data and a CRC-32; typeAt marks where the CRC starts, since
// it covers the type and data but not the length.
void putChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data)
{
    putU32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // crc32 with a null buffer returns the starting value zlib expects as the seed.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    putU32(out, static_cast<uint32_t>(crc));
}

// Picks whichever of left a, above b and upper-left c is closest to a + b - c, ties going to a,
// then b; a=10, b=20, c=15 gives p=15, pa=5, pb=5, pc=0, so c.
uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Applies filter `type` to one row; prev is the unfiltered row above (zeros for the first).
void filterRow(int type, const uint8_t* row, const uint8_t* prev, size_t n, uint8_t* out)
{
    // Four bytes per pixel, so a byte's left neighbour is the same channel of the previous pixel;
    // the first pixel's left and upper-left count as zero.
    constexpr size_t bpp = 4;
    for (size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = prev[i];
        const int c = i >= bpp ? prev[i - bpp] : 0;
        int predicted = 0;
        switch (type) {
        case 1:
            predicted = a;
            break;
        case 2:
            predicted = b;
            break;
        case 3:
            // The sum is taken in int before halving, so 200 + 100 gives 150 instead of wrapping
            // at a byte.
            predicted = (a + b) / 2;
            break;
        case 4:
            predicted = paeth(a, b, c);
            break;
        default:
            break;
        }
        // The subtraction wraps modulo 256 through the cast, which the decoder undoes by adding
        // the same prediction.
        out[i] = static_cast<uint8_t>(row[i] - predicted);
    }
}

// Each filtered byte counts as signed, so 255 costs 1 like -1, which favours filters whose
// residues stay near zero.
uint64_t rowCost(const uint8_t* data, size_t n)
{
    uint64_t sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += static_cast<uint64_t>(std::abs(static_cast<int8_t>(data[i])));
    return sum;
}

} // namespace

std::vector<uint8_t> encodePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    // Empty images and sides above 32768 pixels are refused before any buffer is sized.
    if (width == 0 || height == 0 || width > (1u << 15) || height > (1u << 15))
        throw std::runtime_error("PNG size out of range");
    const size_t stride = static_cast<size_t>(width) * 4;
    if (rgba.size() != stride * height)
        throw std::runtime_error("PNG pixel buffer has the wrong size");

    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * height);
    // The first row is filtered against this row of zeros in place of a row above.
    const std::vector<uint8_t> zeros(stride, 0);
    std::array<std::vector<uint8_t>, 5> candidates;
    for (auto& c : candidates)
        c.resize(stride);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = rgba.data() + y * stride;
        const uint8_t* prev = y > 0 ? row - stride : zeros.data();
        int best = 0;
        // Strict less-than keeps the lower filter type on a tie, so equal costs settle on the same
        // filter every run.
        uint64_t bestCost = UINT64_MAX;
        for (int type = 0; type < 5; ++type) {
            filterRow(type, row, prev, stride, candidates[type].data());
            const uint64_t cost = rowCost(candidates[type].data(), stride);
            if (cost < bestCost) {
                bestCost = cost;
                best = type;
            }
        }
        // Each row in the zlib stream is its filter type byte followed by the filtered bytes,
        // giving (stride + 1) * height bytes in all.
        raw.push_back(static_cast<uint8_t>(best));
        raw.insert(raw.end(), candidates[best].begin(), candidates[best].end());
    }

    // compressBound is the worst-case output size, so compress2 has room; it then overwrites
    // packedSize with the real length and the buffer is trimmed to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) !=
        Z_OK)
        throw std::runtime_error("zlib failed to compress the PNG data");
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    putU32(header, width);
    putU32(header, height);
    header.push_back(8); // bit depth
    header.push_back(6); // colour type: RGBA
    header.push_back(0); // deflate
    header.push_back(0); // adaptive filtering
    header.push_back(0); // no interlace

    // The fixed eight-byte PNG signature; the chunks must follow in the order IHDR, IDAT, IEND.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

} // namespace zdtools
