// The entry-point markers: which enemies come next and where they enter the
// field. For every wave, a bar of icons (one per unit id of the wave, bosses
// with their own icon) slides in under the wave progress bar; then each coming
// group gets a flying icon that moves from its unit's icon to the border of
// the view where its path comes in; then every path gets an entry row there
// (EntryPointMarkerExt.h). When a group has spawned its last enemy, its
// marker goes and the path's next queued group takes its place.
//
// The battle owns one object, tells it when a wave starts, updates and draws
// it every frame; the waves tell it when a group has finished spawning. Laid
// out by game/main_wave_marker.xml.
#pragma once

#include "game/level/Waves.h"
#include "game/markers/EntryPointMarkerExt.h"
#include "game/markers/MarkerTweens.h"
#include "game/markers/ViewBorder.h"
#include "math/Vector2.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class cBattleCamera;
class cTypeMarker;
class cWorld;

namespace Engine
{
class cXML;
}

struct sPendingRemoval {
    int pathId = 0;
    uint8_t unitId = 0;
    float startTime = 0.0f;
};

class cEntryPointMarkers
{
  public:
    static constexpr const char* kLayoutPath = "game/main_wave_marker.xml";

    // With the battle's camera and the layout from the resource manager.
    explicit cEntryPointMarkers(cWorld* world);
    // With a camera and layout of the caller's; the layout must outlive the
    // markers. The wave bar sits at barY (the progress bar's screen y).
    cEntryPointMarkers(cWorld* world, const cBattleCamera* camera, const Engine::cXML* layout,
                       float barY);
    cEntryPointMarkers(const cEntryPointMarkers&) = delete;
    cEntryPointMarkers& operator=(const cEntryPointMarkers&) = delete;
    ~cEntryPointMarkers();

    void onWaveStart();
    // A group has spawned its last enemy.
    void onGroupSpawned(int pathId, uint8_t unitId, float startTime);
    void update(float dt);
    void draw();
    // The icons of the wave bar stand under the wave progress bar; where the
    // battle hides that bar neither they nor their flights to the field's
    // border are drawn (the rows at the border are).
    void setWaveBarShown(bool shown) { m_waveBarShown = shown; }
    bool isWaveBarShown() const { return m_waveBarShown; }

    const std::vector<std::shared_ptr<cTypeMarker>>& getWaveBar() const { return m_waveBar; }
    const std::list<std::pair<int, std::vector<std::shared_ptr<cTypeMarker>>>>& getFlying() const
    {
        return m_flying;
    }
    const std::list<std::shared_ptr<cEntryPointMarkerExt>>& getEntries() const { return m_entries; }
    size_t getPendingCount() const { return m_pending.size(); }
    // The flight target of a path's index-th icon of count, in field coordinates.
    Engine::cVector2 flyingTargetPosition(int pathId, unsigned index, unsigned count) const;

  private:
    void load(const Engine::cXML* root);
    void buildWaveBar(bool next);
    void launchFlyingMarkers();
    bool launchFlyingMarker(const sSpawnEntry& group, int pathId, size_t groupCount,
                            std::vector<std::shared_ptr<cTypeMarker>>& flying, unsigned& counter);
    void createEntryMarkers();
    void servePendingRemovals();

    Engine::cXML* m_document = nullptr;
    float m_startDelay = 0.0f;
    float m_appearingTime = 0.0f;
    float m_assignmentTime = 0.0f;
    float m_appearCountdown = 0.0f;
    float m_assignCountdown = 0.0f;
    tMarkerDescriptions m_icons;
    tMarkerDescriptions m_entryIcons;
    tMarkerDescriptions m_flyingIcons;
    std::vector<std::shared_ptr<cTypeMarker>> m_waveBar;
    cMarkerTweenRunner m_barTweenRunner;
    cMarkerTweenRunner m_flyTweenRunner;
    cMarkerTweenRunner m_nextBarTweenRunner;
    Engine::cVector2 m_barSlide;
    Engine::cVector2 m_markersDelta;
    cWorld* m_world;
    const cBattleCamera* m_camera;
    float m_barY = 0.0f;
    tBorderInsets m_borders{};
    std::map<int, std::vector<sSpawnEntry>> m_groups;
    std::list<std::pair<int, std::vector<std::shared_ptr<cTypeMarker>>>> m_flying;
    Engine::cVector2 m_flyingDelta;
    unsigned m_maxDisplayed = 0;
    bool m_waveBarBuilt = false;
    bool m_waveBarShown = true;
    std::list<std::shared_ptr<cEntryPointMarkerExt>> m_entries;
    const Engine::cXML* m_xml = nullptr;
    std::list<sPendingRemoval> m_pending;
};
