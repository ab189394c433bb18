// The graphics device's overlay text: a bold monospace face in one atlas
// texture, and the frame's text laid out line by line into one quad batch,
// clipped to the text rectangle and drawn in one call (more only for a text
// longer than the batch). Made when there is first something to draw; a face
// that cannot be had is reported once and the text is then dropped.
#pragma once

#include "GpuDevice.h"
#include "graphics/QuadBatch.h"
#include "platform/OverlayFontRaster.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

// A rectangle in device pixels: left and top inside, right and bottom outside.
struct sTextRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class cOverlayText
{
  public:
    // The cell height of the face, in device pixels.
    static constexpr int kLineHeight = 16;
    // Glyphs one draw call takes.
    static constexpr size_t kGlyphsPerDraw = 2048;

    explicit cOverlayText(std::string fontPath = platform::kOverlayFontPath);

    // Draws text (lines split by "\n") from the top-left corner of rect in
    // colour (0xAARRGGBB); characters outside printable ASCII show as "?".
    // Nothing is drawn, and no face made, for a text without a visible glyph.
    // Returns the draw calls made.
    uint32_t draw(platform::gpu::iDevice& device, std::u16string_view text, const sTextRect& rect,
                  uint32_t color);
    // Forgets the atlas texture (before its device goes).
    void release();
    bool hasFace() const { return m_texture != nullptr; }

  private:
    // The face and its texture; false when they cannot be had (said once).
    bool ensureFace(platform::gpu::iDevice& device);
    uint32_t flush(platform::gpu::iDevice& device, size_t glyphs);

    std::string m_fontPath;
    bool m_failed = false;
    platform::sOverlayFontAtlas m_atlas;
    std::unique_ptr<platform::gpu::iTexture> m_texture;
    // Four corners a glyph, and the two triangles of each, made once.
    std::vector<sQuadVertex> m_vertices;
    std::vector<uint16_t> m_indices;
};

} // namespace Engine
