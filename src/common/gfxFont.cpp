// Bitmap-font text: loading, the font setup, measuring and the text (see
// gfxFont.h). Drawing is in gfxFontDraw.cpp.
#include "common/gfxFont.h"

#include "Conversions.h"
#include "common/gfxFontCache.h"
#include "common/gfxFontText.h"
#include "graphics/Texture.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/IStringManager.h"
#include "xml/XML.h"
#include "xml/XMLAttributeSlots.h"

#include <algorithm>
#include <array>
#include <string_view>

using namespace Engine;

namespace
{

// The table of a font that was never set up, or whose file was refused.
const gfxGlyphTable& emptyGlyphTable()
{
    // One empty table shared by every inert font, never freed, so m_glyphs can always be
    // dereferenced by hasGlyph and measure.
    static const gfxGlyphTable table;
    return table;
}

// Reads an attribute with the engine's conversions; absent or empty keeps the value.
template <typename T> void read(const std::u16string& text, T& value)
{
    if (!text.empty())
        fromWString(value, text);
}

// The attributes a font reads, gathered in one pass over the node.
enum eFontKey : size_t {
    kAtSpaceWidth,
    kAtMultiplier,
    kAtInterSymbol,
    kAtInterLinear,
    kAtAngle,
    kAtLocalized,
    kAtPosition,
    kAtAlign,
    kAtAlignVertical,
    kAtColor,
    kAtMultiline,
    kAtSize,
    kAtAutoReduce,
    kAtAutoScale,
    kAtAnchor,
    kAtTexture,
    kAtFont,
    kAtString,
    kFontKeyCount
};

constexpr std::array<std::string_view, kFontKeyCount> kFontKeys = {
    "spacewidth",  "multiplier", "intersymbol",    "interlinear", "angle",     "localized",
    "position",    "align",      "align_vertical", "color",       "multiline", "size",
    "auto_reduce", "auto_scale", "anchor",         "texture",     "font",      "string"};

} // namespace

gfxFont::gfxFont(const cXML* node, const char* childName) : m_glyphs(&emptyGlyphTable())
{
    const cXML* source = node;
    // With a child name the node itself is never read: a missing child leaves source null and the
    // font inert.
    if (node != nullptr && childName != nullptr) {
        source = nullptr;
        node->getChild(childName, source);
    }
    if (source != nullptr)
        load(source);
}

gfxFont::~gfxFont()
{
    releaseResources();
}

void gfxFont::releaseResources()
{
    // The pointers and names are cleared after giving back, so the call that load makes and the
    // one the destructor makes never give back the same reference twice.
    if (m_texture != nullptr && m_texture->isUsed() && m_texture->release())
        delete m_texture;
    m_texture = nullptr;
    if (!m_cachedName.empty())
        releaseFontGlyphs(m_cachedName);
    m_cachedName.clear();
    m_glyphs = &emptyGlyphTable();
    m_lineHeight = 0.0f;
}

void gfxFont::load(const cXML* node)
{
    if (node == nullptr)
        return;
    // An absent attribute leaves its field as it was, since read keeps the value; only the
    // texture, glyph table and line height start over, and the colour is rebuilt from opaque
    // white.
    releaseResources();

    const cXMLAttributeSlots at(*node, kFontKeys);
    read(at[kAtSpaceWidth], m_spaceWidth);
    read(at[kAtMultiplier], m_multiplier);
    read(at[kAtInterSymbol], m_interSymbol);
    read(at[kAtInterLinear], m_interLine);
    float degrees = 0.0f;
    read(at[kAtAngle], degrees);
    // The data gives degrees; the font keeps radians.
    m_angle = degrees * degToRad;

    read(at[kAtLocalized], m_localized);
    read(at[kAtPosition], m_position);
    read(at[kAtAlign], m_align);
    read(at[kAtAlignVertical], m_alignVertical);

    cColor color(1.0f, 1.0f, 1.0f, 1.0f);
    read(at[kAtColor], color);
    m_color = color.toArgb();

    read(at[kAtMultiline], m_multiline);
    read(at[kAtSize], m_boxSize);
    read(at[kAtAutoReduce], m_autoReduce);
    read(at[kAtAutoScale], m_autoScale);
    // Read through an integer that starts at the current anchor, so an absent key keeps it.
    uint32_t anchor = m_anchor;
    read(at[kAtAnchor], anchor);
    m_anchor = eAnchor(anchor);

    std::string textureName;
    read(at[kAtTexture], textureName);
    iResourceManager* resources = iResourceManager::instance();
    if (!textureName.empty() && resources != nullptr)
        m_texture = resources->getTexture<cTexture>(textureName);

    read(at[kAtFont], m_fontName);
    if (resources != nullptr)
        resources->getFontFile(textureName, m_fontName);
    // The glyphs and line height are set up before setText, so the new text is fitted and measured
    // with this font.
    setUpFont();

    setText(at[kAtString]);
}

