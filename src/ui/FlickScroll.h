// Turns pointer drags inside an area into per-frame scroll amounts, and keeps
// a released flick gliding on in the last drag step's direction, losing the
// fraction 10 x dt of its speed every frame, until it falls to 1 pixel a
// second or less. The pointer is the unconsumed primary pointer.
#pragma once

#include "Math.h"

#include <memory>

class cFlickScroll
{
  public:
    // axis 1: horizontal (x); anything else: vertical (y).
    explicit cFlickScroll(int axis);
    virtual ~cFlickScroll();

    // Relative to the origin; replaces any earlier area.
    void setArea(const Engine::cRect& area);
    void setOrigin(const Engine::cVector2& origin) { m_origin = origin; }
    // True on the frame a drag starts, on a release that moved little (a
    // tap), and while idle; false while dragging or gliding.
    bool update(float dt);
    // Stops any drag movement or glide of this frame.
    void stop();

    const Engine::cVector2& getDelta() const { return m_delta; }
    float getSpeed() const { return m_speed; }
    bool isDragging() const { return m_dragging; }

  private:
    int m_axis;
    bool m_dragging = false;
    bool m_pressStarted = false;
    Engine::cVector2 m_lastPointer;
    Engine::cVector2 m_pressStart;
    Engine::cVector2 m_origin;
    Engine::cVector2 m_delta;
    float m_speed = 0.0f;
    int m_direction = 2;
    std::unique_ptr<Engine::cRect> m_area;
};
