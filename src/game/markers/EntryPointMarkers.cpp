// The wave bar, the flight of the group icons and the entry rows.
#include "game/markers/EntryPointMarkers.h"

#include "Platform.h"
#include "Trace.h"
#include "common/GameObjects.h"
#include "common/gfxRenderer.h"
#include "game/BattleCamera.h"
#include "game/Game.h"
#include "game/level/World.h"
#include "game/markers/TypeMarker.h"
#include "game/path/SplinePath.h"
#include "help/XmlAttribute.h"
#include "interfaces/IResourceManager.h"
#include "ui/guiProgressBar.h"
#include "xml/XML.h"

#include <algorithm>
#include <string>

namespace
{

// In each icon list a boss group's icon sits 9 past its unit's.
constexpr unsigned kBossIconShift = 9;
// A wave group carrying this unit id is absent from the wave.
constexpr uint8_t kNoUnit = 255;

// Children are keyed by their order, so an icon's index is its position in the list; a missing
// list leaves the map unchanged.
void readDescriptions(const Engine::cXML* root, const char* name, tMarkerDescriptions& out)
{
    Engine::cXML* list = nullptr;
    if (!root->getChild(name, list))
        return;
    Engine::cXML* child = nullptr;
    for (unsigned i = 0; list->getChildAt(i, child); ++i)
        out[i] = child;
}

// The bar's height comes from the game's progress bar, and is 0 when there is no game or bar.
float progressBarY()
{
    const cGame* game = cGame::get();
    guiProgressBar* bar = game != nullptr ? game->getProgressBar() : nullptr;
    return bar != nullptr ? bar->getScreenPosition().y : 0.0f;
}

} // namespace

// This instance owns the loaded document and releases it in the destructor; a missing document
// still loads the defaults.
cEntryPointMarkers::cEntryPointMarkers(cWorld* world)
    : m_world(world), m_camera(battleCameraHolder.get())
{
    if (Engine::iResourceManager* resources = Engine::iResourceManager::instance())
        m_document = resources->getXML(kLayoutPath);
    if (m_document == nullptr)
        Engine::debugPrint("(EE) %s is missing: no entry-point markers.", kLayoutPath);
    m_barY = progressBarY();
    load(m_document);
}

// The given layout is not stored in m_document, so the destructor does not release it.
cEntryPointMarkers::cEntryPointMarkers(cWorld* world, const cBattleCamera* camera,
                                       const Engine::cXML* layout, float barY)
    : m_world(world), m_camera(camera), m_barY(barY)
{
    load(layout);
}

cEntryPointMarkers::~cEntryPointMarkers()
{
    // The markers are cleared first, then the document they were built from is released.
    m_pending.clear();
    m_entries.clear();
    m_flying.clear();
    m_waveBar.clear();
    if (m_document != nullptr)
        Engine::releaseXml(m_document);
}

void cEntryPointMarkers::load(const Engine::cXML* root)
{
    m_xml = root;
    // The slide is set before the null check, so a missing document still slides the bar by half
    // the screen width.
    m_barSlide = {static_cast<float>(g_screenWidth) * 0.5f, 0.0f};
    if (root == nullptr)
        return;
    readDescriptions(root, "flying_icons", m_flyingIcons);
    readDescriptions(root, "entry_icons", m_entryIcons);
    readDescriptions(root, "icons", m_icons);
    readXmlAttribute(root, "delay_time", m_startDelay);
    readXmlAttribute(root, "appearing_time", m_appearingTime);
    readXmlAttribute(root, "assignment_time", m_assignmentTime);
    readXmlAttribute(root, "markers_delta", m_markersDelta);
    readXmlAttribute(root, "flying_markers_delta", m_flyingDelta);
    m_borders = readBorderInsets(root, "borders");
    int maxDisplayed = 0;
    readXmlAttribute(root, "max_displayed_count", maxDisplayed);
    // A missing or non-positive count becomes 0, which lets no marker into any row.
    m_maxDisplayed = maxDisplayed > 0 ? static_cast<unsigned>(maxDisplayed) : 0u;
    int beginOffset = 0;
    readXmlAttribute(root, "begin_offset_x", beginOffset);
    m_barSlide.x += static_cast<float>(beginOffset);
}

