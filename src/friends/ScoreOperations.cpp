// The score server's operations; see ScoreOperations.h.
#include "friends/ScoreOperations.h"

#include "Platform.h"
#include "common/GameObjects.h"
#include "friends/SocialComponent.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"

#include <algorithm>
#include <cstdint>

// The id is shifted left one bit and the low bit set: id 5 gives context 11.
void* scoreRequestContext(int operationId)
{
    // Odd values are never the address of an object, and never null.
    const uintptr_t tagged = (uintptr_t(uint32_t(operationId)) << 1) | 1u;
    return reinterpret_cast<void*>(tagged);
}

// An even value, null included, is no context made by scoreRequestContext and answers -1; context
// 11 answers 5.
int operationIdOfContext(void* context)
{
    const uintptr_t tagged = reinterpret_cast<uintptr_t>(context);
    if ((tagged & 1u) == 0)
        return -1;
    return static_cast<int>(static_cast<uint32_t>(tagged >> 1));
}

// An empty list marks the request as sent and failed, so update never asks the server and returns
// the failure at its first call.
cGetUserScoreOperation::cGetUserScoreOperation(const std::vector<std::string>& uids,
                                               const std::string& mission)
    : m_uids(uids), m_mission(mission)
{
    if (m_uids.empty()) {
        Engine::debugPrint("in cGetUserScoreOperation id list is empty");
        m_requestSent = true;
        m_status = kOperationFailed;
        return;
    }
    // The connection is undone in the destructor, so the server's signal cannot reach a deleted
    // operation.
    if (g_serverScore != nullptr)
        g_serverScore->m_getUsersLevelScore.connect(this,
                                                    &cGetUserScoreOperation::onUsersLevelScore);
}

cGetUserScoreOperation::~cGetUserScoreOperation()
{
    if (g_serverScore != nullptr)
        g_serverScore->m_getUsersLevelScore.disconnect(this,
                                                       &cGetUserScoreOperation::onUsersLevelScore);
}

int32_t cGetUserScoreOperation::update(float dt)
{
    // The first update only sends; the time-out counts from the next update, so the sending
    // frame's dt is not counted.
    if (!m_requestSent) {
        m_requestSent = true;
        if (g_serverScore != nullptr)
            g_serverScore->requestUsersLevelScore(m_uids, m_mission, scoreRequestContext(getId()));
        else
            m_status = kOperationFailed;
        return m_status;
    }
    // With dt 0.5, the time left reaches 0 after 40 updates and falls below 0 at the 41st update
    // after the sending one, which fails the operation.
    if (m_status == kOperationRunning) {
        m_timeLeft -= dt;
        if (m_timeLeft < 0.0f)
            m_status = kOperationFailed;
    }
    return m_status;
}

