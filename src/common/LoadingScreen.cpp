// The reload screen (see LoadingScreen.h).
#include "common/LoadingScreen.h"

#include "Platform.h"
#include "common/GameObjects.h"
#include "common/ResourceLoader.h"
#include "game/ExplodingManager.h"
#include "interfaces/IGraphics.h"
#include "interfaces/IResourceManager.h"
#include "resource/Resource.h"
#include "ui/guiProgressBar.h"
#include "ui/guiUnion.h"

namespace
{

// A resource needs a reload only when its type is one of these four kinds kept on the graphics
// device; the constructor skips every other type.
bool isDeviceResource(Engine::eResourceType type)
{
    return type == Engine::RESOURCE_TEXTURE || type == Engine::RESOURCE_FONT ||
           type == Engine::RESOURCE_SHADER || type == Engine::RESOURCE_MESH;
}

} // namespace

// The layout is built from the same progress-bar document the scene loaders use, and the device is
// told that loading has begun before any name is gathered.
cLoadingScreen::cLoadingScreen() : m_layout(loadUnionFromFile(cResourceLoader::kProgressBarPath))
{
    if (auto* device = Engine::iGraphResourceCreator::instance())
        device->notifyLoading();
    m_bar = dynamic_cast<guiProgressBar*>(m_layout->getChild("progress"));
    if (m_bar != nullptr)
        m_bar->setProgress(0.0f);
    else
        Engine::debugPrint("(WW) %s has no \"progress\" bar: the reload shows without one.",
                           cResourceLoader::kProgressBarPath);
    // Only what lives on the graphics device has anything to reload; documents,
    // sounds and animations keep their content, and a frame each for them
    // would only keep the player waiting.
    if (auto* resources = Engine::iResourceManager::instance()) {
        // The names come from the resource manager's list of loaded resources and are then
        // filtered by type; a name that no longer resolves to a resource is dropped.
        std::set<std::string> loaded;
        resources->getLoadedNames(loaded);
        for (const std::string& name : loaded) {
            const Engine::iResource* resource = resources->findResource(name);
            if (resource != nullptr && isDeviceResource(resource->getType()))
                m_names.insert(name);
        }
    }
    m_layout->updateLayout();
    // The count is taken after filtering, so the bar measures device resources only; when it is
    // zero, step returns true before the division is ever reached.
    m_startCount = m_names.size();
}

cLoadingScreen::~cLoadingScreen() = default;

bool cLoadingScreen::step()
{
    // Effect textures are restored once, on the first step, even when the name list is empty and
    // that first step already ends the reload.
    if (!m_effectsReloaded) {
        m_effectsReloaded = true;
        if (g_explodingManager != nullptr)
            g_explodingManager->restoreTextures();
    }
    if (m_names.empty())
        return true;
    // The set is ordered, so resources reload in name order, one per call.
    const std::string name = *m_names.begin();
    m_names.erase(m_names.begin());
    if (auto* resources = Engine::iResourceManager::instance())
        if (Engine::iResource* resource = resources->findResource(name))
            resource->load();
    // m_startCount is at least one here because a name was just taken; with 4 at the start and 3
    // left after the erase, the bar reads (1 - 3/4) * 100 = 25.
    if (m_bar != nullptr)
        m_bar->setProgress(
            (1.0f - static_cast<float>(m_names.size()) / static_cast<float>(m_startCount)) *
            100.0f);
    return m_names.empty();
}

void cLoadingScreen::draw()
{
    m_layout->draw();
}

void startLoadingScreen()
{
    // The new screen is fully built before the assignment destroys the previous one.
    loadingScreenHolder = std::make_unique<cLoadingScreen>();
}
