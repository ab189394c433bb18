// The tournament's announcement dialogs over the main menu: the new
// tournament's dialog once per tournament and only where it may open, the
// leader dialog once per place of a rating, the finish dialog's awards granted
// once with its flags lowered, and the share bonuses: once per button, only
// for the dialog's own post, nothing on awards not yet known.
#include "support/tournament/TournamentDialogWorld.h"

#include "friends/FeedPost.h"
#include "interfaces/IStringManager.h"
#include "tournament/FinishTournamentDialog.h"
#include "tournament/LeaderTournamentDialog.h"
#include "tournament/NewTournamentDialog.h"
#include "tournament/TournamentDialogParts.h"
#include "tournament/TournamentNews.h"
#include "ui/guiManager.h"
#include "ui/guiMultiText.h"

#include <gtest/gtest.h>

#include <climits>

#include "TextConversions.h"

namespace
{

using zdtest::tournament::cTournamentDialogWorld;

// Each announcement dialog (new, leader, finish) is opened through its show function on a started
// world, without a running tournament unless a test runs one. The tests then deliver rating
// answers or press share buttons. They check the returned bool, the top dialog, the game-state
// flags, coins, stars and labels. The flag names are shared constants because the tests both raise
// them and read them back. The saturating helpers and the string replacement are checked directly
// at the end.
constexpr const char* kNewFlag = "is_need_open_new_tournament_dlg";
// Both award flags stay raised until both ratings have answered; the finish tests then see both
// lowered together.
constexpr const char* kFriendsFlag = "is_need_tournament_friends_award_give";
constexpr const char* kGeneralFlag = "is_need_tournament_general_award_give";

// The two rating texts of the leader dialog, translated.
class cLeaderTexts final : public Engine::iStringManager
{
  public:
    // The two leader keys become texts with "%place" between spaces; the test later looks for the
    // spaced place number. Every other text comes back unchanged.
    std::u16string translate(const std::u16string& text) override
    {
        if (text == u"tournament_leader_general")
            return u"World place %place now";
        if (text == u"tournament_leader_friends")
            return u"Friends place %place now";
        return text;
    }
    bool isDumpEnabled() const override { return false; }
    void setDumpEnabled(bool) override {}
};

class TournamentAnnouncementTest : public ::testing::Test
{
  protected:
    // No tournament runs after SetUp, so each test chooses its own tournament or none.
    void SetUp() override { world.start(); }

    // The finished tournament 6 whose awards are to be given.
    void finishTournamentSix()
    {
        // The finish dialog asks about this finished tournament, as its first request "neighbours
        // me 0 0 6" shows.
        g_gameState->setInt("prev_tournament_id", 6);
        g_gameState->setInt(kFriendsFlag, 1);
        g_gameState->setInt(kGeneralFlag, 1);
    }
    static sRatingPage neighbours(int32_t tournamentId, int32_t myPlace, uint32_t total)
    {
        sRatingPage page;
        page.tournamentId = tournamentId;
        page.total = total;
        // Someone with 900 sits just above the player, who has 800; for place 0 that entry is at
        // -1.
        page.entries = {{900, "someone", myPlace - 1}, {800, "me", myPlace}};
        return page;
    }
    // Friends' scores answered for the finished tournament: "me" at that index.
    void answerFriends(cFinishTournamentDialog& dialog, int32_t myIndex)
    {
        // The request has to come first: scores delivered before it are ignored, as the half-empty
        // test checks.
        world.manager->sendFriendsScoresRequest("a b me", 1);
        tFriendsScores scores;
        for (int32_t i = 0; i < 4; ++i)
            scores["f" + std::to_string(i)] = 1000 - 100 * (i < myIndex ? i : i + 1);
        scores["me"] = 1000 - 100 * myIndex;
        dialog.onFriendsScores(scores);
    }

