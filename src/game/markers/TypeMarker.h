// One icon of the entry-point markers. A group's marker counts down to the
// group's start: it shows small while the start is far and grows back to its
// big size when the start comes within its warning time. Icon-only markers
// (the wave bar's and the flying icons) never count down.
#pragma once

#include "game/level/Waves.h"
#include "game/markers/MarkerTweens.h"
#include "math/Vector2.h"

#include <cstdint>
#include <memory>

namespace Engine
{
class cXML;
}

class cTypeMarker
{
  public:
    // An icon-only marker from a plain sprite description.
    explicit cTypeMarker(const Engine::cXML* description);
    // The marker of a group, from a type-marker description.
    cTypeMarker(const Engine::cXML* description, const sSpawnEntry& entry);
    cTypeMarker(const cTypeMarker&) = delete;
    cTypeMarker& operator=(const cTypeMarker&) = delete;
    virtual ~cTypeMarker();

    // Counts down (standing still while the battle is paused) and starts a
    // grow or shrink when the group comes within or leaves its warning time;
    // true when it started one.
    bool update(float dt);

    const std::shared_ptr<cTypeMarkerSprite>& getSprite() const { return m_sprite; }
    float getStartTime() const { return m_startTime; }
    float getCountdown() const { return m_countdown; }
    uint8_t getUnitId() const { return m_unitId; }
    uint8_t getUnitKind() const { return m_unitKind; }
    const Engine::cVector2& getSize() const { return m_size; }
    const Engine::cVector2& getBigSize() const { return m_bigSize; }
    const Engine::cVector2& getSmallSize() const { return m_smallSize; }

  private:
    // The scale of the small size against the big one; 1 where the big size is 0.
    Engine::cVector2 smallScale() const;

    float m_startTime = 0.0f;
    float m_countdown = 0.0f;
    float m_warningDelta = 0.0f;
    float m_bigInterval = 0.0f;
    uint8_t m_unitKind = 3;
    uint8_t m_unitId = 9;
    Engine::cVector2 m_bigSize;
    Engine::cVector2 m_smallSize;
    Engine::cVector2 m_size;
    cMarkerTweenRunner m_shrinkTweenRunner;
    cMarkerTweenRunner m_growTweenRunner;
    float m_growTime = 0.0f;
    float m_shrinkTime = 0.0f;
    std::shared_ptr<cTypeMarkerSprite> m_sprite;
};
