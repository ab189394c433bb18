// The friends' mission-score tables: made with the player alone, refreshed once
// per reset while the friends list is known, merged without dropping anybody,
// ordered by score then uid, announced by the mission-scores event; the player's
// row found by kind and uid, and a table without it never indexed; the local
// player's rows taken over at a login; the end of a battle's score send.
#include "support/friends/ScoreTestWorld.h"

#include "friends/NetworkService.h"
#include "friends/PlayerUser.h"
#include "friends/SocialEvents.h"

#include <gtest/gtest.h>

namespace
{

using scoresTest::networkUser;

struct sScoresHeard : Social::iSocialListener<Social::Scores::cMissionScoresEvent> {
    void onEvent(const Social::Scores::cMissionScoresEvent& event) override
    {
        missions.push_back(event.m_mission);
    }
    std::vector<std::string> missions;
};

class MissionScoresTest : public scoresTest::cScoresWorld
{
  protected:
    static std::vector<std::pair<std::string, int>> view(const tUserScoreRows& rows)
    {
        std::vector<std::pair<std::string, int>> out;
        for (const sUserScore& row : rows)
            out.emplace_back(row.user.uid, row.score);
        return out;
    }
    using tView = std::vector<std::pair<std::string, int>>;
};

TEST_F(MissionScoresTest, AMissionsFirstTableHoldsThePlayerWithTheStoredScore)
{
    setStoredScore("m1", 1200);
    // The component's friends list was never fetched: no refresh.
    const tUserScoreRows& rows = getMissionScores("m1");
    EXPECT_EQ(view(rows), (tView{{"PLAYER", 1200}}));
    EXPECT_EQ(rows[0].user.kind, kSocialUserLocalPlayer);
    EXPECT_EQ(missionScoreRequestState("m1"), kScoresNotRequested);
    EXPECT_TRUE(getOperationQueue().empty());
    // Counted once, and still once after the second call below: the second call reuses the table
    // the first one made instead of creating it again.
    EXPECT_EQ(profiles.diagnosticsWith("SCORES:creating scores for mission m1"), 1);
    getMissionScores("m1");
    EXPECT_EQ(profiles.diagnosticsWith("SCORES:creating scores for mission m1"), 1);
    // Without any component neither.
    setFacebookComponent(nullptr);
    getMissionScores("m2");
    EXPECT_TRUE(getOperationQueue().empty());
}

TEST_F(MissionScoresTest, AKnownFriendsListStartsOneRefreshPerReset)
{
    logIn("me");
    component->setFriends({networkUser("f1")});
    // Each mission with a known friends list queues its own refresh, so m1 and m2 make two
    // operations, and m1 moves to kScoresRequested.
    getMissionScores("m1");
    getMissionScores("m2");
    EXPECT_EQ(missionScoreRequestState("m1"), kScoresRequested);
    EXPECT_EQ(getOperationQueue().size(), 2u);
    getMissionScores("m1");
    EXPECT_EQ(getOperationQueue().size(), 2u) << "a running refresh is not doubled";

    // clearOperations drops the queued refreshes, and resetScoreStatuses sets each mission back to
    // kScoresNotRequested, so the next getMissionScores for each mission queues exactly one
    // refresh again.
    clearOperations();
    resetScoreStatuses();
    EXPECT_EQ(profiles.diagnosticsWith("SCORES: resetScoreStatuses"), 1);
    EXPECT_EQ(missionScoreRequestState("m1"), kScoresNotRequested);
    getMissionScores("m1");
    getMissionScores("m2");
    EXPECT_EQ(getOperationQueue().size(), 2u);
}

TEST_F(MissionScoresTest, MergingKeepsEverybodyWithTheirBestScoreAndAnnouncesIt)
{
    logIn("me");
    component->setFriends({networkUser("A"), networkUser("B"), networkUser("C")});
    friendsMissionScores()["m1"] = {
        {getPlayerUser(), 1200}, {networkUser("B"), 500}, {networkUser("C"), 50}};
    sScoresHeard heard;
    const size_t friendsBefore = component->getFriends().size();
    // Worked merge against me 1200, B 500, C 50: A 300 is new and gains a row; me 900 and C 20 are
    // below the kept 1200 and 50; stranger is not among the friends and gains no row. Sorting by
    // score descending gives me, B, A, C.
    updateMissionScores("m1", {{"A", 300}, {"me", 900}, {"stranger", 4000}, {"C", 20}});
    EXPECT_EQ(view(friendsMissionScores()["m1"]),
              (tView{{"me", 1200}, {"B", 500}, {"A", 300}, {"C", 50}}));
    EXPECT_EQ(missionScoreRequestState("m1"), kScoresReceived);
    EXPECT_EQ(heard.missions, std::vector<std::string>{"m1"});
    EXPECT_EQ(component->getFriends().size(), friendsBefore) << "unknown uids add nobody";
    EXPECT_EQ(findMyPlace(friendsMissionScores()["m1"]), 0);
}

TEST_F(MissionScoresTest, EqualScoresAreOrderedByUid)
{
    tUserScoreRows rows = {
        {networkUser("d"), 5}, {networkUser("b"), 7}, {networkUser("a"), 5}, {networkUser("c"), 7}};
    // Scores sort descending and equal scores by ascending uid: b and c at 7 come before a and d
    // at 5.
    sortScores(rows);
    EXPECT_EQ(view(rows), (tView{{"b", 7}, {"c", 7}, {"a", 5}, {"d", 5}}));
    // The uid-to-score pairs follow the same rule: y at 2 first, then x before z at 1.
    tFuidToScorePairs pairs = {{"z", 1}, {"y", 2}, {"x", 1}};
    sortScores(pairs);
    EXPECT_EQ(pairs, (tFuidToScorePairs{{"y", 2}, {"x", 1}, {"z", 1}}));
}

TEST_F(MissionScoresTest, SameUidOfAnotherKindIsAnotherRow)
{
    // The local player's uid "PLAYER" equals the network user's uid, but the kinds differ, so the
    // merge adds a second row. The network row with 30 sorts above the 10, so it is table[0].
    tUserScoreRows table = {{sSocialUser(kSocialUserLocalPlayer), 10}};
    sSocialUser network = networkUser("PLAYER");
    mergeScoreRows(table, {{network, 30}});
    EXPECT_EQ(table.size(), 2u);
    EXPECT_TRUE(isSameUser(table[0].user, network));
}

TEST_F(MissionScoresTest, WithoutThePlayersRowNothingIsIndexed)
{
    // After the login the player's row is the network user "me". A table that still holds only the
    // local-player row therefore has no place for the player: findMyPlace gives -1, getMyScore
    // gives 0, and setMyScore leaves every row as it was.
    logIn("me");
    // A table made before the login holds the local player only.
    friendsMissionScores()["m1"] = {{sSocialUser(kSocialUserLocalPlayer), 700},
                                    {networkUser("f1"), 300}};
    EXPECT_EQ(findMyPlace(friendsMissionScores()["m1"]), -1);
    EXPECT_GE(profiles.diagnosticsWith("can't find my place"), 1);
    EXPECT_EQ(getMyScore("m1"), 0);
    setMyScore("m1", 5000);
    EXPECT_EQ(view(friendsMissionScores()["m1"]), (tView{{"PLAYER", 700}, {"f1", 300}}));
    // A mission without a table: nothing made, nothing read.
    EXPECT_EQ(getMyScore("none"), 0);
    // setMyScore on a mission without a table does not create one, as the count check shows.
    setMyScore("none", 5);
    EXPECT_EQ(friendsMissionScores().count("none"), 0u);
}

TEST_F(MissionScoresTest, SetMyScoreMovesThePlayersRow)
{
    friendsMissionScores()["m1"] = {{networkUser("f1"), 300}, {getPlayerUser(), 100}};
    EXPECT_EQ(getMyScore("m1"), 100);
    // The player's row takes 450 and the table is sorted again, so it moves above f1's 300 to
    // place 0.
    setMyScore("m1", 450);
    EXPECT_EQ(view(friendsMissionScores()["m1"]), (tView{{"PLAYER", 450}, {"f1", 300}}));
    EXPECT_EQ(findMyPlace(friendsMissionScores()["m1"]), 0);
}

TEST_F(MissionScoresTest, ALoginTakesOverTheLocalPlayersRows)
{
    setStoredScore("m1", 800);
    getMissionScores("m1");
    friendsMissionScores()["m2"] = {{networkUser("f1"), 900}};
    // Before any login the call only logs "not logined" and leaves the local-player row in place.
    replaceUnloggedPlayer();
    EXPECT_EQ(profiles.diagnosticsWith("not logined"), 1);
    EXPECT_EQ(friendsMissionScores()["m1"][0].user.kind, kSocialUserLocalPlayer);

    logIn("me");
    // After the login, m1's local-player row becomes the component's player and keeps its stored
    // 800. m2 has no local-player row and is left alone.
    replaceUnloggedPlayer();
    const tUserScoreRows& rows = friendsMissionScores()["m1"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].user, component->getPlayer());
    EXPECT_EQ(rows[0].score, 800);
    EXPECT_EQ(findMyPlace(rows), 0);
    EXPECT_EQ(view(friendsMissionScores()["m2"]), (tView{{"f1", 900}}));
}

