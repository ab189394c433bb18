// The tournament manager against recording components on a manual clock: every
// request needs both components ready and the login's state 1 (else nothing goes
// out and the count stays), the poll asks for the tournament info when its
// timers allow it and never in a battle, the countdown follows the clock, the
// listener registry keeps one entry per listener, the best score is kept and
// sent, and the service's tournament info lands in the profile once.
#include "support/logic/ProfileTestSupport.h"
#include "support/platform/ScopedEnv.h"
#include "support/tournament/TournamentTestSupport.h"

#include "Platform.h"
#include "common/GameModes.h"
#include "friends/FriendsOperations.h"
#include "resource/ResourceManager.h"
#include "system/GameState.h"
#include "tournament/PaidTournaments.h"
#include "tournament/ReceiverGameFriendsScores.h"
#include "tournament/TournamentManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using zdtest::tournament::cLoggedInPlayer;
using zdtest::tournament::cRecordingRequests;
using zdtest::tournament::cSettableLogin;

// Keeps a copy of every scores map it hears, in order, so a test can count the deliveries to each
// listener and check the last one.
class cCountingListener : public iTournametFriendsScoresListener
{
  public:
    void onFriendsScores(const tFriendsScores& scores) override { heard.push_back(scores); }
    std::vector<tFriendsScores> heard;
};

// Running tournament whose numbers the tests trace: 100 s left (60 after 40000 ms of clock),
// castle health 150, 2 neighbours above and 3 below (the "2 3" of the neighbours request), timer B
// period 60 s and timer A period 300 s, and one friends' row for place 0.
sTournamentInfo runningTournamentInfo(int32_t id)
{
    sTournamentInfo info;
    info.tournamentId = id;
    info.running = true;
    info.secondsLeft = 100.0f;
    info.castleHealth = 150;
    info.pageFirst = 0;
    info.pageCount = 20;
    info.neighboursAbove = 2;
    info.neighboursBelow = 3;
    info.pollSeconds = 60.0f;
    info.runningPollSeconds = 300.0f;
    info.awards.friendsPlaces = {{0, 0, 100, 3}};
    return info;
}

// Each test starts with the network on, the manual clock installed, the main menu as game mode and
// a fresh manager on the recording requests and settable login; TearDown drops the manager first,
// then the player state, profile and resources, and removes the clock last.
class TournamentManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        env.set("ZIRUDORAVE_NETWORK", "on");
        Engine::platform::setClock(&clock);
        g_gameMode = kGameModeMainMenu;
        manager = std::make_unique<cTournamentManager>(&requests, &login);
    }
    void TearDown() override
    {
        manager.reset();
        delete g_gameState;
        g_gameState = nullptr;
        delete Engine::cProfile::instance();
        Engine::cProfile::clearValues();
        resources.reset();
        g_gameMode = kGameModeNone;
        Engine::platform::setClock(nullptr);
    }
    // Only the tests that read or write profile values call this; the resource manager is made
    // before the player state, and ensureProfile leaves a profile the later getInt and setInt
    // calls can use.
    void makeGameState()
    {
        resources = std::make_unique<Engine::cResourceManager>();
        g_gameState = new cGameState();
        if (!g_gameState->checkProfileFile())
            g_gameState->loadProfile();
        g_gameState->ensureProfile();
    }
    // Every request a screen can make, once.
    void askEverything()
    {
        manager->requestTournamentInfo();
        manager->requestGeneralRatingPage(0);
        manager->requestPlayerNeighboursIn(1, 1, 5);
        // The second argument 1 marks the request as one for the finished tournament, as
        // isFinishedTournamentRequest shows in the next test.
        manager->sendFriendsScoresRequest("a b", 1);
    }

    cScopedEnv env;
    // The clock only moves when a test calls advanceMs, so the countdown checks are exact.
    Engine::platform::cManualClock clock{1000000};
    profileTest::cProfileWorld profiles;
    std::unique_ptr<Engine::cResourceManager> resources;
    cRecordingRequests requests;
    cSettableLogin login;
    // The uid "me" is the one that shows up in the neighbours and score requests.
    cLoggedInPlayer player{"me"};
    std::unique_ptr<cTournamentManager> manager;
};

} // namespace

