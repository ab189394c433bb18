// The shared glyph tables (see gfxFontCache.h).
#include "common/gfxFontCache.h"

#include "Platform.h"
#include "file/MemoryFile.h"
#include "graphics/Font.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace
{

bool isSurrogate(char16_t code)
{
    // Covers both halves of a pair, high (D800 to DBFF) and low (DC00 to DFFF).
    return code >= 0xD800 && code <= 0xDFFF;
}

} // namespace

void gfxGlyphTable::add(char16_t code, const sGlyph& glyph)
{
    // The high byte picks the page and the low byte the slot, so code 0x0431 is page 4, slot 0x31.
    // A new page starts zeroed, so its other slots mean no glyph.
    std::unique_ptr<uint32_t[]>& page = m_pages[code >> 8];
    if (!page)
        page = std::make_unique<uint32_t[]>(256);
    uint32_t& slot = page[code & 0xFF];
    if (slot != 0) {
        m_glyphs[slot - 1] = glyph;
        return;
    }
    m_glyphs.push_back(glyph);
    // Index plus one, so the first glyph added gets 1.
    slot = uint32_t(m_glyphs.size());
}

tFontCache& fontCache()
{
    static tFontCache cache;
    return cache;
}

const sFontCacheEntry* acquireFontGlyphs(const std::string& fontFile)
{
    tFontCache& cache = fontCache();
    if (auto it = cache.find(fontFile); it != cache.end()) {
        // A std::map keeps element addresses across insertions, so every holder gets the same
        // pointer.
        ++it->second.refCount;
        return &it->second;
    }

    std::vector<uint8_t> bytes;
    if (!readContentFile(fontFile, bytes)) {
        debugPrint("(WW) Specified font '%s' not found.", fontFile.c_str());
        return nullptr;
    }
    sFontFileData data;
    std::string why;
    if (!parseFontFile(bytes.data(), bytes.size(), data, why)) {
        debugPrint("(WW) Specified font '%s' is not valid.", fontFile.c_str());
        debugPrintString("(WW) Font '" + fontFile + "': " + why + ".");
        return nullptr;
    }

    sFontCacheEntry entry;
    entry.glyphs = std::make_unique<gfxGlyphTable>();
    forEachFontGlyph(data, [&entry](uint16_t code, const sFontGlyphRecord& record) {
        // Surrogate records still count toward the line span, since it is taken before they are
        // skipped.
        entry.lineSpan = std::max(entry.lineSpan, std::fabs(record.firstV - record.secondV));
        // A lone surrogate is half of a character, never a character of its own.
        if (isSurrogate(code))
            return;
        // One minus the record's v turns its vertical axis over, so v grows downward.
        entry.glyphs->add(code, sGlyph{record.leftU, 1.0f - record.firstV, record.rightU,
                                       1.0f - record.secondV, record.advance});
    });
    // Only a font that read and parsed reaches this point; each failure above leaves the cache
    // unchanged.
    entry.refCount = 1;
    return &cache.emplace(fontFile, std::move(entry)).first->second;
}

void releaseFontGlyphs(const std::string& fontFile)
{
    tFontCache& cache = fontCache();
    auto it = cache.find(fontFile);
    if (it == cache.end())
        return;
    // An unknown name does nothing; once the entry is erased, pointers handed out for this name
    // dangle.
    if (--it->second.refCount <= 0)
        cache.erase(it);
}
