// The glyph tables of the bitmap fonts, shared by every text drawable that
// names the same font file: made when the first of them sets the font up and
// freed when the last one lets it go.
//
// A table holds texture coordinates and advances as fractions of the texture,
// not pixels: two drawables may draw one font file with textures of different
// sizes (a normal and a high-resolution page), and each turns the fractions
// into pixels with its own texture.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One character of a font. v grows downward; the near v lies on the pen line.
struct sGlyph {
    float leftU = 0.0f;
    float nearV = 0.0f;
    float rightU = 0.0f;
    float farV = 0.0f;
    // A fraction of the texture's width.
    float advance = 0.0f;
};

// Character code to glyph. Looked up for every character drawn, so the lookup
// is two array reads: pages of 256 codes, made only for the codes a font has.
class gfxGlyphTable
{
  public:
    // A second glyph for one code replaces the first.
    void add(char16_t code, const sGlyph& glyph);
    const sGlyph* find(char16_t code) const
    {
        const uint32_t* page = m_pages[code >> 8].get();
        if (page == nullptr)
            return nullptr;
        uint32_t index = page[code & 0xFF];
        return index != 0 ? &m_glyphs[index - 1] : nullptr;
    }
    size_t size() const { return m_glyphs.size(); }

  private:
    std::vector<sGlyph> m_glyphs;
    // Each slot holds the glyph's index plus one; 0 is no glyph.
    std::array<std::unique_ptr<uint32_t[]>, 256> m_pages;
};

struct sFontCacheEntry {
    std::unique_ptr<gfxGlyphTable> glyphs;
    // The tallest glyph as a fraction of the texture's height.
    float lineSpan = 0.0f;
    int32_t refCount = 0;
};

using tFontCache = std::map<std::string, sFontCacheEntry>;

// The program-wide cache, by font file name.
tFontCache& fontCache();

// The entry of a font file with one more reference, made from the file on
// first use. Null when the file cannot be read or is not a valid font (a
// warning naming it goes to the debug sink); nothing is cached then.
const sFontCacheEntry* acquireFontGlyphs(const std::string& fontFile);
// One reference fewer; the table is freed with the last one.
void releaseFontGlyphs(const std::string& fontFile);
