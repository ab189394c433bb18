// An entry row: for one path of the current wave, the groups that will come in
// on it, as a row of type markers on the border of the visible field where the
// line from the view centre to the path's start crosses it, plus a pulsing
// pointer turned towards the start. At most "max_displayed_count" markers show
// at once; the rest wait in a queue and move up as groups finish spawning. The
// row follows the camera: after a scroll or zoom its markers slide to their new
// places along the border.
#pragma once

#include "game/level/Waves.h"
#include "game/markers/MarkerTweens.h"
#include "game/markers/ViewBorder.h"
#include "system/CountDown.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

class cBattleCamera;
class cTypeMarker;
class cWorld;
class gfxSprite;

namespace Engine
{
class cXML;
}

using tMarkerDescriptions = std::map<unsigned, const Engine::cXML*>;

class cEntryPointMarkerExt
{
  public:
    cEntryPointMarkerExt(const std::vector<sSpawnEntry>& groups,
                         const tMarkerDescriptions& entryIcons, int pathId, cWorld* world,
                         const cBattleCamera* camera, const tBorderInsets& borders,
                         unsigned maxDisplayed, const Engine::cXML* root);
    cEntryPointMarkerExt(const cEntryPointMarkerExt&) = delete;
    cEntryPointMarkerExt& operator=(const cEntryPointMarkerExt&) = delete;
    ~cEntryPointMarkerExt();

    // Moves queued groups into the row while it has room.
    void fillTypeMarkers();
    // Removes the marker of that group; true when it was in the row.
    bool removeTypeMarker(uint8_t unitId, float startTime);
    // Slides every shown marker to its slot (replacing the running slides).
    void layoutTypeMarkers();
    void placePointer();
    // Slot n of the row in field coordinates; (0, 0) without a path crossing.
    Engine::cVector2 markerPosition(size_t n) const;
    void update(float dt);
    void draw();

    int getPathId() const { return m_pathId; }
    const std::list<std::shared_ptr<cTypeMarker>>& getTypeMarkers() const { return m_typeMarkers; }
    size_t getQueuedCount() const { return m_queue.size(); }
    bool hasPointer() const { return m_pointer != nullptr; }
    gfxSprite* getPointer() const { return m_pointer.get(); }
    float getPointerAngle() const { return m_pointerAngle; }
    const cMarkerTweenRunner* getTweenRunner() const { return m_tweenRunner.get(); }

  private:
    // The crossing of this path's way in with a border of those insets.
    sBorderCrossing crossing(const tBorderInsets& insets) const;
    void deletePointerWhenEmpty();

    std::list<sSpawnEntry> m_queue;
    const tMarkerDescriptions& m_entryIcons;
    unsigned m_maxDisplayed;
    std::list<std::shared_ptr<cTypeMarker>> m_typeMarkers;
    int m_pathId;
    cWorld* m_world;
    const cBattleCamera* m_camera;
    tBorderInsets m_borders;
    std::unique_ptr<cMarkerTweenRunner> m_tweenRunner;
    float m_shiftTime = 0.0f;
    std::unique_ptr<gfxSprite> m_pointer;
    float m_pointerAngle = 0.0f;
    tBorderInsets m_pointerBorders{};
    float m_speed = 0.0f;
    float m_pulse = 0.0f;
    bool m_pulseRising = false;
    uint32_t m_pointerColor = 0xFFFFFFFFu;
    Engine::cVector2 m_endShift;
    Engine::cVector2 m_indent{1.0f, 1.0f};
    bool m_reverted = false;
    float m_cameraScale = 0.0f;
    Engine::cVector2 m_cameraOffset;
    sCountDown m_alphaDelay;
    float m_markersAlpha = 0.5f;
};
