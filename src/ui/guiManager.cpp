// The widget list and its pointer routing (see guiManager.h).
#include "ui/guiManager.h"

#include "ui/guiInput.h"
#include "ui/guiObject.h"
#include "ui/guiTapTargets.h"

#include <algorithm>

namespace
{

// The step between automatic depths, computed in single precision like the
// depths of the layouts.
constexpr float kDepthStep = 1e-5f;

bool shallower(const guiObject* a, const guiObject* b)
{
    return a->getDepth() < b->getDepth();
}

} // namespace

guiManager::~guiManager()
{
    // A manager retired during its walk still has the walk's gaps.
    std::erase(m_objects, nullptr);
    ensureSorted();
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        delete *it;
    for (guiObject* widget : m_doomed)
        delete widget;
}

void guiManager::destroy(guiManager* manager)
{
    if (manager == nullptr)
        return;
    if (manager->m_passDepth == 0) {
        delete manager;
        return;
    }
    manager->clear();
    manager->m_destroyAfterPass = true;
}

void guiManager::add(guiObject* widget)
{
    if (widget == nullptr)
        return;
    if (widget->getDepth() == 0.0f) {
        ++m_depthCounter;
        widget->setDepth(float(m_depthCounter) * kDepthStep);
    }
    // Appending and sorting once before the list is next read keeps a layout's
    // load at n log n whatever order its depths come in; layouts mostly add in
    // rising depth, which needs no sort at all. During a walk nothing is sorted:
    // the walk runs over indices.
    const bool inOrder =
        m_passDepth == 0 && (m_objects.empty() || !shallower(widget, m_objects.back()));
    m_objects.push_back(widget);
    if (!inOrder)
        m_needsSort = true;
}

void guiManager::ensureSorted() const
{
    // Equal depths keep the order in which they were added.
    if (m_passDepth == 0 && m_needsSort) {
        std::stable_sort(m_objects.begin(), m_objects.end(), shallower);
        m_needsSort = false;
    }
}

guiObject* guiManager::find(int id) const
{
    ensureSorted();
    for (guiObject* widget : m_objects) {
        if (widget != nullptr && widget->getId() == id)
            return widget;
    }
    return nullptr;
}

void guiManager::unlink(size_t index)
{
    if (m_passDepth > 0) {
        m_objects[index] = nullptr;
        m_hasGaps = true;
    } else {
        m_objects.erase(m_objects.begin() + std::ptrdiff_t(index));
    }
}

guiObject* guiManager::detach(int id)
{
    ensureSorted();
    for (size_t i = 0; i < m_objects.size(); ++i) {
        guiObject* widget = m_objects[i];
        if (widget == nullptr || widget->getId() != id)
            continue;
        unlink(i);
        if (m_captured == widget)
            m_captured = nullptr;
        return widget;
    }
    return nullptr;
}

void guiManager::remove(int id)
{
    guiObject* widget = detach(id);
    if (widget == nullptr)
        return;
    if (m_passDepth > 0)
        m_doomed.push_back(widget);
    else
        delete widget;
}

void guiManager::clear()
{
    ensureSorted();
    if (m_passDepth > 0) {
        for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
            if (*it != nullptr)
                m_doomed.push_back(*it);
            *it = nullptr;
        }
        m_hasGaps = true;
    } else {
        for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
            delete *it;
        m_objects.clear();
    }
    m_pointerDown = false;
    m_captured = nullptr;
}

void guiManager::draw()
{
    ensureSorted();
    // Indices, not iterators: a widget's code may add to the list.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        guiObject* widget = m_objects[i];
        if (widget != nullptr && widget->isVisible())
            widget->draw();
    }
}

int guiManager::update(float dt, bool* holdsPointer)
{
    Engine::cVector2 where = m_pointer;
    const bool down = isInputPressed(0, &where);
    if (down)
        m_pointer = where;
    // Down now and at the last update, but pressed again in between: that
    // release never reached the widgets, and this press must reach them as one.
    const unsigned presses = inputPressCount();
    if (down && m_pointerDown && presses != m_pressCount)
        releasePointer();
    m_pressCount = presses;

    ensureSorted();
    ++m_passDepth;
    int result = 0;
    // Widgets added during the walk land behind the walked range and wait for the
    // next frame; removed ones leave a gap and stay alive until the walk ends.
    for (size_t i = m_objects.size(); i-- > 0;) {
        guiObject* widget = m_objects[i];
        if (widget == nullptr || !widget->isEnabled())
            continue;
        widget->update(dt);
        const auto stillHere = [&] { return m_objects[i] == widget; };
        if (!stillHere())
            continue;
        if (tapTargetsRecorded())
            recordTapTarget(*widget, m_clipOn ? &m_clipRect : nullptr);
        if (m_clipOn && !m_clipRect.contains(m_pointer))
            continue;
        if (!widget->isVisible())
            continue;
        if (m_captured != nullptr && m_captured != widget) {
            widget->setHover(false);
            continue;
        }
        if (!widget->hitTest(m_pointer)) {
            widget->setHover(false);
            continue;
        }
        m_captured = widget;
        resetDoubleTapCounter();
        consumeInput(0);
        widget->setHover(true);
        if (down && stillHere())
            widget->onDrag(m_pointer);
        if (down != m_pointerDown && result == 0 && stillHere() && widget->handlePress(down))
            result = widget->getId();
    }
    if (holdsPointer != nullptr)
        *holdsPointer = m_captured != nullptr;
    if (!down) {
        if (m_captured != nullptr)
            m_captured->setHover(false);
        m_captured = nullptr;
    }
    m_pointerDown = down;

    if (--m_passDepth == 0) {
        if (m_destroyAfterPass) {
            delete this;
            return result;
        }
        settle();
    }
    return result;
}

void guiManager::releasePointer()
{
    if (m_captured != nullptr)
        m_captured->setHover(false);
    m_captured = nullptr;
    m_pointerDown = false;
}

void guiManager::settle()
{
    if (m_hasGaps) {
        std::erase(m_objects, nullptr);
        m_hasGaps = false;
    }
    ensureSorted();
    // A widget's destructor may tell its own children to go; it never reaches back
    // into this list, but take the doomed list first all the same.
    std::vector<guiObject*> doomed;
    doomed.swap(m_doomed);
    for (guiObject* widget : doomed)
        delete widget;
}

void guiManager::showAll()
{
    ensureSorted();
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i] != nullptr)
            m_objects[i]->onShow();
    }
}

void guiManager::hideAll()
{
    ensureSorted();
    m_pointerDown = false;
    m_captured = nullptr;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i] != nullptr)
            m_objects[i]->onHide();
    }
}

void guiManager::reloadAll()
{
    ensureSorted();
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i] != nullptr)
            m_objects[i]->reloadResources();
    }
}

void guiManager::setOffsetAll(const Engine::cVector2& offset)
{
    ensureSorted();
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i] != nullptr)
            m_objects[i]->setOffset(offset);
    }
}

void guiManager::setVisible(int id, bool visible)
{
    guiObject* widget = find(id);
    if (widget == nullptr)
        return;
    widget->setVisible(visible);
    if (!visible && m_captured == widget) {
        widget->setHover(false);
        m_captured = nullptr;
    }
}

void guiManager::setClipRect(const Engine::cRect* rect)
{
    m_clipOn = rect != nullptr;
    if (rect == nullptr)
        return;
    m_clipRect = *rect;
    m_clipRect.empty = rect->empty;
}

size_t guiManager::getCount() const
{
    return size_t(std::count_if(m_objects.begin(), m_objects.end(),
                                [](const guiObject* widget) { return widget != nullptr; }));
}
