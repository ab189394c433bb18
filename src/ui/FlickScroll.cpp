// The drag and flick tracker (see FlickScroll.h).
#include "ui/FlickScroll.h"

#include "common/GlobalAccessors.h"
#include "ui/guiInput.h"

#include <cmath>

namespace
{

constexpr float kDecayPerSecond = 10.0f;

} // namespace

cFlickScroll::cFlickScroll(int axis) : m_axis(axis) {}

cFlickScroll::~cFlickScroll() = default;

void cFlickScroll::setArea(const Engine::cRect& area)
{
    m_area = std::make_unique<Engine::cRect>(area);
}

void cFlickScroll::stop()
{
    m_delta = Engine::cVector2();
    m_speed = 0.0f;
}

bool cFlickScroll::update(float dt)
{
    Engine::cVector2 pointer;
    if (isInputDownUnconsumed(0, &pointer)) {
        bool result = false;
        if (m_dragging) {
            m_delta = m_lastPointer - pointer;
            const float a = m_axis == 1 ? m_delta.x : m_delta.y;
            // A frame without time gives no speed rather than an infinite one.
            m_speed = dt > 0.0f ? std::fabs(a) / dt : 0.0f;
            m_direction = a > 0.0f ? 0 : 1;
        } else if (m_area != nullptr && !m_area->contains(pointer - m_origin)) {
            // Pressed outside: nothing moves while the pointer stays there.
            m_delta = Engine::cVector2();
        } else {
            m_dragging = true;
            m_pressStarted = true;
            m_pressStart = pointer;
            m_delta = Engine::cVector2();
            result = true;
        }
        m_lastPointer = pointer;
        return result;
    }
    bool result = false;
    if (m_pressStarted) {
        m_pressStarted = false;
        const Engine::cVector2 moved = m_pressStart - m_lastPointer;
        // A squared travel up to the threshold counts as a tap.
        result = moved.x * moved.x + moved.y * moved.y <= getTapThreshold();
    }
    m_dragging = false;
    if (m_speed > 1.0f) {
        const float sign = m_direction == 0 ? 1.0f : m_direction == 1 ? -1.0f : 0.0f;
        m_delta.x = m_delta.y = m_speed * dt * sign;
        m_speed -= m_speed * kDecayPerSecond * dt;
        return result;
    }
    m_speed = 0.0f;
    m_delta = Engine::cVector2();
    return true;
}
