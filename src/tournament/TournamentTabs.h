// The two ratings of the running tournament in tabs: the friends' rating
// ("friends_rating_tab", selected at load) and the general rating
// ("global_rating_tab"), each page naming its tab button with "trigger". The
// union stays hidden and disabled until the player is logged in to the social
// network; a successful login shows it and asks for both ratings.
#pragma once

#include "friends/SocialEvents.h"
#include "ui/TabGroup.h"
#include "ui/guiUnion.h"

#include <string>

class cTournamentTabs : public guiUnion,
                        public Social::iSocialListener<Social::Facebook::cLoginEvent>
{
  public:
    static constexpr const char* kFriendsTab = "friends_rating_tab";
    static constexpr const char* kGlobalTab = "global_rating_tab";

    // The two paths name the files that hold each tab's row template.
    cTournamentTabs(int id, std::string friendsLayoutPath, std::string globalLayoutPath);

    void load(const Engine::cXML* node) override;
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;
    // The union's id when a child was pressed (a pressed tab button selects
    // its page), else 0.
    int update(float dt) override;
    void onEvent(const Social::Facebook::cLoginEvent& event) override;

    void selectPage(const std::string& pageName) { m_tabs.selectPage(pageName, true); }

  private:
    sTabGroup m_tabs;
    std::string m_friendsLayoutPath;
    std::string m_globalLayoutPath;
};
