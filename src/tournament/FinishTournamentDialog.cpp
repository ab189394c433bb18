// The finish dialog of a tournament (see FinishTournamentDialog.h).
#include "tournament/FinishTournamentDialog.h"

#include "Platform.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "events/AchievementRules.h"
#include "friends/SocialComponent.h"
#include "interfaces/IResourceManager.h"
#include "system/GameState.h"
#include "tournament/TournamentPlayer.h"
#include "ui/DialogsManager.h"
#include "ui/guiButtonEx.h"
#include "xml/XML.h"

#include <string>

namespace
{

// Game-state flags for a tournament award still owed: the dialog opens only while one is nonzero,
// and grantWhenDone clears both.
constexpr const char* kFriendsAwardFlag = "is_need_tournament_friends_award_give";
constexpr const char* kGeneralAwardFlag = "is_need_tournament_general_award_give";

// The open dialog, so that the static tweet callback can reach it and a second dialog is refused;
// the destructor clears it only if it still points at itself.
cFinishTournamentDialog* g_openFinishDialog = nullptr;

} // namespace

cFinishTournamentDialog::cFinishTournamentDialog()
{
    g_openFinishDialog = this;
    // Registers for the friends' scores that loadLayout requests; the destructor unregisters.
    if (cTournamentManager* manager = getTournamentManager())
        manager->addFriendsScoresListener(this);
}

cFinishTournamentDialog::~cFinishTournamentDialog()
{
    if (g_openFinishDialog == this)
        g_openFinishDialog = nullptr;
    if (cTournamentManager* manager = getTournamentManager())
        manager->removeFriendsScoresListener(this);
}

void cFinishTournamentDialog::loadLayout(bool withRequests)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    if (layout == nullptr) {
        Engine::debugPrintString(std::string("(WW) ") + kLayoutPath +
                                 " not found: the finished tournament has no dialog");
        return;
    }
    // m_bonusPercent comes from the layout's social_bonus element, read in createObject; both
    // share buttons show it below.
    load(layout);
    Engine::releaseXml(layout);
    const int32_t percent = static_cast<int32_t>(m_bonusPercent);
    showNumber(*this, "twitter_btn", percent);
    showNumber(*this, "face_book_btn", percent);
    hideUnconfiguredShares(*this);
    refreshAwardTexts();
    cTournamentManager* manager = getTournamentManager();
    // -1 means there is no previous tournament, so no request is sent and nothing is granted until
    // both replies arrive.
    const int32_t previous = cTournamentManager::getPrevTournamentId();
    if (manager != nullptr && previous != -1 && withRequests) {
        manager->requestPlayerNeighboursIn(0, 0, previous);
        manager->requestFriendsScores(1);
    }
}

void cFinishTournamentDialog::reload()
{
    // Removes the old children first so the reloaded layout does not add to them; the score
    // requests are sent again.
    removeAll();
    loadLayout(true);
}

guiObject* cFinishTournamentDialog::createObject(const Engine::cXML* node,
                                                 const std::string& elementName)
{
    // Each share button keeps the post text and link read from the element's "body"; the button
    // gets a free id.
    if (elementName == "button_facebook" || elementName == "button_twitter") {
        (elementName == "button_facebook" ? m_facebookPost : m_twitterPost) =
            readSocialPost(node, "body");
        return new guiButtonEx(getFreeId(), node);
    }
    if (elementName == "social_bonus") {
        m_bonusPercent = readSharePercent(node);
        // This element only carries the bonus percent and makes no widget.
        return nullptr;
    }
    return cTemplateDialog::createObject(node, elementName);
}

void cFinishTournamentDialog::setVisible(bool visible)
{
    cTemplateDialog::setVisible(visible);
    // The main menu's buttons are covered while the dialog is visible and uncovered when it hides.
    coverMainMenuButtons(visible);
}

int cFinishTournamentDialog::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    const std::string name = clicked != 0 ? getChildName(clicked) : std::string();
    // The tournament has ended: closing leads nowhere (the map's way into a
    // tournament is its battle, which no tournament runs for now).
    if (name == "close" || name == "continue") {
        close(true);
    } else if (name == "twitter_btn") {
        shareOnTwitter();
    } else if (name == "face_book_btn") {
        shareOnFacebook();
    }
    // Any click reports the dialog's own id; no click reports 0.
    return clicked != 0 ? getId() : 0;
}

void cFinishTournamentDialog::onEvent(const cGeneralRetingPlayerNeighborsEvent& event)
{
    // Only the first neighbours event counts; later ones are ignored.
    if (m_generalDone)
        return;
    const sRatingPage& page = event.m_page;
    // A page for another tournament, or missing services, still marks the general part done with
    // no general award, so the grant is not held back.
    if (getTournamentManager() != nullptr && getFacebookComponent() != nullptr &&
        page.tournamentId == cTournamentManager::getPrevTournamentId()) {
        const std::string me = tournamentSocialPlayerUid();
        for (const sRatingEntry& entry : page.entries) {
            if (entry.uid != me || entry.place < 0)
                continue;
            // place is zero-based: the shown place and the achievements use place + 1.
            m_generalPlace = entry.place;
            const sTournamentAward award =
                getTournamentManager()->getGeneralPlaceAward(entry.place, page.total);
            m_generalCoins = award.coins;
            m_generalStars = award.stars;
            showNumber(*this, "general_place", addClampedToInt(entry.place, 1));
            refreshAwardTexts();
            // With a total of 0 the share would divide by zero, so the percentage achievements are
            // skipped.
            if (page.total != 0) {
                // Example: place 4 of 200 gives 5 / 200 * 100 = 2.5, passed on as 2.
                const float share =
                    static_cast<float>(entry.place + 1) / static_cast<float>(page.total) * 100.0f;
                checkTournamentTopPercentAchievements(static_cast<int>(share));
                checkTournamentGeneralPlaceAchievements(entry.place + 1);
            }
            break;
        }
    }
    m_generalDone = true;
    grantWhenDone();
}

