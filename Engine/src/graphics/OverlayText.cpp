/*
 * Draws overlay text as textured quads. ensureFace rasterizes the face into m_atlas once, uploads
 * it as a white texture whose alpha is the coverage, and builds a fixed index list. draw lays out
 * each character at the atlas's fixed advance, clips its quad to the rectangle, and fills
 * m_vertices. flush then sends the filled glyphs in one indexed draw from memory. A failure sets
 * m_failed, so later calls give up at once; release drops only the texture, so the next draw
 * rebuilds it from the kept atlas without rasterizing again.
 */
#include "graphics/OverlayText.h"

#include "platform/PlatformLog.h"

#include <algorithm>
#include <cstring>

namespace Engine
{

using namespace platform::gpu;

cOverlayText::cOverlayText(std::string fontPath) : m_fontPath(std::move(fontPath)) {}

void cOverlayText::release()
{
    m_texture.reset();
}

bool cOverlayText::ensureFace(iDevice& device)
{
    // A texture means both the atlas and the index list are already built.
    if (m_texture != nullptr)
        return true;
    if (m_failed)
        return false;
    std::string whyNot;
    // Rasterizes only while no atlas is held; after release, the kept coverage is reused.
    if (m_atlas.coverage.empty() &&
        !platform::rasterizeOverlayFont(m_fontPath, kLineHeight, m_atlas, whyNot)) {
        m_failed = true;
        platform::logWarning("the overlay text is not drawn: " + whyNot);
        return false;
    }
    std::unique_ptr<iTexture> texture;
    sLockedRect locked;
    if (device.createTextureToFill(m_atlas.width, m_atlas.height, kFormatA8R8G8B8, texture) < 0 ||
        texture->lock(locked, false) < 0) {
        m_failed = true;
        platform::logWarning("the overlay text is not drawn: no texture for its face");
        return false;
    }
    // White texels whose alpha is the glyph's coverage: the vertex colour tints them.
    for (uint32_t y = 0; y < m_atlas.height; ++y) {
        // Rows advance by locked.pitch, which may be larger than width × 4.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) +
                                                ptrdiff_t(y) * locked.pitch);
        const uint8_t* coverage = m_atlas.coverage.data() + size_t(y) * m_atlas.width;
        for (uint32_t x = 0; x < m_atlas.width; ++x)
            row[x] = uint32_t(coverage[x]) << 24 | 0x00FFFFFFu;
    }
    texture->unlock();
    m_texture = std::move(texture);

    // Quad i uses vertices 4i to 4i+3 as the triangles (0,1,2) and (0,2,3); 2048 glyphs need 8192
    // vertices, which fits in uint16_t.
    m_vertices.assign(kGlyphsPerDraw * 4, sQuadVertex{});
    m_indices.resize(kGlyphsPerDraw * 6);
    for (size_t i = 0; i < kGlyphsPerDraw; ++i) {
        const auto first = uint16_t(i * 4);
        const uint16_t quad[6] = {first, uint16_t(first + 1), uint16_t(first + 2),
                                  first, uint16_t(first + 2), uint16_t(first + 3)};
        std::copy_n(quad, 6, m_indices.begin() + ptrdiff_t(i * 6));
    }
    return true;
}

uint32_t cOverlayText::draw(iDevice& device, std::u16string_view text, const sTextRect& rect,
                            uint32_t color)
{
    // A text made only of spaces, tabs and line breaks returns 0 before any face is built.
    const bool visible = std::any_of(text.begin(), text.end(), [](char16_t c) {
        return c != u'\n' && c != u' ' && c != u'\r' && c != u'\t';
    });
    if (!visible || rect.right <= rect.left || rect.bottom <= rect.top || !ensureFace(device))
        return 0;

    // The size of one texel in texture coordinates; pixel positions in the atlas are multiplied by
    // it.
    const float texelU = 1.0f / float(m_atlas.width);
    const float texelV = 1.0f / float(m_atlas.height);
    uint32_t draws = 0;
    size_t glyphs = 0;
    int penX = rect.left;
    int lineTop = rect.top;
    for (const char16_t c : text) {
        // A newline returns the pen to the left edge and moves down one line height, and layout
        // stops once a line's top reaches the bottom; long lines are clipped rather than wrapped.
        if (c == u'\n') {
            penX = rect.left;
            lineTop += m_atlas.lineHeight;
            if (lineTop >= rect.bottom)
                break;
            continue;
        }
        const char16_t shown =
            (c >= platform::sOverlayFontAtlas::kFirst && c <= platform::sOverlayFontAtlas::kLast)
                ? c
                : u'?';
        const platform::sOverlayGlyph& glyph =
            m_atlas.glyphs[size_t(shown - platform::sOverlayFontAtlas::kFirst)];
        // The glyph's square, clipped to the rectangle with its texels.
        int x0 = penX + glyph.left, y0 = lineTop + glyph.top;
        int x1 = x0 + glyph.width, y1 = y0 + glyph.height;
        int u0 = glyph.x, v0 = glyph.y;
        // The pen advances before empty glyphs are skipped, so a space still takes up its cell.
        penX += m_atlas.advance;
        if (glyph.width == 0 || glyph.height == 0)
            continue;
        // Clipping on the left or top shifts the texels by the same amount: a glyph 8 pixels wide
        // at x0 = -3 with rect.left 0 starts at x 0 and u glyph.x + 3, and shows 5 columns.
        const int cutLeft = std::max(0, rect.left - x0), cutTop = std::max(0, rect.top - y0);
        x0 += cutLeft;
        u0 += cutLeft;
        y0 += cutTop;
        v0 += cutTop;
        x1 = std::min(x1, rect.right);
        y1 = std::min(y1, rect.bottom);
        // Skips a glyph that lies wholly outside the rectangle.
        if (x1 <= x0 || y1 <= y0)
            continue;
        const int u1 = u0 + (x1 - x0), v1 = v0 + (y1 - y0);
        sQuadVertex* v = m_vertices.data() + glyphs * 4;
        v[0] = {float(x0), float(y0), 0.0f, color, float(u0) * texelU, float(v0) * texelV};
        v[1] = {float(x1), float(y0), 0.0f, color, float(u1) * texelU, float(v0) * texelV};
        v[2] = {float(x1), float(y1), 0.0f, color, float(u1) * texelU, float(v1) * texelV};
        v[3] = {float(x0), float(y1), 0.0f, color, float(u0) * texelU, float(v1) * texelV};
        // When the batch is full it is drawn and then refilled from its start.
        if (++glyphs == kGlyphsPerDraw) {
            draws += flush(device, glyphs);
            glyphs = 0;
        }
    }
    // Draws the last partial batch, if any.
    draws += flush(device, glyphs);
    return draws;
}

uint32_t cOverlayText::flush(iDevice& device, size_t glyphs)
{
    // With no glyphs there is no draw call; each glyph is two triangles.
    if (glyphs == 0)
        return 0;
    if (device.getTexture(0) != m_texture.get())
        device.setTexture(0, m_texture.get());
    device.drawIndexedPrimitiveUp(kPrimTriangleList, 0, uint32_t(glyphs * 4), uint32_t(glyphs * 2),
                                  m_indices.data(), m_vertices.data(), sizeof(sQuadVertex));
    return 1;
}

} // namespace Engine
