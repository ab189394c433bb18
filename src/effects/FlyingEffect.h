// A particle effect that flies across the screen from a start point to a
// finish point in a set time, straight or along a parabola through a middle
// point. The three points are given against screen anchors, so a flight
// adapts to the screen size. Its user launches it, updates it every frame
// until it has finished, and draws it.
#pragma once

#include "Math.h"

#include <memory>
#include <string>

namespace Engine
{
class cXML;
}
class cEmitter;

class cFlyingEffect
{
  public:
    // A point against one of the nine screen anchors.
    struct sAnchoredPoint {
        Engine::cVector2 position;
        int anchor = 0;
    };

    // Reads the element of that name under the parent (anything missing keeps
    // its default) and makes its emitter through the effects manager.
    cFlyingEffect(const Engine::cXML* parent, const std::string& elementName);
    ~cFlyingEffect();
    cFlyingEffect(const cFlyingEffect&) = delete;
    cFlyingEffect& operator=(const cFlyingEffect&) = delete;

    // Starts a flight from the start point.
    void launch();
    void update(float dt);
    void draw();

    bool isFinished() const { return m_finished; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    const Engine::cVector2& getPosition() const { return m_current; }
    // Curved in the description and the three points allow a parabola.
    bool fliesCurved() const { return m_curved && m_curveUsable; }
    bool hasEmitter() const { return m_emitter != nullptr; }

  private:
    // The parabola through the middle and the finish point, seen from the
    // start; a curve whose points share an x cannot be made and the flight
    // goes straight.
    void computeCurve();

    std::unique_ptr<cEmitter> m_emitter;
    sAnchoredPoint m_start;
    sAnchoredPoint m_middle;
    sAnchoredPoint m_finish;
    bool m_curved = false;
    Engine::cVector2 m_current;
    float m_flyingTime = 1.0f;
    float m_elapsed = 1.0f;
    Engine::cVector2 m_velocity;
    float m_a = 0.0f;
    float m_b = 0.0f;
    bool m_curveUsable = false;
    bool m_finished = false;
    bool m_visible = true;
    // The resolved screen points of the current flight.
    Engine::cVector2 m_startOnScreen;
};
