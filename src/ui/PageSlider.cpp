// Paged item grids (see PageSlider.h).
#include "ui/PageSlider.h"

#include "Conversions.h"
#include "Platform.h"
#include "ui/guiAnchoring.h"
#include "ui/guiObject.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>

// Visible items are numbered in order. With a 3x2 scheme (6 per page, 3 columns), item 7 gets page
// 1, r 1, row 0 and column 1. That places it at x = pageWidth + spacing.x + origin.x, y =
// origin.y.
void cSliderCompositor::layout(cSlider& slider)
{
    Engine::cVector2 origin = slider.getIconsDelta();
    anchorToScreen(slider.getAnchor(), origin.x, origin.y);
    const Engine::cPoint scheme = slider.getIconsScheme();
    const unsigned perPage = unsigned(scheme.x * scheme.y);
    const unsigned columns = unsigned(scheme.x);
    const float pageWidth = float(slider.getPageWidth());
    const Engine::cVector2 spacing = slider.getCellSpacing();
    unsigned n = 0;
    for (guiObject* item : slider.getItems()) {
        if (!item->isVisible())
            continue;
        const unsigned page = n / perPage, r = n % perPage;
        const unsigned row = r / columns, column = r % columns;
        item->setPosition(
            Engine::cVector2(pageWidth * float(page) + float(column) * spacing.x + origin.x,
                             float(row) * spacing.y + origin.y));
        ++n;
    }
    // Rounds up: 7 visible items at 6 per page give (7+5)/6 = 2 pages. No visible items give 0.
    slider.setPageCount(int((n + perPage - 1) / perPage));
}

cSlider::cSlider(const Engine::cXML* element, cSliderCompositor* compositor)
    : m_markers(std::make_unique<sPageMarkers>(element)), m_paging(std::make_unique<cSlidePage>()),
      m_compositor(compositor != nullptr ? compositor : new cSliderCompositor)
{
    m_paging->load(element);
    if (element != nullptr) {
        fromWString(m_anchor, element->getAttribute("anchor"));
        fromWString(m_shakeIfOnlyOnePage, element->getAttribute("shake_if_only_one_page"));
        // Starts from the current scheme, so an absent or rejected attribute keeps 2x2. Requiring
        // both parts to be positive keeps layout from dividing by zero.
        Engine::cPoint scheme = m_iconsScheme;
        fromWString(scheme, element->getAttribute("icons_scheme"));
        if (scheme.x > 0 && scheme.y > 0)
            m_iconsScheme = scheme;
        else
            Engine::debugPrint("(WW) 'icons_scheme' %d,%d counts as absent.", scheme.x, scheme.y);
        fromWString(m_cellSpacing, element->getAttribute("icons_padding"));
        fromWString(m_iconsDelta, element->getAttribute("icons_delta"));
    }
    // With count 0 the clamp in setPageCount gives max(0, min(current, -1)) = 0.
    setPageCount(0);
    setCurrentPage(0);
}

cSlider::~cSlider() = default;

void cSlider::drawMarkers()
{
    m_markers->draw();
}

void cSlider::setPageCount(int count)
{
    m_markers->count = count;
    m_paging->m_pageCount = count;
    // Examples: 3 pages with current page 5 give 2; 0 pages give 0.
    const int page = std::max(0, std::min(m_paging->m_currentPage, count - 1));
    setCurrentPage(page);
}

bool cSlider::update(float dt)
{
    bool moving = false;
    // With one page or fewer, paging runs only when shaking is enabled.
    if (m_paging->m_pageCount > 1 || m_shakeIfOnlyOnePage)
        moving = m_paging->update(dt);
    // Any offset that is not yet zero still counts as moving.
    moving = moving || std::fabs(m_paging->m_offset) > 0.0f;
    // With page 2, width 480 and offset 30, x is -930. Items are shifted only by the change since
    // the last applied offset, and any applied y is undone.
    const float x = m_paging->m_offset - float(m_paging->m_currentPage * m_paging->m_pageWidth);
    const Engine::cVector2 shift(x - m_appliedOffset.x, -m_appliedOffset.y);
    for (guiObject* item : m_items)
        item->setOffset(item->getOffset() + shift);
    m_appliedOffset = Engine::cVector2(x, 0);
    m_markers->current = m_paging->m_currentPage;
    // Auto layout re-runs the compositor every update, after the offsets were shifted.
    if (m_autoLayout)
        layout();
    return moving;
}

void cSlider::addItem(guiObject* item)
{
    // Null items are ignored; duplicates are not checked.
    if (item != nullptr)
        m_items.push_back(item);
}

void cSlider::removeItem(guiObject* item)
{
    std::erase(m_items, item);
}

// Declares an offset that the items already carry, so the next update shifts them relative to it.
void cSlider::setAppliedOffset(float x, float y)
{
    m_appliedOffset = Engine::cVector2(x, y);
}

int cSlider::getPageWidth()
{
    return m_paging->m_pageWidth;
}

void cSlider::layout()
{
    m_compositor->layout(*this);
}

// The page is not clamped here; only setPageCount clamps.
void cSlider::setCurrentPage(int page)
{
    m_markers->current = page;
    m_paging->m_currentPage = page;
}

int cSlider::getCurrentPage()
{
    return m_paging->m_currentPage;
}

int cSlider::getPageCount()
{
    return m_paging->m_pageCount;
}
