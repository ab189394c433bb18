// The engine's bitmap-font file: the magic "tnof", the character ranges and one
// 20-byte record per character (all little-endian):
//   u32 magic 0x666F6E74 | u32 R | R x (u16 first, u16 last, u16 extra) |
//   u32 G | G x (f32 left u, f32 first v, f32 right u, f32 second v, f32 advance)
// v is measured upward from the texture's bottom edge: the first v is the
// glyph cell's bottom (the pen line), the second v its top. The advance is a
// fraction of the texture's width. Records follow the ranges in ascending
// order of their last code, one per code.
#pragma once

#include <cstdint>
#include <vector>

namespace zdtools::fonts
{

struct Range {
    uint16_t first = 0;
    uint16_t last = 0;
    // Not read by the game; we store the index of the range's first record.
    uint16_t extra = 0;
};

struct GlyphRecord {
    float leftU = 0;
    float firstV = 0;
    float rightU = 0;
    float secondV = 0;
    float advance = 0;
};

inline constexpr uint32_t fontMagic = 0x666F6E74;

// Groups sorted, distinct codes into runs of consecutive codes.
std::vector<Range> makeRanges(const std::vector<uint16_t>& sortedCodes);

std::vector<uint8_t> writeFontFile(const std::vector<Range>& ranges,
                                   const std::vector<GlyphRecord>& glyphs);

} // namespace zdtools::fonts
