// The scene base (see ResourceLoader.h).
#include "common/ResourceLoader.h"

#include "Platform.h"
#include "TextConversions.h"
#include "interfaces/IFileManager.h"
#include "interfaces/IResourceManager.h"
#include "net/UrlEncoding.h"
#include "ui/guiProgressBar.h"
#include "ui/guiUnion.h"
#include "xml/XML.h"

#include <exception>

// Every live iResourceLoader, added by its constructor and removed by its destructor.
std::set<iResourceLoader*> loaderRegistry;

namespace
{

// Walks the node and all of its children depth-first and collects each non-empty "texture"
// attribute as UTF-8; the set drops duplicates.
void collectTextureNames(const Engine::cXML& node, std::set<std::string>& names)
{
    const std::u16string& texture = node.getAttribute("texture");
    if (!texture.empty())
        names.insert(wideToUtf8(texture));
    for (const auto& [childName, child] : node.children())
        collectTextureNames(*child, names);
}

} // namespace

// A loader counts as loading while it still has names pending.
bool isAnySceneLoading()
{
    for (const iResourceLoader* loader : loaderRegistry)
        if (loader->isLoading())
            return true;
    return false;
}

std::unique_ptr<guiUnion> loadUnionFromFile(const std::string& path)
{
    // Without a resource manager the layout stays empty; the document is released once the layout
    // has read it.
    auto layout = std::make_unique<guiUnion>(0);
    if (auto* resources = Engine::iResourceManager::instance()) {
        Engine::cXML* document = resources->getXML(path);
        layout->load(document);
        Engine::releaseXml(document);
    }
    return layout;
}

iResourceLoader::iResourceLoader(const std::string& name) : m_name(name)
{
    // The loader is registered before any early return, so loaders without resources are in the
    // registry too.
    loaderRegistry.insert(this);
    auto* resources = Engine::iResourceManager::instance();
    auto* files = Engine::iFileManager::instance();
    if (resources == nullptr || files == nullptr)
        return;
    Engine::cXML* list = resources->getXML(kPrecacheListPath);
    const Engine::cXML* scene = nullptr;
    // A scene missing from the precache list only prints the assert message; the loader then has
    // no resources to load.
    if (!list->getChild(name, scene)) {
        Engine::debugPrint("Assert Message('wrong path') at %s:%d", __FILE__, __LINE__);
        Engine::releaseXml(list);
        return;
    }
    std::set<std::string> textures;
    for (const auto& [entryName, entry] : scene->children()) {
        const std::string path = wideToUtf8(entry->getAttribute("path"));
        // Entries with an empty path or a file that does not exist are skipped.
        if (path.empty() || !files->exists(path))
            continue;
        Engine::cXML* description = resources->getXML(path);
        collectTextureNames(*description, textures);
        Engine::releaseXml(description);
    }
    // The textures to load are whatever the resource manager's collectTextureFiles returns for the
    // collected names.
    m_resources = resources->collectTextureFiles(textures);
    Engine::releaseXml(list);
}

iResourceLoader::~iResourceLoader()
{
    loaderRegistry.erase(this);
}

cResourceLoader::cResourceLoader(const std::string& name) : iResourceLoader(name) {}

cResourceLoader::~cResourceLoader()
{
    // The qualified call runs this class's unloadResources without virtual dispatch, which the
    // destructor needs, and gives back every texture reference held.
    cResourceLoader::unloadResources();
}

void cResourceLoader::drawProgress()
{
    // The bar is drawn only while names are pending.
    if (isLoading() && m_progressBar)
        m_progressBar->draw();
}

void cResourceLoader::startLoading()
{
    // With no resources at all, isLoaded is already true (0 == 0), so the call stops here.
    if (isLoading() || isLoaded()) {
        Engine::debugPrint("Assert Message('resources already loading') at %s:%d", __FILE__,
                           __LINE__);
        return;
    }
    m_progressBar = loadUnionFromFile(kProgressBarPath);
    m_bar = dynamic_cast<guiProgressBar*>(m_progressBar->getChild("progress"));
    if (m_bar == nullptr)
        Engine::debugPrint("(WW) %s has no \"progress\" bar: '%s' loads without one.",
                           kProgressBarPath, m_name.c_str());
    setProgress(0.0f);
    // Filling m_pending with a copy of every resource name is what makes isLoading true.
    m_pending = m_resources;
}

bool cResourceLoader::loadStep()
{
    if (!isLoading())
        return true;
    const std::string name = *m_pending.begin();
    m_pending.erase(m_pending.begin());
    loadTexture(name);
    // Progress is names tried over total, failures included: 2 of 8 gives 25.
    setProgress(static_cast<float>(m_loaded.size()) * 100.0f /
                static_cast<float>(m_resources.size()));
    return m_pending.empty();
}

void cResourceLoader::loadAll()
{
    // If everything is already loaded, startLoading refuses, m_pending stays empty and only the
    // bar is set to 100.
    if (!isLoading())
        startLoading();
    // Recorded as loaded like loadStep does, so that unloading gives every
    // reference back.
    while (!m_pending.empty()) {
        const std::string name = *m_pending.begin();
        m_pending.erase(m_pending.begin());
        loadTexture(name);
    }
    setProgress(100.0f);
}

void cResourceLoader::unloadResources()
{
    // Only textures that actually loaded are released; clearing all three sets lets startLoading
    // run again afterwards.
    if (auto* resources = Engine::iResourceManager::instance())
        for (const std::string& name : m_held)
            resources->releaseResource(name);
    m_held.clear();
    m_loaded.clear();
    m_pending.clear();
}

bool cResourceLoader::isLoaded() const
{
    // m_loaded also holds names that failed to load, so a scene with missing textures still ends
    // up loaded.
    return m_loaded.size() == m_resources.size();
}

bool cResourceLoader::isLoading() const
{
    return !m_pending.empty();
}

void cResourceLoader::setProgress(float percent)
{
    if (m_bar != nullptr)
        m_bar->setProgress(percent);
}

void cResourceLoader::loadTexture(const std::string& name)
{
    // The name is recorded before the attempt so that a failure still advances progress; only a
    // success goes into m_held, which is all that unloading releases.
    m_loaded.insert(name);
    auto* resources = Engine::iResourceManager::instance();
    if (resources == nullptr)
        return;
    // Both std::exception and C-string throws are caught and logged, so one bad texture does not
    // stop the scene; any other thrown type passes up to the caller.
    try {
        resources->getResource(Engine::RESOURCE_TEXTURE, name);
        m_held.insert(name);
    } catch (const std::exception& error) {
        Engine::debugPrint("(WW) Texture '%s' of scene '%s' cannot be loaded: %s",
                           Engine::nameForLog(name).c_str(), m_name.c_str(), error.what());
    } catch (const char* message) {
        Engine::debugPrint("(WW) Texture '%s' of scene '%s' cannot be loaded: %s",
                           Engine::nameForLog(name).c_str(), m_name.c_str(), message);
    }
}
