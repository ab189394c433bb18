// The reload screen (see LoadingScreen.h).
#include "common/LoadingScreen.h"

#include "Platform.h"
#include "common/GameObjects.h"
#include "common/ResourceLoader.h"
#include "game/ExplodingManager.h"
#include "interfaces/IResourceManager.h"
#include "resource/Resource.h"
#include "ui/guiProgressBar.h"
#include "ui/guiUnion.h"

cLoadingScreen::cLoadingScreen() : m_layout(loadUnionFromFile(cResourceLoader::kProgressBarPath))
{
    m_bar = dynamic_cast<guiProgressBar*>(m_layout->getChild("progress"));
    if (m_bar != nullptr)
        m_bar->setProgress(0.0f);
    else
        Engine::debugPrint("(WW) %s has no \"progress\" bar: the reload shows without one.",
                           cResourceLoader::kProgressBarPath);
    if (auto* resources = Engine::iResourceManager::instance())
        resources->getLoadedNames(m_names);
    m_layout->updateLayout();
    m_startCount = m_names.size();
}

cLoadingScreen::~cLoadingScreen() = default;

bool cLoadingScreen::step()
{
    if (!m_effectsReloaded) {
        m_effectsReloaded = true;
        if (g_explodingManager != nullptr)
            g_explodingManager->restoreTextures();
    }
    if (m_names.empty())
        return true;
    const std::string name = *m_names.begin();
    m_names.erase(m_names.begin());
    if (auto* resources = Engine::iResourceManager::instance())
        if (Engine::iResource* resource = resources->findResource(name))
            resource->load();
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
    loadingScreenHolder = std::make_unique<cLoadingScreen>();
}
