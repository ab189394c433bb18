// The size a PNG file's header gives, for tests that check pictures the art
// generator wrote against the cells that content files place on them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>

namespace zdtest
{

// Width and height from a PNG's header; 0 x 0 when the file is no PNG.
inline std::pair<uint32_t, uint32_t> pngSize(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G')
        return {0, 0};
    const auto be = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
               uint32_t(header[at + 2]) << 8 | uint32_t(header[at + 3]);
    };
    return {be(16), be(20)};
}

} // namespace zdtest
