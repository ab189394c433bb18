// Cache names, and giving documents back to the resource manager.
#include "interfaces/IResourceManager.h"

#include "file/FilePaths.h"
#include "resource/ResourceManager.h"
#include "xml/XML.h"

namespace Engine
{

// Names that differ only in case meet at one cache key; a URL keeps its case as given.
std::string normaliseResourceName(std::string_view name)
{
    std::string text(name);
    if (!cResourceManager::isUrl(text))
        foldCaseInPlace(text);
    return text;
}

// Clears the caller's pointer before releasing, so the caller cannot reach a document that this
// release may delete.
void releaseXml(cXML*& document)
{
    cXML* released = document;
    document = nullptr;
    if (released != nullptr && released->release())
        delete released;
}

void releaseXmlByName(const std::string& path)
{
    iResourceManager* manager = iResourceManager::instance();
    if (manager == nullptr)
        return;
    // The lookup uses the folded name because the cache is keyed by it; a resource of that name
    // that is not XML is left alone.
    iResource* resource = manager->findResource(normaliseResourceName(path));
    if (resource == nullptr || resource->getType() != RESOURCE_XML)
        return;
    cXML* document = static_cast<cXML*>(resource);
    releaseXml(document);
}

} // namespace Engine
