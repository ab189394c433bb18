// Item widgets arranged into a grid of pages that the player pages sideways
// (cSlidePage), with page markers kept in step. The layout strategy is a
// replaceable cSliderCompositor; the plain one fills each page's grid of
// "icons_scheme" columns and rows, "icons_padding" apart, from "icons_delta"
// (resolved through "anchor"). Hidden items take no cell. An "icons_scheme"
// with a 0 counts as absent (logged). The items belong to the screen that
// draws them; the slider only moves them.
#pragma once

#include "Math.h"
#include "ui/PageMarkers.h"
#include "ui/SlidePage.h"

#include <memory>
#include <vector>

namespace Engine
{
class cXML;
}

class guiObject;
class cSlider;

class cSliderCompositor
{
  public:
    virtual ~cSliderCompositor() = default;
    virtual void layout(cSlider& slider);
};

class cSlider
{
  public:
    // Takes the compositor; null: a plain one.
    cSlider(const Engine::cXML* element, cSliderCompositor* compositor);
    virtual ~cSlider();
    cSlider(const cSlider&) = delete;
    cSlider& operator=(const cSlider&) = delete;

    virtual void drawMarkers();
    // True while the pages move.
    virtual bool update(float dt);
    virtual void addItem(guiObject* item);
    virtual void removeItem(guiObject* item);
    virtual void setAppliedOffset(float x, float y);
    virtual int getPageWidth();
    virtual void layout();
    virtual void setAutoLayout(bool on) { m_autoLayout = on; }
    virtual const Engine::cVector2& getCellSpacing() { return m_cellSpacing; }
    virtual void setCurrentPage(int page);
    virtual std::vector<guiObject*>& getItems() { return m_items; }
    virtual int getCurrentPage();
    virtual int getPageCount();

    // Count and current page into the markers and the paging, the page clamped.
    void setPageCount(int count);
    const Engine::cPoint& getIconsScheme() const { return m_iconsScheme; }
    const Engine::cVector2& getIconsDelta() const { return m_iconsDelta; }
    int getAnchor() const { return m_anchor; }

  private:
    bool m_autoLayout = false;
    bool m_shakeIfOnlyOnePage = false;
    Engine::cVector2 m_appliedOffset;
    Engine::cPoint m_iconsScheme{2, 2};
    Engine::cVector2 m_cellSpacing{100, 100};
    Engine::cVector2 m_iconsDelta{100, 100};
    int m_anchor = 0;
    std::unique_ptr<sPageMarkers> m_markers;
    std::unique_ptr<cSlidePage> m_paging;
    std::unique_ptr<cSliderCompositor> m_compositor;
    std::vector<guiObject*> m_items;
};
