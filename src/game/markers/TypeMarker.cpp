// Type markers and their size changes.
#include "game/markers/TypeMarker.h"

#include "help/XmlAttribute.h"
#include "system/GameState.h"
#include "xml/XML.h"

namespace
{

// Grow and shrink both last this long, in the units of dt.
constexpr float kSizeChangeTime = 1.46f;

bool sameSize(const Engine::cVector2& a, const Engine::cVector2& b)
{
    // An exact comparison is enough here: m_size is only ever a copy of the big or the small size.
    return a.x == b.x && a.y == b.y;
}

} // namespace

// Its countdown stays 0, so update neither counts down nor starts a tween; it only steps its
// runners.
cTypeMarker::cTypeMarker(const Engine::cXML* description)
    : m_sprite(std::make_shared<cTypeMarkerSprite>(description))
{
}

cTypeMarker::cTypeMarker(const Engine::cXML* description, const sSpawnEntry& entry)
    : m_startTime(entry.nextSpawnTime), m_countdown(entry.nextSpawnTime),
      m_unitKind(entry.unitKind), m_unitId(entry.unitId), m_growTime(kSizeChangeTime),
      m_shrinkTime(kSizeChangeTime), m_sprite(std::make_shared<cTypeMarkerSprite>(description))
{
    if (description != nullptr) {
        readXmlAttribute(description, "big_size", m_bigSize);
        readXmlAttribute(description, "small_size", m_smallSize);
        readXmlAttribute(description, "big_interval", m_bigInterval);
        readXmlAttribute(description, "warning_delta", m_warningDelta);
    }
    // Starting big means a group whose countdown begins above its warning time shrinks on its
    // first update.
    m_size = m_bigSize;
}

cTypeMarker::~cTypeMarker() = default;

Engine::cVector2 cTypeMarker::smallScale() const
{
    // With a big size of 64x64 and a small one of 32x48, the scale is 0.5 by 0.75; size tweens
    // move between this and 1.
    return {m_bigSize.x != 0.0f ? m_smallSize.x / m_bigSize.x : 1.0f,
            m_bigSize.y != 0.0f ? m_smallSize.y / m_bigSize.y : 1.0f};
}

bool cTypeMarker::update(float dt)
{
    // With equal sizes there is nothing to change: without this test such a
    // marker would start a new shrink every frame.
    if (m_countdown > 0.0f && !sameSize(m_bigSize, m_smallSize)) {
        if (g_gameState == nullptr || !g_gameState->isPaused())
            m_countdown -= dt;
        // With a warning time of 3 and a small marker, a countdown reaching 2.9 starts a grow;
        // m_size is then big, so this branch does not fire again.
        if (m_countdown <= m_warningDelta && sameSize(m_size, m_smallSize)) {
            m_growTweenRunner.run(new TweenSize(m_sprite, smallScale(), {1.0f, 1.0f}, m_growTime,
                                                kExpoTransition, kEaseOut, 0.0f, true));
            m_size = m_bigSize;
            // Returning here skips stepping the runners, so the new tween takes its first step on
            // the next update.
            return true;
        }
        // A group whose countdown starts at or below its warning time never shrinks and stays big.
        if (m_countdown > m_warningDelta && sameSize(m_size, m_bigSize)) {
            m_shrinkTweenRunner.run(new TweenSize(m_sprite, {1.0f, 1.0f}, smallScale(),
                                                  m_shrinkTime, kExpoTransition, kEaseOut, 0.0f,
                                                  true));
            m_size = m_smallSize;
            return true;
        }
    } else if (m_countdown > 0.0f && (g_gameState == nullptr || !g_gameState->isPaused())) {
        m_countdown -= dt;
    }
    // Both runners step whenever no tween has just started, even while the battle is paused.
    m_shrinkTweenRunner.step(dt);
    m_growTweenRunner.step(dt);
    return false;
}
