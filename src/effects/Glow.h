// A pulsing colour highlight any sprite, widget or text can be drawn inside
// (buttons, check boxes, animated texts, towers, tower places, the castle):
// while it is on, everything drawn between begin and end is lightened by its
// colour, which pulses from black to full strength and back about every two
// seconds. It changes the device's texture stage 1, so two glows must not
// overlap.
#pragma once

class cGlow
{
  public:
    cGlow(float r, float g, float b);
    cGlow(const cGlow&) = delete;
    cGlow& operator=(const cGlow&) = delete;
    virtual ~cGlow();

    // Switching on restarts the pulse; switching off lifts the tint.
    void setEnabled(bool on);
    bool isEnabled() const { return m_on; }
    void update(float dt);
    void begin();
    void end();
    // The tint at the current phase, as the device's texture factor.
    unsigned getFactor() const;
    float getPhase() const { return m_phase; }

    float m_r;
    float m_g;
    float m_b;

  private:
    void restoreStage();

    bool m_on = false;
    float m_phase = 0.0f;
    float m_speed = 3.0f;
};
