/*
 * Draws the printable ASCII characters of a font file with FreeType into one coverage atlas laid
 * out as a grid of 16 columns. rasterizeOverlayFont renders the characters twice: the first pass
 * finds the largest bitmap and advance, which fix the cell size, and the second copies each bitmap
 * into its cell and records its place and offsets. The FreeType library and face are held by
 * unique_ptrs with closers, so any return after they are made releases them.
 */
#include "platform/OverlayFontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

namespace Engine::platform
{

namespace
{

struct sLibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct sFaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// 26.6 fixed point to whole pixels, rounded.
int pixels(FT_Pos value)
{
    // Adding 32, half of 64, before the shift rounds to nearest: 96 (1.5 pixels) gives 2 and 95
    // gives 1.
    return int((value + 32) >> 6);
}

uint32_t powerOfTwoAtLeast(uint32_t n)
{
    uint32_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

} // namespace

bool rasterizeOverlayFont(const std::string& path, int lineHeight, sOverlayFontAtlas& out,
                          std::string& whyNot)
{
    if (lineHeight < 4 || lineHeight > 128) {
        whyNot = "an overlay line height of " + std::to_string(lineHeight) + " pixels";
        return false;
    }
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        whyNot = "FreeType could not be started";
        return false;
    }
    const std::unique_ptr<FT_LibraryRec_, sLibraryCloser> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(rawLibrary, path.c_str(), 0, &rawFace) != 0) {
        whyNot = "no font face in '" + path + "'";
        return false;
    }
    const std::unique_ptr<FT_FaceRec_, sFaceCloser> face(rawFace);
    // The cell, ascent and descent together, is the requested height.
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
    request.height = FT_Long(lineHeight) << 6;
    if (FT_Request_Size(rawFace, &request) != 0) {
        whyNot =
            "the face in '" + path + "' has no size of " + std::to_string(lineHeight) + " pixels";
        return false;
    }
    const int ascent = pixels(rawFace->size->metrics.ascender);

    // First the cells' size, from the largest glyph.
    const size_t count = out.glyphs.size();
    int cellWidth = 1, cellHeight = 1, advance = 0;
    // A character that fails to load is skipped here, and the second pass leaves its glyph empty.
    for (size_t i = 0; i < count; ++i) {
        if (FT_Load_Char(rawFace, FT_ULong(sOverlayFontAtlas::kFirst + i), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = rawFace->glyph;
        cellWidth = std::max(cellWidth, int(slot->bitmap.width));
        cellHeight = std::max(cellHeight, int(slot->bitmap.rows));
        advance = std::max(advance, pixels(slot->advance.x));
    }
    if (advance == 0) {
        whyNot = "the face in '" + path + "' has no characters";
        return false;
    }
    // A blank texel between cells keeps filtering from bleeding.
    cellWidth += 1;
    cellHeight += 1;
    constexpr uint32_t kColumns = 16;
    // With 95 characters and 16 columns, rows is (95 + 15) / 16 = 6; each side is then rounded up
    // to a power of two, so 16 cells of 13 texels, 208, become 256.
    const uint32_t rows = uint32_t((count + kColumns - 1) / kColumns);
    out.width = powerOfTwoAtLeast(kColumns * uint32_t(cellWidth));
    out.height = powerOfTwoAtLeast(rows * uint32_t(cellHeight));
    out.coverage.assign(size_t(out.width) * out.height, 0);
    out.advance = advance;
    out.lineHeight = lineHeight;

    for (size_t i = 0; i < count; ++i) {
        sOverlayGlyph& glyph = out.glyphs[i];
        glyph = sOverlayGlyph{};
        if (FT_Load_Char(rawFace, FT_ULong(sOverlayFontAtlas::kFirst + i), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = rawFace->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Only 8-bit grey bitmaps stored top row first are copied; any other bitmap leaves the
        // glyph empty.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr || bitmap.pitch < 0)
            continue;
        glyph.x = uint16_t((i % kColumns) * uint32_t(cellWidth));
        glyph.y = uint16_t((i / kColumns) * uint32_t(cellHeight));
        glyph.width = uint16_t(bitmap.width);
        glyph.height = uint16_t(bitmap.rows);
        glyph.left = int16_t(slot->bitmap_left);
        // bitmap_top is the bitmap's top above the baseline, so subtracting it from the ascent
        // gives the rows down from the line's top.
        glyph.top = int16_t(ascent - slot->bitmap_top);
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const uint8_t* from = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
            uint8_t* to = out.coverage.data() + (size_t(glyph.y) + row) * out.width + glyph.x;
            std::copy_n(from, bitmap.width, to);
        }
    }
    return true;
}

} // namespace Engine::platform
