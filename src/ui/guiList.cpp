// The scrolling list and its scroll buttons (see guiList.h).
#include "ui/guiList.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/gfxRenderer.h"
#include "common/gfxStencilMask.h"
#include "friends/CircledAvatarBatch.h"
#include "ui/guiAnchoring.h"
#include "ui/guiImage.h"
#include "ui/guiInput.h"
#include "ui/guiManager.h"
#include "ui/guiSlider.h"
#include "ui/guiUnion.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>

namespace
{

// Ids of the controls inside the front and back managers; updateRange shows and hides the scroll
// buttons, slider and slider background by these ids.
constexpr int kBackButtonId = 1;
constexpr int kForwardButtonId = 2;
constexpr int kMaskId = 3;
constexpr int kSliderId = 4;
constexpr int kSliderBackId = 5;
constexpr uint32_t kMaskColor = 0xFFFF00FFu;
// The developer overlay's channel and colour (translucent green) for the screen
// a list masks.
constexpr int kOverlayChannel = 4;
constexpr uint32_t kOverlayColor = 0x3200C800u;

// A list without its slider reports invalid and is deleted here, so the factory gets null.
guiObject* createList(int id, const Engine::cXML* node)
{
    auto* list = new guiList(id, node);
    if (list->isValid())
        return list;
    delete list;
    return nullptr;
}

} // namespace

guiScrollButton::guiScrollButton(int id, const Engine::cXML* element, guiList* list,
                                 float direction)
    : guiButtonEx(id, element), m_owner(list), m_direction(direction)
{
    // Without an element, shift and both times stay 0.
    if (element == nullptr)
        return;
    fromWString(m_shift, element->getAttribute("shift"));
    fromWString(m_time, element->getAttribute("time"));
    fromWString(m_time2, element->getAttribute("time2"));
}

bool guiScrollButton::handlePress(bool pressed)
{
    const bool wasPressed = m_pressed;
    const bool click = guiButtonEx::handlePress(pressed);
    // Only the press edge (down now, the button taking it, and not down before) steps once at once
    // and arms the hold repeat by caching the list and its slider. A release disarms it.
    if (pressed && m_pressed && !wasPressed && m_owner != nullptr) {
        m_list = m_owner;
        m_slider = m_owner->getSlider();
        m_held = 0.0f;
        m_owner->step(m_direction);
    }
    if (!pressed) {
        m_list = nullptr;
        m_slider = nullptr;
    }
    return click;
}

void guiScrollButton::setHover(bool over)
{
    guiButtonEx::setHover(over);
    // Sliding off the button disarms the repeat even though the pointer is still down.
    if (!over) {
        m_list = nullptr;
        m_slider = nullptr;
    }
}

int guiScrollButton::update(float dt)
{
    const int result = guiButtonEx::update(dt);
    if (m_list == nullptr || m_slider == nullptr || !m_pressed) {
        m_held = 0.0f;
        return result;
    }
    m_held += dt;
    // The first repeat comes once held time passes time + time2, and held is then set back to
    // time, so later repeats come every time2. With time 0.5 and time2 0.1, repeats fall after
    // about 0.6 s, then about every 0.1 s. The move is "shift", not the button's direction.
    if (m_held > m_time && m_held - m_time > m_time2) {
        m_held = m_time;
        m_slider->setValue(m_slider->getValue() + m_shift);
        // The list's own update, which runs this button within it, sees the slider value differ
        // from its own and lays out again with the new value in the same frame.
        m_list->layout();
    }
    return result;
}

void guiList::registerElements()
{
    guiWidgetFactory::registerWidget("list", createList);
}

