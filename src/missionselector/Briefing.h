// The briefing the world map shows for an open mission before its battle:
// the mission's title and number, a bar with the medal already won, a paged
// row of the enemy kinds (and bosses) that the mission sends with their
// counts, and the buttons to start the battle or close. While a social
// service is there, "login" (logged out) starts the login and "invite"
// (logged in) invites friends; without one both stay hidden. The mission
// selector owns the one briefing and fills it for each mission anew from its
// layout.
#pragma once

#include "Math.h"
#include "friends/SocialEvents.h"
#include "ui/TemplateDialog.h"

#include <memory>
#include <string>
#include <vector>

class cSlider;

// One enemy kind of the slider; its "enem_count" text shows the count.
class cEnemiesSliderItem : public guiUnion
{
  public:
    using guiUnion::guiUnion;
    void setCount(int count);
    // The unit its picture shows and the count, as the trace names them.
    void setUnit(std::string unit, int count);
    const std::string& getUnit() const { return m_unit; }
    int getCount() const { return m_count; }

  private:
    std::string m_unit;
    int m_count = 0;
};

class cBriefing : public cTemplateDialog,
                  public Social::iSocialListener<Social::Scores::cMissionScoresEvent>,
                  public Social::iSocialListener<Social::Facebook::cLoginEvent>
{
  public:
    static constexpr const char* kLayoutPath = "game/briefing/briefing_dialog.xml";

    cBriefing();
    ~cBriefing() override;

    void draw() override;
    int update(float dt) override;
    void load(const Engine::cXML* node) override;
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;
    void removeAll() override;
    void show() override;
    void hide() override;
    void reload() override;

    // Rebuilds the dialog for the mission and shows it.
    void showMission(const std::string& mission);
    // Closes the dialog and starts the battle of the current mission.
    void start();
    // What a click on the named child does; true when it left for the battle.
    bool onChildClicked(const std::string& name);
    // A successful login turns the login button into the invitation.
    void onEvent(const Social::Facebook::cLoginEvent& event) override;

    // The friends' places: the mission's first friends' scores in "friend_list"
    // (rows of the layout's "friend" section), with "friend_places" behind them;
    // shown only to a logged-in player with a table to show.
    void fillFriendsScores();
    void showFriendPlaces(bool show);
    // A new table of the mission on show fills the places again.
    void onEvent(const Social::Scores::cMissionScoresEvent& event) override;

    // The counts of a mission's level file ("enemies_count" or
    // "bosses_count"); empty for an unknown mission or a missing file.
    static std::vector<int> readEnemyCounts(const std::string& mission, const char* attribute);

    // The slider's items in their order as "unit:count", space-separated
    // ("goblin:24 archer:10").
    std::string describeEnemies() const;

    cSlider* getSlider() const { return m_slider.get(); }
    const std::string& getMission() const { return m_mission; }

  private:
    void fillSlider(const Engine::cXML* icons, const char* attribute);
    void refreshArrows();
    // The login and invitation buttons and the texts that depend on the login.
    void refreshSocialWidgets();

    std::unique_ptr<cSlider> m_slider;
    Engine::cRect m_updateRect;
    int m_enemySlots = 0;
    std::string m_mission;
    bool m_friendsShown = true;
};
