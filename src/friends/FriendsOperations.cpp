// The friends list operations; see FriendsOperations.h.
#include "friends/FriendsOperations.h"

#include "Platform.h"
#include "events/AchievementRules.h"
#include "friends/MissionScores.h"
#include "friends/SocialComponent.h"
#include "system/GameState.h"

namespace
{

// The component when its player is logged in, else null.
FacebookComponent* loggedInComponent()
{
    // Operations for the friends list. Each asks the component once, from its first update, with
    // the player's uid and its own operation id, then returns its status on every update until the
    // reply sets it. Both fail at construction when there is no component or the player is not
    // logged in. The game-friends variant can finish at construction when the stored list is
    // fresh; on success it stores the list, asks for the current mission's scores and counts the
    // friends.
    FacebookComponent* component = getFacebookComponent();
    return component != nullptr && component->isLoggedIn() ? component : nullptr;
}

} // namespace

cGetFriendsListOperation::cGetFriendsListOperation()
{
    if (loggedInComponent() == nullptr) {
        Engine::debugPrint("can't find facebook_comp or player not logined");
        // Marking the request as sent keeps update from ever sending one, so the failed status is
        // returned straight away.
        m_requestSent = true;
        m_status = kOperationFailed;
    }
}

int32_t cGetFriendsListOperation::update(float)
{
    if (!m_requestSent) {
        // The flag is set before the call, so the request goes out at most once; if the component
        // has gone by then, the status stays unchanged.
        m_requestSent = true;
        if (FacebookComponent* component = getFacebookComponent())
            component->requestFriends(component->getPlayer().uid, getId(), 0);
    }
    return m_status;
}

void cGetFriendsListOperation::onFriendsListReceived(bool success,
                                                     const std::vector<sSocialUser>& friends)
{
    m_status = success ? kOperationDone : kOperationFailed;
    m_friends = friends;
}

cGetGameFriendsListOperation::cGetGameFriendsListOperation(uint32_t freshnessMs)
{
    FacebookComponent* component = loggedInComponent();
    if (component == nullptr)
        return; // the base failed already
    const uint32_t now = static_cast<uint32_t>(Engine::getTimeMs());
    const uint32_t updated = component->getFriendsUpdateTime();
    // Example: updated 5000, now 20000, freshness 30000 gives 15000 < 30000, so it is done without
    // a request. The unsigned subtraction stays right across a 32-bit clock wrap. An updated value
    // of 0 means the list was never set, and a freshness of 0 is never fresh.
    if (updated != 0 && now - updated < freshnessMs) {
        m_status = kOperationDone;
        m_requestSent = true;
    }
}

int32_t cGetGameFriendsListOperation::update(float)
{
    if (!m_requestSent) {
        m_requestSent = true;
        if (FacebookComponent* component = getFacebookComponent())
            component->requestGameFriends(component->getPlayer().uid, getId(), 0);
    }
    return m_status;
}

void cGetGameFriendsListOperation::onFriendsListReceived(bool success,
                                                         const std::vector<sSocialUser>& friends)
{
    // The base sets the status and copies the list first; everything after that runs only on
    // success.
    cGetFriendsListOperation::onFriendsListReceived(success, friends);
    FacebookComponent* component = getFacebookComponent();
    if (m_status != kOperationDone || component == nullptr)
        return;
    component->setFriends(friends);
    if (g_gameState != nullptr && !g_gameState->getMissionName().empty())
        requestMissionScoresUpdate(g_gameState->getMissionName());
    // The count is the size of the whole received list.
    countNewFriendsInGame(static_cast<int>(friends.size()));
}