// The three managers exist before any early return, so the destructor can always destroy them.
guiList::guiList(int id, const Engine::cXML* element)
    : guiObject(id, element, nullptr), m_back(new guiManager), m_front(new guiManager),
      m_itemWidgets(new guiManager), m_avatars(std::make_unique<cCircledAvatarBatch>(128, false))
{
    if (element == nullptr)
        return;
    const Engine::cXML* sliderNode = childOf(element, "slider");
    // Returning here leaves m_slider null, which is what isValid reports.
    if (sliderNode == nullptr || childOf(sliderNode, "button") == nullptr) {
        Engine::debugPrint("(EE) A list needs a 'slider' with a 'button' child.");
        return;
    }
    if (const Engine::cXML* bg = childOf(sliderNode, "bg"))
        m_front->add(new guiImage(kSliderBackId, bg));
    if (const Engine::cXML* front = childOf(element, "front_image"))
        m_front->add(new guiImage(0, front));
    if (const Engine::cXML* back = childOf(element, "back_image"))
        m_back->add(new guiImage(0, back));
    // The mask sits hidden and disabled in the back manager, so that manager never draws or
    // updates it; draw turns it on only while writing the stencil.
    if (const Engine::cXML* mask = childOf(element, "mask")) {
        m_mask = new guiImage(kMaskId, mask);
        m_mask->setVisible(false);
        m_mask->setEnable(false);
        m_back->add(m_mask);
    }
    m_slider = new guiSlider(kSliderId, sliderNode, nullptr);
    m_front->add(m_slider);
    if (const Engine::cXML* left = childOf(element, "left_btn"))
        m_front->add(new guiScrollButton(kBackButtonId, left, this, -1.0f));
    if (const Engine::cXML* right = childOf(element, "right_btn"))
        m_front->add(new guiScrollButton(kForwardButtonId, right, this, 1.0f));
    if (const Engine::cXML* selected = childOf(element, "selected_item"))
        m_selection = std::make_unique<guiImage>(0, selected);

    fromWString(m_selectionBefore, element->getAttribute("selection_image_before"));
    fromWString(m_vertical, element->getAttribute("vertical"));
    fromWString(m_extents, element->getAttribute("extents"));
    fromWString(m_itemOffset, element->getAttribute("item_offset"));
    if (m_itemOffset == 0)
        Engine::debugPrint("(WW) A list's 'item_offset' of 0 counts as absent: it never scrolls.");
    fromWString(m_topMargin, element->getAttribute("top_scissors_offset"));
    fromWString(m_bottomMargin, element->getAttribute("bottom_scissors_offset"));
    fromWString(m_anchor, element->getAttribute("anchor"));
    fromWString(m_position, element->getAttribute("position"));

    // The flick area is in list-local pixels and covers the window's extents.
    m_slider->setFlickArea(Engine::cRect(Engine::cPoint(0, 0), int(m_extents.x), int(m_extents.y)));
    m_value = m_slider->getValue();
    updateRange();
    layout();
}

guiList::~guiList()
{
    guiManager::destroy(m_itemWidgets);
    guiManager::destroy(m_front);
    guiManager::destroy(m_back);
}

Engine::cVector2 guiList::axisOffset(float index) const
{
    // The item's distance from the scroll value along the axis. With item_offset 50, value 1.5 and
    // index 3, it is 1.5 × 50 - 1 = 74 pixels.
    const float d = (index - m_value) * float(m_itemOffset) - 1.0f;
    return m_vertical ? Engine::cVector2(0, d) : Engine::cVector2(d, 0);
}

Engine::cVector2 guiList::origin() const
{
    Engine::cVector2 at = m_position;
    anchorToScreen(m_anchor, at.x, at.y);
    return at + m_offset;
}

void guiList::layout()
{
    // Each item goes to the position it had when added plus its slot's scroll offset. The base
    // positions follow slot order, so after sortItems each item takes its new slot's base.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->setPosition(m_basePositions[i] + axisOffset(float(i)));
    const Engine::cVector2 origin = this->origin();
    m_back->setOffsetAll(origin);
    m_front->setOffsetAll(origin);
    m_itemWidgets->setOffsetAll(origin);
    // The clip window starts at the origin less the top margin and is widened by both margins.
    // With origin (100, 200), extents (300, 400), top (0, 10) and bottom (0, 20), it is at (100,
    // 190), 300 by 430.
    m_clipRect =
        Engine::cRect(Engine::cPoint(int(origin.x - m_topMargin.x), int(origin.y - m_topMargin.y)),
                      int(m_extents.x + m_topMargin.x + m_bottomMargin.x),
                      int(m_extents.y + m_topMargin.y + m_bottomMargin.y));
    m_itemWidgets->setClipRect(&m_clipRect);
}

