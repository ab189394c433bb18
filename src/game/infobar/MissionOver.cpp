// The mission-over dialog; see MissionOver.h.
#include "game/infobar/MissionOver.h"

#include "Conversions.h"
#include "Platform.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/AppSettings.h"
#include "common/GameModes.h"
#include "common/GlobalAccessors.h"
#include "events/AchievementRules.h"
#include "friends/FeedPost.h"
#include "friends/FriendPlaces.h"
#include "friends/FriendRequests.h"
#include "friends/PlayerUser.h"
#include "friends/SocialComponent.h"
#include "friends/SocialLogin.h"
#include "friends/SocialShare.h"
#include "game/BattleSave.h"
#include "game/Game.h"
#include "game/infobar/RewardApearing.h"
#include "game/tournament/WinDefeatView.h"
#include "help/TutorialManager.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/IStringManager.h"
#include "missionselector/MissionSelector.h"
#include "system/GameState.h"
#include "ui/AnimatedText.h"
#include "ui/DialogsManager.h"
#include "ui/guiButton.h"
#include "ui/guiInput.h"
#include "ui/guiList.h"
#include "ui/guiMultiText.h"
#include "xml/XML.h"

#include <algorithm>

namespace
{

// The tutorial whose unfinished state makes the continue button glow, and which a click on
// continue completes.
constexpr int kContinueTutorial = 21;
// The medals' share texts: read by the dialog itself.
constexpr const char* kMessagesElement = "social_messages";

std::u16string translated(const std::u16string& text)
{
    Engine::iStringManager* strings = Engine::iStringManager::instance();
    // Without a string manager the text is used untranslated.
    return strings != nullptr ? strings->translate(text) : text;
}

void replaceFirst(std::u16string& text, std::u16string_view what, const std::u16string& with)
{
    // Only the first occurrence is replaced; a text without it is left as it is.
    const size_t at = text.find(what);
    if (at != std::u16string::npos)
        text.replace(at, what.size(), with);
}

} // namespace

cMissionOver::cMissionOver(bool win, const std::string& mission, int previousState, int resultLevel,
                           int score)
    : m_mission(mission), m_resultLevel(resultLevel), m_previousState(previousState),
      m_score(score), m_win(win)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    // The layout is released right after construct, which is why load copies the friend row rather
    // than keeping a pointer into it.
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    // A missing layout still builds a dialog, but one with no widgets, so showMissionOver, which
    // needs "continue", shows nothing.
    if (layout == nullptr)
        Engine::debugPrint("(WW) %s not found: the mission result has no layout", kFileName);
    construct(layout);
    if (layout != nullptr)
        Engine::releaseXml(layout);
}

cMissionOver::cMissionOver(bool win, const std::string& mission, int previousState, int resultLevel,
                           int score, const Engine::cXML* layout)
    : m_mission(mission), m_resultLevel(resultLevel), m_previousState(previousState),
      m_score(score), m_win(win)
{
    // The caller keeps ownership of the given layout.
    construct(layout);
}

cMissionOver::~cMissionOver() = default;

void cMissionOver::construct(const Engine::cXML* layout)
{
    if (layout != nullptr)
        load(layout);
    // The back key does not close the result.
    setClosableByBack(false);
    // These steps run after load because they look up the widgets the layout created.
    setRewardCaption("login", u"social_login", "coins_for_login");
    showResult();
    refreshLoginWidgets();
}

void cMissionOver::load(const Engine::cXML* node)
{
    cTemplateDialog::load(node);
    const Engine::cXML* messages = childOf(node, kMessagesElement);
    const char* const names[] = {"first_medal", "second_medal", "third_medal"};
    // Medal texts are indexed 0 to 2 for the first to third medal, and a missing element leaves
    // its text empty.
    for (size_t i = 0; i < 3; ++i)
        if (const Engine::cXML* medal = childOf(messages, names[i]))
            m_medals[i] = medal->getAttribute("string");
    m_notLogged = dynamic_cast<guiUnion*>(getChild("not_logged"));
    // Cleared first, so a layout without a "friend" section keeps no row template from an earlier
    // load.
    m_friendRow.reset();
    if (const Engine::cXML* row = childOf(node, "friend")) {
        m_friendRow = std::make_unique<Engine::cXML>();
        m_friendRow->copyFrom(*row);
    }
}

bool cMissionOver::readsOwnElement(const std::string& elementName) const
{
    return elementName == kMessagesElement;
}

