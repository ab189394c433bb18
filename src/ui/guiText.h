// A widget that shows one text through a bitmap font. The font drawable it
// owns does the layout (alignment, line breaks, fitting, translation, colour,
// anchor and position); the widget adds a prefix and a suffix around every
// text it is given, and takes part in a container like any widget.
//
// Layout (element "text"): the keys of the font element, plus "deep",
// "string_before" (the prefix) and "string_after" (the suffix). A text does
// not read "visible" or "enable": it starts visible and enabled.
#pragma once

#include "ui/guiObject.h"

#include <memory>
#include <string>

class gfxFont;

class guiText : public guiObject
{
  public:
    guiText(int id, const Engine::cXML* element);
    // The parent's child of that name; a missing child is logged and the text
    // stays without a font (it draws nothing and ignores texts).
    guiText(int id, const Engine::cXML* parent, const char* childName);
    ~guiText() override;

    void draw() override;
    void setColor(uint32_t argb) override;
    Engine::cVector2 getPosition() override;
    void setPosition(const Engine::cVector2& position) override;
    int getAnchor() override;
    void setAnchor(int anchor) override;
    void reloadResources() override;

    virtual void drawAt(const Engine::cVector2& point);
    // Translates the prefix, the text and the suffix each (when the font is
    // localised) and shows them joined.
    virtual void setText(const std::u16string& text);
    // The shown text, joined and translated; empty without a font.
    virtual const std::u16string& getText();
    // Take effect at the next setText.
    virtual void setPrefix(const std::u16string& prefix);
    virtual void setSuffix(const std::u16string& suffix);

    // Makes the font from the element (replacing any earlier one) and reads
    // "deep", "string_before" and "string_after".
    void load(const Engine::cXML* element);

    gfxFont* getFont() const { return m_font.get(); }
    const std::u16string& getPrefix() const { return m_prefix; }
    const std::u16string& getSuffix() const { return m_suffix; }

    // Element name "text".
    static void registerElements();

  protected:
    std::unique_ptr<gfxFont> m_font;
    std::u16string m_prefix;
    std::u16string m_suffix;
};
