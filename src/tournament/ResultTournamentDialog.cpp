// The result dialog of a tournament battle (see ResultTournamentDialog.h).
#include "tournament/ResultTournamentDialog.h"

#include "Platform.h"
#include "Trace.h"
#include "common/AppSettings.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "events/AchievementRules.h"
#include "friends/FriendRequests.h"
#include "friends/SocialComponent.h"
#include "friends/SocialShare.h"
#include "interfaces/IResourceManager.h"
#include "system/GameState.h"
#include "tournament/LeaderTournamentDialog.h"
#include "tournament/TournamentBattle.h"
#include "tournament/TournamentPlayer.h"
#include "tournament/TournamentTabs.h"
#include "ui/DialogsManager.h"
#include "ui/NetworkDialogs.h"
#include "ui/guiButtonEx.h"
#include "xml/XML.h"

#include <string>

namespace
{

// The static tweet callback has no dialog pointer, so it finds the open dialog here. The
// destructor clears it only while it still points at that dialog.
cResultTournamentDialog* g_openResultDialog = nullptr;

} // namespace

cResultTournamentDialog::cResultTournamentDialog(int32_t score) : m_score(score)
{
    g_openResultDialog = this;
    if (cTournamentManager* manager = getTournamentManager()) {
        // Registered here and removed in the destructor. Friends' scores arrive through
        // onFriendsScores.
        manager->addFriendsScoresListener(this);
        manager->requestTournamentInfoIfLoggedIn();
    }
}

cResultTournamentDialog::~cResultTournamentDialog()
{
    if (g_openResultDialog == this)
        g_openResultDialog = nullptr;
    if (cTournamentManager* manager = getTournamentManager())
        manager->removeFriendsScoresListener(this);
}

void cResultTournamentDialog::loadLayout()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    if (layout == nullptr) {
        Engine::debugPrintString(std::string("(WW) ") + kLayoutPath +
                                 " not found: the tournament result has no dialog");
        return;
    }
    load(layout);
    Engine::releaseXml(layout);
    showNumber(*this, "current_score", m_score);
    // The invitation reward is shown only when the setting is present.
    if (!getAppSetting("coins_for_invited_friend").empty())
        showNumber(*this, "add_friend", getAppSettingInt("coins_for_invited_friend"));
    // m_bonusPercent was set by createObject during load from "social_bonus". It is truncated for
    // display, so 12.7 shows as 12.
    const int32_t percent = static_cast<int32_t>(m_bonusPercent);
    showNumber(*this, "twitter_btn", percent);
    showNumber(*this, "face_book_btn", percent);
    hideUnconfiguredShares(*this);
    // Shows the current sums, which are 0 until rating answers arrive.
    refreshAnticipated();
}

void cResultTournamentDialog::reload()
{
    removeAll();
    loadLayout();
}

guiObject* cResultTournamentDialog::createObject(const Engine::cXML* node,
                                                 const std::string& elementName)
{
    if (elementName == "tournament_tabs_union") {
        auto* tabs = new cTournamentTabs(getFreeId(), kFriendsTabPath, kGlobalTabPath);
        tabs->load(node);
        return tabs;
    }
    if (elementName == "button_facebook" || elementName == "button_twitter") {
        (elementName == "button_facebook" ? m_facebookPost : m_twitterPost) =
            readSocialPost(node, "body");
        return new guiButtonEx(getFreeId(), node);
    }
    if (elementName == "social_bonus") {
        m_bonusPercent = readSharePercent(node);
        // "social_bonus" only carries data, so no object is created for it.
        return nullptr;
    }
    return cTemplateDialog::createObject(node, elementName);
}

void cResultTournamentDialog::setActive(bool active)
{
    cTemplateDialog::setActive(active);
    // The info panel is hidden while the dialog is active and shown otherwise.
    setInfoPanelVisible(!active);
}

int cResultTournamentDialog::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    const std::string name = clicked != 0 ? getChildName(clicked) : std::string();
    if (name == "close" || name == "continue")
        leave();
    else if (name == "replay")
        replay();
    else if (name == "add_friend")
        inviteFriends("");
    else if (name == "twitter_btn")
        shareOnTwitter();
    else if (name == "face_book_btn")
        shareOnFacebook();
    return clicked != 0 ? getId() : 0;
}

void cResultTournamentDialog::leave()
{
    // The places are copied before close(true). showResultTournamentDialog set delete-on-close, so
    // members cannot be read after closing.
    const int32_t friendsPlace = m_friendsPlace;
    const int32_t generalPlace = m_generalPlace;
    // Only the world map: the map's way into the tournament is its battle, so
    // leaving never starts another one.
    setGameMode(kGameModeMissionSelection, true);
    close(true);
    showLeaderTournamentDialog(friendsPlace, generalPlace);
}

bool cResultTournamentDialog::replay()
{
    // When offline, a dialog is shown and the result dialog stays open.
    if (showNoInternetDialogIfOffline())
        return false;
    cTournamentManager* manager = getTournamentManager();
    if (g_gameState == nullptr || manager == nullptr || manager->getTournamentId() == -1)
        return false;
    if (!startTournamentBattle())
        return false;
    close(false);
    return true;
}