TEST_F(MissionScoresTest, AFinishedRefreshIsMergedAndAFailedOneChangesNothing)
{
    logIn("me");
    component->setFriends({networkUser("f1")});
    sScoresHeard heard;
    getMissionScores("m1");
    ASSERT_EQ(getOperationQueue().size(), 1u);
    // A refresh needs two runs before it can be answered. The answer goes to peekNextOperationId()
    // - 1, the id of the latest operation made, which is the request.
    runOperations(0.016f); // the friends list is fresh: the scores are asked
    runOperations(0.016f); // the request goes out
    const int requestId = peekNextOperationId() - 1;
    answerScores(requestId, R"([{"user_id":"f1","score":40}])");
    runOperations(0.016f);
    EXPECT_TRUE(getOperationQueue().empty());
    // The answered f1 40 merges with the player's row, which has 0 because no score was stored.
    // The table is then sorted, so f1 comes first.
    EXPECT_EQ(view(friendsMissionScores()["m1"]), (tView{{"f1", 40}, {"me", 0}}));
    EXPECT_EQ(missionScoreRequestState("m1"), kScoresReceived);
    EXPECT_EQ(heard.missions, std::vector<std::string>{"m1"});

    resetScoreStatuses();
    getMissionScores("m1");
    runOperations(0.016f);
    runOperations(0.016f);
    // An error reply finishes the operation but leaves m1 at kScoresRequested and raises no second
    // event.
    answerScores(peekNextOperationId() - 1, R"({"errorCode":2})");
    runOperations(0.016f);
    EXPECT_TRUE(getOperationQueue().empty());
    EXPECT_EQ(missionScoreRequestState("m1"), kScoresRequested);
    EXPECT_EQ(heard.missions.size(), 1u);
}

