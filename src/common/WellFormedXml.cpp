// Well-formed data files (see WellFormedXml.h).
#include "common/WellFormedXml.h"

#include "Log.h"
#include "interfaces/IResourceManager.h"

Engine::cXML* getWellFormedXml(const std::string& path, std::string& error)
{
    error.clear();
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    if (resources == nullptr)
        return nullptr;
    resources->detach(path);
    // The document's reader leaves its parse error in the last-error text.
    Engine::getLogText().clear();
    Engine::cXML* document = resources->getXML(path);
    if (Engine::getLogText().empty())
        return document;
    error = Engine::getLogText();
    Engine::releaseXml(document);
    return nullptr;
}
