// The castle-and-magic tab; see CastleAndMagicShop.h.
#include "shop/CastleAndMagicShop.h"

#include "ReportSystem.h"
#include "common/GameObjects.h"
#include "help/GameGuide.h"
#include "interfaces/IResourceManager.h"
#include "shop/UpgradeIcons.h"
#include "shop/UpgradesPage.h"
#include "system/GameState.h"
#include "ui/TabGroup.h"
#include "ui/guiButton.h"

cCastleAndMagicShop::cCastleAndMagicShop(int id)
    : guiUnion(id), m_tabs(std::make_unique<sTabGroup>())
{
}

cCastleAndMagicShop::~cCastleAndMagicShop()
{
    Engine::releaseXmlByName(kMagicPageLayout);
    Engine::releaseXmlByName(kCastlePageLayout);
}

void cCastleAndMagicShop::load(const Engine::cXML* node)
{
    guiUnion::load(node);
    // This replaces the tab group made in the constructor, so m_tabs is never null in setActive or
    // update. It runs after guiUnion::load, so the pages and tab buttons it looks up are already
    // loaded.
    m_tabs = std::make_unique<sTabGroup>();
    m_tabs->load(this, node);
}

guiObject* cCastleAndMagicShop::createObject(const Engine::cXML* node,
                                             const std::string& elementName)
{
    // The pages' names are asked first: the standard factory logs every
    // name it does not know.
    if (node != nullptr && elementName == kCastlePage)
        return new cUpgradesPage<cCastleUpgradeIcon>(getFreeId(), node);
    if (node != nullptr && elementName == kMagicPage)
        return new cUpgradesPage<cMagicIcon>(getFreeId(), node);
    return guiUnion::createObject(node, elementName);
}

void cCastleAndMagicShop::setActive(bool active)
{
    // The show event is logged only when the tab was hidden before this call, so calling setActive
    // again on a visible tab logs nothing.
    if (!isVisible() && Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEvent("show_castle_and_magic_shop");
    guiUnion::setActive(active);
    if (!active)
        return;
    // Only when the guide's current hint points at this tab is its arrow hidden and kWasOpenKey
    // set to 1.
    if (g_gameGuide != nullptr && g_gameGuide->getHint() == kGuideHint) {
        g_gameGuide->hideArrow();
        if (g_gameState != nullptr)
            g_gameState->setInt(kWasOpenKey, 1);
    }
    const bool castle =
        g_gameState != nullptr && g_gameState->isUnlocked("mission_to_open_castle_shop");
    const bool magic =
        g_gameState != nullptr && g_gameState->isUnlocked("mission_to_open_magic_shop");
    if (auto* button = dynamic_cast<guiButton*>(getChild(m_tabs->getButtonName(kCastlePage))))
        button->setEnable(castle);
    if (auto* button = dynamic_cast<guiButton*>(getChild(m_tabs->getButtonName(kMagicPage))))
        button->setEnable(magic);
    // When neither mission is reached, the magic page is still selected even though its tab button
    // is disabled.
    m_tabs->selectPage(castle ? kCastlePage : kMagicPage, false);
}

int cCastleAndMagicShop::update(float dt)
{
    const int clicked = guiUnion::update(dt);
    // 0 means nothing was clicked, and it is passed on unchanged.
    if (clicked == 0)
        return 0;
    const std::string& name = getChildName(clicked);
    // "close" and "continue" skip the page lookup. An empty page name means the clicked child is
    // not a tab button.
    if (name != "close" && name != "continue") {
        const std::string& page = m_tabs->getPageName(name);
        if (!page.empty())
            m_tabs->selectPage(page, false);
    }
    // Every click, on a tab or not, returns this tab's own id.
    return getId();
}