guiObject* cMissionOver::createObject(const Engine::cXML* node, const std::string& elementName)
{
    // The friends' row section is read by load; it makes no widget.
    if (elementName == "friend")
        return nullptr;
    // The stars widget gets the previous state and the result level.
    if (elementName == "stars")
        return new cRewardApearing(getFreeId(), node, m_previousState, m_resultLevel);
    // Both share buttons are built as "button_ex" and captioned with the post reward. The
    // message's url goes to m_postLink for Facebook and to m_tweetLink for Twitter, and is empty
    // when the node has no message.
    if (elementName == "button_facebook" || elementName == "button_twitter") {
        guiObject* button = cTemplateDialog::createObject(node, "button_ex");
        if (auto* caption = dynamic_cast<guiButton*>(button))
            caption->setCaption(
                toWString(getAppSettingInt("revard_for_post_about_missions_resuls")), 0);
        std::string link;
        if (const Engine::cXML* message = childOf(node, "message"))
            fromWString(link, message->getAttribute("url"));
        (elementName == "button_facebook" ? m_postLink : m_tweetLink) = link;
        return button;
    }
    return cTemplateDialog::createObject(node, elementName);
}

void cMissionOver::setRewardCaption(const char* button, const char16_t* textId,
                                    const char* rewardKey)
{
    auto* widget = dynamic_cast<guiButton*>(getChild(button));
    if (widget == nullptr)
        return;
    // The reward, when there is one, beside its coin.
    const int reward = hasAppSetting(rewardKey) ? getAppSettingInt(rewardKey) : 0;
    std::u16string caption = translated(textId);
    if (reward > 0)
        caption += u" +" + toWString(reward) + u" \u00AE";
    widget->setCaption(caption, 0);
}

void cMissionOver::setShown(const char* name, bool shown)
{
    if (guiObject* widget = getChild(name)) {
        widget->setVisible(shown);
        widget->setEnable(shown);
    }
}

void cMissionOver::showResult()
{
    // The win or defeat banner comes first: while it exists, update and draw run only the banner,
    // and clicks on the dialog are ignored.
    m_banner = std::make_unique<cWinDefeatView>(m_win);
    m_banner->setActive(true);
    onMissionResultShown();
    if (auto* score = dynamic_cast<cAnimatedText*>(getChild("score")))
        score->setValue(m_score, false);
    if (auto* title = dynamic_cast<guiMultiText*>(getChild("title")))
        title->setCurrentText(m_win ? "win" : "lose");
    refreshFriends();
    // Only a win composes a share text; after a loss m_postText and m_tweetText stay empty.
    if (m_win)
        composePostMessage();
    setInfoPanelVisible(false);
}

void cMissionOver::refreshLoginWidgets()
{
    const bool social = getFacebookComponent() != nullptr;
    const bool loggedIn = social && isPlayerLoggedIn();
    cTutorialManager* tutorials = getTutorialManager();
    // The continue button glows until that tutorial is complete.
    if (tutorials != nullptr && !tutorials->isTutorialComplete(kContinueTutorial))
        if (auto* next = dynamic_cast<guiButton*>(getChild("continue")))
            next->setGlow(true);
    // When the social component exists, a logged-out player sees the login button only after a
    // win, and the not-logged box after either result, with the other result's child hidden. A
    // logged-in player sees invite, and sees the friends' texts and progress only after a win.
    setShown("login", social && !loggedIn && m_win);
    setShown("invite", loggedIn);
    setRewardCaption("invite", u"social_invite", "coins_for_invited_friend");
    setShown("not_logged", social && !loggedIn);
    if (m_notLogged != nullptr)
        if (guiObject* other = m_notLogged->getChild(m_win ? "lose" : "win"))
            other->setVisible(false);
    setShown("zapoln", loggedIn && m_win);
    setShown("tell_friends_text", loggedIn && m_win);
    setShown("achievement_progress", loggedIn && m_win);
    // The post button stays hidden once this dialog has posted.
    setShown("post", m_win && !m_posted && Social::canPostToFeed());
    setShown("twit", m_win && Social::canTweet());
    setShown("score", false);
    showFriendPlaces();
    Engine::traceEvent(
        "mission_over",
        describeSocialWidgets(*this, {"login", "invite", "not_logged", "post", "twit"}));
}

void cMissionOver::refreshFriends()
{
    auto* list = dynamic_cast<guiList*>(getChild("friend_list"));
    if (getFacebookComponent() != nullptr && list != nullptr && m_friendRow != nullptr) {
        const tUserScoreRows& rows = getMissionScores(m_mission);
        // The player's stored score for the mission is raised to this battle's score when that is
        // higher, before the rows are filled.
        if (getMyScore(m_mission) < m_score)
            setMyScore(m_mission, m_score);
        int slots = 3;
        // The row count comes from the template's count attribute, clamped into 1..10: 25 gives 10
        // and 0 gives 1.
        fromWString(slots, m_friendRow->getAttribute("count"));
        fillFriendRows(*list, *m_friendRow, rows, static_cast<size_t>(std::clamp(slots, 1, 10)),
                       kFileName);
        Engine::traceEvent("mission_over", "friends " + describeFriendRows(*list));
    }
    // This runs even when no rows are filled, so the places follow the login state.
    showFriendPlaces();
}

