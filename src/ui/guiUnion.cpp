// The container widget and the screen layout loader (see guiUnion.h).
#include "ui/guiUnion.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/gfxDeveloperMode.h"
#include "common/gfxRenderer.h"
#include "ui/guiAnchoring.h"
#include "ui/guiConfigurableUnion.h"
#include "ui/guiManager.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

#include <climits>

namespace
{

// The renderer's developer overlay, which shows the boxes only while its
// channel is switched on. Without a renderer there is nothing to show them on.
void drawOnDeveloperOverlay(int channel, float x, float y, float width, float height, uint32_t argb,
                            float angle, bool centred)
{
    // drawFrame is only reached through the renderer's developer mode, so without a renderer the
    // call is skipped.
    if (!gfxRenderer::exists())
        return;
    gfxRenderer::getDeveloperMode()->drawFrame(uint32_t(channel), x, y, int(width), int(height),
                                               argb, angle, centred);
}

// Every container box goes through this pointer; setFrameDrawer swaps it, and a null drawer
// restores the developer overlay.
guiUnion::tFrameDrawer g_frameDrawer = drawOnDeveloperOverlay;

// The developer overlay's channel and colour (translucent green) of container boxes.
constexpr int kFrameChannel = 4;
constexpr uint32_t kFrameColor = 0x3200C800u;

Engine::cVector2 currentScreenSize()
{
    const Engine::cPoint size = getScreenSize();
    return {float(size.x), float(size.y)};
}

// Float to int without the undefined behaviour of out-of-range values.
int truncateToInt(float value)
{
    // The comparisons are negated so that NaN fails both and falls through to 0. So -3e9 gives
    // INT_MIN and 3e9 gives INT_MAX. float(INT_MAX) rounds up to 2147483648, which is why that
    // value already counts as too large.
    if (!(value > float(INT_MIN)))
        return value < 0.0f ? INT_MIN : 0;
    if (!(value < float(INT_MAX)))
        return INT_MAX;
    return int(value);
}

bool hasAttribute(const Engine::cXML* node, const char* name)
{
    return node->getAttributes().contains(name);
}

} // namespace

void guiUnion::setFrameDrawer(tFrameDrawer drawer)
{
    g_frameDrawer = drawer != nullptr ? drawer : drawOnDeveloperOverlay;
}

void guiUnion::drawFrame(int channel, float x, float y, float width, float height, uint32_t argb)
{
    g_frameDrawer(channel, x, y, width, height, argb, 0.0f, false);
}

// Each container owns a manager from the start, and the screen size is saved so draw can tell when
// it changes.
guiUnion::guiUnion(int id)
    : guiObject(id, nullptr, nullptr), m_manager(new guiManager), m_screenSize(currentScreenSize())
{
}

guiUnion::~guiUnion()
{
    // Not the virtual removeAll: a derived container is already gone.
    guiUnion::removeAll();
    // removeAll has just made a fresh, empty manager through replaceManager; that is the one
    // destroyed here.
    guiManager::destroy(m_manager);
    m_manager = nullptr;
    m_children.clear();
    m_childNames.clear();
}

void guiUnion::draw()
{
    // A change of screen size is picked up even while the container is hidden, so the children's
    // offsets are right before it next shows.
    if (m_screenSize.x != float(getScreenSize().x) || m_screenSize.y != float(getScreenSize().y))
        updateLayout();
    if (!m_visible)
        return;
    bool onScreen = true;
    // This is a box-against-screen test: the top-left corner comes from the anchored position plus
    // offset minus hotspot. A 100 by 50 box at x -120 ends at -20, so its children are not drawn.
    // The frame box below is drawn either way.
    if (m_withOptimization) {
        Engine::cVector2 topLeft = getPosition();
        anchorToScreen(getAnchor(), topLeft.x, topLeft.y);
        topLeft = topLeft + getOffset() - getHotspot();
        const Engine::cVector2 screen = currentScreenSize();
        const float right = topLeft.x + float(m_size.x);
        const float bottom = topLeft.y + float(m_size.y);
        onScreen =
            topLeft.x <= screen.x && topLeft.y <= screen.y && right >= 0.0f && bottom >= 0.0f;
    }
    if (onScreen && m_manager != nullptr)
        m_manager->draw();
    const Engine::cVector2 origin = getOrigin();
    g_frameDrawer(kFrameChannel, origin.x, origin.y, float(m_size.x), float(m_size.y), kFrameColor,
                  0.0f, false);
}

