// The main menu's rating watcher: made at the first preparation of the menu at
// which a tournament manager exists and only then, it asks for the player's
// row in the general rating and for the friends' scores when the player is
// online, logged in and the manager has sent nothing yet; it takes the first
// fitting reply of each kind and leaves the manager's listeners when the menu
// unloads.
#include "support/tournament/TournamentDialogWorld.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "friends/Operations.h"
#include "friends/SocialEvents.h"
#include "tournament/TournamentChangeRating.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using zdtest::tournament::cTournamentDialogWorld;

class TournamentChangeRatingTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world.start();
        // The world's own first visit of the menu had no manager yet.
        ASSERT_EQ(g_mainMenu->getRatingWatcher(), nullptr);
    }
    void TearDown() override { clearOperations(); }

    void visitMenu()
    {
        g_mainMenu->unloadResources();
        g_mainMenu->startLoading();
        while (!g_mainMenu->prepare()) {
        }
    }
    // The tournament calls, then the social calls of the queued operations.
    std::vector<std::string> asked()
    {
        runOperations(0.016f);
        std::vector<std::string> calls = world.requests.calls;
        for (const auto& call : world.player->social.delegate.calls)
            calls.push_back("social " + call.what);
        return calls;
    }
    static sRatingPage page(int32_t tournamentId, size_t entries)
    {
        sRatingPage result;
        result.tournamentId = tournamentId;
        for (size_t i = 0; i < entries; ++i) {
            sRatingEntry entry;
            entry.uid = i == 0 ? "me" : "p" + std::to_string(i);
            entry.place = int32_t(i);
            result.entries.push_back(entry);
        }
        return result;
    }

    cTournamentDialogWorld world;
};

TEST_F(TournamentChangeRatingTest, TheFirstVisitWithAManagerAsksOnceAndLaterVisitsMakeNoWatcher)
{
    widgetTest::cTrace trace;
    visitMenu();
    cTournamentChangeRating* watcher = g_mainMenu->getRatingWatcher();
    ASSERT_NE(watcher, nullptr);
    EXPECT_TRUE(world.manager->hasFriendsScoresListener(watcher));
    EXPECT_TRUE(
        Social::iSocialListener<cGeneralRetingPlayerNeighborsEvent>::listeners().contains(watcher));
    // Its own row in the running tournament, then the friends who play.
    EXPECT_EQ(asked(), (std::vector<std::string>{"neighbours me 0 0 0", "social game_friends"}));
    EXPECT_EQ(trace.count("tournament", "rating asked"), 1u);

    // Leaving the menu deletes it, with its registrations.
    g_mainMenu->unloadResources();
    EXPECT_EQ(g_mainMenu->getRatingWatcher(), nullptr);
    EXPECT_FALSE(world.manager->hasFriendsScoresListener(watcher));
    EXPECT_FALSE(
        Social::iSocialListener<cGeneralRetingPlayerNeighborsEvent>::listeners().contains(watcher));

    // The next visits of the run make none and ask nothing more.
    world.requests.calls.clear();
    world.player->social.delegate.calls.clear();
    for (int visit = 0; visit < 2; ++visit) {
        visitMenu();
        EXPECT_EQ(g_mainMenu->getRatingWatcher(), nullptr);
    }
    EXPECT_TRUE(asked().empty());
    EXPECT_EQ(trace.count("tournament", "rating asked"), 1u);
}

struct sAskCase {
    const char* name;
    bool online;
    bool loggedIn;
    bool managerAskedBefore;
};

class TournamentChangeRatingAskTest : public TournamentChangeRatingTest,
                                      public ::testing::WithParamInterface<sAskCase>
{
};

