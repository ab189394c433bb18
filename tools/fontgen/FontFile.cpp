/*
 * Serialises the glyph table. makeRanges folds sorted codes into runs of consecutive codes.
 * writeFontFile checks that the record count equals the total run length, then emits the header,
 * ranges and records little-endian through the put helpers.
 */
#include "FontFile.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace zdtools::fonts
{
namespace
{

// Low byte first.
void putU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putF32(std::vector<uint8_t>& out, float v)
{
    // The float's bit pattern is stored unchanged as a u32.
    putU32(out, std::bit_cast<uint32_t>(v));
}

} // namespace

std::vector<Range> makeRanges(const std::vector<uint16_t>& codes)
{
    std::vector<Range> ranges;
    uint16_t index = 0;
    for (const uint16_t code : codes) {
        // Any code not above the previous one throws, which also catches duplicates.
        if (!ranges.empty() && code <= ranges.back().last)
            throw std::invalid_argument("character codes must be sorted and distinct");
        // The sum is done in int, so 0xFFFF does not wrap to 0. For example, after 0x21..0x7E (94
        // codes), 0xA1 opens a range whose extra is 94.
        if (!ranges.empty() && code == ranges.back().last + 1)
            ranges.back().last = code;
        else
            ranges.push_back({code, code, index});
        ++index;
    }
    return ranges;
}

std::vector<uint8_t> writeFontFile(const std::vector<Range>& ranges,
                                   const std::vector<GlyphRecord>& glyphs)
{
    // No ranges and no glyphs pass the check and give a file of just the magic and two zero
    // counts.
    size_t expected = 0;
    for (const Range& r : ranges)
        expected += static_cast<size_t>(r.last - r.first) + 1;
    if (expected != glyphs.size())
        throw std::invalid_argument("one glyph record per character of the ranges is required");

    std::vector<uint8_t> out;
    putU32(out, fontMagic);
    putU32(out, static_cast<uint32_t>(ranges.size()));
    for (const Range& r : ranges) {
        putU16(out, r.first);
        putU16(out, r.last);
        putU16(out, r.extra);
    }
    putU32(out, static_cast<uint32_t>(glyphs.size()));
    for (const GlyphRecord& g : glyphs) {
        putF32(out, g.leftU);
        putF32(out, g.firstV);
        putF32(out, g.rightU);
        putF32(out, g.secondV);
        putF32(out, g.advance);
    }
    return out;
}

} // namespace zdtools::fonts
