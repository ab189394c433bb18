// The table from layout element names to widget classes. Each widget family
// registers its element names once when the game starts (and tests register
// what they need); a container's layout loader then creates children by name
// without knowing their classes. The containers "union" and
// "configurable_union" are built by the container itself and need no entry.
#pragma once

#include <string>

namespace Engine
{
class cXML;
}

class guiObject;

// Builds the widget of one layout element; null when the element cannot make
// one (its load failed; the reason is logged by the widget).
using tWidgetCreator = guiObject* (*)(int id, const Engine::cXML* node);

class guiWidgetFactory
{
  public:
    // A later registration of the same name replaces the earlier one; a null
    // creator removes the name.
    static void registerWidget(const std::string& elementName, tWidgetCreator creator);
    static void unregisterWidget(const std::string& elementName);
    static bool isRegistered(const std::string& elementName);
    // Null for a null node and for names nobody registered.
    static guiObject* create(int id, const Engine::cXML* node, const std::string& elementName);
};
