// Drawing of bitmap-font text (see gfxFont.h): the pen walks the text along
// the text's direction, one line step down its downward axis per line; each
// glyph becomes one quad for the renderer.
#include "common/gfxFont.h"

#include "TextConversions.h"
#include "Trace.h"
#include "common/gfxDeveloperMode.h"
#include "common/gfxFontText.h"
#include "common/gfxRenderer.h"
#include "graphics/Texture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

using namespace Engine;

namespace
{

constexpr std::u16string_view kEllipsis = u"...";

// The developer overlay's channel and colour of text boxes.
constexpr uint32_t kBoxChannel = 4;
constexpr uint32_t kBoxColor = 0x5A000064;

// A box size from a layout file as whole pixels, without the undefined
// behaviour of values beyond int.
int boxPixels(float size)
{
    if (!(size > float(INT_MIN)))
        return size < 0.0f ? INT_MIN : 0;
    if (!(size < float(INT_MAX)))
        return INT_MAX;
    return int(size);
}

} // namespace

void gfxFont::draw(float x, float y, float, float, float)
{
    drawText(cVector2(x, y), m_text, m_textWidth, m_textHeight);
}

void gfxFont::draw(const cVector2& point)
{
    drawText(point, m_text, m_textWidth, m_textHeight);
}

void gfxFont::drawAtPosition()
{
    drawText(m_position, m_text, m_textWidth, m_textHeight);
}

void gfxFont::drawString(const cVector2& point, std::u16string_view text)
{
    sExtent extent = measure(text, kMeasureText, false);
    drawText(point, text, extent.firstLine, heightOf(extent.lines));
}

