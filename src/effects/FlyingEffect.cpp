// A particle effect on a straight or curved flight; see FlyingEffect.h.
#include "effects/FlyingEffect.h"

#include "Conversions.h"
#include "Platform.h"
#include "effects/Emitter.h"
#include "game/ExplodingManager.h"
#include "ui/guiAnchoring.h"
#include "xml/XML.h"

#include <cmath>

namespace
{

cFlyingEffect::sAnchoredPoint readPoint(const Engine::cXML* element, const char* name)
{
    cFlyingEffect::sAnchoredPoint point;
    const Engine::cXML* child = nullptr;
    // A missing child leaves anchor 0 and the default position.
    if (element != nullptr && element->getChild(name, child) && child != nullptr) {
        fromWString(point.anchor, child->getAttribute("anchor"));
        fromWString(point.position, child->getAttribute("position"));
    }
    return point;
}

Engine::cVector2 onScreen(const cFlyingEffect::sAnchoredPoint& point)
{
    Engine::cVector2 at = point.position;
    // The point is resolved against the current screen on each call, so a changed screen size
    // moves it.
    anchorToScreen(point.anchor, at.x, at.y);
    return at;
}

} // namespace

cFlyingEffect::cFlyingEffect(const Engine::cXML* parent, const std::string& elementName)
{
    const Engine::cXML* element = nullptr;
    if (parent == nullptr || !parent->getChild(elementName, element) || element == nullptr)
        return;
    std::string effectName;
    fromWString(effectName, element->getAttribute("name"));
    fromWString(m_curved, element->getAttribute("not_straight_line"));
    m_start = readPoint(element, "start_position");
    m_middle = readPoint(element, "middle_position");
    m_finish = readPoint(element, "finish_position");
    fromWString(m_flyingTime, element->getAttribute("flying_time"));
    // Setting elapsed equal to the flying time makes an unlaunched effect report finished on its
    // first update.
    m_elapsed = m_flyingTime;
    computeCurve();
    m_current = onScreen(m_start);
    if (!effectName.empty() && g_explodingManager != nullptr)
        m_emitter.reset(g_explodingManager->createEmitter(effectName, &m_current));
}

cFlyingEffect::~cFlyingEffect() = default;

void cFlyingEffect::computeCurve()
{
    const Engine::cVector2 s = onScreen(m_start);
    const Engine::cVector2 m = onScreen(m_middle);
    const Engine::cVector2 f = onScreen(m_finish);
    const float dxm = m.x - s.x, dym = m.y - s.y;
    const float dxf = f.x - s.x, dyf = f.y - s.y;
    // The parabola y = a u² + b u passes through the start at u = 0, then the middle and the
    // finish. It needs a nonzero u for both of them, and the two must differ.
    m_curveUsable = dxm != 0.0f && dxf != 0.0f && dxf != dxm;
    if (!m_curveUsable) {
        m_a = m_b = 0.0f;
        if (m_curved)
            Engine::debugPrint("(WW) A curved flight whose points share an x flies straight");
        return;
    }
    // For example, start (0, 0), middle (1, 1) and finish (2, 0) give a = (0 - 1 * 2 / 1) / ((2 -
    // 1) * 2) = -1 and b = 1 / 1 + 1 = 2. So y = -u² + 2u reaches 1 at u = 1 and returns to 0 at u
    // = 2.
    m_a = (dyf - dym * dxf / dxm) / ((dxf - dxm) * dxf);
    m_b = dym / dxm - m_a * dxm;
}

void cFlyingEffect::launch()
{
    // The points are resolved again at launch, so a flight follows the screen size at that moment.
    m_startOnScreen = onScreen(m_start);
    m_current = m_startOnScreen;
    // A flight of no time has no speed: it ends on its first update.
    m_velocity = m_flyingTime > 0.0f
                     ? (onScreen(m_finish) - m_startOnScreen) * (1.0f / m_flyingTime)
                     : Engine::cVector2();
    m_elapsed = 0.0f;
    computeCurve();
    if (m_emitter != nullptr)
        m_emitter->restart();
    m_finished = false;
}

void cFlyingEffect::update(float dt)
{
    // The check comes before moving. With flying time 1 and steps of 0.5, two updates move the
    // effect and the third marks the flight finished.
    if (!(m_elapsed < m_flyingTime)) {
        m_finished = true;
        return;
    }
    if (fliesCurved()) {
        // A curved flight advances only x at the straight-line speed and takes y from the
        // parabola, so it still reaches the finish x on time.
        m_current.x += m_velocity.x * dt;
        const float u = m_current.x - m_startOnScreen.x;
        m_current.y = m_startOnScreen.y + m_a * u * u + m_b * u;
    } else {
        m_current = m_current + m_velocity * dt;
    }
    if (m_emitter != nullptr)
        m_emitter->setEmitPosition(&m_current);
    m_elapsed += dt;
}

void cFlyingEffect::draw()
{
    // -1 draws as many particles as the emitter's last update allows.
    if (m_visible && m_emitter != nullptr)
        m_emitter->draw(-1);
}
