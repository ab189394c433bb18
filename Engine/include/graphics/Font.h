// The bitmap-font file and its resource. A ".fnt" file says where each
// character's glyph lies in the font's texture and how far it advances (all
// little-endian):
//   u32 magic 0x666F6E74 | u32 R | R x (u16 first, u16 last, u16 extra) |
//   u32 G | G x (f32 left u, f32 first v, f32 right u, f32 second v, f32 advance)
// v is measured upward from the texture's bottom edge (first v on the pen
// line); the advance is a fraction of the texture's width. The records belong
// to the codes of the ranges in ascending order of the ranges' last codes.
//
// The file is untrusted: every count is checked against the bytes present
// before anything is read, so a damaged file is refused whole instead of
// being read past its end. The text drawables read the same format through
// parseFontFile and keep glyph tables of their own.
#pragma once

#include "resource/Resource.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine
{

inline constexpr uint32_t kFontMagic = 0x666F6E74;

struct sFontRange {
    uint16_t first = 0;
    uint16_t last = 0;
    // Stored in the file; nothing reads it.
    uint16_t extra = 0;
};

// One glyph record exactly as the file stores it.
struct sFontGlyphRecord {
    float leftU = 0.0f;
    float firstV = 0.0f;
    float rightU = 0.0f;
    float secondV = 0.0f;
    float advance = 0.0f;
};

struct sFontFileData {
    // Keyed by the last code; a later range with an equal last code replaces
    // the earlier one.
    std::map<uint16_t, sFontRange> ranges;
    std::vector<sFontGlyphRecord> glyphs;
};

// Reads the bytes of a font file. False, with the reason in why, when the magic
// is wrong, a count runs past the end of the bytes, a range ends before it
// starts, or a glyph value is not a finite number; out is then left empty.
bool parseFontFile(const uint8_t* data, size_t size, sFontFileData& out, std::string& why);

// Hands each glyph record to visit with the character code it belongs to:
// the codes of each range from first to last, ranges in key order. Records
// beyond the codes of the last range belong to no character and are left out;
// a file with fewer records than codes leaves the last codes without glyphs.
void forEachFontGlyph(const sFontFileData& font,
                      const std::function<void(uint16_t code, const sFontGlyphRecord&)>& visit);

class cFont : public cResource
{
  public:
    // Reads the file through the file manager. A file that cannot be opened or
    // is not a well-formed font throws cNarrowString
    // "Specified resourse (<name>) is not font."; the reason is printed first.
    explicit cFont(const std::string& fileName);
    ~cFont() override;
    cFont(const cFont&) = delete;
    cFont& operator=(const cFont&) = delete;

    eResourceType getType() const override { return RESOURCE_FONT; }

    const std::map<uint16_t, sFontRange>& getRanges() const { return m_data.ranges; }
    const std::vector<sFontGlyphRecord>& getGlyphs() const { return m_data.glyphs; }
    const sFontFileData& getData() const { return m_data; }

  private:
    sFontFileData m_data;
};

} // namespace Engine
