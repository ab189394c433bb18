// The score server's client against a loopback HTTP server: every request kind's
// replies (good, refused, wrong shape, not JSON, an error status, a time-out, a
// request the transport refuses) announced once on its signal with the caller's
// context, values percent-encoded, the addresses of game/server_requests.xml under
// the "score_server" setting, and nothing sent without an address or a login.
#include "support/WaitUntil.h"
#include "support/file/FileTestSupport.h"
#include "support/friends/SocialTestSupport.h"
#include "support/logic/ProfileTestSupport.h"
#include "support/net/LoopbackServer.h"
#include "support/platform/ScopedEnv.h"

#include "Profile.h"
#include "common/GameObjects.h"
#include "friends/MissionScores.h"
#include "friends/Operations.h"
#include "friends/ScoreOperations.h"
#include "friends/ServerScore.h"
#include "friends/SocialComponent.h"
#include "logic/Settings.h"
#include "net/HttpLog.h"
#include "net/IHttpTransport.h"
#include "resource/ResourceManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>

namespace
{

// The requests file the fixture writes. UpdateLevelScore appears twice, and only the first entry's
// first word "/level" is used. "update_score" has no leading slash, yet it is still joined under
// the base with one. "Unknown" names no request kind.
const char* const kScoreRequests = R"(<server_requests>
  <requests>
    <request name="UpdateLevelScore" url="/level  ignored"/>
    <request name="UpdateLevelScore" url="/second"/>
    <request name="UpdateScore" url="update_score"/>
    <request name="GetUsersLevelScore" url="/users_level"/>
    <request name="GetUsersScore" url="/users"/>
    <request name="GetTournamentId" url="/tournament"/>
    <request name="Unknown" url="/nothing"/>
  </requests>
</server_requests>)";

// One announcement of any signal.
struct sScoreAnnouncement {
    // Stays -1 until a handler fills it in. score is set only by the two update signals, scores
    // only by the two user-list signals, and tournament only by the tournament signal.
    int32_t kind = -1;
    bool ok = false;
    int32_t score = 0;
    tUserScores scores;
    sTournamentIdReply tournament;
    void* context = nullptr;
};

// Keeps every announcement in arrival order, each tagged with the kind of the signal that fired
// it, so tests can check both count and order.
struct sScoreListener {
    std::vector<sScoreAnnouncement> heard;

    void onLevelScore(bool ok, int32_t score, void* context)
    {
        heard.push_back({kUpdateLevelScore, ok, score, {}, {}, context});
    }
    void onScore(bool ok, int32_t score, void* context)
    {
        heard.push_back({kUpdateScore, ok, score, {}, {}, context});
    }
    void onUsersLevel(bool ok, const tUserScores& scores, void* context)
    {
        heard.push_back({kGetUsersLevelScore, ok, 0, scores, {}, context});
    }
    void onUsers(bool ok, const tUserScores& scores, void* context)
    {
        heard.push_back({kGetUsersScore, ok, 0, scores, {}, context});
    }
    void onTournament(bool ok, const sTournamentIdReply& reply, void* context)
    {
        heard.push_back({kGetTournamentId, ok, 0, {}, reply, context});
    }
};

class ServerScoreTest : public ::testing::Test
{
  protected:
    // The requests file is written before the profile world restarts and before the resource
    // manager and settings exist. The network variable is set first, since the transport consults
    // it before sending.
    void SetUp() override
    {
        // The transport asks the network check before it sends.
        env.set("ZIRUDORAVE_NETWORK", "on");
        fileTest::writeBytes(profiles.dataFolder() + "game/server_requests.xml", kScoreRequests);
        profiles.restart();
        resources = std::make_unique<Engine::cResourceManager>();
        settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
    }
    // The client goes before the game state, then the profile, then settings and resources. The
    // globals are set back to null so the next test, and checks such as isPlayerLoggedIn, start
    // without them.
    void TearDown() override
    {
        delete g_serverScore;
        g_serverScore = nullptr;
        delete g_gameState;
        g_gameState = nullptr;
        delete Engine::cProfile::instance();
        Engine::cProfile::clearValues();
        settings.reset();
        resources.reset();
    }

