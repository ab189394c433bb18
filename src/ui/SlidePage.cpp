// Drag-and-snap paging (see SlidePage.h).
#include "ui/SlidePage.h"

#include "Conversions.h"
#include "Platform.h"
#include "ui/guiAnchoring.h"
#include "ui/guiInput.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>

void cSlidePage::load(const Engine::cXML* element)
{
    m_speed = 3000.0f;
    // The defaults are set before the null check, so load(nullptr) still resets the pager to two
    // screen-wide pages at page 0.
    m_pageWidth = getScreenSize().x;
    m_threshold = 100.0f;
    m_pageCount = 2;
    m_currentPage = 0;
    if (element == nullptr)
        return;
    fromWString(m_speed, element->getAttribute("slider_speed"));
    // Starting from the current width keeps the screen width when the attribute is absent. Zero or
    // negative values are logged and ignored.
    int width = m_pageWidth;
    fromWString(width, element->getAttribute("page_width"));
    if (width > 0)
        m_pageWidth = width;
    else
        Engine::debugPrint("(WW) 'page_width' %d counts as absent.", width);
    fromWString(m_threshold, element->getAttribute("slider_threshold"));
    fromWString(m_pageCount, element->getAttribute("pages_count"));
    fromWString(m_currentPage, element->getAttribute("start_page"));
}

bool cSlidePage::getPointer(Engine::cVector2& point) const
{
    point = m_lastPointer;
    return m_tapped;
}

bool cSlidePage::update(float dt)
{
    const float step = m_speed * dt;
    // A tap is reported for one frame only.
    m_tapped = false;
    Engine::cVector2 pointer;
    const bool down = isInputDownUnconsumed(0, &pointer);
    // The first frame of a press does not drag.
    const bool held = down && m_wasDown;
    m_wasDown = down;
    const float width = float(m_pageWidth);
    if (held) {
        m_lastPointer = pointer;
        if (!m_dragging) {
            // The grab point is the pointer minus the current offset. A drag that starts mid-slide
            // therefore continues from where the row is, without a jump.
            m_grab = pointer.x - m_offset;
            m_dragging = true;
        }
        m_offset = pointer.x - m_grab;
    } else {
        m_dragging = false;
        // m_pressedLastFrame is true only on the first frame after a release, so the page decision
        // is made once. For example, offset -150 with threshold 100 and a next page available
        // starts a slide to the next page (m_move 1).
        if (m_pressedLastFrame && std::fabs(m_offset) > m_threshold) {
            if (m_offset < 0.0f && m_currentPage + 1 < m_pageCount)
                m_move = 1;
            else if (m_offset > 0.0f && m_currentPage > 0)
                m_move = 2;
        }
    }
    if (m_dragging && m_pageWidth > 0) {
        // The first page cannot be pulled right, nor the last page left, by more than one page
        // width.
        if (m_currentPage == 0 && m_offset > width)
            m_offset = width;
        if (m_currentPage >= m_pageCount - 1 && m_offset < -width)
            m_offset = -width;
        if (std::fabs(m_offset) > width) {
            // Past a whole page width, the page changes during the drag. With width 1000 and
            // offset -1100, n = -1, so the page goes up by one and the offset becomes -100. The
            // grab point moves by -1000 so the pointer keeps the same hold.
            const int n = int(std::trunc(m_offset)) / m_pageWidth;
            m_currentPage -= n;
            m_offset -= float(n * m_pageWidth);
            m_grab += float(n * m_pageWidth);
            m_move = 0;
        }
    } else if (!m_dragging) {
        if (m_move == 1) {
            m_offset -= step;
            // The slide stops at one full width, and only then do the page change and the offset
            // reset.
            if (m_offset <= -width) {
                m_move = 0;
                if (m_currentPage + 1 < m_pageCount) {
                    m_offset = 0.0f;
                    ++m_currentPage;
                }
            }
        } else if (m_move == 2) {
            m_offset += step;
            if (m_offset >= width) {
                m_move = 0;
                if (m_currentPage > 0) {
                    m_offset = 0.0f;
                    --m_currentPage;
                }
            }
        } else {
            // Without a pending slide, the row springs back to 0 by step per frame without
            // overshooting.
            if (m_offset > 0.0f)
                m_offset = std::max(0.0f, m_offset - step);
            else if (m_offset < 0.0f)
                m_offset = std::min(0.0f, m_offset + step);
            // A release with the row within 2 pixels of rest counts as a tap, which getPointer
            // reports.
            if (m_pressedLastFrame && !down && std::fabs(m_offset) < 2.0f)
                m_tapped = true;
        }
    }
    m_pressedLastFrame = held;
    return m_dragging && m_move != 0;
}