void guiList::updateRange()
{
    if (m_slider == nullptr)
        return;
    const float extent = m_vertical ? m_extents.y : m_extents.x;
    // A negative span means the items overrun the window. Vertical extent 400, offset 100 and 6
    // items give -200: the range is 0 to 6 - 4 = 2 and the overflow is 200. With 4 items the span
    // is 0, the value drops to 0 and the controls hide.
    const float span = extent - float(m_itemOffset) * float(m_items.size());
    const bool scrolls = span < 0.0f && m_itemOffset != 0;
    if (!scrolls) {
        m_slider->setValue(0.0f);
    } else {
        m_slider->setRange(0.0f, float(m_items.size()) - extent / float(m_itemOffset));
        m_slider->setOverflow(std::fabs(span));
    }
    // The value is read back from the slider after setValue or setRange may have changed it.
    m_value = m_slider->getValue();
    for (const int id : {kBackButtonId, kForwardButtonId, kSliderId, kSliderBackId})
        m_front->setVisible(id, scrolls);
}

bool guiList::controlsVisible() const
{
    return m_slider != nullptr && m_slider->isVisible();
}

void guiList::step(float direction)
{
    if (m_slider == nullptr)
        return;
    m_slider->setValue(m_value + direction);
    // The list shows whatever value the slider ends up holding, not m_value + direction.
    m_value = m_slider->getValue();
    layout();
}

void guiList::appendItem(guiObject* item)
{
    m_itemWidgets->add(item);
    m_items.push_back(item);
    // The base position is captured once, at this moment.
    m_basePositions.push_back(item->getPosition());
}

void guiList::addItem(guiObject* item)
{
    if (item == nullptr)
        return;
    appendItem(item);
    updateRange();
    layout();
}

void guiList::addItems(const std::vector<guiObject*>& items)
{
    for (guiObject* item : items)
        if (item != nullptr)
            appendItem(item);
    updateRange();
    layout();
}

void guiList::clearItems()
{
    // The item manager owns the widgets, so clearing it disposes of them.
    m_itemWidgets->clear();
    m_items.clear();
    m_basePositions.clear();
    m_selected = -1;
    updateRange();
    layout();
}

void guiList::detachAt(std::size_t index)
{
    guiObject* item = m_items[index];
    m_items.erase(m_items.begin() + std::ptrdiff_t(index));
    m_basePositions.erase(m_basePositions.begin() + std::ptrdiff_t(index));
    // Detaching hands the widget back without deleting it.
    m_itemWidgets->detach(item->getId());
    // Only a selection past the new end is pulled back: with 3 items and selection 2, any removal
    // leaves selection 1, and an empty list leaves -1.
    if (m_selected >= int(m_items.size()))
        m_selected = int(m_items.size()) - 1;
    updateRange();
    layout();
}

void guiList::removeItem(guiObject* item)
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found != m_items.end())
        detachAt(std::size_t(found - m_items.begin()));
}

void guiList::deleteItem(guiObject* item)
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found == m_items.end())
        return;
    detachAt(std::size_t(found - m_items.begin()));
    delete item;
}

guiObject* guiList::findItem(int id) const
{
    for (guiObject* item : m_items)
        if (item->getId() == id)
            return item;
    return nullptr;
}

int guiList::getFreeId() const
{
    int highest = 0;
    for (guiObject* item : m_items)
        highest = std::max(highest, item->getId());
    // One above the highest id, so 1 for an empty list and 8 for ids 3 and 7.
    return highest + 1;
}

