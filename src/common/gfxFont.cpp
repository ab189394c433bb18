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

#include <algorithm>

using namespace Engine;

namespace
{

// The table of a font that was never set up, or whose file was refused.
const gfxGlyphTable& emptyGlyphTable()
{
    static const gfxGlyphTable table;
    return table;
}

// Reads an attribute with the engine's conversions; absent or empty keeps the value.
template <typename T> void read(const cXML* node, const char* name, T& value)
{
    const std::u16string& text = node->getAttribute(name);
    if (!text.empty())
        fromWString(value, text);
}

} // namespace

gfxFont::gfxFont(const cXML* node, const char* childName) : m_glyphs(&emptyGlyphTable())
{
    const cXML* source = node;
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
    releaseResources();

    read(node, "spacewidth", m_spaceWidth);
    read(node, "multiplier", m_multiplier);
    read(node, "intersymbol", m_interSymbol);
    read(node, "interlinear", m_interLine);
    float degrees = 0.0f;
    read(node, "angle", degrees);
    m_angle = degrees * degToRad;

    read(node, "localized", m_localized);
    read(node, "position", m_position);
    read(node, "align", m_align);
    read(node, "align_vertical", m_alignVertical);

    cColor color(1.0f, 1.0f, 1.0f, 1.0f);
    read(node, "color", color);
    m_color = color.toArgb();

    read(node, "multiline", m_multiline);
    read(node, "size", m_boxSize);
    read(node, "auto_reduce", m_autoReduce);
    read(node, "auto_scale", m_autoScale);
    uint32_t anchor = m_anchor;
    read(node, "anchor", anchor);
    m_anchor = eAnchor(anchor);

    std::string textureName;
    read(node, "texture", textureName);
    iResourceManager* resources = iResourceManager::instance();
    if (!textureName.empty() && resources != nullptr)
        m_texture = resources->getTexture<cTexture>(textureName);

    read(node, "font", m_fontName);
    if (resources != nullptr)
        resources->getFontFile(textureName, m_fontName);
    setUpFont();

    setText(node->getAttribute("string"));
}

void gfxFont::setUpFont()
{
    const sFontCacheEntry* entry = acquireFontGlyphs(m_fontName);
    if (entry == nullptr)
        return;
    m_cachedName = m_fontName;
    m_glyphs = entry->glyphs.get();
    // Pixels of this font's own texture: another font of the same file may
    // draw with a texture of another size.
    float textureHeight = m_texture != nullptr ? float(m_texture->surfaceHeight()) : 0.0f;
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
    return float(m_color >> 24) / 255.0f;
}

void gfxFont::setAlpha(float alpha)
{
    // Clamped first: a float outside the int range has no defined conversion.
    float scaled = std::clamp(alpha * 255.0f, 0.0f, 255.0f);
    if (!(scaled == scaled))
        scaled = 0.0f;
    m_color = uint32_t(int(scaled)) << 24 | (m_color & 0x00FFFFFFu);
}

void gfxFont::localize(std::u16string& out, const std::u16string& text) const
{
    iStringManager* strings = iStringManager::instance();
    out = m_localized && strings != nullptr ? strings->translate(text) : text;
}

bool gfxFont::hasGlyph(char16_t ch) const
{
    return ch == u' ' || m_glyphs->find(ch) != nullptr;
}

void gfxFont::setText(const std::u16string& text)
{
    std::u16string shown;
    localize(shown, text);
    replaceLineBreakMarks(shown);
    m_text = std::move(shown);
    if (m_autoScale)
        fitText();
    measureText();
}

void gfxFont::fitText()
{
    // Half a step of slack: repeated float subtraction lands beside the floor.
    auto canShrink = [this] {
        return m_multiplier - kAutoScaleStep > kMinAutoScale - kAutoScaleStep * 0.5f;
    };
    while (getTextWidth(m_text, kMeasureText) > m_boxSize.x && canShrink())
        m_multiplier -= kAutoScaleStep;
    while (getTextHeight(m_text, kMeasureText) > m_boxSize.y && canShrink())
        m_multiplier -= kAutoScaleStep;
}

void gfxFont::measureText()
{
    m_textWidth = getTextWidth(m_text, kMeasureText);
    m_textHeight = getTextHeight(m_text, kMeasureText);
}

void gfxFont::setMultiplier(float multiplier)
{
    m_multiplier = multiplier;
    measureText();
}

void gfxFont::setMultiline(bool multiline)
{
    m_multiline = multiline;
    measureText();
}

void gfxFont::setSize(const cVector2& box)
{
    m_boxSize = box;
    measureText();
}

void gfxFont::setAlign(uint32_t align)
{
    m_align = align;
}

void gfxFont::setSpaceWidth(float width)
{
    m_spaceWidth = width;
    measureText();
}

void gfxFont::setInterSymbol(float spacing)
{
    m_interSymbol = spacing;
    measureText();
}

void gfxFont::setInterLine(float spacing)
{
    m_interLine = spacing;
    measureText();
}

float gfxFont::glyphAdvance(const sGlyph& glyph) const
{
    float textureWidth = m_texture != nullptr ? float(m_texture->surfaceWidth()) : 0.0f;
    return (glyph.advance * textureWidth + m_interSymbol) * m_multiplier;
}

float gfxFont::wordWidth(std::u16string_view text, size_t start) const
{
    return start < text.size() ? getTextWidth(text.substr(start), kMeasureWord) : 0.0f;
}

float gfxFont::getTextWidth(std::u16string_view text, int mode) const
{
    const float space = spaceAdvance();
    float sum = 0.0f;
    for (size_t i = 0; i < text.size();) {
        char16_t ch = text[i];
        if (ch == u'\n')
            break;
        if (ch == u' ') {
            if (mode == kMeasureWord)
                break;
            // Where the line wraps. Only the next word is measured, so a long
            // line costs each character twice, not once per space before it.
            if (m_multiline && wordWidth(text, i + 1) + sum >= m_boxSize.x)
                break;
            sum += space;
            ++i;
            continue;
        }
        if (ch == kNoBreakSpace) {
            sum += space;
            ++i;
            continue;
        }
        size_t length = characterLength(text, i);
        if (length == 1)
            if (const sGlyph* glyph = m_glyphs->find(ch))
                sum += glyphAdvance(*glyph);
        i += length;
    }
    return sum;
}

float gfxFont::getTextHeight(std::u16string_view text, int mode) const
{
    if (text.empty())
        return 0.0f;
    const float space = spaceAdvance();
    int lines = 1;
    float lineWidth = 0.0f;
    for (size_t i = 0; i < text.size();) {
        char16_t ch = text[i];
        bool newLine = ch == u'\n';
        if (ch == u' ') {
            if (mode == kMeasureWord ||
                (m_multiline && wordWidth(text, i + 1) + lineWidth >= m_boxSize.x))
                newLine = true;
            else
                lineWidth += space;
        } else if (ch == kNoBreakSpace) {
            lineWidth += space;
        } else if (!newLine) {
            size_t length = characterLength(text, i);
            if (length == 1)
                if (const sGlyph* glyph = m_glyphs->find(ch))
                    lineWidth += glyphAdvance(*glyph);
            i += length;
            continue;
        }
        if (newLine) {
            ++lines;
            lineWidth = 0.0f;
        }
        ++i;
    }
    return (float(std::max(lines - 1, 0)) * m_interLine + float(lines) * m_lineHeight) *
           m_multiplier;
}