TEST_F(MissionScoresTest, TheEndOfABattleSendsALoggedInPlayersBestScore)
{
    setStoredScore("forest_2", 1234);
    // Not logged in, and below in a tournament battle, sendMissionScore queues nothing; only the
    // second case logs a diagnostic.
    sendMissionScore();
    EXPECT_TRUE(getOperationQueue().empty()) << "not logged in";

    logIn("me");
    g_gameState->setTournamentBattle(true);
    sendMissionScore();
    EXPECT_TRUE(getOperationQueue().empty()) << "a tournament battle";
    EXPECT_EQ(profiles.diagnosticsWith("trying update mission score on tournament"), 1);

    g_gameState->setTournamentBattle(false);
    sendMissionScore();
    ASSERT_EQ(getOperationQueue().size(), 1u);
    // Otherwise a single cSendPlayerScoreOperation carries the mission and the stored 1234.
    const auto* send =
        dynamic_cast<const cSendPlayerScoreOperation*>(getOperationQueue().front().get());
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->getMission(), "forest_2");
    EXPECT_EQ(send->getScore(), 1234);
    EXPECT_EQ(profiles.diagnosticsWith("SCORES:sending score 1234 for mission forest_2"), 1);
}

// Flattens each call into one string: sendProgress as "key uid progress", requestProgress as the
// key followed by each uid, so a test compares whole calls as text.
struct sProgressHeard : iTournamentComponent {
    void sendProgress(const std::string& key, const std::string& uid, int32_t progress) override
    {
        sent.push_back(key + " " + uid + " " + std::to_string(progress));
    }
    void requestProgress(const std::string& key, std::vector<std::string> uids) override
    {
        std::string line = key;
        for (const std::string& uid : uids)
            line += " " + uid;
        asked.push_back(line);
    }
    std::vector<std::string> sent;
    std::vector<std::string> asked;
};

// Hands out the recording tournament component only under tournamentServiceKey and nullptr for any
// other name; sendRequest ignores every request.
struct sProgressService : iNetworkService {
    iNetworkComponent* getComponent(const std::string& name) override
    {
        return name == tournamentServiceKey ? &tournament : nullptr;
    }
    void sendRequest(const std::string&, int32_t, tRequestCompletion, void*,
                     tRequestParams) override
    {
    }
    sProgressHeard tournament;
};

TEST_F(MissionScoresTest, ProgressGoesToTheTournamentComponentOnlyForALoggedInPlayer)
{
    sProgressService service;
    iNetworkService::setInstance(&service);
    // The value under kMainMissionOpened is the progress that a logged-in player sends, seen as
    // the trailing 7 below.
    g_gameState->setInt(getStateKey(kMainMissionOpened), 7);
    sendPlayerProgress();
    requestLastMissions();
    EXPECT_TRUE(service.tournament.sent.empty()) << "the local player has no uid to send under";
    EXPECT_TRUE(service.tournament.asked.empty());

    logIn("me");
    component->setFriends({networkUser("f1"), networkUser("f2")});
    sendPlayerProgress();
    requestLastMissions();
    // The global instance is cleared while the stack service is still alive, so it never points at
    // a destroyed object.
    iNetworkService::setInstance(nullptr);
    EXPECT_EQ(service.tournament.sent,
              std::vector<std::string>{"FAKE_MISSION_FOR_FRIENDS_PROGRESS_REQUEST me 7"});
    EXPECT_EQ(service.tournament.asked,
              std::vector<std::string>{"FAKE_MISSION_FOR_FRIENDS_PROGRESS_REQUEST f1 f2"});
}

} // namespace
