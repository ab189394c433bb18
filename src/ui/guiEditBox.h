// A one-line text entry: a text widget that, while shown, receives typed
// characters from the input service, edits its text with backspace, and shows
// a blinking cursor sprite after the text. It refuses characters its font
// cannot draw, that its filters exclude, or that would make the text wider
// than the font's box ("size"); refused characters are dropped silently.
//
// Layout: the keys of a text, plus "filter" (when set, the only characters
// that may be typed), "prohibited_filter" (characters that may not be typed)
// and the child "cursor", a sprite with "flash" (seconds per blink phase).
//
// Characters arrive as UTF-16 units. A character outside the basic plane
// comes as a surrogate pair; the first half waits for the second, and the pair
// is taken or refused as one character, so the text never holds half a pair.
#pragma once

#include "ui/guiText.h"

#include <cstdint>
#include <memory>

class gfxSprite;

class guiEditBox : public guiText
{
  public:
    guiEditBox(int id, const Engine::cXML* parent, const char* childName);
    guiEditBox(int id, const Engine::cXML* element);
    ~guiEditBox() override;

    void draw() override;
    int update(float dt) override;
    void onShow() override;
    void onHide() override;
    void setOffset(const Engine::cVector2& offset) override;
    void setPosition(const Engine::cVector2& position) override;
    void setText(const std::u16string& text) override;

    // The input service's character callback; data is the edit box.
    static void onChar(uint16_t character, void* data);

    gfxSprite* getCursor() const { return m_cursor.get(); }
    bool isCursorShown() const { return m_cursor != nullptr && m_cursorSign > 0.0f; }

  private:
    void loadEditKeys(const Engine::cXML* element);
    void typeCharacter(char32_t character, std::u16string_view units);
    void placeCursor();
    void stopListening();

    std::u16string m_filter;
    std::u16string m_prohibitedFilter;
    float m_blinkPeriod = 0.5f;
    float m_blinkLeft = 0.0f;
    float m_cursorSign = 0.0f;
    std::unique_ptr<gfxSprite> m_cursor;
    char16_t m_pendingHighSurrogate = 0;
    bool m_listening = false;
};
