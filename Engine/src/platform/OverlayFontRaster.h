// The face of the graphics device's overlay text, drawn by FreeType into one
// atlas of coverage bytes: the printable ASCII characters of a bold monospace
// face, each in its own cell, with the offsets that place it on a line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::platform
{

// Where Debian's fonts-dejavu-core puts the face.
inline constexpr const char* kOverlayFontPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

struct sOverlayGlyph {
    // The glyph's texels in the atlas.
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    // Where those texels go: right of the pen and down from the line's top.
    int16_t left = 0;
    int16_t top = 0;
};

struct sOverlayFontAtlas {
    static constexpr char16_t kFirst = u' ';
    static constexpr char16_t kLast = u'~';
    uint32_t width = 0;
    uint32_t height = 0;
    // width * height coverage bytes, rows top first.
    std::vector<uint8_t> coverage;
    std::array<sOverlayGlyph, kLast - kFirst + 1> glyphs{};
    // The pen's step from one character to the next and from one line to the next.
    int advance = 0;
    int lineHeight = 0;
};

// Draws the characters kFirst..kLast of the face in the file at path, its cell
// (ascent and descent) lineHeight pixels high, into out. False, with why not,
// when the file is missing or no face.
bool rasterizeOverlayFont(const std::string& path, int lineHeight, sOverlayFontAtlas& out,
                          std::string& whyNot);

} // namespace Engine::platform
