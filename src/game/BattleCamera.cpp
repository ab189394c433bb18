// The battle camera: scroll region, fitting, dragging and the double-click zoom.
#include "game/BattleCamera.h"

#include "Trace.h"
#include "common/AppSettings.h"
#include "common/PointerInput.h"
#include "common/gfxRenderer.h"
#include "ui/guiInput.h"

#include <algorithm>
#include <cmath>

namespace
{

// Pointer travel (pixels) that makes a second press a new first click, and
// the time (seconds) within which two releases count as a double click.
constexpr float doubleClickDistance = 40.0f;
constexpr float doubleClickTime = 0.3f;

} // namespace

cBattleCamera::cBattleCamera()
    : m_doubleClickZoom(getAppSettingInt("duoble_click_zooming", 1) != 0),
      m_lastScreenSize(screenSize())
{
    setDoubleTapCounter(&clicks);
}

cBattleCamera::~cBattleCamera()
{
    setDoubleTapCounter(nullptr);
}

Engine::cVector2 cBattleCamera::screenSize()
{
    return {static_cast<float>(g_screenWidth), static_cast<float>(g_screenHeight)};
}

void cBattleCamera::computeMinScale()
{
    const Engine::cVector2 screen = screenSize();
    const float mw = std::trunc(m_mapSize.x);
    const float mh = std::trunc(m_mapSize.y);
    // A map without size cannot be fitted; the view then stays at zoom 1.
    if (mw <= 0.0f || mh <= 0.0f) {
        m_minScale = 1.0f;
        return;
    }
    m_minScale = std::max(screen.x / mw, screen.y / mh);
}

void cBattleCamera::clamp()
{
    const Engine::cVector2 screen = screenSize();
    const float mw = std::trunc(m_mapSize.x);
    const float mh = std::trunc(m_mapSize.y);
    const float left = std::max(0.0f, m_screenOffset.x + (mw - screen.x / m_minScale) / 2.0f);
    const float right = std::min(mw, left + screen.x / m_minScale);
    const float top = std::max(0.0f, m_screenOffset.y + (mh - screen.y / m_minScale) / 2.0f);
    const float bottom = std::min(mh, top + screen.y / m_minScale);
    m_offset.x = std::max(m_offset.x, left);
    m_offset.y = std::max(m_offset.y, top);
    if (m_offset.x + screen.x / m_scale > right)
        m_offset.x = right - screen.x / m_scale;
    if (m_offset.y + screen.y / m_scale > bottom)
        m_offset.y = bottom - screen.y / m_scale;
}

void cBattleCamera::fit()
{
    const Engine::cVector2 screen = screenSize();
    computeMinScale();
    m_scale = std::min(m_minScale > 1.0f ? m_minScale : 1.0f, m_maxScale);
    m_offset.x = (m_mapSize.x - screen.x) / 2.0f + m_screenOffset.x;
    m_offset.y = (m_mapSize.y - screen.y) / 2.0f + m_screenOffset.y;
    m_offset.x = std::min(std::max(m_offset.x, 0.0f), m_mapSize.x - screen.x);
    m_offset.y = std::min(std::max(m_offset.y, 0.0f), m_mapSize.y - screen.y);
    clamp();
}

void cBattleCamera::keepCentre(float oldScale)
{
    // The field point at the screen's centre stays where it is.
    const Engine::cVector2 screen = screenSize();
    m_offset.x += 0.5f * (screen.x / oldScale - screen.x / m_scale);
    m_offset.y += 0.5f * (screen.y / oldScale - screen.y / m_scale);
}

void cBattleCamera::update()
{
    // Only the primary pointer exists on this platform, so a pinch never
    // starts: one pointer drags, none ends a drag.
    if (enabled && m_zoomAnimation == 0) {
        if (isInputPressed(0, nullptr)) {
            Engine::cVector2 position;
            if (isInputDownUnconsumed(0, &position)) {
                // A fresh press drags from its own point: the last one's release
                // may have come while the camera stood still under an open menu,
                // and going on from there would jump the field by the way from
                // that press to this one.
                if (!m_dragging || hasInputChanged(0)) {
                    m_dragging = true;
                    m_dragLast = position;
                } else {
                    m_offset -= (position - m_dragLast) / m_scale;
                    m_dragLast = position;
                    clamp();
                }
            }
        } else {
            m_pinching = false;
            m_dragging = false;
        }
    }
    const Engine::cVector2 screen = screenSize();
    if (std::trunc(screen.x) != std::trunc(m_lastScreenSize.x) ||
        std::trunc(screen.y) != std::trunc(m_lastScreenSize.y)) {
        clamp();
        m_lastScreenSize = screen;
    }
}

void cBattleCamera::updateDoubleClickZoom(float dt)
{
    // A press that anything above the field took (a widget, the buy menu, a
    // tower's pop-up, a place or a tower) is no click of the field, and
    // neither is its release, though the release itself may reach the field
    // untaken (the button that took the press may be gone by then).
    Engine::cVector2 position;
    const bool held = isInputPressed(0, &position);
    const bool changed = hasInputChanged(0);
    if (held && changed)
        m_pressTaken = false;
    if (isInputConsumed(0))
        m_pressTaken = true;
    const bool fieldPress = held && !m_pressTaken;
    const bool fieldRelease = !held && changed && !m_pressTaken;

    if (!enabled) {
        m_clickTimer = 0.0f;
        clicks = 0;
        return;
    }
    if (m_zoomAnimation != 0) {
        const float oldScale = m_scale;
        const float step = m_zoomSpeed * dt;
        if (m_zoomAnimation == 1) {
            m_scale += step;
            if (m_scale >= m_maxScale) {
                m_scale = m_maxScale;
                m_zoomAnimation = 0;
            }
        } else {
            m_scale -= step;
            if (m_scale <= m_minScale) {
                m_scale = m_minScale;
                m_zoomAnimation = 0;
            }
        }
        keepCentre(oldScale);
        clamp();
        return;
    }
    if (fieldRelease) {
        ++clicks;
    } else if (fieldPress && clicks == 0) {
        m_firstClick = position;
    } else if (fieldPress && clicks == 1 &&
               (position - m_firstClick).length() > doubleClickDistance) {
        clicks = 0;
        m_clickTimer = 0.0f;
    }
    if (clicks > 0 && m_doubleClickZoom) {
        m_clickTimer += dt;
        if (m_clickTimer > doubleClickTime) {
            clicks = 0;
            m_clickTimer = 0.0f;
        }
        if (clicks == 2) {
            m_zoomAnimation =
                std::fabs(m_scale - m_maxScale) <= std::fabs(m_scale - m_minScale) ? 2 : 1;
            if (Engine::traceEnabled())
                Engine::traceEvent("camera", m_zoomAnimation == 1 ? "zoom in" : "zoom out");
            clicks = 0;
            m_clickTimer = 0.0f;
        }
    }
}

void cBattleCamera::apply(bool on)
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    if (renderer == nullptr)
        return;
    renderer->setViewScale(on ? m_scale : 1.0f);
    renderer->setViewOffset(on ? m_offset.x : 0.0f, on ? m_offset.y : 0.0f);
    renderer->applyView();
}

Engine::cVector2 cBattleCamera::worldToScreen(const Engine::cVector2& field) const
{
    return (field - m_offset) * m_scale;
}

Engine::cVector2 cBattleCamera::screenToWorld(const Engine::cVector2& screen) const
{
    return screen / m_scale + m_offset;
}
