// The widget base: its layout keys and the behaviour every widget starts from.
#include "ui/guiObject.h"

#include "Conversions.h"
#include "ui/guiAnchoring.h"
#include "xml/XML.h"
#include "xml/XMLAttributeSlots.h"

#include <array>
#include <string_view>

// The id is always set, even when there is no node or the named child is missing.
guiObject::guiObject(int id, const Engine::cXML* node, const char* childName) : m_id(id)
{
    if (node == nullptr)
        return;
    const Engine::cXML* source = node;
    if (childName != nullptr && !node->getChild(childName, source))
        return;
    // The readers leave the field alone for an absent or empty attribute.
    static constexpr std::array<std::string_view, 3> kKeys = {"deep", "visible", "enable"};
    // The slots come in the order of kKeys: 0 is "deep", 1 is "visible", 2 is "enable".
    const Engine::cXMLAttributeSlots at(*source, kKeys);
    fromWString(m_depth, at[0]);
    fromWString(m_visible, at[1]);
    fromWString(m_enabled, at[2]);
}

guiObject::~guiObject() = default;

int guiObject::update(float)
{
    return m_id;
}

void guiObject::onShow() {}

void guiObject::onHide() {}

void guiObject::reset() {}

// A widget without an animation counts as finished straight away.
bool guiObject::isFinished()
{
    return true;
}

// The base widget is never under the pointer, so pointer routing passes over it.
bool guiObject::hitTest(const Engine::cVector2&)
{
    return false;
}

// The base never completes a click.
bool guiObject::handlePress(bool)
{
    return false;
}

void guiObject::setHover(bool) {}

void guiObject::onDrag(const Engine::cVector2&) {}

void guiObject::setColor(uint32_t argb)
{
    m_color = argb;
}

const Engine::cVector2& guiObject::getOffset()
{
    return m_offset;
}

void guiObject::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
}

// setAnchor below ignores its argument, so a widget that overrides neither method always reports
// top-left.
int guiObject::getAnchor()
{
    return kGuiAnchorTopLeft;
}

void guiObject::setAnchor(int) {}

void guiObject::addActionListener(const std::string&, tGuiCallback, void*) {}

void guiObject::removeActionListener(const std::string&, tGuiCallback) {}

void* guiObject::getData(const std::string&, tGuiCallback)
{
    return nullptr;
}

void guiObject::setVisible(bool visible)
{
    m_visible = visible;
}

void guiObject::setEnable(bool enabled)
{
    m_enabled = enabled;
}

void guiObject::reloadResources() {}

// The virtual getters are used so that subclasses' own position, anchor and offset apply.
Engine::cVector2 guiObject::getScreenPosition()
{
    Engine::cVector2 position = getPosition();
    anchorToScreen(getAnchor(), position.x, position.y);
    return position + getOffset();
}

// Visibility and enabling always change together. A null widget is ignored.
void showWidget(guiObject* widget, bool shown)
{
    if (widget == nullptr)
        return;
    widget->setVisible(shown);
    widget->setEnable(shown);
}
