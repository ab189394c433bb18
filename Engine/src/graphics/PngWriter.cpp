// PNG encoding (see PngWriter.h).
#include "graphics/PngWriter.h"

#include <zlib.h>

#include <cstdio>

namespace Engine
{

namespace
{

// Appends the value most significant byte first, the order PNG uses for lengths, sizes and CRCs;
// 13 becomes 00 00 00 0D.
void put32(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value >> 24));
    out.push_back(uint8_t(value >> 16));
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

// The length counts only the data, while the CRC covers the type and the data but not the length,
// so start is taken after the length is written.
void chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data)
{
    put32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    put32(out, uint32_t(crc));
}

} // namespace

// bgra must hold width * height * 4 bytes in packed rows. Each row gets filter byte 0 (no
// filtering), and each pixel is swapped from BGRA to RGBA. A failed compression gives an empty
// vector.
std::vector<uint8_t> encodePng(const uint8_t* bgra, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> raw;
    // One filter byte plus four bytes per pixel for each row; width 2 and height 3 reserve (8 + 1)
    // * 3 = 27.
    raw.reserve((size_t(width) * 4 + 1) * height);
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        const uint8_t* row = bgra + size_t(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + size_t(x) * 4;
            raw.push_back(p[2]);
            raw.push_back(p[1]);
            raw.push_back(p[0]);
            raw.push_back(p[3]);
        }
    }
    // compressBound gives the worst-case size, so the buffer fits any result; it is then trimmed
    // to the real size.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, width);
    put32(header, height);
    // Bit depth 8, colour type 6 (RGBA), then compression, filter and interlace methods all 0.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

bool writePng(const std::string& path, const uint8_t* bgra, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> png = encodePng(bgra, width, height);
    if (png.empty())
        return false;
    std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr)
        return false;
    // fflush and fclose run even after a short write, so the file is always closed before the
    // result is judged.
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    // Any failed step removes the temporary file and leaves path untouched.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace Engine
