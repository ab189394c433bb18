// The battle's view over the map: zoom (screen pixels per field unit) and the
// field point at the screen's top-left corner. The player scrolls by dragging,
// pinches to zoom where two pointers exist, and toggles between the zoom limits
// with a double click. Every battle object placed on screen or hit-tested goes
// through worldToScreen / screenToWorld. One camera lives for the whole run;
// each level configures it anew (map size, minimum zoom, screen offset).
#pragma once

#include "math/Vector2.h"

class cBattleCamera
{
  public:
    cBattleCamera();
    cBattleCamera(const cBattleCamera&) = delete;
    cBattleCamera& operator=(const cBattleCamera&) = delete;
    ~cBattleCamera();

    // Drag scrolling and pinch zoom, once per battle frame.
    void update();
    // Double-click detection and the zoom animation, once per frame in every mode.
    void updateDoubleClickZoom(float dt);
    // Zoom and offset back to the view that fits the map.
    void fit();
    void computeMinScale();
    // Keeps the view inside the scroll region.
    void clamp();
    void setMaxScale(float scale) { m_maxScale = scale; }
    // On hands zoom and offset to the renderer; off restores 1 and (0, 0).
    void apply(bool on);

    Engine::cVector2 worldToScreen(const Engine::cVector2& field) const;
    Engine::cVector2 screenToWorld(const Engine::cVector2& screen) const;

    void setMapSize(const Engine::cVector2& size) { m_mapSize = size; }
    void setScreenOffset(const Engine::cVector2& offset) { m_screenOffset = offset; }
    float getScale() const { return m_scale; }
    void setScale(float scale) { m_scale = scale; }
    float getMinScale() const { return m_minScale; }
    const Engine::cVector2& getOffset() const { return m_offset; }
    void setOffset(const Engine::cVector2& offset) { m_offset = offset; }
    bool isZooming() const { return m_zoomAnimation != 0; }
    // 0 none, 1 zooming in, 2 zooming out.
    int getZoomAnimation() const { return m_zoomAnimation; }
    void setDoubleClickZoom(bool on) { m_doubleClickZoom = on; }

    // Written directly by the towers manager, the commanders panel (enabled)
    // and the widget manager (clicks, through its double-tap counter).
    bool enabled = true;
    int clicks = 0;

  private:
    // The screen size in pixels as the renderer knows it.
    static Engine::cVector2 screenSize();
    // offset += half the change of the visible size, so zooming keeps the centre.
    void keepCentre(float oldScale);

    float m_scale = 1.0f;
    Engine::cVector2 m_offset;
    Engine::cVector2 m_mapSize{1.0f, 1.0f};
    bool m_pinching = false;
    float m_pinchDistance = 0.0f;
    float m_minScale = 1.0f;
    float m_maxScale = 1.5f;
    bool m_dragging = false;
    Engine::cVector2 m_dragLast;
    Engine::cVector2 m_screenOffset;
    int m_zoomAnimation = 0;
    float m_clickTimer = 0.0f;
    float m_zoomSpeed = 2.0f;
    Engine::cVector2 m_firstClick;
    // Something above the field took the pointer since the press began.
    bool m_pressTaken = false;
    bool m_doubleClickZoom = false;
    Engine::cVector2 m_lastScreenSize;
};