// The first wave only builds the bar of the current groups; later waves first send the present
// bar's icons flying to the borders and then build the next bar.
void cEntryPointMarkers::onWaveStart()
{
    if (m_world == nullptr)
        return;
    m_groups.clear();
    tSpawnSchedule schedule;
    m_world->getSpawnSchedule(schedule);
    // The schedule's groups are moved into m_groups, one list per path id.
    for (auto& [pathId, groups] : schedule)
        m_groups[static_cast<int>(pathId)] = std::move(groups);
    if (!m_waveBarBuilt) {
        buildWaveBar(false);
        m_waveBarBuilt = true;
    } else {
        launchFlyingMarkers();
        buildWaveBar(true);
    }
}

void cEntryPointMarkers::buildWaveBar(bool next)
{
    if (m_world == nullptr)
        return;
    // The next bar replaces the current one; the first bar is appended.
    if (next)
        m_waveBar.clear();
    std::string barUnits;
    // One icon per unit from 0 to 8 present in the wave, in unit order, so a unit's bar index is
    // the count of present units below it, which launchFlyingMarker relies on.
    for (uint8_t unit = 0; unit <= 8; ++unit) {
        const sWaveGroup group =
            next ? m_world->getNextWaveGroupForUnit(unit) : m_world->getActiveGroupForUnit(unit);
        if (group.unitId == kNoUnit)
            continue;
        const unsigned index = unit + (group.bossPending != 0 ? kBossIconShift : 0u);
        const auto icon = m_icons.find(index);
        if (icon == m_icons.end()) {
            Engine::debugPrint("incorrect node_number!");
            continue;
        }
        m_waveBar.push_back(std::make_shared<cTypeMarker>(icon->second));
        // With unit 0 and unit 3 carrying a boss, the traced text reads "bar 0 12".
        barUnits += " " + std::to_string(index);
    }
    // Scripted runs read which icons each bar announces.
    Engine::traceEvent("markers", (next ? "next bar" : "bar") + barUnits);
    const float count = static_cast<float>(m_waveBar.size());
    cMarkerTweenRunner& runner = next ? m_nextBarTweenRunner : m_barTweenRunner;
    float i = 0.0f;
    for (const auto& marker : m_waveBar) {
        const std::shared_ptr<cTypeMarkerSprite>& sprite = marker->getSprite();
        // Icons are centred on the bar: 3 icons with delta x 50 get x offsets of -50, 0 and 50.
        const float x = i * m_markersDelta.x - (count - 1.0f) * m_markersDelta.x * 0.5f;
        const float y = m_barY + m_markersDelta.y;
        const Engine::cVector2* loaded = sprite->getPosition();
        const Engine::cVector2 from{loaded->x + x, loaded->y + y};
        sprite->setPosition(from);
        // Each bar slides by m_barSlide over m_appearingTime on its own runner.
        runner.run(new TweenPosition(sprite, from, {from.x + m_barSlide.x, from.y + m_barSlide.y},
                                     m_appearingTime, kExpoTransition, kEaseOut, 0.0f, true));
        i += 1.0f;
    }
    // Only the first bar starts the appear countdown; when it ends, update sends the flights and
    // builds the next bar.
    if (!next)
        m_appearCountdown = m_appearingTime;
}

void cEntryPointMarkers::launchFlyingMarkers()
{
    if (m_world == nullptr)
        return;
    // For each path the flights are launched in spawn order, or from the back on reverted paths,
    // until one fails or the cap is reached.
    for (const auto& [pathId, groups] : m_groups) {
        std::vector<std::shared_ptr<cTypeMarker>> flying;
        unsigned counter = 0;
        if (m_world->isPathMarkersReverted(pathId)) {
            for (auto group = groups.rbegin(); group != groups.rend(); ++group)
                if (!launchFlyingMarker(*group, pathId, groups.size(), flying, counter))
                    break;
        } else {
            for (const sSpawnEntry& group : groups)
                if (!launchFlyingMarker(group, pathId, groups.size(), flying, counter))
                    break;
        }
        m_flying.emplace_back(pathId, std::move(flying));
    }
    // Rows are dropped now and rebuilt by update once the flights have had m_assignmentTime.
    m_entries.clear();
    m_assignCountdown = m_assignmentTime;
}