// Offline, logged out, or once the manager has sent anything, the watcher is
// made and listens, but asks nothing.
TEST_P(TournamentChangeRatingAskTest, NothingIsAskedUnlessOnlineLoggedInAndFirst)
{
    const sAskCase& c = GetParam();
    world.env.set("ZIRUDORAVE_NETWORK", c.online ? "on" : "off");
    world.player->setLoggedIn(c.loggedIn);
    if (c.managerAskedBefore)
        world.manager->requestTournamentInfo();
    world.requests.calls.clear();
    visitMenu();
    cTournamentChangeRating* watcher = g_mainMenu->getRatingWatcher();
    ASSERT_NE(watcher, nullptr);
    EXPECT_TRUE(world.manager->hasFriendsScoresListener(watcher));
    EXPECT_FALSE(watcher->hasAsked());
    EXPECT_TRUE(asked().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TournamentChangeRatingAskTest,
                         ::testing::Values(sAskCase{"Offline", false, true, false},
                                           sAskCase{"LoggedOut", true, false, false},
                                           sAskCase{"ManagerAskedBefore", true, true, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct sPageCase {
    const char* name;
    int32_t tournamentId;
    size_t entries;
    bool taken;
};

class TournamentChangeRatingPageTest : public TournamentChangeRatingTest,
                                       public ::testing::WithParamInterface<sPageCase>
{
};

// Only the player's single row in the running tournament is taken; a page
// that does not fit leaves the watcher waiting for the next one.
TEST_P(TournamentChangeRatingPageTest, TheNeighboursReplyIsTakenOnlyAsTheOwnRowOfTheRunningOne)
{
    world.runTournament(7);
    visitMenu();
    cTournamentChangeRating* watcher = g_mainMenu->getRatingWatcher();
    ASSERT_NE(watcher, nullptr);
    cGeneralRetingPlayerNeighborsEvent(page(GetParam().tournamentId, GetParam().entries)).send();
    EXPECT_EQ(watcher->isGeneralReplyTaken(), GetParam().taken);
    cGeneralRetingPlayerNeighborsEvent(page(7, 1)).send();
    EXPECT_TRUE(watcher->isGeneralReplyTaken());
    EXPECT_FALSE(watcher->isFriendsReplyTaken()) << "a page is no friends' reply";
}

INSTANTIATE_TEST_SUITE_P(Pages, TournamentChangeRatingPageTest,
                         ::testing::Values(sPageCase{"OwnRow", 7, 1, true},
                                           sPageCase{"Empty", 7, 0, false},
                                           sPageCase{"WithNeighbours", 7, 3, false},
                                           sPageCase{"OtherTournament", 6, 1, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TournamentChangeRatingTest, TheFriendsScoresAreTakenOnlyWhileTheManagerHasSentNothing)
{
    // Logged out: the watcher asks nothing, so the manager's count stays 0.
    world.player->setLoggedIn(false);
    visitMenu();
    cTournamentChangeRating* watcher = g_mainMenu->getRatingWatcher();
    ASSERT_NE(watcher, nullptr);
    ASSERT_EQ(world.manager->getRequestCount(), 0);
    world.manager->deliverFriendsScores({{"me", 10}});
    EXPECT_TRUE(watcher->isFriendsReplyTaken());
    EXPECT_FALSE(watcher->isGeneralReplyTaken());
}

TEST_F(TournamentChangeRatingTest, TheFriendsScoresOfAnyLaterOrFinishedRequestAreIgnored)
{
    widgetTest::cTrace trace;
    world.player->setLoggedIn(true);
    visitMenu();
    cTournamentChangeRating* watcher = g_mainMenu->getRatingWatcher();
    ASSERT_NE(watcher, nullptr);
    // The watcher's own friends' request counts once it goes out.
    world.manager->sendFriendsScoresRequest("me", 0);
    ASSERT_GT(world.manager->getRequestCount(), 0);
    world.manager->deliverFriendsScores({{"me", 10}});
    EXPECT_FALSE(watcher->isFriendsReplyTaken());
    EXPECT_EQ(trace.count("tournament", "rating friends ignored"), 1u);
    // The scores of the finished tournament are not even looked at.
    world.manager->sendFriendsScoresRequest("me", 1);
    world.manager->deliverFriendsScores({{"me", 10}});
    EXPECT_EQ(trace.count("tournament", "rating friends"), 1u);
}

TEST_F(TournamentChangeRatingTest, WithoutAManagerTheWatcherHearsNothingAndAsksNothing)
{
    world.manager.reset();
    visitMenu();
    EXPECT_EQ(g_mainMenu->getRatingWatcher(), nullptr);
    // One made while a manager existed outlives it safely.
    world.manager = std::make_unique<cTournamentManager>(&world.requests, &world.login);
    cTournamentChangeRating watcher;
    world.manager.reset();
    cGeneralRetingPlayerNeighborsEvent(page(-1, 1)).send();
    EXPECT_FALSE(watcher.isGeneralReplyTaken());
}

} // namespace
