// Horizontal paging with drag-and-snap: the player drags the row of pages
// left or right and, on release, it either springs back or slides one page
// on. Screens that show more icons than fit use it, alone or through cSlider.
//
// Layout keys read by load: "slider_speed" (pixels a second of the snap and
// slide, default 3000), "page_width" (default the screen width; 0 counts as
// absent and is logged), "slider_threshold" (drag distance that changes the
// page, default 100), "pages_count" (default 2), "start_page" (default 0).
#pragma once

#include "Math.h"

namespace Engine
{
class cXML;
}

class cSlidePage
{
  public:
    cSlidePage() = default;
    virtual ~cSlidePage() = default;

    void load(const Engine::cXML* element);
    // True while a drag runs and a slide is pending.
    bool update(float dt);
    // Whether a press ended without a drag in this frame; point gets the
    // last pointer position.
    bool getPointer(Engine::cVector2& point) const;

    float m_speed = 100.0f;
    float m_threshold = 20.0f;
    Engine::cVector2 m_lastPointer;
    bool m_dragging = false;
    float m_grab = 0.0f;
    float m_offset = 0.0f;
    int m_move = 0;
    int m_pageCount = 0;
    int m_currentPage = 0;
    int m_pageWidth = 100;
    bool m_pressedLastFrame = false;
    bool m_tapped = false;

  private:
    bool m_wasDown = false;
};