bool cEntryPointMarkers::launchFlyingMarker(const sSpawnEntry& group, int pathId, size_t groupCount,
                                            std::vector<std::shared_ptr<cTypeMarker>>& flying,
                                            unsigned& counter)
{
    // The group's icon in the bar is found by counting the units below its unit that are in the
    // spawning wave: with units 1, 4 and 6 present, unit 6 is at index 2.
    size_t barIndex = 0;
    for (uint8_t unit = 0; unit < group.unitId && unit < 9; ++unit)
        if (m_world->isUnitInSpawningWave(unit))
            ++barIndex;
    // The flying list must hold the unit's boss icon (unit + 9); any unit id above 8 needs index
    // 18.
    const unsigned bossIndex = group.unitId <= 8 ? group.unitId + kBossIconShift : 18u;
    if (bossIndex >= m_flyingIcons.size() || barIndex >= m_waveBar.size())
        return false;
    const Engine::cVector2 start = *m_waveBar[barIndex]->getSprite()->getPosition();
    const unsigned index = group.unitId + (group.bossPending != 0 ? kBossIconShift : 0u);
    const auto icon = m_flyingIcons.find(index);
    if (icon == m_flyingIcons.end()) {
        Engine::debugPrint("incorrect number_marker!");
        return false;
    }
    auto marker = std::make_shared<cTypeMarker>(icon->second);
    const std::shared_ptr<cTypeMarkerSprite>& sprite = marker->getSprite();
    sprite->setPosition(start);
    const unsigned slot = counter++;
    // The flights' spread counts at most m_maxDisplayed slots, as a row shows no more.
    const unsigned count =
        static_cast<unsigned>(std::min<size_t>(groupCount, static_cast<size_t>(m_maxDisplayed)));
    Engine::cVector2 target = flyingTargetPosition(pathId, slot, count);
    // Flights draw at their positions as screen points, so the field target is converted, and the
    // end shift is added after that in screen units.
    if (m_camera != nullptr)
        target = m_camera->worldToScreen(target);
    const Engine::cVector2 shift = m_world->getPathEndMarkerShift(pathId);
    target = {target.x + shift.x, target.y + shift.y};
    m_flyTweenRunner.run(new TweenPosition(sprite, start, target, m_assignmentTime, kExpoTransition,
                                           kEaseInOut, 0.0f, true));
    flying.push_back(std::move(marker));
    // With a max of 3 the third flight returns false and ends its path's loop; with a max of 0 the
    // counter never equals it, so nothing stops the loop.
    return counter != m_maxDisplayed;
}

Engine::cVector2 cEntryPointMarkers::flyingTargetPosition(int pathId, unsigned index,
                                                          unsigned count) const
{
    if (m_world == nullptr)
        return {0.0f, 0.0f};
    const cPath* path = m_world->findPath(pathId);
    Engine::cVector2 start;
    if (path == nullptr || !path->getPoint(0.0f, start))
        return {0.0f, 0.0f};
    const sBorderCrossing border = findBorderCrossing(start, viewOf(m_camera), m_borders);
    if (border.edge == kNoEdge)
        return {0.0f, 0.0f};
    // Targets are centred on the crossing: 3 flights with delta y 40 at y 300 land at 260, 300 and
    // 340.
    const float spread = count > 0 ? static_cast<float>(count - 1) : 0.0f;
    const float i = static_cast<float>(index);
    if (border.isRow())
        return {border.point.x + i * m_flyingDelta.x - spread * m_flyingDelta.x * 0.5f,
                border.point.y};
    return {border.point.x, border.point.y + i * m_flyingDelta.y - spread * m_flyingDelta.y * 0.5f};
}

