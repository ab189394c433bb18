// The rating tabs; see TournamentTabs.h.
#include "tournament/TournamentTabs.h"

#include "friends/SocialComponent.h"
#include "tournament/FriendTournamentTab.h"
#include "tournament/GeneralTournamentTab.h"
#include "tournament/TournamentManager.h"

#include <utility>

cTournamentTabs::cTournamentTabs(int id, std::string friendsLayoutPath,
                                 std::string globalLayoutPath)
    : guiUnion(id), m_friendsLayoutPath(std::move(friendsLayoutPath)),
      m_globalLayoutPath(std::move(globalLayoutPath))
{
}

void cTournamentTabs::load(const Engine::cXML* node)
{
    guiUnion::load(node);
    // The group is reset before loading, so a second load does not keep the pages of the first.
    m_tabs = sTabGroup();
    m_tabs.load(this, node);
    m_tabs.selectPage(kFriendsTab, true);
    if (!isPlayerLoggedIn())
        setActive(false);
}

guiObject* cTournamentTabs::createObject(const Engine::cXML* node, const std::string& elementName)
{
    // The tabs are asked first: the standard factory logs every name it does
    // not know.
    guiUnion* tab = nullptr;
    // With a null node, and for any other element, the base factory decides what to make.
    if (node != nullptr && elementName == kFriendsTab)
        tab = new cFriendTournamentTab(getFreeId(), m_friendsLayoutPath);
    else if (node != nullptr && elementName == kGlobalTab)
        tab = new cGeneralTournamentTab(getFreeId(), m_globalLayoutPath);
    if (tab == nullptr)
        return guiUnion::createObject(node, elementName);
    tab->load(node);
    return tab;
}

int cTournamentTabs::update(float dt)
{
    const int clicked = guiUnion::update(dt);
    if (clicked == 0)
        return 0;
    // Only a press of a tab button maps to a page name; other children give an empty name and
    // select nothing, but the union's id is still returned.
    const std::string page = m_tabs.getPageName(getChildName(clicked));
    if (!page.empty())
        m_tabs.selectPage(page, true);
    return getId();
}

void cTournamentTabs::onEvent(const Social::Facebook::cLoginEvent& event)
{
    // A failed login leaves the union as it was.
    if (!event.m_success)
        return;
    setActive(true);
    // Both ratings are asked for from the first page, and only when the manager exists.
    if (cTournamentManager* manager = getTournamentManager()) {
        manager->requestGeneralRatingPage(0);
        manager->requestFriendsScores(0);
    }
}