int guiUnion::update(float dt)
{
    // 0 is returned for no click, the same value update returns when nothing was hit.
    if (m_manager == nullptr || !m_visible || !m_enabled)
        return 0;
    const int clicked = m_manager->update(dt, nullptr);
    // Scripted runs record every click by the child's name, which stays stable
    // when a layout changes, unlike ids.
    if (clicked != 0 && Engine::traceEnabled()) {
        const std::string& name = getChildName(clicked);
        Engine::traceEvent("click", name.empty() ? std::to_string(clicked) : name);
    }
    return clicked;
}

void guiUnion::setOffset(const Engine::cVector2& offset)
{
    // Moving the container moves its relative children at once; setAnchor below does not relayout.
    m_offset = offset;
    updateLayout();
}

Engine::cVector2 guiUnion::getPosition()
{
    return m_position;
}

void guiUnion::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    updateLayout();
}

int guiUnion::getAnchor()
{
    return m_anchor;
}

void guiUnion::setAnchor(int anchor)
{
    m_anchor = anchor;
}

void guiUnion::reloadResources()
{
    if (m_manager != nullptr)
        m_manager->reloadAll();
}

void guiUnion::onShow()
{
    // A page left inactive (a tab not chosen) keeps its children asleep.
    if (m_manager != nullptr && m_visible && m_enabled)
        m_manager->showAll();
}

void guiUnion::onHide()
{
    if (m_manager != nullptr)
        m_manager->hideAll();
}

void guiUnion::load(const Engine::cXML* node)
{
    if (node == nullptr)
        return;
    fromWString(m_position, node->getAttribute("position"));
    fromWString(m_allChildrenRelative, node->getAttribute("all_children_relative"));
    fromWString(m_withOptimization, node->getAttribute("with_optimization"));
    int anchor = m_anchor;
    fromWString(anchor, node->getAttribute("anchor"));
    setAnchor(anchor);
    fromWString(m_size, node->getAttribute("size"));
    // The default hotspot is the centre by integer halves, so a size of 101 gives 50. A "hotspot"
    // key then overrides it.
    m_hotspot = Engine::cVector2(float(m_size.x / 2), float(m_size.y / 2));
    fromWString(m_hotspot, node->getAttribute("hotspot"));
    // hasAttribute separates an absent key from an empty one, so a layout without "visible" or
    // "enable" keeps the current state.
    if (hasAttribute(node, "visible")) {
        bool visible = true;
        fromWString(visible, node->getAttribute("visible"));
        setVisible(visible);
    }
    if (hasAttribute(node, "enable")) {
        bool enabled = true;
        fromWString(enabled, node->getAttribute("enable"));
        setEnable(enabled);
    }
    fromWString(m_depth, node->getAttribute("deep"));

    // The previous children are dropped first, so loading a node twice does not add its children
    // twice.
    replaceManager();
    // Children come in the node's order: by element name, then in document order.
    for (const auto& [elementName, child] : node->children()) {
        // A derived container claims the element names it parses itself, so they are not built as
        // widgets.
        if (readsOwnElement(elementName))
            continue;
        const std::u16string& tag = child->getAttribute("tag");
        // The tag wins over the element name. Two children with one name both join the manager,
        // but getChild then finds only the later one.
        const std::string name = tag.empty() ? elementName : wideToUtf8(tag);
        guiObject* widget = createObject(child.get(), elementName);
        if (widget != nullptr)
            addObject(widget, name);
    }
    // onLoaded runs after every child is added and before the layout pass, so a derived container
    // can adjust children that updateLayout will then offset.
    onLoaded();
    updateLayout();
}

void guiUnion::replaceManager()
{
    // Without onHide: the children are dropped, not deactivated. When this runs
    // from a click inside the old manager, the manager finishes its walk first.
    guiManager::destroy(m_manager);
    m_manager = new guiManager;
    m_children.clear();
    m_childNames.clear();
}

Engine::cPoint guiUnion::getSize()
{
    return m_size;
}

Engine::cVector2 guiUnion::getHotspot()
{
    return m_hotspot;
}

void guiUnion::updateLayout()
{
    // Saving the screen size here is what stops draw from calling updateLayout again every frame.
    m_screenSize = currentScreenSize();
    // Only containers with all children relative push their origin to the children as an offset.
    if (m_allChildrenRelative && m_manager != nullptr)
        m_manager->setOffsetAll(getOrigin());
}

Engine::cVector2 guiUnion::getOrigin()
{
    Engine::cVector2 position = getPosition();
    // The anchor is resolved against the saved screen size, not a fresh one, so the origin matches
    // the layout of the last updateLayout.
    const Engine::cPoint screen(truncateToInt(m_screenSize.x), truncateToInt(m_screenSize.y));
    applyAnchor(getAnchor(), m_screenSize * 0.5f, screen, position.x, position.y);
    return position + getOffset() - getHotspot();
}