    // The client with the server's address as "score_server", its signals heard.
    void makeClient(const std::string& base, const Engine::sHttpTransportOptions* options = nullptr)
    {
        // The address is written to settings before the client is constructed, so the client is
        // built under the base given here.
        settings->setString("network", "score_server", base);
        // Transport options are passed only when a test needs them, as the time-out test does with
        // its 300 ms limit.
        g_serverScore = options != nullptr ? new cServerScore(*options) : new cServerScore();
        g_serverScore->m_updateLevelScore.connect(&listener, &sScoreListener::onLevelScore);
        g_serverScore->m_updateScore.connect(&listener, &sScoreListener::onScore);
        g_serverScore->m_getUsersLevelScore.connect(&listener, &sScoreListener::onUsersLevel);
        g_serverScore->m_getUsersScore.connect(&listener, &sScoreListener::onUsers);
        g_serverScore->m_getTournamentId.connect(&listener, &sScoreListener::onTournament);
    }
    // Sends one request of the kind with the context.
    void send(int32_t kind, void* context)
    {
        // Each kind sends with fixed values: user "7", users "7" and "9", mission "forest_2" or
        // "m1". The default branch serves kGetTournamentId and any other number.
        switch (kind) {
        case kUpdateLevelScore:
            g_serverScore->sendLevelScore("7", "forest_2", 1234, context);
            break;
        case kUpdateScore:
            g_serverScore->sendScore("7", 99, context);
            break;
        case kGetUsersLevelScore:
            g_serverScore->requestUsersLevelScore({"7", "9"}, "m1", context);
            break;
        case kGetUsersScore:
            g_serverScore->requestUsersScore({"7", "9"}, context);
            break;
        default:
            g_serverScore->requestTournamentId(context);
        }
    }
    // Polls like the frame does until every request is announced.
    bool settled()
    {
        // The lambda is true at once when nothing is pending. Otherwise it runs one update, as a
        // frame would, and reports whether that drained the queue. settled returns whatever
        // waitUntil returns.
        return zdtest::waitUntil([&] {
            if (!g_serverScore->hasPendingRequests())
                return true;
            g_serverScore->update();
            return !g_serverScore->hasPendingRequests();
        });
    }
    // Leaves a profile in place with the current mission "forest_2" and a stored best score of
    // 1234. That 1234 is the score the mission send must post.
    void makeGameState()
    {
        g_gameState = new cGameState();
        if (!g_gameState->checkProfileFile())
            g_gameState->loadProfile();
        g_gameState->ensureProfile();
        g_gameState->setMissionName("forest_2");
        g_gameState->setInt(formatStateKeyString(kMissionScore, "forest_2").c_str(), 1234);
    }

    cScopedEnv env;
    profileTest::cProfileWorld profiles;
    std::unique_ptr<Engine::cResourceManager> resources;
    std::unique_ptr<Engine::cSettings> settings;
    sScoreListener listener;
};

// One canned reply and the single announcement it must produce. score, scores and tournament stay
// empty for kinds that do not carry them.
struct sScoreCase {
    const char* name;
    int32_t kind;
    int status;
    const char* body;
    bool ok;
    int32_t score;
    tUserScores scores;
    sTournamentIdReply tournament;
    // What the one log line of a reply that arrived and was refused says;
    // null when no such line is due (taken, or the transfer itself failed).
    const char* refusal = nullptr;
};

class ServerScoreReplyTest : public ServerScoreTest,
                             public ::testing::WithParamInterface<sScoreCase>
{
};

