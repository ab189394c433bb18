// The check box (see guiCheckBox.h).
#include "ui/guiCheckBox.h"

#include "Platform.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

using namespace Engine;

namespace
{

guiObject* createCheckBox(int id, const cXML* node)
{
    return new guiCheckBox(id, node);
}

} // namespace

void guiCheckBox::registerElements()
{
    guiWidgetFactory::registerWidget("checkbox", createCheckBox);
}

guiCheckBox::guiCheckBox(int id, const cXML* element) : guiButtonEx(id, element)
{
    if (element != nullptr)
        checkGroups();
}

guiCheckBox::guiCheckBox(int id, const cXML* parent, const char* childName)
    : guiButtonEx(id, parent, childName)
{
    const cXML* child = nullptr;
    // The check runs only when the named child exists, the case in which guiButtonEx loaded it.
    if (parent != nullptr && childName != nullptr && parent->getChild(childName, child))
        checkGroups();
}

void guiCheckBox::checkGroups()
{
    // Only a warning: the box is still created and behaves as an extended button.
    if (!hasLayerGroup(0) || !hasLayerGroup(1))
        debugPrintString("(WW) guiCheckBox: state groups 0 and 1 are needed; this box cannot "
                         "be ticked and unticked");
}

bool guiCheckBox::handlePress(bool pressed)
{
    // The release listeners may delete the box; then it must not be touched.
    const std::shared_ptr<bool> alive = m_alive;
    if (!guiButton::handlePress(pressed))
        return false;
    if (*alive)
        setState((m_state - 1) & 1);
    return true;
}

bool guiCheckBox::isChecked()
{
    // Any non-zero state counts as ticked.
    return m_state != 0;
}
