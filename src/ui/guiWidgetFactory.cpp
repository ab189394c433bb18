// The element-name table of the layout loader (see guiWidgetFactory.h).
#include "ui/guiWidgetFactory.h"

#include <unordered_map>

namespace
{

// The table lives in a function-local static, so it is built on first use, and registrations made
// during other static initialisation still find it.
std::unordered_map<std::string, tWidgetCreator>& creators()
{
    static std::unordered_map<std::string, tWidgetCreator> table;
    return table;
}

} // namespace

void guiWidgetFactory::registerWidget(const std::string& elementName, tWidgetCreator creator)
{
    // A null creator erases the name instead of being stored, so create never calls through a null
    // pointer.
    if (creator == nullptr)
        creators().erase(elementName);
    else
        creators()[elementName] = creator;
}

void guiWidgetFactory::unregisterWidget(const std::string& elementName)
{
    creators().erase(elementName);
}

bool guiWidgetFactory::isRegistered(const std::string& elementName)
{
    return creators().contains(elementName);
}

guiObject* guiWidgetFactory::create(int id, const Engine::cXML* node,
                                    const std::string& elementName)
{
    if (node == nullptr)
        return nullptr;
    const auto found = creators().find(elementName);
    // Whatever the creator returns, null included, is passed straight to the caller.
    return found == creators().end() ? nullptr : found->second(id, node);
}