void gfxFont::setUpFont()
{
    // Without a cache entry m_cachedName stays empty, so releaseResources gives back no reference
    // that was never taken.
    const sFontCacheEntry* entry = acquireFontGlyphs(m_fontName);
    if (entry == nullptr)
        return;
    m_cachedName = m_fontName;
    m_glyphs = entry->glyphs.get();
    // Pixels of this font's own texture: another font of the same file may
    // draw with a texture of another size.
    float textureHeight = m_texture != nullptr ? float(m_texture->surfaceHeight()) : 0.0f;
    // A span of 0.05 on a 512-pixel texture gives 25.6 pixels; without a texture the line height
    // is 0.
    m_lineHeight = entry->lineSpan * textureHeight;
    if (m_autoScale)
        fitText();
}

void gfxFont::reload()
{
    if (m_texture == nullptr)
        return;
    m_texture->load();
    // The picture may come back at another size.
    if (auto it = fontCache().find(m_cachedName); it != fontCache().end())
        m_lineHeight = it->second.lineSpan * float(m_texture->surfaceHeight());
    measureText();
}

float gfxFont::getAlpha()
{
    // The top byte: 0x80 gives 128 / 255, about 0.502.
    return float(m_color >> 24) / 255.0f;
}

void gfxFont::setAlpha(float alpha)
{
    // Clamped first: a float outside the int range has no defined conversion.
    float scaled = std::clamp(alpha * 255.0f, 0.0f, 255.0f);
    // A NaN survives clamp and compares unequal to itself; it becomes 0. Alpha 0.5 gives 127.5,
    // stored as 127.
    if (!(scaled == scaled))
        scaled = 0.0f;
    m_color = uint32_t(int(scaled)) << 24 | (m_color & 0x00FFFFFFu);
}

void gfxFont::localize(std::u16string& out, const std::u16string& text) const
{
    iStringManager* strings = iStringManager::instance();
    // Not localized or without a string manager, the text is copied unchanged.
    out = m_localized && strings != nullptr ? strings->translate(text) : text;
}

bool gfxFont::hasGlyph(char16_t ch) const
{
    // The space is drawn with the space width, so it counts even when the table lacks it.
    return ch == u' ' || m_glyphs->find(ch) != nullptr;
}

void gfxFont::setText(const std::u16string& text)
{
    std::u16string shown;
    localize(shown, text);
    // Translated first, so "/n" marks in the translation become line breaks too.
    replaceLineBreakMarks(shown);
    m_text = std::move(shown);
    // Fitting comes before measuring so the stored extent uses the shrunk multiplier.
    if (m_autoScale)
        fitText();
    measureText();
}

void gfxFont::fitText()
{
    // Half a step of slack: repeated float subtraction lands beside the floor.
    auto canShrink = [this] {
        // With the slack, shrinking from 1.0 stops at about 0.1: at 0.11 the test is 0.10 > 0.095,
        // at 0.10 it is 0.09 > 0.095. The multiplier is only ever lowered, so a shorter text set
        // later keeps it.
        return m_multiplier - kAutoScaleStep > kMinAutoScale - kAutoScaleStep * 0.5f;
    };
    // Width is checked against the first line only, then the height of all lines against the box
    // height.
    while (getTextWidth(m_text, kMeasureText) > m_boxSize.x && canShrink())
        m_multiplier -= kAutoScaleStep;
    while (getTextHeight(m_text, kMeasureText) > m_boxSize.y && canShrink())
        m_multiplier -= kAutoScaleStep;
}

