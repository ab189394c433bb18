// Entry rows: filling, slots, relayout, the pointer and the fading.
#include "game/markers/EntryPointMarkerExt.h"

#include "game/BattleCamera.h"
#include "game/level/World.h"
#include "game/markers/TypeMarker.h"
#include "game/path/SplinePath.h"
#include "help/XmlAttribute.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>

// m_entryIcons keeps a reference to the caller's map, so that map must outlive the row; the groups
// themselves are copied into the queue.
cEntryPointMarkerExt::cEntryPointMarkerExt(const std::vector<sSpawnEntry>& groups,
                                           const tMarkerDescriptions& entryIcons, int pathId,
                                           cWorld* world, const cBattleCamera* camera,
                                           const tBorderInsets& borders, unsigned maxDisplayed,
                                           const Engine::cXML* root)
    : m_queue(groups.begin(), groups.end()), m_entryIcons(entryIcons), m_maxDisplayed(maxDisplayed),
      m_pathId(pathId), m_world(world), m_camera(camera), m_borders(borders)
{
    Engine::cXML* icons = nullptr;
    // The indent coefficients come only from the "entry_icons" child, and stay (1, 1) without it.
    if (root != nullptr && root->getChild("entry_icons", icons))
        readXmlAttribute(icons, "indent_coefficients", m_indent);
    // Without a world the row gets no markers and no end shift, but the pointer is still built
    // below.
    if (m_world != nullptr) {
        m_reverted = m_world->isPathMarkersReverted(m_pathId);
        // m_reverted must be read before filling, because it decides at which end new markers join
        // the row.
        fillTypeMarkers();
        m_endShift = m_world->getPathEndMarkerShift(m_pathId);
    }
    m_pointer = std::make_unique<gfxSprite>(root, "pointer");
    // The loaded colour is kept so update can replace only its alpha byte.
    m_pointerColor = *m_pointer->getColor();
    m_pointerBorders = readBorderInsets(root, "pointer_borders");
    float delayBeforeAlpha = 0.0f;
    if (root != nullptr) {
        readXmlAttribute(root, "shift_time", m_shiftTime);
        readXmlAttribute(root, "speed", m_speed);
        readXmlAttribute(root, "delay_before_alpha", delayBeforeAlpha);
        readXmlAttribute(root, "alpha_markers", m_markersAlpha);
    }
    // After this delay update dims every marker to m_markersAlpha; a marker that grows restarts
    // it.
    m_alphaDelay.init(delayBeforeAlpha);
    m_alphaDelay.restart();
}

cEntryPointMarkerExt::~cEntryPointMarkerExt() = default;

sBorderCrossing cEntryPointMarkerExt::crossing(const tBorderInsets& insets) const
{
    // Without a world, a camera, the path or its start point there is nothing to cross the border
    // with.
    if (m_world == nullptr || m_camera == nullptr)
        return {};
    const cPath* path = m_world->findPath(m_pathId);
    Engine::cVector2 start;
    if (path == nullptr || !path->getPoint(0.0f, start))
        return {};
    return findBorderCrossing(start, viewOf(m_camera), insets);
}

void cEntryPointMarkerExt::fillTypeMarkers()
{
    const size_t before = m_typeMarkers.size();
    size_t added = 0;
    // The queue is taken from its front; the first group with no icon stops the walk, so it and
    // every later group stay queued.
    for (const sSpawnEntry& group : m_queue) {
        if (m_typeMarkers.size() >= m_maxDisplayed)
            break;
        // Boss groups use the icon 9 past their unit's, e.g. unit 2 with a boss pending uses icon
        // 11.
        const unsigned index = group.unitId + (group.bossPending != 0 ? 9u : 0u);
        const auto icon = m_entryIcons.find(index);
        if (icon == m_entryIcons.end())
            break;
        auto marker = std::make_shared<cTypeMarker>(icon->second, group);
        if (m_reverted)
            m_typeMarkers.push_front(std::move(marker));
        else
            m_typeMarkers.push_back(std::move(marker));
        ++added;
    }
    // Exactly the taken groups leave the queue, since the walk stopped at the first group it could
    // not take.
    for (size_t i = 0; i < added; ++i)
        m_queue.pop_front();
    // New markers start at their slots; layoutTypeMarkers slides the rest.
    size_t n = 0;
    for (const auto& marker : m_typeMarkers) {
        // With 2 markers shown and 1 added, the new one is at n = 2 on a plain row and at n = 0 on
        // a reverted one.
        const bool isNew = m_reverted ? n < added : n >= before;
        if (isNew)
            marker->getSprite()->setPosition(markerPosition(n));
        ++n;
    }
}

