// The dialog at the end of a mission, won or lost. It first plays the victory
// or defeat banner; then it shows the title, the stars of the mission (those
// the player had, then each newly earned one with its coins counting up) and
// the buttons continue, restart and close. A tap while the banner plays skips
// it; a tap while the stars still come in or their count runs shows the whole
// result at once, and that tap does nothing else. Its social part stays hidden
// while there is no social service: with one, "login" (a won mission, logged
// out) starts the login and "invite" (logged in) invites friends; the feed
// post ("post") and the tweet ("twit") of a won mission show while their share
// pages are set. The info panel is hidden for the dialog's life.
//
// The feed post's reward is paid once per mission result: the player state
// remembers the result it was paid for, so opening the dialog again for the
// same result pays nothing more.
#pragma once

#include "friends/SocialEvents.h"
#include "ui/TemplateDialog.h"

#include <memory>
#include <string>

class cWinDefeatView;

class cMissionOver : public cTemplateDialog,
                     public Social::iSocialListener<Social::Scores::cMissionScoresEvent>,
                     public Social::iSocialListener<Social::Facebook::cLoginEvent>,
                     public Social::iSocialListener<Social::Facebook::cPostEvent>
{
  public:
    static constexpr const char* kFileName = "game/mission_over.xml";

    // Loads game/mission_over.xml through the resource manager.
    cMissionOver(bool win, const std::string& mission, int previousState, int resultLevel,
                 int score);
    // Loads the given layout (tests).
    cMissionOver(bool win, const std::string& mission, int previousState, int resultLevel,
                 int score, const Engine::cXML* layout);
    ~cMissionOver() override;

    // The dialog's id when one of its children was clicked, else 0.
    int update(float dt) override;
    void draw() override;
    void load(const Engine::cXML* node) override;
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;
    // The medals' share texts are the dialog's own settings, not a widget.
    bool readsOwnElement(const std::string& elementName) const override;

    // What a click on the named child does once the banner has finished.
    void onChildClicked(const std::string& name);
    // The feed post went out: its reward, once per mission result.
    void onPost();
    // A successful login turns the login button into the invitation.
    void onEvent(const Social::Facebook::cLoginEvent& event) override;
    // A feed post was made (by this dialog's share): its reward.
    void onEvent(const Social::Facebook::cPostEvent& event) override;

    // The friends' places of a logged-in winner: the player's row raised to this
    // battle's score, then the mission's first rows ("count" of the layout's
    // "friend" section, 3 by default) in "friend_list", the player's own row
    // last when further down; "friend_places" marks the rows taken and
    // "empty_friends_help" the free ones.
    void refreshFriends();
    void showFriendPlaces();
    // A new table of this mission fills the places again.
    void onEvent(const Social::Scores::cMissionScoresEvent& event) override;

    bool isBannerShown() const { return m_banner != nullptr; }
    // The stars still come in or their counter still counts.
    bool isCountingStars() const;
    bool isWin() const { return m_win; }
    int getPreviousState() const { return m_previousState; }
    int getResultLevel() const { return m_resultLevel; }
    const std::string& getPostText() const { return m_postText; }
    // The medal message with its first "%s" (when a mission name is given)
    // and its first "%d" replaced as plain text.
    static std::u16string fillMessage(std::u16string message, const std::u16string& mission,
                                      int score);

  private:
    void construct(const Engine::cXML* layout);
    void showResult();
    void refreshLoginWidgets();
    // The social buttons: a share, the login or the invitation.
    void share(const std::string& name);
    void composePostMessage();
    void continueToMap(bool completeTutorial);
    void setShown(const char* name, bool shown);
    // The button's caption: the text and the reward the setting names.
    void setRewardCaption(const char* button, const char16_t* textId, const char* rewardKey);
    // A new press of the pointer hurries the banner or the stars on; true
    // when it did, so that the press clicks nothing.
    bool hurryOnPress();

    std::u16string m_medals[3];
    bool m_posted = false;
    // A feed share of this dialog is being opened: its post event pays.
    bool m_sharing = false;
    std::string m_mission;
    std::string m_postText;
    std::string m_postLink;
    std::string m_tweetText;
    std::string m_tweetLink;
    int m_resultLevel;
    int m_previousState;
    std::unique_ptr<cWinDefeatView> m_banner;
    // A copy of the layout's "friend" section; null without one.
    std::unique_ptr<Engine::cXML> m_friendRow;
    int m_score;
    guiUnion* m_notLogged = nullptr;
    bool m_win;
    bool m_pointerDown = false;
    // The press that hurried the result on, until its release: its click is
    // not a command.
    bool m_hurryingPress = false;
};

// The end of a mission opens the dialog over the battle; the dialogs manager
// owns it and deletes it when it closes. False, with nothing shown, without a
// dialogs manager or when the layout has no "continue": the battle then
// leaves for the world map by itself.
bool showMissionOver(bool win, const std::string& mission, int previousState, int resultLevel,
                     int score);
