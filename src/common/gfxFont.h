// One text drawn with a bitmap font: the glyph pictures in a texture, the glyph
// table from the font file (shared through the font cache). The text is laid
// out on one or several lines inside an optional box, aligned horizontally and
// vertically, wrapped at spaces, shrunk to fit the box or cut off with "...",
// and may be turned. Every caption, price, counter and tooltip of the game is
// one of these, usually owned by a text widget.
//
// Text is UTF-16. A surrogate pair is one character; no font holds glyphs for
// characters outside the 16-bit range, so such a character is skipped like any
// other character without a glyph. "/n" in a text set with setText becomes a
// line break. The no-break space (U+00A0) is drawn as a space but never ends a
// word or a line.
#pragma once

#include "common/gfxObject.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{
class cTexture;
class cXML;
} // namespace Engine

class gfxGlyphTable;
struct sAdvanceRule;

class gfxFont : public gfxObject
{
  public:
    // Horizontal: 0 centre, 2 right, anything else left (1).
    // Vertical: 0 centre, 2 bottom, anything else top (1).
    enum eAlign : uint32_t {
        kAlignCenter = 0,
        kAlignLeftTop = 1,
        kAlignRightBottom = 2,
    };
    enum eMeasure : int {
        kMeasureText = 0,
        // Up to the first space or line break.
        kMeasureWord = 1,
    };
    // Auto scale never takes the multiplier below this, so a text that cannot
    // fit (a box of size 0, say) stops shrinking instead of vanishing.
    static constexpr float kMinAutoScale = 0.1f;
    static constexpr float kAutoScaleStep = 0.01f;

    // Loaded from the node, or from its child of that name when one is given;
    // without a node (or with a child the node lacks) the font stays inert: no
    // glyphs, measures 0, draws nothing.
    explicit gfxFont(const Engine::cXML* node = nullptr, const char* childName = nullptr);
    ~gfxFont() override;
    gfxFont(const gfxFont&) = delete;
    gfxFont& operator=(const gfxFont&) = delete;

    const Engine::cVector2* getPosition() override { return &m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    const uint32_t* getColor() override { return &m_color; }
    void setColor(uint32_t argb) override { m_color = argb; }
    // The colour's alpha byte divided by 255.
    float getAlpha() override;
    // The alpha byte becomes (int)(alpha x 255); red, green and blue stay.
    void setAlpha(float alpha) override;
    // Draws the own text at (x, y); angle and scales are not used.
    void draw(float x, float y, float angle, float scaleX, float scaleY) override;
    void reload() override;

    // Plain setters: the own text keeps its last measured extent until it is
    // set or measured again.
    virtual void setMultiline(bool multiline) { m_multiline = multiline; }
    virtual void setSize(const Engine::cVector2& box) { m_boxSize = box; }
    virtual const Engine::cVector2* getSize() { return &m_boxSize; }
    virtual void setAngle(float radians) { m_angle = radians; }
    virtual float getAngle() { return m_angle; }

    // Reads every key of the element (see the file's notes); a font loaded
    // again first gives back its texture and glyph table.
    void load(const Engine::cXML* node);

    // Translated when localized; "/n" becomes a line break; fitted to the box
    // when auto scale is on; then measured.
    void setText(const std::u16string& text);
    const std::u16string& getText() const { return m_text; }

    void draw(const Engine::cVector2& point);
    void drawString(const Engine::cVector2& point, std::u16string_view text);
    void drawAtPosition();

    // The width of the first line, and the height of all lines, with the
    // current settings.
    float getTextWidth(std::u16string_view text, int mode) const;
    float getTextHeight(std::u16string_view text, int mode) const;
    // The own text's first-line width and total height, as last measured.
    float getMeasuredWidth() const { return m_textWidth; }
    float getMeasuredHeight() const { return m_textHeight; }

    void setMultiplier(float multiplier);
    float getMultiplier() const { return m_multiplier; }

    void localize(std::u16string& out, const std::u16string& text) const;
    // True for the space and every character of the glyph table.
    bool hasGlyph(char16_t ch) const;

    // Layout settings; those that change widths measure the own text again.
    void setAlign(uint32_t align);
    uint32_t getAlign() const { return m_align; }
    uint32_t getVerticalAlign() const { return m_alignVertical; }
    void setLocalized(bool on) { m_localized = on; }
    bool isMultiline() const { return m_multiline; }
    bool isLocalized() const { return m_localized; }

    // The line height in pixels of the font's texture, unscaled.
    float getLineHeight() const { return m_lineHeight; }
    const std::string& getFontName() const { return m_fontName; }
    Engine::cTexture* getTexture() const { return m_texture; }

  private:
    void releaseResources();
    void setUpFont();
    void measureText();
    void fitText();
    void drawText(Engine::cVector2 point, std::u16string_view text, float width, float height);
    struct sExtent {
        float firstLine = 0.0f;
        int lines = 0;
    };
    // One pass: the width of the first line and, unless firstLineOnly, the
    // number of lines.
    sExtent measure(std::u16string_view text, int mode, bool firstLineOnly) const;
    float heightOf(int lines) const;
    sAdvanceRule advanceRule() const;
    float spaceAdvance() const { return (m_interSymbol + m_spaceWidth) * m_multiplier; }
    // The width of the word from start up to the next space or line break,
    // whose place goes to end.
    float wordWidth(std::u16string_view text, size_t start, size_t& end) const;

    Engine::cTexture* m_texture = nullptr;
    float m_multiplier = 1.0f;
    float m_spaceWidth = 10.0f;
    float m_lineHeight = 0.0f;
    float m_angle = 0.0f;
    float m_interSymbol = 0.0f;
    float m_interLine = 0.0f;
    bool m_localized = true;
    uint32_t m_color = 0xFFFFFFFF;
    Engine::cVector2 m_position;
    uint32_t m_align = kAlignCenter;
    uint32_t m_alignVertical = kAlignCenter;
    std::u16string m_text;
    bool m_autoReduce = false;
    bool m_autoScale = false;
    std::string m_fontName;
    bool m_multiline = false;
    Engine::cVector2 m_boxSize;
    float m_textWidth = 0.0f;
    float m_textHeight = 0.0f;
    const gfxGlyphTable* m_glyphs;
    // The name under which this font holds a reference in the font cache;
    // empty when it holds none.
    std::string m_cachedName;
};