void guiList::sortItems(const std::function<bool(guiObject*, guiObject*)>& less)
{
    // Stable, so items that compare equal keep their order.
    std::stable_sort(m_items.begin(), m_items.end(), less);
    layout();
}

void guiList::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    layout();
}

void guiList::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    layout();
}

void guiList::setAnchor(int anchor)
{
    m_anchor = anchor;
    layout();
}

int guiList::update(float dt)
{
    // The front and back managers are always updated. The items are updated only while the pointer
    // is up or pressed inside the clip window, so a press outside never reaches items scrolled out
    // of sight.
    m_front->update(dt, nullptr);
    m_back->update(dt, nullptr);
    Engine::cVector2 pointer;
    const bool down = isInputPressed(0, &pointer);
    if (!down || m_clipRect.contains(pointer))
        m_lastActivated = m_itemWidgets->update(dt, nullptr);
    // The activated item becomes the selection only when the slider allows a click.
    if (m_slider != nullptr && m_slider->isClickAllowed() && m_lastActivated != 0) {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i]->getId() == m_lastActivated)
                m_selected = int(i);
    }
    // This picks up moves made by dragging, flicking or the scroll buttons, and lays the list out
    // once.
    if (m_slider != nullptr && m_slider->getValue() != m_value) {
        m_value = m_slider->getValue();
        layout();
    }
    // The list always returns its own id, never an item's.
    return m_id;
}

void guiList::drawSelection()
{
    if (m_selection == nullptr || m_selected < 0)
        return;
    // The anchored origin, as the items have it, so the image stays on its item.
    m_selection->setOffset(origin() + axisOffset(float(m_selected)));
    m_selection->draw();
}

void guiList::markScreenOnOverlay()
{
    // The developer overlay shows, on its channel of container boxes, that a
    // list's mask covers the whole screen while it draws.
    const Engine::cPoint screen = getScreenSize();
    guiUnion::drawFrame(kOverlayChannel, 0.0f, 0.0f, float(screen.x), float(screen.y),
                        kOverlayColor);
}

void guiList::draw()
{
    // Anchors resolve against the screen, so a new screen size needs a new layout before drawing.
    if (g_screenSizeChanged)
        layout();
    if (!m_visible)
        return;
    m_back->draw();
    // Back images first, then the window shape into stencil 1: the mask image when there is one,
    // else a quad over the clip rectangle. Then the items masked by it, and the front controls
    // last, unclipped.
    sStencilMask mask(1);
    mask.clear();
    mask.beginWrite(false);
    if (m_mask != nullptr) {
        m_mask->setVisible(true);
        m_mask->setEnable(true);
        m_mask->draw();
        m_mask->setVisible(false);
        m_mask->setEnable(false);
    } else {
        gfxQuad quad;
        // Corners in the order top-left, top-right, bottom-left, bottom-right.
        const float xs[4] = {m_clipRect.minX, m_clipRect.maxX, m_clipRect.minX, m_clipRect.maxX};
        const float ys[4] = {m_clipRect.minY, m_clipRect.minY, m_clipRect.maxY, m_clipRect.maxY};
        for (int i = 0; i < 4; ++i) {
            quad.v[i].x = xs[i];
            quad.v[i].y = ys[i];
            quad.v[i].color = kMaskColor;
        }
        gfxRenderer::getInstance()->addQuad(quad);
    }
    mask.endWrite();
    mask.beginMasked();
    markScreenOnOverlay();
    if (m_selectionBefore)
        drawSelection();
    // All visible items draw inside the avatar batch, which is closed before the mask ends.
    m_avatars->open();
    for (guiObject* item : m_items)
        if (item->isVisible())
            item->draw();
    m_avatars->close();
    // Drawn after the items, the selection image lies over its item.
    if (!m_selectionBefore)
        drawSelection();
    markScreenOnOverlay();
    mask.end();
    m_front->draw();
}
