// A value slider: a thumb button moving along a straight track between a
// minimum and a maximum, with an optional progress bar showing the value. It
// is also the scroll model of the scrolling list: drags and flicks anywhere in
// the list's area move its value through a cFlickScroll.
//
// Layout: every button key (the thumb); the child "button" also holds the
// track: "vertical", "position", "length", "min", "max"; the child "progress"
// is a progress bar; the child "particle" ("name", "delta"), as on every
// button, is an effect the slider owns and draws where the thumb stands.
// The track takes presses 20 pixels to either side of its line. A track
// "length" of 0 or "min" equal to "max" would divide by zero and counts as
// absent (logged).
#pragma once

#include "ui/guiButton.h"

#include <memory>

class cFlickScroll;
class guiProgressBar;

class guiSlider : public guiButton
{
  public:
    guiSlider(int id, const Engine::cXML* element, const char* childName);
    ~guiSlider() override;

    void draw() override;
    int update(float dt) override;
    bool hitTest(const Engine::cVector2& point) override;
    void onDrag(const Engine::cVector2& point) override;
    void setOffset(const Engine::cVector2& offset) override;

    virtual void setRange(float min, float max);
    virtual float getValue();
    // Clamped to the range; stops any glide of the flick tracker.
    virtual void setValue(float value);

    void setFlickArea(const Engine::cRect& area);
    // Pixels by which the scrolled content exceeds its view.
    void setOverflow(float overflow) { m_overflow = overflow; }
    float getOverflow() const { return m_overflow; }
    float getMin() const { return m_min; }
    float getMax() const { return m_max; }
    bool isClickAllowed() const { return m_clickAllowed; }
    guiProgressBar* getProgress() const { return m_progress.get(); }

    // Element name "slider".
    static void registerElements();

  private:
    void clampAndShow(float value);

    float m_value = 0.0f;
    float m_min = 0.0f;
    float m_max = 100.0f;
    float m_overflow = 0.0f;
    bool m_vertical = false;
    bool m_clickAllowed = true;
    int m_length = 0;
    Engine::cVector2 m_position;
    std::unique_ptr<Engine::cRect> m_trackArea;
    std::unique_ptr<cFlickScroll> m_flick;
    std::unique_ptr<guiProgressBar> m_progress;
};