TEST_F(TournamentManagerTest, RequestsGoOutOnlyWithReadyComponentsAndAUsableLogin)
{
    struct sCase {
        bool requestsReady;
        bool loginReady;
        int32_t loginState;
        bool sent;
    };
    // Only the first row has everything usable; each other row breaks one condition, and login
    // states 0 and 2 both block, so state 1 is the only usable one.
    const sCase cases[] = {
        {true, true, 1, true},  {false, true, 1, false}, {true, false, 1, false},
        {true, true, 0, false}, {true, true, 2, false},
    };
    for (const sCase& c : cases) {
        requests.calls.clear();
        requests.ready = c.requestsReady;
        login.ready = c.loginReady;
        login.state = c.loginState;
        const int32_t before = manager->getRequestCount();
        askEverything();
        const std::vector<std::string> expected = {"info", "page 0 0 0", "neighbours me 1 1 5",
                                                   "friends a b 1"};
        EXPECT_EQ(requests.calls, c.sent ? expected : std::vector<std::string>())
            << c.requestsReady << c.loginReady << c.loginState;
        // One count per call of askEverything when it goes out, so 4 per sent round; a blocked
        // round leaves the count as it was, and isConnected follows the same outcome.
        EXPECT_EQ(manager->getRequestCount(), before + (c.sent ? 4 : 0));
        EXPECT_EQ(manager->isConnected(), c.sent);
    }
    // Without components nothing is asked at all.
    manager.reset();
    // Null components: every request is dropped and the count stays 0.
    manager = std::make_unique<cTournamentManager>(nullptr, nullptr);
    requests.calls.clear();
    askEverything();
    EXPECT_TRUE(requests.calls.empty());
    EXPECT_EQ(manager->getRequestCount(), 0);
}

// The neighbours request takes its above and below counts from the applied info, giving
// "neighbours me 2 3 0"; after logout the second neighbours call sends nothing, so three calls are
// recorded, and the finished flag follows the last friends' request only.
TEST_F(TournamentManagerTest, NeighboursNeedALoggedInPlayerAndTheFinishedFlagFollowsTheValue)
{
    manager->applyTournamentInfo(runningTournamentInfo(7));
    manager->requestPlayerNeighbours(0);
    manager->sendFriendsScoresRequest("x", 1);
    EXPECT_TRUE(manager->isFinishedTournamentRequest());
    manager->sendFriendsScoresRequest("x", 0);
    EXPECT_FALSE(manager->isFinishedTournamentRequest());
    player.setLoggedIn(false);
    manager->requestPlayerNeighbours(0);
    const std::vector<std::string> expected = {"neighbours me 2 3 0", "friends x 1", "friends x 0"};
    EXPECT_EQ(requests.calls, expected);
}

TEST_F(TournamentManagerTest, ThePollAsksAtOnceThenEachPeriodAndNeverInABattle)
{
    // update returns true only when it sent a request; the very first update asks at once and then
    // sets timer B to kFirstPollSeconds.
    EXPECT_TRUE(manager->update(0.016f));
    EXPECT_EQ(requests.calls, std::vector<std::string>{"info"});
    EXPECT_FLOAT_EQ(manager->getPollTimerB().m_remaining, cTournamentManager::kFirstPollSeconds);
    // kFirstPollSeconds - 1 leaves timer B 1 s short, so nothing is asked.
    EXPECT_FALSE(manager->update(cTournamentManager::kFirstPollSeconds - 1.0f));

    // A battle only advances the timers.
    g_gameMode = kGameModeBattle;
    // The 2 s here take timer B from 1 s to at most 0, yet the battle mode keeps the request back.
    EXPECT_FALSE(manager->update(2.0f));
    EXPECT_LE(manager->getPollTimerB().m_remaining, 0.0f);
    EXPECT_EQ(requests.calls.size(), 1u);

    g_gameMode = kGameModeMissionSelection;
    // No network: the poll waits without restarting its timer.
    env.set("ZIRUDORAVE_NETWORK", "off");
    EXPECT_FALSE(manager->update(0.016f));
    env.set("ZIRUDORAVE_NETWORK", "on");
    // A login that is not usable stops it too.
    login.state = 0;
    EXPECT_FALSE(manager->update(0.016f));
    login.state = 1;
    // Timer B is still run out from the battle, so the first update with network on and login
    // state 1 asks at once, making the second call.
    EXPECT_TRUE(manager->update(0.016f));
    EXPECT_EQ(requests.calls.size(), 2u);
}