void cGetUserScoreOperation::onUsersLevelScore(bool ok, const tUserScores& scores, void* context)
{
    // Every connected operation hears every reply; the id comparison keeps only this operation's,
    // and a reply after a final status changes nothing.
    if (operationIdOfContext(context) != getId() || m_status != kOperationRunning)
        return;
    if (!ok) {
        m_status = kOperationFailed;
        return;
    }
    // Only the asked users count, each with its first pair of the reply.
    for (const std::string& uid : m_uids) {
        const auto reply = std::find_if(scores.begin(), scores.end(),
                                        [&uid](const auto& pair) { return pair.first == uid; });
        if (reply == scores.end())
            continue;
        // A uid asked twice finds its own entry here and adds nothing, since the reply's first
        // pair is met again.
        const auto kept = std::find_if(m_result.begin(), m_result.end(),
                                       [&uid](const auto& pair) { return pair.first == uid; });
        if (kept == m_result.end())
            m_result.push_back(*reply);
        else
            kept->second = std::max(kept->second, reply->second);
    }
    m_status = kOperationDone;
    // Highest score first, ties by uid in ascending order: ("b",5), ("a",5), ("c",9) become c 9, a
    // 5, b 5.
    std::stable_sort(m_result.begin(), m_result.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
}

cSendPlayerScoreOperation::cSendPlayerScoreOperation(const std::string& mission, int score)
    : m_mission(mission), m_score(score)
{
    // The uid is read once, here; later logins or logouts do not change it.
    if (FacebookComponent* component = getFacebookComponent())
        m_userId = component->getPlayer().uid;
    if (g_serverScore != nullptr)
        g_serverScore->m_updateLevelScore.connect(this,
                                                  &cSendPlayerScoreOperation::onLevelScoreSent);
}

cSendPlayerScoreOperation::~cSendPlayerScoreOperation()
{
    if (g_serverScore != nullptr)
        g_serverScore->m_updateLevelScore.disconnect(this,
                                                     &cSendPlayerScoreOperation::onLevelScoreSent);
}

int32_t cSendPlayerScoreOperation::update(float dt)
{
    if (!m_requestSent) {
        m_requestSent = true;
        if (g_serverScore != nullptr)
            g_serverScore->sendLevelScore(m_userId, m_mission, m_score,
                                          scoreRequestContext(getId()));
        else
            m_status = kOperationFailed;
        return m_status;
    }
    // The time-out only ends a request still waiting: a reply already in stays.
    if (m_status == kOperationRunning && m_timeLeft >= 0.0f) {
        m_timeLeft -= dt;
        if (m_timeLeft < 0.0f)
            m_status = kOperationFailed;
    }
    return m_status;
}

void cSendPlayerScoreOperation::onLevelScoreSent(bool ok, int32_t currentScore, void* context)
{
    if (operationIdOfContext(context) != getId() || m_status != kOperationRunning)
        return;
    if (!ok) {
        m_status = kOperationFailed;
        return;
    }
    // The stored best score is only raised, and the game is saved only then: stored 120 with
    // server 150 stores and saves 150, while server 100 leaves both untouched.
    if (g_gameState != nullptr) {
        const std::string key = formatStateKeyString(kMissionScore, m_mission);
        if (g_gameState->getInt(key.c_str(), 0) < currentScore) {
            g_gameState->setInt(key.c_str(), currentScore);
            g_gameState->SaveGame();
        }
    }
    m_status = kOperationDone;
}

// The friends refresh is a member operation with its own id, so the social delegate answers it
// directly.
cUpdateFriendMissionScoreOperation::cUpdateFriendMissionScoreOperation(const std::string& mission)
    : m_friends(kFriendsListFreshnessMs), m_mission(mission)
{
    FacebookComponent* component = getFacebookComponent();
    if (component == nullptr || !component->isLoggedIn()) {
        Engine::debugPrint("FacebookComponent doesn't exist or player not logined");
        m_status = kOperationFailed;
        return;
    }
    const int stored =
        g_gameState != nullptr
            ? g_gameState->getInt(formatStateKeyString(kMissionScore, mission).c_str(), 0)
            : 0;
    // A stored score of 0 sends nothing, and update then counts the send as done.
    if (stored > 0)
        m_scoreSend = std::make_unique<cSendPlayerScoreOperation>(mission, stored);
}

cUpdateFriendMissionScoreOperation::~cUpdateFriendMissionScoreOperation()
{
    // Each inner operation leaves the registry and disconnects from the score server in its own
    // destructor.
    m_scoreSend.reset();
    m_scoreRequest.reset();
}

const tUserScores& cUpdateFriendMissionScoreOperation::getScores() const
{
    // A static empty list keeps the returned reference valid while no score request exists.
    static const tUserScores none;
    return m_scoreRequest ? m_scoreRequest->getScores() : none;
}

int32_t cUpdateFriendMissionScoreOperation::update(float dt)
{
    // Once final, the status is returned as it is and no inner operation is updated again.
    if (m_status != kOperationRunning)
        return m_status;
    const int friends = m_friends.update(dt);
    const int sent = m_scoreSend ? m_scoreSend->update(dt) : kOperationDone;
    // A failed friends refresh or score send ends the refresh: left running it
    // would stay queued for good, and every reset would queue another.
    if (friends == kOperationFailed || sent == kOperationFailed) {
        m_status = kOperationFailed;
        return m_status;
    }
    // Either part still running keeps the whole running; the score request is not made yet.
    if (friends != kOperationDone || sent != kOperationDone)
        return m_status;
    // Once the request exists, its status becomes the whole's; its first update is the one that
    // sends.
    if (m_scoreRequest) {
        m_status = m_scoreRequest->update(dt);
        return m_status;
    }
    // The player comes first, then the friends in the component's order: player "p" with friends
    // "f1" and "f2" asks {"p","f1","f2"}; the request made here is first updated at the next run.
    if (FacebookComponent* component = getFacebookComponent()) {
        std::vector<std::string> uids;
        uids.reserve(component->getFriends().size() + 1);
        uids.push_back(component->getPlayer().uid);
        for (const sSocialUser& user : component->getFriends())
            uids.push_back(user.uid);
        m_scoreRequest = std::make_unique<cGetUserScoreOperation>(uids, m_mission);
    } else {
        m_status = kOperationFailed;
    }
    return m_status;
}
