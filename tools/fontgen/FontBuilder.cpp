/*
 * Turns a list of character codes into a glyph texture and a font file. Each code becomes one cell
 * of the same height: text glyphs come from FreeType as coverage, and the star and coin codes are
 * drawn as RGBA icons. The cells are then laid out on shelves in a power-of-two texture. Text
 * cells are composited as a white glyph over a dark rim grown by dilation. Their placements become
 * glyph records in code order, which makeRanges and writeFontFile turn into the file beside the
 * PNG. The FreeType wrappers free their handles on every exit, the face before the library.
 */
#include "FontBuilder.h"

#include "Canvas.h"
#include "FontFile.h"
#include "Icons.h"
#include "Palette.h"
#include "Png.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace zdtools::fonts
{
namespace
{

constexpr int cellPadding = 2; // clear texels between cells against filtering bleed

// One character before packing; only one of coverage and rgba is filled, and x and y are its
// top-left texel once laid out.
struct Cell {
    uint16_t code = 0;
    int width = 0;
    int advance = 0;
    std::vector<float> coverage; // width x cell height, 0..1 (text glyphs)
    std::vector<uint8_t> rgba;   // width x cell height (icon glyphs)
    int x = 0;
    int y = 0;
};

// Copying is deleted so the library handle is freed exactly once.
struct FtLibrary {
    FT_Library handle = nullptr;
    FtLibrary()
    {
        if (FT_Init_FreeType(&handle) != 0)
            throw std::runtime_error("FreeType could not be initialised");
    }
    ~FtLibrary() { FT_Done_FreeType(handle); }
    FtLibrary(const FtLibrary&) = delete;
    FtLibrary& operator=(const FtLibrary&) = delete;
};

// Must be destroyed before the library it came from; buildFont declares the library first for that
// reason.
struct FtFace {
    FT_Face handle = nullptr;
    FtFace(FT_Library lib, const std::filesystem::path& file)
    {
        if (FT_New_Face(lib, file.c_str(), 0, &handle) != 0)
            throw std::runtime_error("cannot open font face " + file.string());
    }
    ~FtFace() { FT_Done_Face(handle); }
    FtFace(const FtFace&) = delete;
    FtFace& operator=(const FtFace&) = delete;
};

// Smallest power of two not below v: 100 gives 128, 64 stays 64, and 0 gives 1.
uint32_t nextPowerOfTwo(uint32_t v)
{
    uint32_t p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Dilates glyph coverage into a round rim of the given radius.
std::vector<float> dilate(const std::vector<float>& cov, int w, int h, int radius)
{
    std::vector<float> out(cov.size(), 0.0f);
    // Each neighbour's coverage is weighted by distance: full up to radius - 0.5, falling to zero
    // at radius + 0.5, and the texel keeps the largest product. With radius 2, a neighbour 2 away
    // counts half, and one at (2, 1) counts about 0.26.
    const float reach = static_cast<float>(radius) + 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float best = 0.0f;
            for (int dy = -radius - 1; dy <= radius + 1; ++dy) {
                for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    // Neighbours outside the cell are skipped, so the rim never reaches past the
                    // cell. The outline margin built into the cell's width and height leaves room
                    // for it.
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                        continue;
                    const float dist = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
                    const float weight = std::clamp(reach - dist, 0.0f, 1.0f);
                    best = std::max(best, cov[static_cast<size_t>(sy) * w + sx] * weight);
                }
            }
            out[static_cast<size_t>(y) * w + x] = best;
        }
    }
    return out;
}

} // namespace

// Codes come out ascending and distinct, as makeRanges requires; each block and the final list
// start above the one before. The space (0x20) and U+00A0 get no glyph here.
std::vector<uint16_t> gameCharacters()
{
    std::vector<uint16_t> codes;
    for (uint16_t c = 0x21; c <= 0x7E; ++c)
        codes.push_back(c);
    for (uint16_t c = 0xA1; c <= 0xFF; ++c) // U+00A0 is drawn as a space
        codes.push_back(c);
    for (uint16_t c = 0x0400; c <= 0x045F; ++c)
        codes.push_back(c);
    for (const uint16_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022,
                             0x2026, 0x20AC, 0x2116, 0x2122})
        codes.push_back(c);
    return codes;
}

