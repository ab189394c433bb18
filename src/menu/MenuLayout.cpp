// Menu layouts (see MenuLayout.h).
#include "menu/MenuLayout.h"

#include "Platform.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

Engine::cXML* getMenuLayout(const char* path)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    // Without a resource manager there is no document, and the missing-layout error is logged.
    Engine::cXML* layout = resources != nullptr ? resources->getXML(path) : nullptr;
    if (layout != nullptr && layout->getChildCount() == 0 && layout->getAttributes().empty())
        Engine::releaseXml(layout);
    // The error names the path, so a broken menu screen can be traced to its file.
    if (layout == nullptr)
        Engine::debugPrint("(EE) The layout %s is missing or empty.", path);
    return layout;
}