void cMissionOver::showFriendPlaces()
{
    auto* list = dynamic_cast<guiList*>(getChild("friend_list"));
    auto* places = dynamic_cast<guiUnion*>(getChild("friend_places"));
    auto* help = dynamic_cast<guiUnion*>(getChild("empty_friends_help"));
    // All three widgets are needed; if any is missing, nothing is shown or hidden.
    if (list == nullptr || places == nullptr || help == nullptr) {
        Engine::debugPrint("GUI::FRIEND_PLACES or GUI::FRIEND_PLACES or GUI::EMPTY_FRIENDS_HELP");
        return;
    }
    // Places and help show only after a win with the player logged in.
    const bool shown = m_win && isPlayerLoggedIn();
    for (guiObject* widget : {static_cast<guiObject*>(list), static_cast<guiObject*>(places),
                              static_cast<guiObject*>(help)})
        showWidget(widget, shown);
    if (!shown)
        return;
    const size_t rows = list->getItems().size();
    const char* const slots[] = {"first", "second", "third"};
    // Each of the three slots shows its place when the list has more rows than the slot's index,
    // and its help otherwise: two rows show the first and second places and the third help.
    for (size_t i = 0; i < 3; ++i) {
        showWidget(places->getChild(slots[i]), rows > i);
        showWidget(help->getChild(slots[i]), rows <= i);
    }
}

void cMissionOver::onEvent(const Social::Scores::cMissionScoresEvent& event)
{
    // Only scores for the game state's current mission refresh the list.
    if (g_gameState != nullptr && event.m_mission == g_gameState->getMissionName())
        refreshFriends();
}

void cMissionOver::onEvent(const Social::Facebook::cLoginEvent& event)
{
    // A failed login changes nothing.
    if (event.m_success && getFacebookComponent() != nullptr) {
        refreshLoginWidgets();
        refreshFriends();
    }
}

void cMissionOver::onEvent(const Social::Facebook::cPostEvent& /*event*/)
{
    // Only while this dialog's own share is under way.
    if (m_sharing)
        onPost();
    m_sharing = false;
}

namespace
{

void onMissionTweetResult(int posted)
{
    countTwitterPost(posted != 0);
}

} // namespace

void cMissionOver::share(const std::string& name)
{
    if (name == "post") {
        // m_sharing is on only during the feed dialog call, so only a post event raised inside
        // that call reaches onPost.
        m_sharing = true;
        openFacebookFeedDialog(&onFeedPostResult);
        m_sharing = false;
    } else if (name == "twit") {
        postTweet(m_tweetText.c_str(), &onMissionTweetResult);
    } else if (name == "login") {
        startAuthorization();
    } else if (name == "invite") {
        inviteFriends("");
    }
}

std::u16string cMissionOver::fillMessage(std::u16string message, const std::u16string& mission,
                                         int score)
{
    // Plain replacement: the texts come from data and are never used as a
    // format, so a stray "%n" or a missing value cannot misread memory.
    if (!mission.empty())
        replaceFirst(message, u"%s", mission);
    // "%s: %d points" with "Forest 3" and 1200 gives "Forest 3: 1200 points"; with no mission
    // name, the "%s" stays in the text.
    replaceFirst(message, u"%d", toWString(score));
    return message;
}

void cMissionOver::composePostMessage()
{
    // Result levels 4, 5 and 6 pick the first, second and third medal text; any other level gives
    // an empty message.
    const int medal = m_resultLevel - 4;
    std::u16string message = medal >= 0 && medal < 3 ? translated(m_medals[medal]) : u"";
    std::u16string missionName;
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* descriptions = resources != nullptr
                                     ? resources->getXML("game/briefing/mission_descriptions.xml")
                                     : nullptr;
    // The mission name is its translated name, a blank and its number; a mission missing from the
    // descriptions leaves the name empty.
    if (const Engine::cXML* entry = childOf(childOf(descriptions, "missions"), m_mission.c_str()))
        missionName =
            translated(entry->getAttribute("name")) + u" " + entry->getAttribute("number");
    if (descriptions != nullptr)
        Engine::releaseXml(descriptions);
    m_postText = wideToUtf8(fillMessage(message, missionName, m_score));
    // The tweet uses the same text as the post.
    m_tweetText = m_postText;
}