Engine::cVector2 cEntryPointMarkerExt::markerPosition(size_t n) const
{
    // The row is laid along the crossed edge: the x axis and x indent for a row edge, the y ones
    // otherwise.
    const sBorderCrossing border = crossing(m_borders);
    if (border.edge == kNoEdge)
        return {0.0f, 0.0f};
    const bool row = border.isRow();
    const float indent = row ? m_indent.x : m_indent.y;
    const size_t limit = m_maxDisplayed > 0 ? m_maxDisplayed - 1 : 0;
    float offset = 0.0f;
    float extent = 0.0f;
    size_t i = 0;
    // offset sums indent times size of the markers before n plus half of marker n; extent sums the
    // sizes of the first max - 1 markers. Three markers of size 40, indent 1, max 3: extent 80, so
    // slots 0, 1, 2 lie at -20, 20 and 60 from the crossing.
    for (const auto& marker : m_typeMarkers) {
        const float size = row ? marker->getSize().x : marker->getSize().y;
        if (i < n)
            offset += indent * size;
        else if (i == n)
            offset += size * 0.5f;
        if (i < limit)
            extent += size;
        ++i;
    }
    const float along = offset - extent * 0.5f;
    return row ? Engine::cVector2{border.point.x + along, border.point.y}
               : Engine::cVector2{border.point.x, border.point.y + along};
}

void cEntryPointMarkerExt::layoutTypeMarkers()
{
    // The old runner frees the slides it still holds.
    m_tweenRunner = std::make_unique<cMarkerTweenRunner>();
    size_t n = 0;
    for (const auto& marker : m_typeMarkers) {
        // Markers past m_maxDisplayed get no slide.
        if (n >= m_maxDisplayed)
            break;
        const std::shared_ptr<cTypeMarkerSprite>& sprite = marker->getSprite();
        m_tweenRunner->run(new TweenPosition(sprite, *sprite->getPosition(), markerPosition(n),
                                             m_shiftTime, kExpoTransition, kEaseOut, 0.0f, true));
        ++n;
    }
}

void cEntryPointMarkerExt::placePointer()
{
    if (!m_pointer || m_world == nullptr || m_camera == nullptr)
        return;
    const sBorderCrossing border = crossing(m_pointerBorders);
    if (border.edge == kNoEdge)
        return;
    const cPath* path = m_world->findPath(m_pathId);
    Engine::cVector2 start;
    path->getPoint(0.0f, start);
    const sViewState view = viewOf(m_camera);
    // The view centre in field units is the offset plus half the screen divided by the scale:
    // offset (100, 50), screen 1024 x 768, scale 2 gives (356, 242).
    const Engine::cVector2 centre{view.offset.x + view.screen.x / view.scale * 0.5f,
                                  view.offset.y + view.screen.y / view.scale * 0.5f};
    // Angle in radians from the view centre to the path's start, used to turn the pointer when it
    // is drawn.
    m_pointerAngle = std::atan2(start.y - centre.y, start.x - centre.x);
    // The end shift is baked into the pointer's position here, while markers get it added in draw.
    m_pointer->setPosition(
        {m_endShift.x + std::ceil(border.point.x), m_endShift.y + std::ceil(border.point.y)});
}

