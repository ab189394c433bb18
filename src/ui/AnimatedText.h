// A text that shows a whole number and, given a new value, counts the shown
// number to it over a fixed time ("speed", seconds per count, whatever the
// distance); it can glow. Element "text_animated". The count is kept in whole
// numbers, so every int shows exactly: the shown number is the ceiling of the
// linear count between the start and the target, never past the target.
#pragma once

#include "ui/guiText.h"

#include <memory>

class cGlow;

class cAnimatedText : public guiText
{
  public:
    cAnimatedText(int id, const Engine::cXML* node);
    ~cAnimatedText() override;

    void draw() override;
    int update(float dt) override;
    bool isFinished() override;

    virtual void setValue(int value, bool immediately);
    virtual void getTextPosition(Engine::cVector2& out);
    virtual bool setGlowEnabled(bool on);
    void setGlowColor(float r, float g, float b);

    // The number shown.
    int getCurrent() const { return m_current; }
    int getTargetValue() const { return m_targetValue; }

    // Element name "text_animated".
    static void registerElements();

  private:
    void refresh();

    float m_speed = 1.0f;
    // Seconds the running count has taken; it is done at m_speed.
    float m_elapsed = 0.0f;
    int m_start = 0;
    int m_current = 0;
    int m_targetValue = 0;
    std::unique_ptr<cGlow> m_glow;
};