void gfxFont::measureText()
{
    sExtent extent = measure(m_text, kMeasureText, false);
    m_textWidth = extent.firstLine;
    m_textHeight = heightOf(extent.lines);
}

void gfxFont::setMultiplier(float multiplier)
{
    // The multiplier scales every width, so the own text is measured again; alignment changes no
    // width.
    m_multiplier = multiplier;
    measureText();
}

void gfxFont::setAlign(uint32_t align)
{
    m_align = align;
}

sAdvanceRule gfxFont::advanceRule() const
{
    float textureWidth = m_texture != nullptr ? float(m_texture->surfaceWidth()) : 0.0f;
    // Without a texture the width it gives is 0.
    return sAdvanceRule{textureWidth, m_interSymbol, m_multiplier};
}

float gfxFont::wordWidth(std::u16string_view text, size_t start, size_t& end) const
{
    const sAdvanceRule advance = advanceRule();
    float width = 0.0f;
    size_t i = start;
    // A surrogate pair steps over both units and adds no width, like a character without a glyph.
    while (i < text.size() && !isWordBreak(text[i])) {
        size_t length = characterLength(text, i);
        if (length == 1)
            if (const sGlyph* glyph = m_glyphs->find(text[i]))
                width += advance.of(*glyph);
        i += length;
    }
    end = i;
    return width;
}

gfxFont::sExtent gfxFont::measure(std::u16string_view text, int mode, bool firstLineOnly) const
{
    sExtent out;
    if (text.empty())
        return out;
    const sAdvanceRule advance = advanceRule();
    const float space = spaceAdvance();
    out.lines = 1;
    float lineWidth = 0.0f;
    bool firstLine = true;
    for (size_t i = 0; i < text.size();) {
        char16_t ch = text[i];
        // In word mode the first space ends the line, so getTextWidth gives the width up to it.
        bool lineEnds = ch == u'\n' || (isSpace(ch) && mode == kMeasureWord);
        if (!lineEnds && isSpace(ch) && m_multiline) {
            // Where the line wraps. The next word is measured once and then
            // taken whole (it holds no space of either kind or line break), so a long line
            // costs each character once, not once per space before it.
            size_t end = 0;
            float word = wordWidth(text, i + 1, end);
            // A 100-pixel box with 70 on the line and a 35-pixel word gives 105, not below 100, so
            // this space ends the line and the word starts the next.
            if (word + lineWidth < m_boxSize.x) {
                lineWidth += space;
                lineWidth += word;
                i = end;
                continue;
            }
            // The space that wraps is consumed as the line end, adding width to neither line.
            lineEnds = true;
        }
        if (lineEnds) {
            // Only the first line's width is kept; later lines are only counted.
            if (firstLine)
                out.firstLine = lineWidth;
            if (firstLineOnly)
                return out;
            firstLine = false;
            ++out.lines;
            lineWidth = 0.0f;
            ++i;
            continue;
        }
        if (isSpace(ch)) {
            lineWidth += space;
            ++i;
            continue;
        }
        size_t length = characterLength(text, i);
        if (length == 1)
            if (const sGlyph* glyph = m_glyphs->find(ch))
                lineWidth += advance.of(*glyph);
        i += length;
    }
    // A text with no line end is all first line.
    if (firstLine)
        out.firstLine = lineWidth;
    return out;
}

float gfxFont::heightOf(int lines) const
{
    // Three lines of height 20 with 4 between at multiplier 1: 2 x 4 + 3 x 20 = 68; zero lines
    // give 0.
    return (float(std::max(lines - 1, 0)) * m_interLine + float(lines) * m_lineHeight) *
           m_multiplier;
}

float gfxFont::getTextWidth(std::u16string_view text, int mode) const
{
    // Measuring stops at the first line end.
    return measure(text, mode, true).firstLine;
}

float gfxFont::getTextHeight(std::u16string_view text, int mode) const
{
    return heightOf(measure(text, mode, false).lines);
}
