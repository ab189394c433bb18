// Texts that rise and fade out: money won, damage numbers and the like over
// the battle field and the castle. Each text starts fully opaque, rises by
// "speed" units a second and loses "speed_alpha" of its opacity a second; it
// is gone when the opacity reaches 0 (one second with the defaults).
#pragma once

#include "Math.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}

class gfxFont;

class cFloatingTexts
{
  public:
    // Reads the element's keys (see the layout of game/game.xml's "floating"
    // children); a null element keeps every default and has no font.
    explicit cFloatingTexts(const Engine::cXML* element);
    cFloatingTexts(const cFloatingTexts&) = delete;
    cFloatingTexts& operator=(const cFloatingTexts&) = delete;
    ~cFloatingTexts();

    void addText(const std::u16string& text, const Engine::cVector2& position);
    void addNumber(int value, const Engine::cVector2& position);
    void update(float dt);
    void draw();

    struct sText {
        float alpha = 1.0f;
        std::u16string text;
        Engine::cVector2 position;
    };
    const std::vector<sText>& getTexts() const { return m_texts; }
    // "offset_pos": added to every text's position.
    const Engine::cVector2& getOffset() const { return m_offset; }

  private:
    float m_speed = 1.0f;
    float m_speedAlpha = 1.0f;
    std::unique_ptr<gfxFont> m_font;
    std::u16string m_before;
    std::u16string m_after;
    Engine::cVector2 m_offset;
    Engine::cVector2 m_randomBegin;
    Engine::cVector2 m_randomEnd;
    std::vector<sText> m_texts;
};