BuiltFont buildFont(const std::filesystem::path& faceDir, const FontSpec& recipe,
                    const std::vector<uint16_t>& codes)
{
    FtLibrary lib;
    FtFace face(lib.handle, faceDir / recipe.faceFile);
    if (FT_Set_Pixel_Sizes(face.handle, 0, static_cast<FT_UInt>(recipe.pixelSize)) != 0)
        throw std::runtime_error("cannot size font face " + recipe.faceFile);

    const FT_Size_Metrics& metrics = face.handle->size->metrics;
    // Metrics are 26.6 fixed point, and +63 then >>6 rounds up to whole pixels. The descender is
    // negative, so it is negated first; for example, an ascender of 1000 (15.6 px) gives 16.
    const int ascent = static_cast<int>((metrics.ascender + 63) >> 6);
    const int descent = static_cast<int>((-metrics.descender + 63) >> 6);
    const int outline = recipe.outline;
    // The outline is added above and below, and the baseline is its row counted from the cell's
    // top.
    const int cellHeight = ascent + descent + 2 * outline;
    const int baseline = outline + ascent;

    std::vector<Cell> cells;
    for (const uint16_t code : codes) {
        Cell cell;
        cell.code = code;
        // The icon codes are drawn rather than looked up, so the face need not contain those
        // characters.
        if (code == starCode || code == coinCode) {
            // Icons sit on the baseline and reach up to about the cap height.
            const int size = std::max(4, static_cast<int>(std::lround(ascent * 0.95f)));
            cell.width = size + 2 * outline;
            // Adds a gap of at least 2 (pixelSize / 8) plus one outline. At size 18 with outline 2
            // and icon size 16, the width is 20 and the advance 20.
            cell.advance = size + std::max(2, recipe.pixelSize / 8) + outline;
            Canvas icon(cell.width, cellHeight);
            const Vec2 centre{static_cast<float>(cell.width) / 2.0f,
                              static_cast<float>(baseline) - static_cast<float>(size) / 2.0f};
            const float radius =
                static_cast<float>(size) / 2.0f + static_cast<float>(outline) * 0.5f;
            if (code == starCode)
                icons::drawStar(icon, centre, radius);
            else
                icons::drawCoin(icon, centre, radius);
            cell.rgba = icon.rgba8();
            cells.push_back(std::move(cell));
            continue;
        }
        // Index 0 means the face lacks the character, which throws instead of drawing the face's
        // fallback glyph.
        const FT_UInt index = FT_Get_Char_Index(face.handle, code);
        if (index == 0)
            throw std::runtime_error(recipe.faceFile + " has no glyph for U+" +
                                     std::to_string(code));
        // Rendering in light mode gives an 8-bit anti-aliased bitmap, one byte per texel, which
        // the copy below relies on.
        if (FT_Load_Glyph(face.handle, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            throw std::runtime_error("FreeType cannot render a glyph of " + recipe.faceFile);
        const FT_GlyphSlot slot = face.handle->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        // A negative left bearing is clamped, so ink that would hang left of the pen is shifted
        // into the cell.
        const int left = std::max(0, slot->bitmap_left);
        // Rounds the 26.6 advance to nearest: 640 gives (672 >> 6) = 10, plus the outline.
        cell.advance = static_cast<int>((slot->advance.x + 32) >> 6) + outline;
        // Wide enough for the advance or the ink, whichever reaches further, plus the outline on
        // both sides. The advance already holds one outline, so that outline is taken off first.
        cell.width =
            std::max(cell.advance - outline, left + static_cast<int>(bm.width)) + 2 * outline;
        cell.width = std::max(cell.width, 1);
        cell.coverage.assign(static_cast<size_t>(cell.width) * cellHeight, 0.0f);
        // bitmap_top is the bitmap's height above the baseline, so this is its first row counted
        // from the cell's top.
        const int top = baseline - slot->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            const int y = top + static_cast<int>(row);
            if (y < 0 || y >= cellHeight)
                continue; // marks taller than the line are cut rather than overlapping
            for (unsigned col = 0; col < bm.width; ++col) {
                const int x = outline + left + static_cast<int>(col);
                // Rows step by pitch, which can exceed the bitmap's width because of row padding.
                const uint8_t v = bm.buffer[static_cast<size_t>(row) * bm.pitch + col];
                cell.coverage[static_cast<size_t>(y) * cell.width + x] =
                    static_cast<float>(v) / 255.0f;
            }
        }
        cells.push_back(std::move(cell));
    }

    // Shelf layout in code order; the narrowest power-of-two width whose
    // height does not exceed it keeps the texture compact and square-ish.
    uint32_t texWidth = 64;
    int usedHeight = 0;
    // Tries widths from 64 upward, doubling each time. Cells go left to right with padding and
    // wrap to a new shelf when the next would cross the right margin. A width is accepted once
    // every cell fits and the total height is at most the width; past 4096 it throws.
    for (;;) {
        int x = cellPadding;
        int y = cellPadding;
        bool fits = true;
        for (Cell& cell : cells) {
            // A cell wider than the texture's inner width can never fit at this size, so the width
            // must double.
            if (cell.width + 2 * cellPadding > static_cast<int>(texWidth)) {
                fits = false;
                break;
            }
            if (x + cell.width + cellPadding > static_cast<int>(texWidth)) {
                x = cellPadding;
                y += cellHeight + cellPadding;
            }
            cell.x = x;
            cell.y = y;
            x += cell.width + cellPadding;
        }
        // Includes the last shelf and the bottom padding.
        usedHeight = y + cellHeight + cellPadding;
        if (fits && usedHeight <= static_cast<int>(texWidth))
            break;
        texWidth *= 2;
        if (texWidth > 4096)
            throw std::runtime_error("font " + recipe.name + " does not fit a 4096 texture");
    }
    // The height may end up smaller than the width: a used height of 60 at width 128 gives 64.
    const uint32_t texHeight = nextPowerOfTwo(static_cast<uint32_t>(usedHeight));

    // Starts as transparent black, so padding and empty texels stay zero.
    std::vector<uint8_t> pixels(static_cast<size_t>(texWidth) * texHeight * 4, 0);
    const Color rim = palette::ink;
    for (const Cell& cell : cells) {
        std::vector<float> rimCoverage;
        // Only text glyphs get a rim, and only when the font has an outline.
        if (!cell.coverage.empty() && outline > 0)
            rimCoverage = dilate(cell.coverage, cell.width, cellHeight, outline);
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cell.width; ++x) {
                const size_t src = static_cast<size_t>(y) * cell.width + x;
                uint8_t* dst =
                    &pixels[(static_cast<size_t>(cell.y + y) * texWidth + cell.x + x) * 4];
                // Icon texels are copied as drawn, including fully transparent ones.
                if (!cell.rgba.empty()) {
                    std::copy_n(&cell.rgba[src * 4], 4, dst);
                    continue;
                }
                // White glyphs so the text colour tints them; the rim stays dark.
                const float a = cell.coverage[src];
                const float o = rimCoverage.empty() ? 0.0f : rimCoverage[src];
                // White glyph over rim: alpha = a + o(1 - a). Dividing by alpha gives straight,
                // not premultiplied, colour. With a = 0.5 and o = 1, alpha is 1 and red is 0.5 +
                // 0.5 × rim.r.
                const float alpha = a + o * (1.0f - a);
                if (alpha <= 0.0f)
                    continue;
                const float r = (a + rim.r * o * (1.0f - a)) / alpha;
                const float g = (a + rim.g * o * (1.0f - a)) / alpha;
                const float b = (a + rim.b * o * (1.0f - a)) / alpha;
                dst[0] = static_cast<uint8_t>(std::lround(r * 255.0f));
                dst[1] = static_cast<uint8_t>(std::lround(g * 255.0f));
                dst[2] = static_cast<uint8_t>(std::lround(b * 255.0f));
                dst[3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
            }
        }
    }
    bleedColour(pixels, static_cast<int>(texWidth), static_cast<int>(texHeight));

    const float w = static_cast<float>(texWidth);
    const float h = static_cast<float>(texHeight);
    std::vector<GlyphRecord> records;
    for (const Cell& cell : cells) {
        GlyphRecord g;
        g.leftU = static_cast<float>(cell.x) / w;
        g.rightU = static_cast<float>(cell.x + cell.width) / w;
        // Texel rows count down but V counts up, so the cell's bottom row gives the first V. With
        // h 256, y 0 and cell height 24, the first V is 0.90625 and the second V is 1.
        g.firstV = 1.0f - static_cast<float>(cell.y + cellHeight) / h;
        g.secondV = 1.0f - static_cast<float>(cell.y) / h;
        // Like U, the advance is a fraction of the texture's width, as the font file stores it.
        g.advance = static_cast<float>(cell.advance) / w;
        records.push_back(g);
    }

    BuiltFont built;
    // The records follow the codes' order, which matches the range order because the codes are
    // sorted.
    built.fontFile = writeFontFile(makeRanges(codes), records);
    built.png = encodePng(texWidth, texHeight, pixels);
    built.textureWidth = texWidth;
    built.textureHeight = texHeight;
    return built;
}

} // namespace zdtools::fonts