void cResultTournamentDialog::onFriendsScores(const tFriendsScores& scores)
{
    cTournamentManager* manager = getTournamentManager();
    if (getFacebookComponent() == nullptr || manager == nullptr)
        return;
    // A negative index is still stored as the friends' place, but the award and display are
    // skipped.
    const int32_t index = cTournamentManager::findMyIndex(cTournamentManager::sortScores(scores));
    m_friendsPlace = index;
    if (index < 0)
        return;
    const sTournamentAward award = manager->getFriendsPlaceAward(index);
    m_friendsCoins = award.coins;
    m_friendsStars = award.stars;
    // The zero-based index is shown one-based, so index 0 shows as 1.
    showNumber(*this, "friend_place", index + 1);
    refreshAnticipated();
}

void cResultTournamentDialog::onEvent(const cGeneralRatingPageEvent& event)
{
    takeGeneralPage(event.m_page);
}

void cResultTournamentDialog::onEvent(const cGeneralRetingPlayerNeighborsEvent& event)
{
    takeGeneralPage(event.m_page);
}

void cResultTournamentDialog::takeGeneralPage(const sRatingPage& page)
{
    cTournamentManager* manager = getTournamentManager();
    // Pages of another tournament are ignored.
    if (manager == nullptr || getFacebookComponent() == nullptr ||
        page.tournamentId != manager->getTournamentId())
        return;
    const std::string me = tournamentSocialPlayerUid();
    for (const sRatingEntry& entry : page.entries) {
        // Only the first entry with the player's uid and a non-negative place counts.
        if (entry.uid != me || entry.place < 0)
            continue;
        const sTournamentAward award = manager->getGeneralPlaceAward(entry.place, page.total);
        m_generalCoins = award.coins;
        m_generalStars = award.stars;
        m_generalPlace = entry.place;
        showNumber(*this, "general_place", addClampedToInt(entry.place, 1));
        refreshAnticipated();
        return;
    }
}

int32_t cResultTournamentDialog::getAnticipatedCoins() const
{
    // The sum is clamped to the int range. For example, 100 friends' coins plus 50 general coins
    // gives 150.
    return addClampedToInt(m_friendsCoins, m_generalCoins);
}

int32_t cResultTournamentDialog::getAnticipatedStars() const
{
    return addClampedToInt(m_friendsStars, m_generalStars);
}

void cResultTournamentDialog::refreshAnticipated()
{
    showNumber(*this, "anticipated_stars", getAnticipatedStars());
    showNumber(*this, "anticipated_coins", getAnticipatedCoins());
    if (Engine::traceEnabled())
        Engine::traceEvent("tournament", "result anticipated " +
                                             std::to_string(getAnticipatedCoins()) + " coins " +
                                             std::to_string(getAnticipatedStars()) + " stars");
}

void cResultTournamentDialog::onEvent(const cTournamentScoreUploaded& event)
{
    cTournamentManager* manager = getTournamentManager();
    if (!event.m_success || manager == nullptr)
        return;
    // After a successful upload, both ratings are requested again, so the places and awards
    // reflect the new score.
    manager->requestFriendsScores(0);
    manager->requestGeneralRatingPage(0);
}

void cResultTournamentDialog::shareOnFacebook()
{
    // Only the first "%number%" is replaced, with the score at the time of sharing.
    m_share.postToFeed(replaceFirstNarrow(m_facebookPost.text, "%number%", std::to_string(m_score)),
                       m_facebookPost.link);
}

void cResultTournamentDialog::shareOnTwitter()
{
    m_share.tweet(replaceFirstNarrow(m_twitterPost.text, "%number%", std::to_string(m_score)),
                  &cResultTournamentDialog::onTweetResult);
}

void cResultTournamentDialog::onEvent(const Social::Facebook::cPostEvent&)
{
    // The score is raised only when takeFeedPost reports true.
    if (m_share.takeFeedPost())
        raiseScore();
}

void cResultTournamentDialog::onTweetResult(int result)
{
    // When the tweet answer arrives with no result dialog open, nothing happens.
    cResultTournamentDialog* dialog = g_openResultDialog;
    if (dialog != nullptr && dialog->m_share.takeTweetResult(result))
        dialog->raiseScore();
}

void cResultTournamentDialog::raiseScore()
{
    cTournamentManager* manager = getTournamentManager();
    if (manager == nullptr)
        return;
    // The share bonus of the current score is added with clamping. The raised score is submitted
    // again and shown.
    m_score = addClampedToInt(m_score, shareBonus(m_score, m_bonusPercent));
    manager->submitTournamentScore(m_score);
    showNumber(*this, "current_score", m_score);
}

bool showResultTournamentDialog(int32_t score)
{
    cTournamentManager* manager = getTournamentManager();
    if (manager == nullptr || getDialogsManager() == nullptr)
        return false;
    // The constructor registers the listener and requests tournament info before the layout is
    // read.
    auto* dialog = new cResultTournamentDialog(score);
    dialog->loadLayout();
    dialog->setDeleteOnClose(true);
    dialog->show();
    return true;
}
