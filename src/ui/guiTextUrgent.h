// A text whose opacity pulses to draw the eye: it fades from opaque to
// transparent and back, one full cycle every 2 / speed seconds, starting with
// a fade out.
//
// Keys, besides those of a text: "speed" (opacity change per second, default
// 1; a negative value is refused with a warning) and "color" (RRGGBB or
// AARRGGBB, default opaque white; only its red, green and blue are used).
#pragma once

#include "ui/guiText.h"

class guiTextUrgent : public guiText
{
  public:
    guiTextUrgent(int id, const Engine::cXML* parent, const char* childName);

    int update(float dt) override;
    void reset() override;

    float getAlpha() const { return m_alpha; }
    float getSpeed() const { return m_speed; }

  private:
    float m_speed = 1.0f;
    float m_alpha = 1.0f;
    bool m_rising = true;
    uint32_t m_pulseColor = 0xFFFFFFFFu;
};