void cMissionOver::onPost()
{
    // A second post from the same dialog does nothing.
    if (m_posted)
        return;
    m_posted = true;
    if (g_gameState != nullptr) {
        // Paid once per mission and result: a dialog opened again for the
        // same result does not pay again.
        const std::string key = "post_reward_" + m_mission;
        // A mission rewarded at level 4 pays again for a 5, which is then stored, but not for a
        // later 4 or 5.
        if (g_gameState->getInt(key.c_str(), 0) < m_resultLevel) {
            g_gameState->setInt(key.c_str(), m_resultLevel);
            g_gameState->addCoins(getAppSettingInt("revard_for_post_about_missions_resuls"));
            g_gameState->SaveGame();
        }
    }
    if (Engine::g_reportSystem != nullptr) {
        // Levels 4, 5 and 6 are reported as "1", "2" and "3", and any other level as "0".
        const char* result = m_resultLevel == 4   ? "1"
                             : m_resultLevel == 5 ? "2"
                             : m_resultLevel == 6 ? "3"
                                                  : "0";
        Engine::g_reportSystem->logEventWithParams("tap_post_facebook_result_mission",
                                                   "result_mission", result, nullptr);
    }
    if (guiObject* post = getChild("post"))
        post->setEnable(false);
}

void cMissionOver::continueToMap(bool completeTutorial)
{
    // The selector's request is set before the mode switches to mission selection, and the
    // tutorial is completed only after the dialog has closed.
    if (cMissionSelector* selector = getMissionSelector())
        selector->setUncollectedAchievementsRequest(true);
    setGameMode(kGameModeMissionSelection, true);
    setInfoPanelVisible(true);
    close(true);
    if (completeTutorial)
        if (cTutorialManager* tutorials = getTutorialManager())
            tutorials->completeTutorial(kContinueTutorial, true);
}

void cMissionOver::onChildClicked(const std::string& name)
{
    // While the banner is up, no click is acted on.
    if (m_banner != nullptr)
        return;
    if (name == "continue") {
        continueToMap(true);
    } else if (name == "close") {
        continueToMap(false);
    } else if (name == "post" || name == "twit" || name == "login" || name == "invite") {
        share(name);
    } else if (name == "restart") {
        // The battle save is removed before the mission starts again.
        deleteBattleSave();
        if (cGame* game = cGame::get())
            game->startMission();
        setInfoPanelVisible(true);
        close(false);
    }
}

bool cMissionOver::isCountingStars() const
{
    const auto* stars = dynamic_cast<const cRewardApearing*>(getChild("stars"));
    return stars != nullptr && stars->isRunning();
}

bool cMissionOver::hurryOnPress()
{
    // A press counts only on the frame the input goes down; holding it down does not repeat.
    const bool down = isInputPressed(0, nullptr);
    const bool pressed = down && !m_pointerDown;
    m_pointerDown = down;
    if (!pressed)
        return false;
    // The first press dismisses the banner, and a later one finishes the star count at once; a
    // press with neither left is not consumed.
    if (m_banner != nullptr) {
        m_banner.reset();
        return true;
    }
    if (!isCountingStars())
        return false;
    if (auto* stars = dynamic_cast<cRewardApearing*>(getChild("stars")))
        stars->finishNow();
    return true;
}

int cMissionOver::update(float dt)
{
    if (hurryOnPress())
        m_hurryingPress = true;
    if (m_banner != nullptr) {
        m_banner->update(dt);
        if (!m_banner->isVisible())
            m_banner.reset();
        return 0;
    }
    int clicked = cTemplateDialog::update(dt);
    // From the frame a press hurried something until that press is released, clicks are dropped,
    // so the same tap does not also hit a button.
    if (m_hurryingPress) {
        clicked = 0;
        m_hurryingPress = m_pointerDown;
    }
    if (clicked == 0)
        return 0;
    onChildClicked(getChildName(clicked));
    // Any nonzero click, handled by a name or not, returns the dialog's id; frames without a
    // click, and banner frames, return 0.
    return getId();
}

void cMissionOver::draw()
{
    if (m_banner != nullptr)
        m_banner->draw();
    else
        cTemplateDialog::draw();
}

bool showMissionOver(bool win, const std::string& mission, int previousState, int resultLevel,
                     int score)
{
    // Without a dialogs manager no result is shown and false is returned.
    if (getDialogsManager() == nullptr)
        return false;
    auto dialog = std::make_unique<cMissionOver>(win, mission, previousState, resultLevel, score);
    // Without its way back to the world map the dialog would hold the
    // player on an empty field for good.
    if (dialog->getChild("continue") == nullptr) {
        Engine::debugPrint("(EE) %s has no \"continue\": the mission ends without its result",
                           cMissionOver::kFileName);
        // The info panel hidden by showResult is made visible again, and the unique_ptr destroys
        // the dialog.
        setInfoPanelVisible(true);
        return false;
    }
    dialog->setDeleteOnClose(true);
    // Ownership passes to the shown dialog, which deletes itself on close.
    dialog.release()->show();
    return true;
}
