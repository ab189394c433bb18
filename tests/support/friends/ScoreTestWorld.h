// A world for the friends' scores tests: a profile with a game state playing
// "forest_2", a score client without an address (replies are handed in through
// announceReply), the operation registry, and a social component whose recording
// delegate keeps every request; friends requests are answered by operation id.
#pragma once

#include "support/friends/SocialTestSupport.h"
#include "support/logic/ProfileTestSupport.h"
#include "support/platform/ScopedEnv.h"

#include "Profile.h"
#include "common/GameObjects.h"
#include "friends/MissionScores.h"
#include "friends/Operations.h"
#include "friends/ScoreOperations.h"
#include "friends/ServerScore.h"
#include "friends/SocialComponent.h"
#include "logic/Settings.h"
#include "resource/ResourceManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scoresTest
{

inline sSocialUser networkUser(const std::string& uid)
{
    return sSocialUser(kSocialUserNetwork, uid, "Name " + uid, "", "");
}

class cScoresWorld : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        env.set("ZIRUDORAVE_NETWORK", "on");
        resources = std::make_unique<Engine::cResourceManager>();
        settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
        g_serverScore = new cServerScore();
        g_gameState = new cGameState();
        if (!g_gameState->checkProfileFile())
            g_gameState->loadProfile();
        g_gameState->ensureProfile();
        g_gameState->setMissionName("forest_2");
        createOperationRegistry();
        social = std::make_unique<zdtest::cInstalledSocial>();
        component = &social->component;
    }
    void TearDown() override
    {
        clearOperations();
        deleteOperationRegistry();
        clearMissionScores();
        social.reset();
        delete g_serverScore;
        g_serverScore = nullptr;
        delete g_gameState;
        g_gameState = nullptr;
        delete Engine::cProfile::instance();
        Engine::cProfile::clearValues();
        settings.reset();
        resources.reset();
    }

    void logIn(const std::string& uid = "me")
    {
        social->delegate.setSessionState(FacebookDelegate::kSessionOpen);
        component->setPlayer(networkUser(uid));
    }
    // The operation ids of the delegate's requests of that kind ("friends",
    // "game_friends").
    std::vector<int32_t> requests(const std::string& what) const
    {
        std::vector<int32_t> ids;
        for (const auto& call : social->delegate.calls)
            if (call.what == what)
                ids.push_back(call.operationId);
        return ids;
    }
    void setStoredScore(const std::string& mission, int score)
    {
        g_gameState->setInt(formatStateKeyString(kMissionScore, mission).c_str(), score);
    }
    int storedScore(const std::string& mission) const
    {
        return g_gameState->getInt(formatStateKeyString(kMissionScore, mission).c_str(), 0);
    }
    // The score server's answer to the request of that operation.
    static void answerScores(int operationId, const std::string& body)
    {
        g_serverScore->announceReply(kGetUsersLevelScore, scoreRequestContext(operationId),
                                     std::vector<uint8_t>(body.begin(), body.end()));
    }
    static void answerSend(int operationId, const std::string& body)
    {
        g_serverScore->announceReply(kUpdateLevelScore, scoreRequestContext(operationId),
                                     std::vector<uint8_t>(body.begin(), body.end()));
    }
    // The social service's answer to a friends request of that operation id.
    static bool answerFriends(int32_t id, bool ok, const std::vector<sSocialUser>& friends)
    {
        iOperation* operation = getOperationRegistry()->find(id);
        if (operation == nullptr)
            return false;
        operation->onFriendsListReceived(ok, friends);
        return true;
    }

    cScopedEnv env;
    profileTest::cProfileWorld profiles;
    std::unique_ptr<Engine::cResourceManager> resources;
    std::unique_ptr<Engine::cSettings> settings;
    std::unique_ptr<zdtest::cInstalledSocial> social;
    FacebookComponent* component = nullptr;
};

} // namespace scoresTest