TEST_F(TournamentManagerTest, WhileATournamentRunsTheCountdownFollowsTheClockAndTimerAGates)
{
    manager->applyTournamentInfo(runningTournamentInfo(7));
    EXPECT_TRUE(manager->isTournamentRunning());
    EXPECT_EQ(manager->getCastleHealth(), 150);
    EXPECT_EQ(manager->getTournamentId(), 7);

    // 40000 ms of clock against 100 s left gives 60 s; the 0.016 s passed to update does not move
    // the countdown, which follows the clock.
    clock.advanceMs(40000);
    manager->update(0.016f);
    EXPECT_NEAR(manager->getSecondsLeft(), 60.0f, 0.01f);
    // Timer B ran out long ago, timer A (300 s) still runs: no request.
    EXPECT_FALSE(manager->update(100.0f));
    EXPECT_TRUE(requests.calls.empty());
    // Timer A runs out: a logged-in player asks.
    clock.advanceMs(10000);
    // 0.016 + 100 + 201 s passes the 300 s of timer A; the clock is now 50000 ms on, so 50 s are
    // left, and timer B restarts at its 60 s period.
    EXPECT_TRUE(manager->update(201.0f));
    EXPECT_EQ(requests.calls, std::vector<std::string>{"info"});
    EXPECT_NEAR(manager->getSecondsLeft(), 50.0f, 0.01f);
    EXPECT_FLOAT_EQ(manager->getPollTimerB().m_remaining, 60.0f);

    // Without a login the running tournament is not polled once A ran out.
    player.setLoggedIn(false);
    requests.calls.clear();
    // 61 s passes timer B's 60 s, but a logged-out player sends nothing.
    EXPECT_FALSE(manager->update(61.0f));
    EXPECT_TRUE(requests.calls.empty());
}

TEST_F(TournamentManagerTest, AListenerIsRegisteredOnceAndHearsTheScoresUntilItLeaves)
{
    cCountingListener first;
    cCountingListener second;
    // Adding the same listener twice keeps one entry, so it hears each delivery once; removing
    // null and removing an absent listener change nothing.
    manager->addFriendsScoresListener(&first);
    manager->addFriendsScoresListener(&first);
    manager->addFriendsScoresListener(&second);
    manager->removeFriendsScoresListener(nullptr);
    manager->deliverFriendsScores({{"a", 1}});
    EXPECT_EQ(first.heard.size(), 1u);
    EXPECT_EQ(second.heard.size(), 1u);
    manager->removeFriendsScoresListener(&first);
    manager->removeFriendsScoresListener(&first);
    manager->deliverFriendsScores({{"b", 2}});
    EXPECT_EQ(first.heard.size(), 1u);
    ASSERT_EQ(second.heard.size(), 2u);
    EXPECT_EQ(second.heard.back(), (tFriendsScores{{"b", 2}}));
    EXPECT_FALSE(manager->hasFriendsScoresListener(&first));
}

TEST_F(TournamentManagerTest, TheBestScoreIsKeptSavedAndSentOnlyForAPlayerOfTheNetwork)
{
    makeGameState();
    manager->applyTournamentInfo(runningTournamentInfo(7));
    g_gameState->setInt("max_tournament_scores", 150);
    // 120 is below the kept 150, so 150 stays and the kept best, 150, is what goes out, not 120.
    manager->submitTournamentScore(120);
    EXPECT_EQ(g_gameState->getInt("max_tournament_scores", 0), 150);
    manager->submitTournamentScore(170);
    EXPECT_EQ(g_gameState->getInt("max_tournament_scores", 0), 170);
    const std::vector<std::string> sent = {"score me 150", "score me 170"};
    EXPECT_EQ(requests.calls, sent);

    player.setLoggedIn(false);
    // Logged out: the new best is still kept and saved but not sent, so the sent list stays the
    // same.
    manager->submitTournamentScore(400);
    EXPECT_EQ(g_gameState->getInt("max_tournament_scores", 0), 400);
    EXPECT_EQ(requests.calls, sent);
    // Saved: a new player state reads the best from the profile.
    delete g_gameState;
    g_gameState = new cGameState();
    g_gameState->loadProfile();
    EXPECT_EQ(g_gameState->getInt("max_tournament_scores", 0), 400);
}

