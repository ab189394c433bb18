// Fuzz target: the bitmap font file (".fnt"). The reader refuses it whole
// with a reason, or every range ends at its key and not before it starts,
// every glyph has finite values, and the glyphs go to codes in file order.
#include "fuzz/FuzzTarget.h"

#include "graphics/Font.h"

#include <cmath>
#include <set>
#include <string>

using namespace Engine;

namespace
{

int fuzzFontFile(const uint8_t* data, size_t size)
{
    sFontFileData font;
    std::string why;
    if (!parseFontFile(data, size, font, why)) {
        if (why.empty())
            fuzz::fail("a refused font without a reason");
        if (!font.ranges.empty() || !font.glyphs.empty())
            fuzz::fail("a refused font keeps ranges or glyphs");
        return 0;
    }
    for (const auto& [last, range] : font.ranges) {
        if (range.last != last || range.first > range.last)
            fuzz::fail("a range kept under another last code, or ending before it starts");
    }
    for (const sFontGlyphRecord& glyph : font.glyphs) {
        if (!std::isfinite(glyph.leftU) || !std::isfinite(glyph.rightU) ||
            !std::isfinite(glyph.firstV) || !std::isfinite(glyph.secondV) ||
            !std::isfinite(glyph.advance))
            fuzz::fail("a glyph value that is not finite");
    }
    size_t visited = 0;
    std::set<uint16_t> codes;
    forEachFontGlyph(font, [&](uint16_t code, const sFontGlyphRecord& record) {
        if (&record != &font.glyphs[visited])
            fuzz::fail("glyph records out of file order");
        ++visited;
        codes.insert(code);
    });
    if (codes.size() > font.glyphs.size())
        fuzz::fail("more codes than glyph records");
    if (visited > font.glyphs.size())
        fuzz::fail("more glyphs visited than the file holds");
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("font_file", fuzzFontFile)