bool cEntryPointMarkerExt::removeTypeMarker(uint8_t unitId, float startTime)
{
    // Both the unit id and the exact start time must match, so callers must pass the same float
    // the group carried.
    const auto found = std::find_if(m_typeMarkers.begin(), m_typeMarkers.end(),
                                    [&](const std::shared_ptr<cTypeMarker>& marker) {
                                        return marker->getUnitId() == unitId &&
                                               marker->getStartTime() == startTime;
                                    });
    const bool removed = found != m_typeMarkers.end();
    if (removed) {
        m_typeMarkers.erase(found);
        // The freed slot is refilled from the queue before the whole row slides to its new slots.
        fillTypeMarkers();
        layoutTypeMarkers();
    }
    // This runs even when nothing was removed; once the row is empty the pointer is gone for good,
    // as placePointer and draw then skip it.
    deletePointerWhenEmpty();
    return removed;
}

void cEntryPointMarkerExt::deletePointerWhenEmpty()
{
    if (m_typeMarkers.empty())
        m_pointer.reset();
}

void cEntryPointMarkerExt::update(float dt)
{
    // The row is relaid when any marker reports a change or the camera moved since the last
    // update.
    bool changed = false;
    for (const auto& marker : m_typeMarkers) {
        const bool wasSmall = marker->getSize().x == marker->getSmallSize().x &&
                              marker->getSize().y == marker->getSmallSize().y;
        if (marker->update(dt))
            changed = true;
        const bool nowBig = marker->getSize().x == marker->getBigSize().x &&
                            marker->getSize().y == marker->getBigSize().y;
        // A marker that finished growing from its small to its big size turns fully opaque and
        // restarts the dimming delay.
        if (wasSmall && nowBig) {
            marker->getSprite()->setAlpha(1.0f);
            m_alphaDelay.restart();
        }
    }
    if (m_camera != nullptr) {
        const float scale = m_camera->getScale();
        const Engine::cVector2& offset = m_camera->getOffset();
        // The cached scale starts at 0, so the first update with a nonzero camera scale always
        // lays out the row and places the pointer.
        if (scale != m_cameraScale || offset.x != m_cameraOffset.x ||
            offset.y != m_cameraOffset.y) {
            m_cameraScale = scale;
            m_cameraOffset = offset;
            changed = true;
        }
    }
    if (changed) {
        layoutTypeMarkers();
        placePointer();
    }
    if (m_tweenRunner)
        m_tweenRunner->step(dt);
    // When the delay reports done, every marker, grown or not, is set to m_markersAlpha.
    if (m_alphaDelay.update(dt)) {
        for (const auto& marker : m_typeMarkers)
            marker->getSprite()->setAlpha(m_markersAlpha);
    }
    // The pulse runs as a triangle wave between 0 and 1 at m_speed per second: speed 2 rises fully
    // in 0.5 s. It starts at 0 falling, so the first step clamps it and turns it rising.
    const float step = m_speed * dt;
    if (m_pulseRising) {
        m_pulse += step;
        if (m_pulse >= 1.0f) {
            m_pulse = 1.0f;
            m_pulseRising = false;
        }
    } else {
        m_pulse -= step;
        if (m_pulse <= 0.0f) {
            m_pulse = 0.0f;
            m_pulseRising = true;
        }
    }
    if (m_pointer) {
        // The pulse becomes the alpha byte, e.g. 0.5 gives 127, over the loaded colour's RGB.
        const auto alpha = static_cast<uint32_t>(m_pulse * 255.0f);
        m_pointer->setColor((m_pointerColor & 0x00FFFFFFu) | (alpha << 24));
    }
}

void cEntryPointMarkerExt::draw()
{
    // Without a camera nothing can be turned into screen points, so nothing draws.
    if (m_camera == nullptr)
        return;
    for (const auto& marker : m_typeMarkers) {
        const std::shared_ptr<cTypeMarkerSprite>& sprite = marker->getSprite();
        const Engine::cVector2* position = sprite->getPosition();
        // Marker positions are field points without the end shift, so it is added before the
        // camera conversion.
        const Engine::cVector2 screen =
            m_camera->worldToScreen({position->x + m_endShift.x, position->y + m_endShift.y});
        sprite->draw(screen.x, screen.y, 0.0f, sprite->m_scale.x, sprite->m_scale.y);
    }
    if (m_pointer) {
        const Engine::cVector2 screen = m_camera->worldToScreen(*m_pointer->getPosition());
        m_pointer->draw(screen.x, screen.y, m_pointerAngle, 1.0f, 1.0f);
    }
}