// The reply is checked only after settled, because send itself must announce nothing; delivery
// happens inside update. The address ends in "/" here, and the request paths still resolve.
TEST_P(ServerScoreReplyTest, EachReplyIsAnnouncedOnceOnItsKindsSignal)
{
    const sScoreCase& c = GetParam();
    zdtest::cLoopbackServer server(zdtest::answering(c.status, c.body));
    ASSERT_TRUE(server.running());
    makeClient(server.url("/"));
    int context = 0;
    send(c.kind, &context);
    EXPECT_TRUE(listener.heard.empty()) << "announced only by a later update";
    ASSERT_TRUE(settled());
    ASSERT_EQ(listener.heard.size(), 1u);
    const sScoreAnnouncement& heard = listener.heard[0];
    EXPECT_EQ(heard.kind, c.kind);
    EXPECT_EQ(heard.context, &context);
    EXPECT_EQ(heard.ok, c.ok);
    EXPECT_EQ(heard.score, c.score);
    EXPECT_EQ(heard.scores, c.scores);
    EXPECT_EQ(heard.tournament.tournamentId, c.tournament.tournamentId);
    EXPECT_EQ(heard.tournament.secondsToFinish, c.tournament.secondsToFinish);
    // The client also keeps the tournament id it was given, but only a successful tournament reply
    // is checked for it.
    if (c.kind == kGetTournamentId && c.ok) {
        EXPECT_EQ(g_serverScore->getTournamentId(), c.tournament.tournamentId);
    }
    // Counts log lines starting the refusal, so there is exactly one for a refused reply and none
    // for a taken one. A 500 status or an oversized body also gives none, as the transfer itself
    // failed.
    EXPECT_EQ(profiles.diagnosticsWith("(WW) score server: the reply to "),
              c.refusal != nullptr ? 1 : 0);
    if (c.refusal != nullptr) {
        // requestName gives the kind's name as the refusal line spells it.
        EXPECT_EQ(profiles.diagnosticsWith("the reply to " + requestName(c.kind) +
                                           " is refused: " + c.refusal),
                  1);
    }
}

// An update reply is taken only with "rs" equal to 1 and a whole-number "current_score". Here that
// gives score 250.
const char* const kGoodScore = R"({"rs": 1, "current_score": 250})";
// Scores may be negative: "9" keeps -3, and the list order is kept in the pairs.
const char* const kGoodList = R"([{"user_id": "7", "score": 900}, {"user_id": "9", "score": -3}])";
const tUserScores kGoodPairs = {{"7", 900}, {"9", -3}};
// A well-formed list larger than the reply cap.
const std::string kHugeList = [] {
    std::string list = "[";
    while (list.size() <= kMaxScoreReplyBytes)
        list += R"({"user_id": "0123456789", "score": 1},)";
    return list + R"({"user_id": "x", "score": 1}])";
}();