void cFinishTournamentDialog::onFriendsScores(const tFriendsScores& scores)
{
    cTournamentManager* manager = getTournamentManager();
    // Unlike the general event, these early returns leave m_friendsDone false, so a later delivery
    // can still complete the friends part.
    if (m_friendsDone || getFacebookComponent() == nullptr || manager == nullptr ||
        !manager->isFinishedTournamentRequest())
        return;
    // The zero-based rank of the player among the sorted friends' scores; a negative index means
    // the player is not listed, and the part is marked done with no friends award.
    const int32_t index = cTournamentManager::findMyIndex(cTournamentManager::sortScores(scores));
    if (index >= 0) {
        const sTournamentAward award = manager->getFriendsPlaceAward(index);
        m_friendsCoins = award.coins;
        m_friendsStars = award.stars;
        showNumber(*this, "friend_place", index + 1);
        refreshAwardTexts();
        checkTournamentFriendsPlaceAchievements(index + 1);
    }
    m_friendsDone = true;
    grantWhenDone();
}

void cFinishTournamentDialog::refreshAwardTexts()
{
    // The shown totals include the share bonuses already paid; addClampedToInt keeps each sum
    // within int.
    m_shownStars = addClampedToInt(addClampedToInt(m_friendsStars, m_generalStars), m_bonusStars);
    m_shownCoins = addClampedToInt(addClampedToInt(m_generalCoins, m_friendsCoins), m_bonusCoins);
    showNumber(*this, "count_stars", m_shownStars);
    showNumber(*this, "count_coins", m_shownCoins);
}

void cFinishTournamentDialog::grantWhenDone()
{
    // The award is granted once, only after both replies; m_granted stops any later event from
    // granting it again.
    if (!m_generalDone || !m_friendsDone || m_granted || g_gameState == nullptr)
        return;
    m_granted = true;
    // The share bonus is left out here because payShareBonus credits it itself.
    addTournamentAward(addClampedToInt(m_friendsCoins, m_generalCoins),
                       addClampedToInt(m_friendsStars, m_generalStars));
    // Clearing both flags and saving keeps showFinishTournamentDialog from opening the dialog
    // again for the same tournament.
    g_gameState->setInt(kFriendsAwardFlag, 0);
    g_gameState->setInt(kGeneralAwardFlag, 0);
    g_gameState->SaveGame();
    if (Engine::traceEnabled())
        Engine::traceEvent(
            "tournament",
            "finish granted " + std::to_string(addClampedToInt(m_friendsCoins, m_generalCoins)) +
                " coins " + std::to_string(addClampedToInt(m_friendsStars, m_generalStars)) +
                " stars");
}

void cFinishTournamentDialog::shareOnFacebook()
{
    // The first "%number%" in the post becomes the one-based general place.
    m_share.postToFeed(
        replaceFirstNarrow(m_facebookPost.text, "%number%", std::to_string(m_generalPlace + 1)),
        m_facebookPost.link);
}

void cFinishTournamentDialog::shareOnTwitter()
{
    m_share.tweet(
        replaceFirstNarrow(m_twitterPost.text, "%number%", std::to_string(m_generalPlace + 1)),
        &cFinishTournamentDialog::onTweetResult);
}

void cFinishTournamentDialog::onEvent(const Social::Facebook::cPostEvent&)
{
    // The bonus is paid only when takeFeedPost returns true for this post event.
    if (m_share.takeFeedPost())
        payShareBonus();
}

void cFinishTournamentDialog::onTweetResult(int result)
{
    // A static callback has no object, so it reaches the dialog through g_openFinishDialog; a
    // result that comes after the dialog is destroyed is dropped.
    cFinishTournamentDialog* dialog = g_openFinishDialog;
    if (dialog != nullptr && dialog->m_share.takeTweetResult(result))
        dialog->payShareBonus();
}

void cFinishTournamentDialog::payShareBonus()
{
    if (g_gameState == nullptr)
        return;
    // The bonus is a share of the friends and general award only, never of earlier bonuses, so
    // each accepted share pays the same amount.
    const int32_t stars =
        shareBonus(addClampedToInt(m_friendsStars, m_generalStars), m_bonusPercent);
    const int32_t coins =
        shareBonus(addClampedToInt(m_generalCoins, m_friendsCoins), m_bonusPercent);
    addTournamentAward(coins, stars);
    g_gameState->SaveGame();
    m_bonusStars = addClampedToInt(m_bonusStars, stars);
    m_bonusCoins = addClampedToInt(m_bonusCoins, coins);
    refreshAwardTexts();
}

bool showFinishTournamentDialog()
{
    // Refused with no tournament service, during the splash or a battle, without game state or a
    // dialog manager, or while a finish dialog is already open.
    if (getTournamentManager() == nullptr || g_gameMode == kGameModeSplash ||
        g_gameMode == kGameModeBattle || g_gameState == nullptr || getDialogsManager() == nullptr ||
        g_openFinishDialog != nullptr)
        return false;
    // Neither award flag is set, so nothing is owed.
    if (g_gameState->getInt(kGeneralAwardFlag, 0) == 0 &&
        g_gameState->getInt(kFriendsAwardFlag, 0) == 0)
        return false;
    if (!tournamentNetworkAvailable() || !isPlayerLoggedIn())
        return false;
    auto* dialog = new cFinishTournamentDialog();
    dialog->loadLayout(true);
    // The dialog is deleted on close, and its destructor clears g_openFinishDialog.
    dialog->setDeleteOnClose(true);
    dialog->show();
    return true;
}