void gfxFont::drawText(cVector2 origin, std::u16string_view text, float width, float height)
{
    if (m_anchor != kAnchorTopLeft)
        applyAnchor(origin.x, origin.y);
    if (gfxRenderer::exists())
        gfxRenderer::getDeveloperMode()->drawFrame(kBoxChannel, origin.x, origin.y,
                                                   boxPixels(m_boxSize.x), boxPixels(m_boxSize.y),
                                                   kBoxColor, m_angle, false);
    // Spaces alone draw nothing.
    if (m_glyphs->size() == 0 || text.empty())
        return;
    const bool traced = traceDescribesFrame() && getAlpha() > 0.0f;
    if (traced)
        traceEvent("drawn", "text " + std::to_string(std::lround(origin.x)) + " " +
                                std::to_string(std::lround(origin.y)) + " " + wideToUtf8(text));
    // The rectangle the glyphs cover, reported with the text when traced: a
    // kept picture's test checks that a text stays inside its box.
    float inkLeft = std::numeric_limits<float>::max(), inkTop = inkLeft;
    float inkRight = std::numeric_limits<float>::lowest(), inkBottom = inkRight;
    const float k = m_multiplier;
    const float lineStep = (m_interLine + m_lineHeight) * k;
    const float c = std::cos(m_angle), s = std::sin(m_angle);
    // Measured with this font, every time: fonts differ in the width of ".".
    const float ellipsis = getTextWidth(kEllipsis, kMeasureText);
    const float space = spaceAdvance();
    const sAdvanceRule glyphAdvances = advanceRule();
    const float boxWidth = m_boxSize.x, boxHeight = m_boxSize.y;

    // With a box, the first pen line lies one line height below its top.
    if (boxWidth != 0.0f || boxHeight != 0.0f) {
        origin.y += m_lineHeight * c * k;
        origin.x -= m_lineHeight * s * k;
    }

    // Where a line of width w starts, measured along the text from the origin.
    auto lineStart = [&](float w) {
        if (m_align == kAlignCenter)
            return m_angle == 0.0f && !m_multiline ? -w / 2.0f : (boxWidth - w) / 2.0f;
        if (m_align == kAlignRightBottom)
            return boxWidth - w;
        return 0.0f;
    };
    float vertical = 0.0f;
    if (m_alignVertical == kAlignCenter) {
        if (boxHeight > height)
            vertical = (boxHeight - height) / 2.0f;
    } else if (m_alignVertical == kAlignRightBottom) {
        vertical = boxHeight - height;
    }
    // along: the pen's distance from the origin along the text direction. The
    // wrap and ellipsis tests use it, so turned text wraps like level text.
    float along = lineStart(width);
    float penX = origin.x + along * c - vertical * s;
    float penY = origin.y + along * s + vertical * c;

    const float textureWidth = m_texture != nullptr ? float(m_texture->surfaceWidth()) : 0.0f;
    const float textureHeight = m_texture != nullptr ? float(m_texture->surfaceHeight()) : 0.0f;
    gfxQuad quad;
    quad.texture = m_texture;
    quad.filter = true;
    for (gfxVertex& vertex : quad.v)
        vertex.color = m_color;
    gfxRenderer* renderer = gfxRenderer::getInstance();

    int nextLine = 2;
    bool cut = false;
    std::u16string_view rest = text;
    for (size_t i = 0; i < rest.size();) {
        // On the last line that fits, "..." goes where it just fits before the
        // box's edge, in place of the rest of the text.
        if (m_autoReduce && !cut && float(nextLine) * lineStep > boxHeight &&
            boxWidth >= along + ellipsis && boxWidth < along + ellipsis + space) {
            cut = true;
            rest = kEllipsis;
            i = 0;
        }
        char16_t ch = rest[i];
        bool newLine = ch == u'\n';
        size_t wordEnd = 0;
        if (ch == u' ' && m_multiline && wordWidth(rest, i + 1, wordEnd) + along >= boxWidth) {
            if (m_autoReduce && float(nextLine) * lineStep > boxHeight) {
                cut = true;
                rest = kEllipsis;
                i = 0;
                continue;
            }
            newLine = true;
        }
        if (newLine) {
            vertical += lineStep;
            ++nextLine;
            // A left-aligned line starts at the origin whatever its width.
            along = m_align == kAlignCenter || m_align == kAlignRightBottom
                        ? lineStart(getTextWidth(rest.substr(i + 1), kMeasureText))
                        : 0.0f;
            penX = origin.x + along * c - vertical * s;
            penY = origin.y + along * s + vertical * c;
            ++i;
            continue;
        }
        if (isSpace(ch)) {
            penX += space * c;
            penY += space * s;
            along += space;
            ++i;
            continue;
        }
        size_t length = characterLength(rest, i);
        i += length;
        const sGlyph* glyph = length == 1 ? m_glyphs->find(ch) : nullptr;
        if (glyph == nullptr)
            continue;

        // A negative height puts the glyph above the pen line.
        float gw = (glyph->rightU - glyph->leftU) * textureWidth * k;
        float gh = (glyph->farV - glyph->nearV) * textureHeight * k;
        quad.v[0].x = penX;
        quad.v[0].y = penY;
        quad.v[1].x = penX + gw * c;
        quad.v[1].y = penY + gw * s;
        quad.v[2].x = penX - gh * s;
        quad.v[2].y = penY + gh * c;
        quad.v[3].x = penX + gw * c - gh * s;
        quad.v[3].y = penY + gw * s + gh * c;
        quad.v[0].u = quad.v[2].u = glyph->leftU;
        quad.v[1].u = quad.v[3].u = glyph->rightU;
        quad.v[0].v = quad.v[1].v = glyph->nearV;
        quad.v[2].v = quad.v[3].v = glyph->farV;
        renderer->addQuad(quad);
        for (const gfxVertex& vertex : quad.v) {
            inkLeft = std::min(inkLeft, vertex.x);
            inkRight = std::max(inkRight, vertex.x);
            inkTop = std::min(inkTop, vertex.y);
            inkBottom = std::max(inkBottom, vertex.y);
        }

        float advance = glyphAdvances.of(*glyph);
        penX += advance * c;
        penY += advance * s;
        along += advance;
    }
    if (traced && inkLeft <= inkRight)
        traceEvent("drawn", "ink " + std::to_string(std::lround(inkLeft)) + " " +
                                std::to_string(std::lround(inkTop)) + " " +
                                std::to_string(std::lround(inkRight)) + " " +
                                std::to_string(std::lround(inkBottom)) + " " + wideToUtf8(text));
}