// Cases worth noting: an "errorCode" field, number or text, refuses the reply even beside "rs": 1.
// A 500 status fails even with a good body and logs no refusal. A numeric tournament id 42 is
// announced as the text "42". The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Replies, ServerScoreReplyTest,
    ::testing::Values(
        sScoreCase{"LevelScoreTaken", kUpdateLevelScore, 200, kGoodScore, true, 250, {}, {}},
        sScoreCase{"ScoreTaken", kUpdateScore, 200, kGoodScore, true, 250, {}, {}},
        sScoreCase{"LevelScoreRs0",
                   kUpdateLevelScore,
                   200,
                   R"({"rs": 0})",
                   false,
                   0,
                   {},
                   {},
                   "\"rs\" is not 1"},
        sScoreCase{"ScoreWithoutCurrent",
                   kUpdateScore,
                   200,
                   R"({"rs": 1})",
                   false,
                   0,
                   {},
                   {},
                   "\"current_score\" is not a whole number"},
        sScoreCase{"ScoreAsText",
                   kUpdateLevelScore,
                   200,
                   R"({"rs": 1, "current_score": "9"})",
                   false,
                   0,
                   {},
                   {},
                   "\"current_score\" is not a whole number"},
        sScoreCase{"ErrorCodeNumber",
                   kUpdateLevelScore,
                   200,
                   R"({"errorCode": 5, "rs": 1, "current_score": 9})",
                   false,
                   0,
                   {},
                   {},
                   "it is no JSON or an error reply"},
        sScoreCase{"ErrorCodeText",
                   kUpdateScore,
                   200,
                   R"({"errorCode": "x", "rs": 1, "current_score": 9})",
                   false,
                   0,
                   {},
                   {},
                   "it is no JSON or an error reply"},
        sScoreCase{"ScoreNotJson",
                   kUpdateLevelScore,
                   200,
                   "<html>ok</html>",
                   false,
                   0,
                   {},
                   {},
                   "it is no JSON or an error reply"},
        sScoreCase{"ScoreStatus500", kUpdateLevelScore, 500, kGoodScore, false, 0, {}, {}},
        sScoreCase{"UsersLevelList", kGetUsersLevelScore, 200, kGoodList, true, 0, kGoodPairs, {}},
        sScoreCase{"UsersList", kGetUsersScore, 200, kGoodList, true, 0, kGoodPairs, {}},
        sScoreCase{"UsersEmptyList", kGetUsersLevelScore, 200, "[]", true, 0, {}, {}},
        sScoreCase{"UsersObject",
                   kGetUsersLevelScore,
                   200,
                   R"({"a": 1})",
                   false,
                   0,
                   {},
                   {},
                   "it is not a list"},
        sScoreCase{"UsersIdNotText",
                   kGetUsersScore,
                   200,
                   R"([{"user_id": 7, "score": 1}])",
                   false,
                   0,
                   {},
                   {},
                   "entry 0 is not"},
        sScoreCase{"UsersScoreMissing",
                   kGetUsersLevelScore,
                   200,
                   R"([{"user_id": "7"}])",
                   false,
                   0,
                   {},
                   {},
                   "entry 0 is not"},
        sScoreCase{"UsersNotJson",
                   kGetUsersScore,
                   200,
                   "nope",
                   false,
                   0,
                   {},
                   {},
                   "it is no JSON or an error reply"},
        sScoreCase{"UsersStatus500", kGetUsersLevelScore, 500, kGoodList, false, 0, {}, {}},
        sScoreCase{"UsersTooLarge", kGetUsersScore, 200, kHugeList.c_str(), false, 0, {}, {}},
        sScoreCase{"TournamentNumber",
                   kGetTournamentId,
                   200,
                   R"({"tournament_id": 42, "seconds_to_finish": 3600.5})",
                   true,
                   0,
                   {},
                   {"42", 3600.5f}},
        sScoreCase{"TournamentText",
                   kGetTournamentId,
                   200,
                   R"({"tournament_id": "t-7", "seconds_to_finish": 10})",
                   true,
                   0,
                   {},
                   {"t-7", 10.0f}},
        sScoreCase{"TournamentNoSeconds",
                   kGetTournamentId,
                   200,
                   R"({"tournament_id": 42})",
                   false,
                   0,
                   {},
                   {},
                   "\"seconds_to_finish\" is not a number"},
        sScoreCase{"TournamentArray",
                   kGetTournamentId,
                   200,
                   "[]",
                   false,
                   0,
                   {},
                   {},
                   "\"tournament_id\" is neither"},
        sScoreCase{"TournamentStatus500",
                   kGetTournamentId,
                   500,
                   R"({"tournament_id": 42, "seconds_to_finish": 1})",
                   false,
                   0,
                   {},
                   {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The server never answers, so each request can end only at the transport's 300 ms total time-out.
// One context per kind, indexed by kind, shows each failure reached the caller of its own request.
TEST_F(ServerScoreTest, ASilentServerFailsEachKindOnceAtTheTransportsTimeOut)
{
    zdtest::cLoopbackServer server([](const std::string&) {
        zdtest::sLoopbackReply out;
        out.m_silent = true;
        return out;
    });
    ASSERT_TRUE(server.running());
    Engine::sHttpTransportOptions options = Engine::defaultHttpTransportOptions();
    options.m_totalTimeoutMs = 300;
    makeClient(server.url(""), &options);
    // Only the addresses of these ints matter; their values are never read.
    int contexts[kServerRequestKinds] = {};
    for (int32_t kind = 0; kind < kServerRequestKinds; ++kind)
        send(kind, &contexts[kind]);
    ASSERT_TRUE(settled());
    ASSERT_EQ(listener.heard.size(), static_cast<size_t>(kServerRequestKinds));
    for (const sScoreAnnouncement& heard : listener.heard) {
        EXPECT_FALSE(heard.ok);
        EXPECT_EQ(heard.context, &contexts[heard.kind]);
    }
}

// An ftp address is refused by the transport at send time, yet the failure is still held back
// until update. One update announces both requests in the order they were sent. A second update
// finds nothing pending and announces nothing more.
TEST_F(ServerScoreTest, ARequestTheTransportRefusesFailsAtTheNextUpdate)
{
    // Not http: the transport refuses every request.
    makeClient("ftp://127.0.0.1:9");
    int context = 0;
    g_serverScore->sendLevelScore("7", "m1", 5, &context);
    g_serverScore->requestUsersLevelScore({"7"}, "m1", &context);
    EXPECT_TRUE(listener.heard.empty());
    g_serverScore->update();
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[0].kind, kUpdateLevelScore);
    EXPECT_EQ(listener.heard[1].kind, kGetUsersLevelScore);
    EXPECT_FALSE(listener.heard[0].ok);
    EXPECT_EQ(listener.heard[1].context, &context);
    EXPECT_FALSE(g_serverScore->hasPendingRequests());
    g_serverScore->update();
    EXPECT_EQ(listener.heard.size(), 2u);
}

// The doubled trailing slash of the base collapses to one before each path. A kind outside the
// table, here kServerRequestKinds itself, has an empty address.
TEST_F(ServerScoreTest, TheFileGivesEachKindItsPathUnderTheSetting)
{
    makeClient("http://127.0.0.1:8/base//");
    EXPECT_EQ(g_serverScore->getAddress(kUpdateLevelScore), "http://127.0.0.1:8/base/level")
        << "the first entry of a name wins, its first word only";
    EXPECT_EQ(g_serverScore->getAddress(kUpdateScore), "http://127.0.0.1:8/base/update_score");
    EXPECT_EQ(g_serverScore->getAddress(kGetUsersLevelScore),
              "http://127.0.0.1:8/base/users_level");
    EXPECT_EQ(g_serverScore->getAddress(kGetUsersScore), "http://127.0.0.1:8/base/users");
    EXPECT_EQ(g_serverScore->getAddress(kGetTournamentId), "http://127.0.0.1:8/base/tournament");
    EXPECT_EQ(g_serverScore->getAddress(kServerRequestKinds), "");
}

// The two requests may reach the server in either order, so the GET is picked out by its prefix.
TEST_F(ServerScoreTest, MissionNamesAndUserIdsArePercentEncoded)
{
    zdtest::cLoopbackServer server(zdtest::answering(200, "[]"));
    ASSERT_TRUE(server.running());
    makeClient(server.url(""));
    // The GET encodes every unreserved-set byte as %XX. "level_id" comes first, then each user_id
    // in list order. A space becomes %20, and the two bytes of "\xC3\xA9" become %C3%A9.
    g_serverScore->requestUsersLevelScore({"7 a&b", "\xC3\xA9#", "x=1"}, "m&1?<'>", nullptr);
    // The POST goes as multipart form data. Its "&" and "=" stay raw, because each field is its
    // own part and cannot split into an extra user_id.
    g_serverScore->sendLevelScore("id&user_id=8", "m&1", 3, nullptr);
    ASSERT_TRUE(settled());
    ASSERT_EQ(server.requests().size(), 2u);
    const std::string get =
        server.requests()[0].find("GET ") == 0 ? server.requests()[0] : server.requests()[1];
    const std::string post =
        server.requests()[0].find("GET ") == 0 ? server.requests()[1] : server.requests()[0];
    EXPECT_EQ(get.rfind("GET /users_level?level_id=m%261%3F%3C%27%3E&user_id=7%20a%26b"
                        "&user_id=%C3%A9%23&user_id=x%3D1 ",
                        0),
              0u)
        << get;
    // Form fields travel as they are, each in its own part.
    EXPECT_EQ(post.rfind("POST /level ", 0), 0u) << post;
    // This would fail if "user_id=8" had been split out as a second field.
    EXPECT_NE(post.find("name=\"user_id\"\r\n\r\nid&user_id=8\r\n"), std::string::npos) << post;
    EXPECT_NE(post.find("name=\"level_id\"\r\n\r\nm&1\r\n"), std::string::npos) << post;
}

// Only the single POST at the end goes out. The social test support supplies the player, whose id
// "fb 42&x" is posted as it is.
TEST_F(ServerScoreTest, AMissionsScoreGoesOnlyForALoggedInPlayerUnderTheirSocialId)
{
    zdtest::cLoopbackServer server(zdtest::answering(200, R"({"rs": 1, "current_score": 1500})"));
    ASSERT_TRUE(server.running());
    makeClient(server.url(""));
    makeGameState();
    createOperationRegistry();

    // No social component, then one without a login: nothing is sent.
    sendMissionScore();
    zdtest::cInstalledSocial social;
    sendMissionScore();
    EXPECT_TRUE(getOperationQueue().empty());

    // A tournament battle's score does not go either.
    social.setLoggedIn(true);
    // The tournament flag is cleared again straight after, so the last send is blocked by nothing.
    g_gameState->setTournamentBattle(true);
    sendMissionScore();
    EXPECT_TRUE(getOperationQueue().empty());
    g_gameState->setTournamentBattle(false);

    // The send is an operation of the queue: its first run sends.
    sendMissionScore();
    // The first run sends. settled waits for the reply, and the second run lets the operation
    // finish and leave the queue.
    runOperations(0.016f);
    ASSERT_TRUE(settled());
    runOperations(0.016f);
    EXPECT_TRUE(getOperationQueue().empty());
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests()[0];
    EXPECT_EQ(request.rfind("POST /level ", 0), 0u) << request;
    for (const std::string part :
         {"name=\"level_id\"\r\n\r\nforest_2\r\n", "name=\"score\"\r\n\r\n1234\r\n",
          "name=\"user_id\"\r\n\r\nfb 42&x\r\n"})
        EXPECT_NE(request.find(part), std::string::npos) << part << "\n" << request;
    // The server's 1500 beats the stored 1234, so the state takes it as the new best score.
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_TRUE(listener.heard[0].ok);
    EXPECT_EQ(listener.heard[0].score, 1500);
    // The server's higher score is the profile's best now.
    EXPECT_EQ(g_gameState->getInt(formatStateKeyString(kMissionScore, "forest_2").c_str(), 0),
              1500);
    deleteOperationRegistry();
}

// The users "u0", "u1", ...; the score of "u<n>" is n.
std::vector<std::string> manyUsers(int count)
{
    std::vector<std::string> users;
    for (int i = 0; i < count; ++i)
        users.push_back("u" + std::to_string(i));
    return users;
}

// A score server as ordinary ones are: a request line longer than 8 KiB is
// refused (414); any other query is answered with the score of every user it
// asks about, except the query numbered failing (from 0), which answers 500.
zdtest::cLoopbackServer::tHandler usersScoreServer(int failing)
{
    auto served = std::make_shared<std::atomic<int>>(0);
    return [failing, served](const std::string& request) {
        zdtest::sLoopbackReply reply;
        const std::string line = request.substr(0, request.find("\r\n"));
        if (line.size() > 8192) {
            reply.m_status = 414;
            return reply;
        }
        if ((*served)++ == failing) {
            reply.m_status = 500;
            return reply;
        }
        std::string body = "[";
        // Each "user_id=u" match starts a number 9 characters on, ending at the next "&" or space.
        // In "...&user_id=u12 HTTP/1.1" that number is "12", so the entry is {"user_id": "u12",
        // "score": 12}.
        for (size_t at = line.find("user_id=u"); at != std::string::npos;
             at = line.find("user_id=u", at + 1)) {
            const size_t start = at + 9;
            const std::string number = line.substr(start, line.find_first_of("& ", start) - start);
            // A comma is added only once the body holds more than the opening "[".
            body += std::string(body.size() > 1 ? "," : "") + R"({"user_id": "u)" + number +
                    R"(", "score": )" + number + "}";
        }
        reply.m_body = body + "]";
        return reply;
    };
}