    cTournamentDialogWorld world;
};

TEST_F(TournamentAnnouncementTest, TheNewTournamentDialogOpensOnceAndOnlyWhereItMay)
{
    struct sCase {
        const char* what;
        int mode;
        bool manager;
        bool flag;
        bool opens;
    };
    // Only the main menu and the world map may open the dialog. Where it does not open, a raised
    // flag stays raised.
    const sCase cases[] = {
        {"main menu", kGameModeMainMenu, true, true, true},
        {"world map", kGameModeMissionSelection, true, true, true},
        {"battle", kGameModeBattle, true, true, false},
        {"splash", kGameModeSplash, true, true, false},
        {"no manager", kGameModeMainMenu, false, true, false},
        {"no news", kGameModeMainMenu, true, false, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        getDialogsManager()->removeAll();
        g_gameMode = c.mode;
        g_gameState->setInt(kNewFlag, c.flag ? 1 : 0);
        if (!c.manager)
            world.manager.reset();
        EXPECT_EQ(showNewTournamentDialog(), c.opens);
        EXPECT_EQ(dynamic_cast<cNewTournamentDialog*>(world.topDialog()) != nullptr, c.opens);
        EXPECT_EQ(g_gameState->getInt(kNewFlag, 0), c.flag && !c.opens ? 1 : 0);
        // Once announced, never again for this tournament.
        EXPECT_FALSE(showNewTournamentDialog());
        // The manager is rebuilt on the world's request and login objects for the next case.
        if (!c.manager)
            world.manager = std::make_unique<cTournamentManager>(&world.requests, &world.login);
    }
    // The main-menu mode is restored for whatever runs after this test.
    g_gameMode = kGameModeMainMenu;
}

TEST_F(TournamentAnnouncementTest,
       TheNewsOfTheServiceOpenTheDialogOnTheMenuShowingAndHideItsButtons)
{
    // News before any tournament opens nothing; running tournament 7 then opens the dialog and
    // lowers the flag.
    showTournamentNews();
    ASSERT_EQ(world.topDialog(), nullptr);
    world.runTournament(7);
    auto* dialog = dynamic_cast<cNewTournamentDialog*>(world.topDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(g_gameState->getInt(kNewFlag, 1), 0);
    // The same news again announce nothing.
    world.runTournament(7);
    EXPECT_EQ(getDialogsManager()->getStack().size(), 1u);

    // The play button stays hidden while the dialog is open, and closing the dialog shows it
    // again.
    guiObject* play = g_mainMenu->getWidgets()->find(cMainMenu::kPlay);
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->isVisible());
    dialog->close(true);
    EXPECT_TRUE(play->isVisible());
}

TEST_F(TournamentAnnouncementTest, TheLeaderDialogAnnouncesEachPlaceOfARatingOnce)
{
    struct sCase {
        int32_t friendsPlace;
        int32_t generalPlace;
        bool friendsListEmpty;
        // -1: no dialog; else the place shown and its rating.
        int32_t shownPlace;
        bool general;
        const char* medal;
    };
    // The places are 0-based, and each step sees the stored places of the earlier steps. When both
    // places qualify, the general one is shown, as in steps 0 and 4. A repeated place shows
    // nothing. In these steps, places 3, 5, 1000 and -1 open nothing. Friends' place 1 needs a
    // non-empty friends list.
    const sCase steps[] = {
        {1, 0, false, 0, true, "ui/badge_crown_3.png"},
        {1, 0, false, -1, false, nullptr},
        {0, 1000, false, 0, false, "ui/badge_crown_3.png"},
        {0, 1000, false, -1, false, nullptr},
        {2, 2, false, 2, true, "ui/badge_crown_1.png"},
        {1, 1000, true, -1, false, nullptr},
        {1, 1000, false, 1, false, "ui/badge_crown_2.png"},
        {1000, 1000, false, -1, false, nullptr},
        {-1, 1000, false, -1, false, nullptr},
        {3, 5, false, -1, false, nullptr},
    };
    const std::vector<sSocialUser> friends = {sSocialUser(kSocialUserNetwork, "f", "F", "", "")};
    // The shown text is expected to come from cLeaderTexts, so no other string manager instance
    // may exist beforehand.
    ASSERT_EQ(Engine::iStringManager::instance(), nullptr);
    cLeaderTexts texts;
    int step = 0;
    for (const sCase& c : steps) {
        SCOPED_TRACE("step " + std::to_string(step++));
        getDialogsManager()->removeAll();
        world.player->social.component.setFriends(c.friendsListEmpty ? std::vector<sSocialUser>{}
                                                                     : friends);
        EXPECT_EQ(showLeaderTournamentDialog(c.friendsPlace, c.generalPlace), c.shownPlace >= 0);
        auto* dialog = dynamic_cast<cLeaderTournamentDialog*>(world.topDialog());
        ASSERT_EQ(dialog != nullptr, c.shownPlace >= 0);
        if (dialog == nullptr)
            continue;
        EXPECT_EQ(dialog->getPlace(), c.shownPlace);
        EXPECT_EQ(dialog->isGeneral(), c.general);
        EXPECT_TRUE(dialog->hasChild("medal"));
        auto* ratings = dynamic_cast<guiMultiText*>(dialog->getChild("rating_texts"));
        ASSERT_NE(ratings, nullptr);
        ASSERT_NE(ratings->getCurrentText(), nullptr);
        const std::u16string shown = ratings->getCurrentText()->getText();
        // The shown place is 1-based, so place 2 must appear as " 3 ".
        EXPECT_NE(shown.find(u" " + intToWide(c.shownPlace + 1) + u" "), std::u16string::npos)
            << wideToUtf8(shown);
        EXPECT_EQ(shown.find(u"%place"), std::u16string::npos);
        EXPECT_EQ(ratings->getCurrentText(),
                  ratings->getText(c.general ? "general_rating" : "friends_rating"));
        // The shown place is stored under its rating's key; that stored place is what keeps the
        // next step from announcing it again.
        EXPECT_EQ(g_gameState->getInt(c.general ? "prev_tournament_general_place_for_lead_dlg"
                                                : "prev_tournament_friend_place_for_lead_dlg",
                                      -1),
                  c.shownPlace);
    }
}

TEST_F(TournamentAnnouncementTest, ALeaderShareIsPaidOncePerButtonAndOnlyForItsOwnPost)
{
    g_gameState->setCoins(10);
    // General place 0 opens the dialog, with friends' place 1000 standing for no friends'
    // announcement.
    ASSERT_TRUE(showLeaderTournamentDialog(1000, 0));
    auto* dialog = dynamic_cast<cLeaderTournamentDialog*>(world.topDialog());
    ASSERT_NE(dialog, nullptr);
    const int32_t pay = dialog->getCoinsForPost();
    ASSERT_GT(pay, 0);
    // Another dialog's post pays nothing here.
    onFeedPostResult(1);
    EXPECT_EQ(g_gameState->getCoins(), 10);
    dialog->shareOnFacebook();
    EXPECT_EQ(g_gameState->getCoins(), 10 + pay);
    // A used Facebook button is disabled; Twitter pays once more, however often it is pressed.
    EXPECT_FALSE(cTournamentDialogWorld::isEnabled(*dialog, "face_book_btn"));
    dialog->shareOnTwitter();
    dialog->shareOnTwitter();
    EXPECT_EQ(g_gameState->getCoins(), 10 + 2 * pay);
    EXPECT_EQ(world.opened.size(), 3u);
}

TEST_F(TournamentAnnouncementTest, TheFinishDialogGrantsItsAwardsOnceAndLowersItsFlags)
{
    world.runTournament(7);
    finishTournamentSix();
    g_gameState->setCoins(0);
    g_gameState->setStars(0);
    ASSERT_TRUE(showFinishTournamentDialog());
    EXPECT_FALSE(showFinishTournamentDialog());
    auto* dialog = dynamic_cast<cFinishTournamentDialog*>(world.topDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_FLOAT_EQ(dialog->getBonusPercent(), 10.0f);
    // The dialog starts by asking for the player's neighbours in tournament 6.
    EXPECT_EQ(world.requests.calls.front(), "neighbours me 0 0 6");

    // Friends' place 0: {100, 2}; general place 0 of 10: {300, 5}.
    answerFriends(*dialog, 0);
    // The friends' answer alone grants nothing yet.
    EXPECT_EQ(g_gameState->getCoins(), 0);
    EXPECT_EQ(g_gameState->getInt(kFriendsFlag, 0), 1);
    cGeneralRetingPlayerNeighborsEvent(neighbours(6, 0, 10)).send();
    // 100 coins from friends and 300 from the general rating make 400; the stars are 2 plus 5,
    // which makes 7.
    EXPECT_EQ(g_gameState->getCoins(), 400);
    EXPECT_EQ(g_gameState->getStars(), 7);
    EXPECT_EQ(g_gameState->getInt(kFriendsFlag, 1), 0);
    EXPECT_EQ(g_gameState->getInt(kGeneralFlag, 1), 0);
    EXPECT_EQ(cTournamentDialogWorld::textOf(*dialog, "count_coins"), u"400");
    // The general place label is 1-based.
    EXPECT_EQ(cTournamentDialogWorld::textOf(*dialog, "general_place"), u"1");

    // Later answers change nothing.
    answerFriends(*dialog, 0);
    cGeneralRetingPlayerNeighborsEvent(neighbours(6, 0, 10)).send();
    EXPECT_EQ(g_gameState->getCoins(), 400);

    // A tweet adds 10 %: 40 coins, 0.7 stars truncate to none; once.
    dialog->shareOnTwitter();
    EXPECT_EQ(g_gameState->getCoins(), 440);
    EXPECT_EQ(g_gameState->getStars(), 7);
    EXPECT_EQ(cTournamentDialogWorld::textOf(*dialog, "count_coins"), u"440");
    EXPECT_EQ(cTournamentDialogWorld::textOf(*dialog, "count_stars"), u"7");
    dialog->shareOnTwitter();
    EXPECT_EQ(g_gameState->getCoins(), 440);
    // Another dialog's post is not this dialog's: nothing; its own post pays.
    onFeedPostResult(1);
    EXPECT_EQ(g_gameState->getCoins(), 440);
    dialog->shareOnFacebook();
    // The post bonus is again 10 % of the 400 awarded, 40 coins, and not 10 % of 440.
    EXPECT_EQ(g_gameState->getCoins(), 480);
    dialog->shareOnFacebook();
    EXPECT_EQ(g_gameState->getCoins(), 480);
}

TEST_F(TournamentAnnouncementTest, AnswersForAnotherTournamentOrWithoutThePlayerCompleteAHalfEmpty)
{
    world.runTournament(7);
    finishTournamentSix();
    g_gameState->setCoins(0);
    ASSERT_TRUE(showFinishTournamentDialog());
    auto* dialog = dynamic_cast<cFinishTournamentDialog*>(world.topDialog());
    ASSERT_NE(dialog, nullptr);
    // A share before the answers is computed on no awards: the button is used
    // up and nothing is paid.
    dialog->shareOnTwitter();
    EXPECT_EQ(g_gameState->getCoins(), 0);
    // An answer for tournament 7 does not fit the finished tournament 6. It counts as a general
    // answer with no place, which the label shows as "-".
    cGeneralRetingPlayerNeighborsEvent(neighbours(7, 0, 10)).send();
    // Friends' scores before the finished tournament was asked for are not taken.
    tFriendsScores scores{{"me", 10}};
    dialog->onFriendsScores(scores);
    EXPECT_EQ(g_gameState->getInt(kFriendsFlag, 0), 1);
    answerFriends(*dialog, 1);
    // Only the friends' award is paid; the general part is empty, yet its flag is lowered.
    EXPECT_EQ(g_gameState->getCoins(), 100);
    EXPECT_EQ(g_gameState->getInt(kGeneralFlag, 1), 0);
    EXPECT_EQ(cTournamentDialogWorld::textOf(*dialog, "general_place"), u"-");
}

TEST_F(TournamentAnnouncementTest, AwardsAndBonusesSaturate)
{
    // Shares are held to the int range, truncate fractions and give nothing on a negative base.
    EXPECT_EQ(shareBonus(INT_MAX, 200.0f), INT_MAX);
    EXPECT_EQ(shareBonus(15, 10.0f), 1);
    EXPECT_EQ(shareBonus(7, 10.0f), 0);
    EXPECT_EQ(shareBonus(-100, 10.0f), 0);
    g_gameState->setCoins(INT_MAX - 5);
    g_gameState->setStars(3);
    // Coins are capped at INT_MAX, a negative star award leaves the stars unchanged, and the call
    // still reports success.
    EXPECT_TRUE(addTournamentAward(100, -4));
    EXPECT_EQ(g_gameState->getCoins(), INT_MAX);
    EXPECT_EQ(g_gameState->getStars(), 3);
    // Only the first occurrence is replaced, and a missing pattern leaves the text as it is.
    EXPECT_EQ(replaceFirstNarrow("%number% of %number%", "%number%", "1"), "1 of %number%");
    EXPECT_EQ(replaceFirstNarrow("none", "%number%", "1"), "none");
}

TEST_F(TournamentAnnouncementTest, WithoutTheManagerNoTournamentDialogOpens)
{
    // With both flags raised but no manager, neither the news nor the finish dialog opens
    // anything.
    world.manager.reset();
    finishTournamentSix();
    g_gameState->setInt(kNewFlag, 1);
    showTournamentNews();
    EXPECT_EQ(world.topDialog(), nullptr);
    EXPECT_FALSE(showFinishTournamentDialog());
}

} // namespace