TEST_F(TournamentManagerTest, TheServicesInfoMarksANewTournamentAndAFinishedOneOnce)
{
    makeGameState();
    g_gameState->setInt("max_tournament_scores", 900);
    sTournamentInfo info = runningTournamentInfo(7);
    info.hasFinished = true;
    // Finished tournament 6 with friends' place -1 and general place 12: only the general award
    // flag is raised, and moving to tournament 7 sets the new-tournament flag and resets the best
    // score to 0.
    info.finished = {6, -1, 12};
    manager->applyTournamentInfo(info);
    struct sKey {
        const char* key;
        int value;
    };
    const sKey afterFirst[] = {
        {"prev_tournament_id", 6},
        {"prev_tournament_place_in_friend_rating", -1},
        {"prev_tournament_place_in_general_rating", 12},
        {"is_need_tournament_friends_award_give", 0},
        {"is_need_tournament_general_award_give", 1},
        {"currnet_tournament_id", 7},
        {"is_need_open_new_tournament_dlg", 1},
        {"max_tournament_scores", 0},
    };
    for (const sKey& k : afterFirst)
        EXPECT_EQ(g_gameState->getInt(k.key, -99), k.value) << k.key;
    EXPECT_EQ(cTournamentManager::getPrevTournamentId(), 6);
    EXPECT_EQ(cTournamentManager::getPrevGeneralPlace(), 12);

    // The dialogs clear the flags; the same answer again does not raise them.
    g_gameState->setInt("is_need_tournament_general_award_give", 0);
    g_gameState->setInt("is_need_open_new_tournament_dlg", 0);
    g_gameState->setInt("max_tournament_scores", 300);
    // The same tournament id again is not new: the cleared flags stay 0 and the best score of 300
    // is kept.
    manager->applyTournamentInfo(info);
    EXPECT_EQ(g_gameState->getInt("is_need_tournament_general_award_give", -1), 0);
    EXPECT_EQ(g_gameState->getInt("is_need_open_new_tournament_dlg", -1), 0);
    EXPECT_EQ(g_gameState->getInt("max_tournament_scores", -1), 300);

    // What was marked is in the profile.
    delete g_gameState;
    g_gameState = new cGameState();
    g_gameState->loadProfile();
    EXPECT_EQ(g_gameState->getInt("prev_tournament_id", -1), 6);
    EXPECT_EQ(g_gameState->getInt("currnet_tournament_id", -1), 7);

    // No tournament: nothing runs, no countdown.
    manager->applyTournamentInfo(sTournamentInfo{});
    EXPECT_FALSE(manager->isTournamentRunning());
    EXPECT_EQ(manager->getTournamentId(), -1);
    EXPECT_EQ(manager->getSecondsLeft(), 0.0f);
}

TEST_F(TournamentManagerTest, EachFinishedTournamentIsPaidOnceWhateverTheOrderOfTheReports)
{
    makeGameState();
    // Reports the finished id; true when its awards were raised for the dialog.
    const auto report = [this](int32_t finishedId) {
        g_gameState->setInt("is_need_tournament_general_award_give", 0);
        sTournamentInfo info = runningTournamentInfo(finishedId + 1);
        info.hasFinished = true;
        info.finished = {finishedId, 0, 3};
        manager->applyTournamentInfo(info);
        return g_gameState->getInt("is_need_tournament_general_award_give", 0) == 1;
    };
    struct sCase {
        std::vector<int32_t> finished;
        std::vector<bool> paid;
    };
    // Repeats within a case are never paid again, and an older id that comes after a newer one is
    // still paid once (6 after 7); each case starts from an empty record and no previous id.
    const sCase cases[] = {
        {{7, 6, 7}, {true, true, false}},
        {{7, 7, 7}, {true, false, false}},
        {{6, 7, 6, 8, 7, 6}, {true, true, false, true, false, false}},
        {{0, 0}, {true, false}},
    };
    for (const sCase& c : cases) {
        g_gameState->setString(kPaidTournamentsKey, "");
        g_gameState->setInt("prev_tournament_id", -1);
        for (size_t i = 0; i < c.finished.size(); ++i)
            EXPECT_EQ(report(c.finished[i]), c.paid[i])
                << "report " << i << " of tournament " << c.finished[i];
    }

    // The record is in the profile: after a restart the paid ones stay paid.
    g_gameState->setString(kPaidTournamentsKey, "");
    g_gameState->setInt("prev_tournament_id", -1);
    ASSERT_TRUE(report(8));
    ASSERT_TRUE(report(7));
    // The record goes to the profile, so after the reload 7 and 8 stay paid and only the new 9
    // pays.
    g_gameState->SaveGame();
    delete g_gameState;
    g_gameState = new cGameState();
    g_gameState->loadProfile();
    EXPECT_FALSE(report(7));
    EXPECT_FALSE(report(8));
    EXPECT_TRUE(report(9));
}