void cEntryPointMarkers::createEntryMarkers()
{
    // The flights end where the rows take over.
    m_flying.clear();
    for (const auto& [pathId, groups] : m_groups) {
        // Each row gets its path's full group list and takes its first markers from it.
        auto row = std::make_shared<cEntryPointMarkerExt>(
            groups, m_entryIcons, pathId, m_world, m_camera, m_borders, m_maxDisplayed, m_xml);
        if (row->hasPointer() && m_world != nullptr && m_camera != nullptr)
            row->placePointer();
        // The traced text reads like "row 2: 0 3 at 512 0", with the pointer's position when there
        // is one.
        std::string text = "row " + std::to_string(pathId) + ":";
        for (const auto& marker : row->getTypeMarkers())
            text += " " + std::to_string(marker->getUnitId());
        if (row->hasPointer()) {
            const Engine::cVector2* at = row->getPointer()->getPosition();
            text += " at " + std::to_string(static_cast<int>(at->x)) + " " +
                    std::to_string(static_cast<int>(at->y));
        }
        Engine::traceEvent("markers", text);
        m_entries.push_back(std::move(row));
    }
}

void cEntryPointMarkers::servePendingRemovals()
{
    // A pending report matching no marker of its path's row stays pending and is tried again on
    // the next update.
    for (const auto& row : m_entries) {
        for (auto pending = m_pending.begin(); pending != m_pending.end();) {
            if (pending->pathId != row->getPathId()) {
                ++pending;
                continue;
            }
            if (row->removeTypeMarker(pending->unitId, pending->startTime))
                pending = m_pending.erase(pending);
            else
                ++pending;
        }
    }
}

void cEntryPointMarkers::update(float dt)
{
    for (const auto& row : m_entries)
        row->update(dt);
    // During the start delay only the rows update; tweens and countdowns wait.
    if (m_startDelay > 0.0f) {
        m_startDelay -= dt;
        return;
    }
    m_barTweenRunner.step(dt);
    m_flyTweenRunner.step(dt);
    m_nextBarTweenRunner.step(dt);
    if (m_appearCountdown > 0.0f) {
        m_appearCountdown -= dt;
        if (m_appearCountdown <= 0.0f) {
            launchFlyingMarkers();
            buildWaveBar(true);
            // Returning here skips the assignment step this frame, its countdown having just been
            // set by launchFlyingMarkers.
            return;
        }
    }
    if (m_assignCountdown > 0.0f) {
        m_assignCountdown -= dt;
        if (m_assignCountdown <= 0.0f)
            createEntryMarkers();
    }
    // Pending reports are served only while no assignment countdown runs, when rows exist or have
    // never been assigned.
    if (m_assignCountdown <= 0.0f)
        servePendingRemovals();
}

void cEntryPointMarkers::onGroupSpawned(int pathId, uint8_t unitId, float startTime)
{
    // A group spawning while no row holds its marker, e.g. during the flights, waits in m_pending.
    bool removed = false;
    for (const auto& row : m_entries)
        if (row->getPathId() == pathId && row->removeTypeMarker(unitId, startTime))
            removed = true;
    if (!removed)
        m_pending.push_back({pathId, unitId, startTime});
}

void cEntryPointMarkers::draw()
{
    if (m_camera == nullptr)
        return;
    // Bar and flight icons are drawn at their positions taken as screen points, without the
    // camera.
    const auto drawIcon = [](const std::shared_ptr<cTypeMarker>& marker) {
        const std::shared_ptr<cTypeMarkerSprite>& sprite = marker->getSprite();
        const Engine::cVector2* position = sprite->getPosition();
        sprite->draw(position->x, position->y, 0.0f, sprite->m_scale.x, sprite->m_scale.y);
    };
    // The flights carry the bar's icons to the field's border: without the
    // bar they would rise from the grass, so only the rows at the border show.
    if (m_waveBarShown) {
        for (const auto& marker : m_waveBar)
            drawIcon(marker);
        for (const auto& [pathId, flying] : m_flying)
            for (const auto& marker : flying)
                drawIcon(marker);
    }
    // The rows draw whether or not the bar is shown.
    for (const auto& row : m_entries)
        row->draw();
}
