// The end of a mission's score send: to a loopback HTTP server set as the
// app setting "score_server", a form POST of the mission's best score; the
// server's answers read as taken or refused. Without a server, or after a
// tournament battle, nothing is sent.
#include "support/logic/ProfileTestSupport.h"
#include "support/net/LoopbackServer.h"
#include "support/platform/ScopedEnv.h"

#include "Platform.h"
#include "Profile.h"
#include "TextConversions.h"
#include "common/AppSettings.h"
#include "common/GameObjects.h"
#include "friends/ServerScore.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace
{

class ServerScoreTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_savedSettings = appSettingsMap;
        // The transport asks the network check before it sends.
        env.set("ZIRUDORAVE_NETWORK", "on");
        g_gameState = new cGameState();
        if (!g_gameState->checkProfileFile())
            g_gameState->loadProfile();
        g_gameState->ensureProfile();
        g_gameState->setMissionName("forest_2");
        g_gameState->setInt(formatStateKeyString(kMissionScore, "forest_2").c_str(), 1234);
        g_serverScore = new cServerScore();
    }
    void TearDown() override
    {
        delete g_serverScore;
        g_serverScore = nullptr;
        delete g_gameState;
        g_gameState = nullptr;
        delete Engine::cProfile::instance();
        Engine::cProfile::clearValues();
        appSettingsMap = m_savedSettings;
    }

    // Polls like the frame does until the answer is in, a few seconds at most.
    bool answered()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (g_serverScore->hasPendingRequests() && std::chrono::steady_clock::now() < until) {
            g_serverScore->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !g_serverScore->hasPendingRequests();
    }

    cScopedEnv env;
    profileTest::cProfileWorld profiles;
    std::map<std::string, std::u16string> m_savedSettings;
};

struct sReplyCase {
    const char* name;
    int status;
    const char* body;
    bool ok;
    int currentScore;
};

class ServerScoreReplyTest : public ServerScoreTest,
                             public ::testing::WithParamInterface<sReplyCase>
{
};

TEST_P(ServerScoreReplyTest, TheBestScoreIsPostedAndTheAnswerRead)
{
    const sReplyCase& reply = GetParam();
    zdtest::cLoopbackServer server([&reply](const std::string&) {
        zdtest::sLoopbackReply out;
        out.m_status = reply.status;
        out.m_body = reply.body;
        return out;
    });
    ASSERT_TRUE(server.running());
    appSettingsMap["score_server"] = utf8ToWide(server.url("/"));

    sendMissionScore();
    ASSERT_TRUE(answered());
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests().front();
    EXPECT_EQ(request.rfind("POST /update_level_score ", 0), 0u) << request;
    const std::map<std::string, std::string> fields = {
        {"level_id", "forest_2"}, {"score", "1234"}, {"user_id", Engine::getDeviceId()}};
    for (const auto& [name, value] : fields)
        EXPECT_NE(request.find("name=\"" + name + "\"\r\n\r\n" + value + "\r\n"), std::string::npos)
            << name << "\n"
            << request;
    EXPECT_EQ(g_serverScore->getReplyCount(), 1);
    EXPECT_EQ(g_serverScore->getLastReply().ok, reply.ok);
    EXPECT_EQ(g_serverScore->getLastReply().currentScore, reply.currentScore);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ServerScoreReplyTest,
    ::testing::Values(sReplyCase{"Taken", 200, R"({"rs": 1, "current_score": 1500})", true, 1500},
                      sReplyCase{"Refused", 200, R"({"rs": 0})", false, 0},
                      sReplyCase{"ErrorCode", 200, R"({"errorCode": 5, "rs": 1,
                                 "current_score": 9})",
                                 false, 0},
                      sReplyCase{"ScoreNotANumber", 200, R"({"rs": 1, "current_score": "9"})",
                                 false, 0},
                      sReplyCase{"NotJson", 200, "<html>ok</html>", false, 0},
                      sReplyCase{"ServerError", 500, R"({"rs": 1, "current_score": 9})", false, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ServerScoreTest, WithoutAServerOrInATournamentNothingIsSent)
{
    zdtest::cLoopbackServer server([](const std::string&) { return zdtest::sLoopbackReply{}; });
    ASSERT_TRUE(server.running());
    appSettingsMap["score_server"] = u"";
    EXPECT_EQ(cServerScore::getScoreUrl(), "");
    sendMissionScore();
    EXPECT_FALSE(g_serverScore->hasPendingRequests());

    appSettingsMap["score_server"] = utf8ToWide(server.url("//"));
    EXPECT_EQ(cServerScore::getScoreUrl(), server.url("/update_level_score"));
    g_gameState->setTournamentBattle(true);
    sendMissionScore();
    EXPECT_FALSE(g_serverScore->hasPendingRequests());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