TEST_F(TournamentManagerTest, ThePaidRecordIsBoundedAndReadsProfilesWrittenBeforeIt)
{
    makeGameState();
    // A profile of before the record: its last finished tournament was paid.
    g_gameState->setInt("prev_tournament_id", 5);
    EXPECT_FALSE(claimFinishedTournament(*g_gameState, 5));
    EXPECT_TRUE(claimFinishedTournament(*g_gameState, 4));
    EXPECT_EQ(g_gameState->getString(kPaidTournamentsKey, ""), "4 5");
    // Words that are no id are left out of a damaged record.
    g_gameState->setString(kPaidTournamentsKey, "x 12 -3 13abc 99999999999 14");
    // "x", "-3", "13abc" and the id too large for int32 are dropped; 5 is still in the set because
    // it is the previous tournament id.
    EXPECT_EQ(readPaidTournaments(*g_gameState), (std::set<int32_t>{5, 12, 14}));
    EXPECT_FALSE(claimFinishedTournament(*g_gameState, -1));

    // Full: the newest ids are kept, and one older than all of them counts as paid.
    g_gameState->setInt("prev_tournament_id", -1);
    g_gameState->setString(kPaidTournamentsKey, "");
    // Fills the record to its limit with the ids 100 onward.
    for (int32_t id = 100; id < 100 + static_cast<int32_t>(kPaidTournamentsKept); ++id)
        ASSERT_TRUE(claimFinishedTournament(*g_gameState, id));
    EXPECT_FALSE(claimFinishedTournament(*g_gameState, 99));
    // 99 is older than every kept id, so it counts as paid; 500 is paid and pushes out the oldest,
    // 100, leaving 101 as the smallest and 100 refused from then on.
    EXPECT_TRUE(claimFinishedTournament(*g_gameState, 500));
    const std::set<int32_t> kept = readPaidTournaments(*g_gameState);
    EXPECT_EQ(kept.size(), kPaidTournamentsKept);
    EXPECT_EQ(*kept.begin(), 101);
    EXPECT_FALSE(claimFinishedTournament(*g_gameState, 100));
    EXPECT_LT(g_gameState->getString(kPaidTournamentsKey, "").size(), 400u);
}

// The uid list is empty with no friends and no player, holds only the player's uid without
// friends, and otherwise has each friend followed by a space, with the player's uid last when
// there is one.
TEST(TournamentFriendsUidsTest, TheFriendsComeFirstEachWithASpaceThenThePlayerWhenThereIsOne)
{
    cGetGameFriendsListOperation refresh(0);
    EXPECT_EQ(buildFriendsScoresUids(&refresh), "");
    {
        cLoggedInPlayer player("me");
        EXPECT_EQ(buildFriendsScoresUids(&refresh), "me");
    }
    // Fills m_friends at construction so the operation holds the two friends "a" and "b".
    struct cFilledRefresh : cGetGameFriendsListOperation {
        cFilledRefresh() : cGetGameFriendsListOperation(0)
        {
            m_friends = {sSocialUser(kSocialUserNetwork, "a", "", "", ""),
                         sSocialUser(kSocialUserNetwork, "b", "", "", "")};
        }
    } filled;
    // Without a social component the list ends with a space.
    EXPECT_EQ(buildFriendsScoresUids(&filled), "a b ");
    cLoggedInPlayer player("me");
    EXPECT_EQ(buildFriendsScoresUids(&filled), "a b me");
}