// Three users fit one query. 5,000 must be split, so more than one request arrives. In the third
// case the second query answers 500, and the whole request still ends in one failed announcement.
TEST_F(ServerScoreTest, ALongListOfUsersIsAskedInBoundedPartsAnsweredAsOne)
{
    const struct {
        const char* what;
        int users;
        int failing;
        bool ok;
    } cases[] = {
        {"three users, one request", 3, -1, true},
        {"5,000 users in parts", 5000, -1, true},
        {"5,000 users, the second part fails", 5000, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zdtest::cLoopbackServer server(usersScoreServer(c.failing));
        ASSERT_TRUE(server.running());
        listener.heard.clear();
        // A fresh client and a cleared listener for each case; makeClient reconnects the listener
        // to the new client.
        delete g_serverScore;
        makeClient(server.url(""));
        const std::vector<std::string> users = manyUsers(c.users);
        int context = 0;
        g_serverScore->requestUsersLevelScore(users, "m1", &context);
        ASSERT_TRUE(settled());
        ASSERT_EQ(listener.heard.size(), 1u) << "one announcement for all the parts";
        EXPECT_EQ(listener.heard[0].ok, c.ok);
        EXPECT_EQ(listener.heard[0].context, &context);
        const std::vector<std::string> requests = server.requests();
        EXPECT_EQ(requests.size() == 1, c.users == 3) << requests.size() << " requests";
        std::set<std::string> asked;
        for (const std::string& request : requests) {
            const std::string line = request.substr(0, request.find("\r\n"));
            // "GET " and " HTTP/1.1" around an address within the bound.
            EXPECT_LE(line.size(), kMaxScoreQueryBytes + 13);
            // Every part repeats the level id before its first user, so each part is a complete
            // query on its own.
            EXPECT_EQ(line.rfind("GET /users_level?level_id=m1&user_id=u", 0), 0u)
                << line.substr(0, 80);
            for (size_t at = line.find("user_id="); at != std::string::npos;
                 at = line.find("user_id=", at + 1))
                asked.insert(line.substr(at + 8, line.find_first_of("& ", at) - at - 8));
        }
        // The users check runs before the failing case is skipped. Even when the second part
        // fails, every part was still sent.
        EXPECT_EQ(asked, std::set<std::string>(users.begin(), users.end()))
            << "every user asked, in one part only";
        if (!c.ok)
            continue;
        tUserScores expected;
        for (int i = 0; i < c.users; ++i)
            expected.emplace_back(users[size_t(i)], i);
        tUserScores heard = listener.heard[0].scores;
        // Each user's score equals its index, so sorting by score restores the order u0, u1, ...
        // whatever order the parts came back in.
        std::sort(heard.begin(), heard.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_EQ(heard, expected);
    }
}

// The operation's first update sends and settled waits for all the parts. Its second update
// reports kOperationDone with the merged list. Its ends, u4999 first and u0 last, show it runs
// from the highest score down.
TEST_F(ServerScoreTest, AScoreRequestForFiveThousandFriendsGetsEveryScore)
{
    zdtest::cLoopbackServer server(usersScoreServer(-1));
    ASSERT_TRUE(server.running());
    makeClient(server.url(""));
    createOperationRegistry();
    {
        cGetUserScoreOperation ask(manyUsers(5000), "m1");
        ask.update(0.016f);
        ASSERT_TRUE(settled());
        EXPECT_EQ(ask.update(0.016f), kOperationDone);
        ASSERT_EQ(ask.getScores().size(), 5000u);
        EXPECT_EQ(ask.getScores().front(), (std::pair<std::string, int32_t>("u4999", 4999)));
        EXPECT_EQ(ask.getScores().back(), (std::pair<std::string, int32_t>("u0", 0)));
        EXPECT_GT(server.requests().size(), 1u);
    }
    deleteOperationRegistry();
}

// Every request kind plus the mission score must fail without opening a request, so
// kServerRequestKinds + 1 announcements are due. They arrive only after the run and the update.
TEST_F(ServerScoreTest, WithoutAnAddressNothingIsSentAndEveryRequestFails)
{
    // Nothing can answer a client without an address, so "nothing sent" is seen
    // where a request would go: no transport opened one or refused its address.
    std::vector<std::string> httpErrors;
    // The sink gathers the transport's error lines, so an address the transport refused would show
    // up here.
    Engine::setHttpErrorSink([&](std::string_view line) { httpErrors.emplace_back(line); });
    const size_t openBefore = Engine::openHttpRequests();
    makeClient("");
    makeGameState();
    zdtest::cInstalledSocial social;
    social.setLoggedIn(true);
    EXPECT_EQ(cServerScore::getBaseAddress(), "");
    for (int32_t kind = 0; kind < kServerRequestKinds; ++kind) {
        EXPECT_EQ(g_serverScore->getAddress(kind), "");
        send(kind, nullptr);
    }
    createOperationRegistry();
    sendMissionScore();
    EXPECT_EQ(Engine::openHttpRequests(), openBefore);
    runOperations(0.016f);
    g_serverScore->update();
    deleteOperationRegistry();
    Engine::setHttpErrorSink({});
    EXPECT_EQ(listener.heard.size(), static_cast<size_t>(kServerRequestKinds) + 1);
    for (const sScoreAnnouncement& heard : listener.heard)
        EXPECT_FALSE(heard.ok);
    EXPECT_EQ(Engine::openHttpRequests(), openBefore);
    // The streamed message is only evaluated when the check fails, so front() is read only from a
    // list that is not empty.
    EXPECT_TRUE(httpErrors.empty()) << httpErrors.front();
}

} // namespace