void guiUnion::setActive(bool active)
{
    // Unlike setVisible alone, this also shows or hides the children and relayouts.
    setVisible(active);
    setEnable(active);
    if (m_manager != nullptr) {
        if (active)
            m_manager->showAll();
        else
            m_manager->hideAll();
    }
    updateLayout();
}

void guiUnion::setSize(float width, float height, float)
{
    m_size = Engine::cPoint(truncateToInt(width), truncateToInt(height));
    // The third parameter is ignored. The hotspot here is an exact float half, whereas load halves
    // the integer size.
    m_hotspot = Engine::cVector2(width * 0.5f, height * 0.5f);
}

void guiUnion::addObject(guiObject* widget, const std::string& name)
{
    if (widget == nullptr)
        return;
    m_manager->add(widget);
    // try_emplace keeps the first name recorded for an id, while m_children always points the name
    // at the newest widget.
    m_childNames.try_emplace(widget->getId(), name);
    m_children[name] = widget;
    const Engine::cVector2 centre(float(m_size.x / 2), float(m_size.y / 2));
    // The centre uses integer halves of the size, as load's default hotspot does.
    placeChild(widget, centre, m_size);
}

void guiUnion::onLoaded() {}

void guiUnion::placeChild(guiObject* widget, const Engine::cVector2& centre,
                          const Engine::cPoint& size)
{
    // With all children relative, a child's anchor is resolved once against the container's box
    // and then set to top-left, so later offsets move it as a plain corner position.
    if (!m_allChildrenRelative || widget == nullptr)
        return;
    Engine::cVector2 position = widget->getPosition();
    applyAnchor(widget->getAnchor(), centre, size, position.x, position.y);
    widget->setAnchor(kGuiAnchorTopLeft);
    widget->setPosition(position);
}

bool guiUnion::readsOwnElement(const std::string&) const
{
    return false;
}

guiObject* guiUnion::createObject(const Engine::cXML* node, const std::string& elementName)
{
    return createStandardObject(getFreeId(), node, elementName);
}

guiObject* guiUnion::createStandardObject(int id, const Engine::cXML* node,
                                          const std::string& elementName)
{
    if (node == nullptr)
        return nullptr;
    // Both container kinds are built here and not through the factory, and each loads its own
    // subtree.
    if (elementName == "union") {
        auto* container = new guiUnion(id);
        container->load(node);
        return container;
    }
    if (elementName == "configurable_union") {
        auto* container = new cConfigurableGuiUnion(id, nullptr);
        container->load(node);
        return container;
    }
    // An unknown element is logged and skipped; load adds nothing for it.
    if (!guiWidgetFactory::isRegistered(elementName)) {
        Engine::debugPrint("(WW) Layout element '%s' is unknown.", elementName.c_str());
        return nullptr;
    }
    return guiWidgetFactory::create(id, node, elementName);
}

guiObject* guiUnion::removeObject(const int& id)
{
    // An id that was never registered still leaves the manager, if it is there,
    // instead of failing on the missing name.
    const auto named = m_childNames.find(id);
    guiObject* widget = m_manager->detach(id);
    if (named != m_childNames.end()) {
        const auto child = m_children.find(named->second);
        // The name entry is erased only while it still points at this widget, because a later
        // child with the same name may have taken it over.
        if (child != m_children.end() && child->second == widget)
            m_children.erase(child);
        m_childNames.erase(named);
    }
    return widget;
}

void guiUnion::removeAll()
{
    // Children are hidden only when the container is enabled, then dropped with the manager.
    if (m_enabled && m_manager != nullptr)
        m_manager->hideAll();
    replaceManager();
}

guiObject* guiUnion::getChild(const std::string& name) const
{
    const auto found = m_children.find(name);
    return found == m_children.end() ? nullptr : found->second;
}

int guiUnion::getChildId(const std::string& name) const
{
    const guiObject* child = getChild(name);
    // 0 stands for no such child.
    return child == nullptr ? 0 : child->getId();
}

const std::string& guiUnion::getChildName(int id) const
{
    static const std::string none;
    const auto found = m_childNames.find(id);
    return found == m_childNames.end() ? none : found->second;
}

bool guiUnion::hasChild(const std::string& name) const
{
    return m_children.contains(name);
}

int guiUnion::getFreeId() const
{
    if (m_childNames.empty())
        return 1;
    // m_childNames is ordered by id, so its last key is the largest: ids {1, 2, 7} give 8.
    const int largest = m_childNames.rbegin()->first;
    // Ids fixed by code may be anything; never step past the largest int.
    return largest < INT_MAX ? largest + 1 : INT_MAX;
}
