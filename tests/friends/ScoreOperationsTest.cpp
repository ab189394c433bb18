// The friends and score operations: a score request keeps only the asked users
// (first pair of each, highest first) and only its own reply; the requests time
// out on summed frame time and a final status stays; the friends requests go
// out once and honour the list's freshness; the combined refresh sends the
// stored score, refreshes the friends, then asks everybody, and fails with any
// of its parts. A reply after its operation is gone reaches nobody.
#include "support/friends/ScoreTestWorld.h"
#include "support/platform/ScopedClock.h"

#include "friends/FriendsOperations.h"

#include <gtest/gtest.h>

namespace
{

using scoresTest::networkUser;

// Only gives TEST_F a name; every helper the tests call (logIn, answerScores, answerSend,
// answerFriends, requests, the stored scores, the operation queue) comes from cScoresWorld.
class ScoreOperationsTest : public scoresTest::cScoresWorld
{
};

// One row of the reply table: the uids asked, the raw reply handed back under the request's id,
// the status expected afterwards and the scores expected in order; name becomes the instance's
// suffix.
struct sUserScoreCase {
    const char* name;
    std::vector<std::string> uids;
    const char* reply;
    int status;
    tUserScores result;
};

class UserScoreRequestTest : public scoresTest::cScoresWorld,
                             public ::testing::WithParamInterface<sUserScoreCase>
{
};

TEST_P(UserScoreRequestTest, KeepsTheAskedUsersHighestFirst)
{
    const sUserScoreCase& c = GetParam();
    cGetUserScoreOperation operation(c.uids, "m1");
    // The first update sends and stays running; the reply is then announced for the operation's
    // id, and status and scores are read with no further update, so a reply takes effect as soon
    // as it is announced.
    EXPECT_EQ(operation.update(0.016f), kOperationRunning);
    answerScores(operation.getId(), c.reply);
    EXPECT_EQ(operation.getStatus(), c.status);
    EXPECT_EQ(operation.getScores(), c.result);
}

// Traced cases: c was not asked, so of a 5, b 9, c 7 only b 9 then a 5 remain; of a 3 and a 8 the
// first pair wins even though it is lower; equal scores fall back to uid order b, m, z whatever
// the ask or reply order; an empty array is still done; an object with errorCode instead of an
// array fails.
INSTANTIATE_TEST_SUITE_P(
    Replies, UserScoreRequestTest,
    ::testing::Values(sUserScoreCase{"UnaskedUserDropped",
                                     {"a", "b"},
                                     R"([{"user_id":"a","score":5},{"user_id":"b","score":9},)"
                                     R"({"user_id":"c","score":7}])",
                                     kOperationDone,
                                     {{"b", 9}, {"a", 5}}},
                      sUserScoreCase{"FirstPairOfAUidCounts",
                                     {"a"},
                                     R"([{"user_id":"a","score":3},{"user_id":"a","score":8}])",
                                     kOperationDone,
                                     {{"a", 3}}},
                      sUserScoreCase{"EqualScoresByUid",
                                     {"z", "b", "m"},
                                     R"([{"user_id":"z","score":4},{"user_id":"m","score":4},)"
                                     R"({"user_id":"b","score":4}])",
                                     kOperationDone,
                                     {{"b", 4}, {"m", 4}, {"z", 4}}},
                      sUserScoreCase{"AskedUserMissing", {"a", "b"}, "[]", kOperationDone, {}},
                      sUserScoreCase{
                          "ServerError", {"a"}, R"({"errorCode":3})", kOperationFailed, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ScoreOperationsTest, AReplyToAnotherRequestLeavesAScoreRequestRunning)
{
    // Same uid, different missions: each operation has its own id, and only the reply under that
    // id may reach it.
    cGetUserScoreOperation first({"a"}, "m1");
    cGetUserScoreOperation second({"a"}, "m2");
    first.update(0.0f);
    second.update(0.0f);
    answerScores(second.getId(), R"([{"user_id":"a","score":5}])");
    EXPECT_EQ(first.getStatus(), kOperationRunning);
    EXPECT_TRUE(first.getScores().empty());
    EXPECT_EQ(second.getStatus(), kOperationDone);
    // A context no operation made (another client's, or none) is nobody's.
    g_serverScore->announceReply(kGetUsersLevelScore, nullptr, {'[', ']'});
    EXPECT_EQ(first.getStatus(), kOperationRunning);
}

TEST_F(ScoreOperationsTest, AnEmptyUidListFailsAtOnce)
{
    // An empty uid list fails in the constructor, and a later update neither revives it nor queues
    // a request.
    cGetUserScoreOperation operation({}, "m1");
    EXPECT_EQ(operation.getStatus(), kOperationFailed);
    EXPECT_EQ(operation.update(0.0f), kOperationFailed);
    EXPECT_FALSE(g_serverScore->hasPendingRequests());
}

TEST_F(ScoreOperationsTest, BothScoreRequestsTimeOutAfterTwentySecondsOfFrames)
{
    cSendPlayerScoreOperation send("m1", 10);
    cGetUserScoreOperation ask({"a"}, "m1");
    // The first update's 5 s is not counted: it only sends. The four updates of the loop then add
    // exactly 20 s, which is still running, so the limit is passed only when the sum goes above 20
    // s.
    EXPECT_EQ(send.update(5.0f), kOperationRunning) << "the first update only sends";
    EXPECT_EQ(ask.update(5.0f), kOperationRunning);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(send.update(5.0f), kOperationRunning) << i;
        EXPECT_EQ(ask.update(5.0f), kOperationRunning) << i;
    }
    // 20 s summed: the next frame passes the limit.
    EXPECT_EQ(send.update(0.01f), kOperationFailed);
    EXPECT_EQ(ask.update(0.01f), kOperationFailed);
}

TEST_F(ScoreOperationsTest, AnsweredScoreSendStaysDoneThroughItsTimeOut)
{
    // A final status stays: after the reply, even 25 s more frame time leaves the send done rather
    // than timed out.
    setStoredScore("m1", 100);
    cSendPlayerScoreOperation send("m1", 100);
    send.update(0.0f);
    answerSend(send.getId(), R"({"rs":1,"current_score":250})");
    ASSERT_EQ(send.getStatus(), kOperationDone);
    EXPECT_EQ(storedScore("m1"), 250) << "the server's higher score is kept";
    EXPECT_EQ(send.update(25.0f), kOperationDone);
    EXPECT_EQ(send.getStatus(), kOperationDone);
}

TEST_F(ScoreOperationsTest, AServerScoreBelowTheStoredOneChangesNothing)
{
    // A stored 900 against the server's 250 stays at 900. A reply with rs 0 fails the send instead
    // of finishing it.
    setStoredScore("m1", 900);
    cSendPlayerScoreOperation send("m1", 900);
    send.update(0.0f);
    answerSend(send.getId(), R"({"rs":1,"current_score":250})");
    EXPECT_EQ(send.getStatus(), kOperationDone);
    EXPECT_EQ(storedScore("m1"), 900);
    cSendPlayerScoreOperation refused("m1", 900);
    refused.update(0.0f);
    answerSend(refused.getId(), R"({"rs":0})");
    EXPECT_EQ(refused.getStatus(), kOperationFailed);
}

TEST_F(ScoreOperationsTest, AReplyAfterItsOperationWasDeletedReachesNobody)
{
    setStoredScore("m1", 100);
    // The send is held by unique_ptr so it can be deleted while its request is still counted as
    // out, and the late reply still names its id.
    auto send = std::make_unique<cSendPlayerScoreOperation>("m1", 100);
    send->update(0.0f);
    const int gone = send->getId();
    // After the 0 s send, updates sum 5, 10, 15, 20 s while running and 25 s fails, so five turns
    // reach the time-out.
    for (int i = 0; i < 5 && send->getStatus() == kOperationRunning; ++i)
        send->update(5.0f);
    ASSERT_EQ(send->getStatus(), kOperationFailed);
    send.reset();
    cSendPlayerScoreOperation other("m1", 100);
    other.update(0.0f);
    // 25 s after the time-out, the reply of the deleted one comes in.
    answerSend(gone, R"({"rs":1,"current_score":5000})");
    // The late reply carries the deleted id, so it must not finish the new send or raise the
    // stored 100 to 5000.
    EXPECT_EQ(other.getStatus(), kOperationRunning);
    EXPECT_EQ(storedScore("m1"), 100);
}

TEST_F(ScoreOperationsTest, FriendsRequestsFailWithoutALoginAndAskOnceWithOne)
{
    // Without a login the friends request fails in its constructor and asks nothing.
    cGetFriendsListOperation notLogged;
    EXPECT_EQ(notLogged.getStatus(), kOperationFailed);
    EXPECT_EQ(notLogged.update(0.0f), kOperationFailed);
    EXPECT_TRUE(requests("friends").empty());

    logIn();
    cGetFriendsListOperation all;
    // Two updates give one request: the request goes out only once.
    all.update(0.0f);
    all.update(0.0f);
    ASSERT_EQ(requests("friends"), std::vector<int32_t>{all.getId()});
    ASSERT_TRUE(answerFriends(all.getId(), true, {networkUser("f1")}));
    EXPECT_EQ(all.getStatus(), kOperationDone);
    ASSERT_EQ(all.getFriends().size(), 1u);
    // The plain friends list is returned by the operation but not kept in the component, which
    // stays empty.
    EXPECT_TRUE(component->getFriends().empty()) << "only game friends are stored";

    cGetFriendsListOperation refused;
    refused.update(0.0f);
    answerFriends(refused.getId(), false, {});
    EXPECT_EQ(refused.getStatus(), kOperationFailed);
}

TEST_F(ScoreOperationsTest, GameFriendsHonourTheListsFreshness)
{
    // The list's age is read from the test's clock: "just now" stays just now
    // however slowly the steps below run.
    cScopedClock clock(1700000000000);
    logIn();
    // Never fetched: asked even with the longest freshness.
    cGetGameFriendsListOperation first(kFriendsListFreshnessMs);
    first.update(0.0f);
    ASSERT_EQ(requests("game_friends").size(), 1u);
    ASSERT_TRUE(answerFriends(first.getId(), true, {networkUser("f1"), networkUser("f2")}));
    EXPECT_EQ(first.getStatus(), kOperationDone);
    EXPECT_EQ(component->getFriends().size(), 2u);
    EXPECT_NE(component->getFriendsUpdateTime(), 0u);
    // The fresh list starts the refresh of the mission being played.
    EXPECT_EQ(missionScoreRequestState("forest_2"), kScoresRequested);
    EXPECT_EQ(getOperationQueue().size(), 1u);

    // Fetched just now: the 180 ms freshness serves it without asking...
    EXPECT_EQ(kFriendsListFreshnessMs, 180u) << "milliseconds, not seconds";
    cGetGameFriendsListOperation fresh(kFriendsListFreshnessMs);
    // A list young enough is served in the constructor: the operation is done before any update
    // and sends nothing.
    EXPECT_EQ(fresh.getStatus(), kOperationDone);
    fresh.update(0.0f);
    EXPECT_EQ(requests("game_friends").size(), 1u);
    // ...while a freshness of 0 always asks.
    cGetGameFriendsListOperation always(0);
    EXPECT_EQ(always.update(0.0f), kOperationRunning);
    EXPECT_EQ(requests("game_friends").size(), 2u);
    // 179 ms later it still serves; a quarter of a second later it no longer
    // does: a mission's refresh asks the social network again.
    clock.advanceMs(179);
    cGetGameFriendsListOperation stillFresh(kFriendsListFreshnessMs);
    EXPECT_EQ(stillFresh.getStatus(), kOperationDone) << "179 ms old";
    clock.advanceMs(71);
    cUpdateFriendMissionScoreOperation refresh("m1");
    EXPECT_EQ(refresh.getFriendsOperation().getStatus(), kOperationRunning);
    refresh.update(0.0f);
    EXPECT_EQ(requests("game_friends").size(), 3u);
}

TEST_F(ScoreOperationsTest, ARefreshWithoutAStoredScoreAsksEverybodyOnceTheFriendsAreIn)
{
    logIn("me");
    // A stored score of 0 means nothing to send, so the refresh has no score send.
    setStoredScore("m1", 0);
    cUpdateFriendMissionScoreOperation refresh("m1");
    EXPECT_EQ(refresh.getScoreSend(), nullptr);
    EXPECT_EQ(refresh.update(0.0f), kOperationRunning);
    ASSERT_EQ(requests("game_friends").size(), 1u);
    // The score request is made only after the friends list is in, because it asks for them by
    // uid.
    EXPECT_EQ(refresh.getScoreRequest(), nullptr);
    answerFriends(requests("game_friends")[0], true, {networkUser("f1"), networkUser("f2")});
    clearOperations(); // the mission being played refreshes too; not this test's concern
    EXPECT_EQ(refresh.update(0.0f), kOperationRunning);
    const cGetUserScoreOperation* ask = refresh.getScoreRequest();
    ASSERT_NE(ask, nullptr);
    // The score request is created on one update and sent on the next.
    EXPECT_EQ(refresh.update(0.0f), kOperationRunning) << "the request goes out";
    answerScores(ask->getId(), R"([{"user_id":"f2","score":40},{"user_id":"me","score":10},)"
                               R"({"user_id":"f1","score":70},{"user_id":"x","score":99}])");
    EXPECT_EQ(refresh.update(0.0f), kOperationDone);
    // x was not asked and is dropped; the player me was asked alongside both friends and is ranked
    // among them, 70, 40, 10.
    EXPECT_EQ(refresh.getScores(), (tUserScores{{"f1", 70}, {"f2", 40}, {"me", 10}}));
}

TEST_F(ScoreOperationsTest, ARefreshWaitsForItsScoreSendBeforeAsking)
{
    logIn("me");
    // Friends set here with a fresh time mean the refresh does not ask the social network.
    component->setFriends({networkUser("f1")});
    setStoredScore("m1", 300);
    cUpdateFriendMissionScoreOperation refresh("m1");
    const cSendPlayerScoreOperation* send = refresh.getScoreSend();
    ASSERT_NE(send, nullptr);
    // The send carries the stored 300, and the score request waits until its reply is in.
    EXPECT_EQ(send->getScore(), 300);
    EXPECT_EQ(refresh.update(0.0f), kOperationRunning);
    EXPECT_TRUE(requests("game_friends").empty()) << "the friends list is fresh";
    refresh.update(0.0f);
    EXPECT_EQ(refresh.getScoreRequest(), nullptr) << "no score asked before the send is done";
    answerSend(send->getId(), R"({"rs":1,"current_score":300})");
    refresh.update(0.0f);
    EXPECT_NE(refresh.getScoreRequest(), nullptr);
}

struct sRefreshFailure {
    const char* name;
    // Which part of the refresh fails: the friends list or the score send.
    bool friendsFail;
    bool sendFails;
};

class RefreshFailureTest : public scoresTest::cScoresWorld,
                           public ::testing::WithParamInterface<sRefreshFailure>
{
};

TEST_P(RefreshFailureTest, AFailedPartFailsTheRefresh)
{
    logIn("me");
    setStoredScore("m1", 300);
    cUpdateFriendMissionScoreOperation refresh("m1");
    refresh.update(0.0f);
    ASSERT_EQ(requests("game_friends").size(), 1u);
    // In the friends case the send is never answered, yet the refresh still fails: a failed part
    // ends it without waiting for the other.
    answerFriends(requests("game_friends")[0], !GetParam().friendsFail, {networkUser("f1")});
    clearOperations();
    if (GetParam().sendFails)
        answerSend(refresh.getScoreSend()->getId(), R"({"errorCode":1})");
    EXPECT_EQ(refresh.update(0.0f), kOperationFailed);
    // In both cases no score request is created.
    EXPECT_EQ(refresh.getScoreRequest(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Parts, RefreshFailureTest,
                         ::testing::Values(sRefreshFailure{"FriendsRefresh", true, false},
                                           sRefreshFailure{"ScoreSend", false, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ScoreOperationsTest, ARefreshWithoutALoginFailsAtOnce)
{
    // Without a login the refresh fails at construction, before any friends request.
    cUpdateFriendMissionScoreOperation refresh("m1");
    EXPECT_EQ(refresh.getStatus(), kOperationFailed);
    EXPECT_EQ(refresh.update(0.0f), kOperationFailed);
    EXPECT_TRUE(requests("game_friends").empty());
}

TEST_F(ScoreOperationsTest, ContextsAreTaggedIdsNeverAddresses)
{
    // Every id, 0 included, gives a non-null context that maps back to that id.
    for (const int id : {0, 1, 7, 123456}) {
        void* context = scoreRequestContext(id);
        EXPECT_NE(context, nullptr);
        EXPECT_EQ(operationIdOfContext(context), id);
    }
    int object = 0;
    // An ordinary object's address and nullptr are not contexts made from ids and map to -1.
    EXPECT_EQ(operationIdOfContext(&object), -1);
    EXPECT_EQ(operationIdOfContext(nullptr), -1);
}

} // namespace
