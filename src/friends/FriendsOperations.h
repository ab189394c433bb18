// The operations that fetch the player's friends from the social network: all
// of them, or those who play the game. Each asks once, at its first update;
// the answer reaches it through onFriendsListReceived, by its id. Without a
// social component or a login they fail at once.
#pragma once

#include "friends/Operations.h"
#include "friends/SocialUser.h"

#include <cstdint>
#include <vector>

class cGetFriendsListOperation : public cOperation
{
  public:
    cGetFriendsListOperation();

    int32_t update(float dt) override;
    // The social network's answer; done only after the request went out.
    void onFriendsListReceived(bool success, const std::vector<sSocialUser>& friends) override;

    const std::vector<sSocialUser>& getFriends() const { return m_friends; }

  protected:
    std::vector<sSocialUser> m_friends;
    bool m_requestSent = false;
};

// How fresh a friends list may be and still serve a mission's score refresh:
// 180 milliseconds. Only a list fetched in the same moment (a refresh started
// by the arrival of the list itself) is taken as it is; every later refresh
// asks the social network again, so friends who joined since are seen.
inline constexpr uint32_t kFriendsListFreshnessMs = 180u;

class cGetGameFriendsListOperation : public cGetFriendsListOperation
{
  public:
    // Done at once, asking nothing, when the component's friends list was
    // fetched less than freshnessMs milliseconds ago.
    explicit cGetGameFriendsListOperation(uint32_t freshnessMs);

    int32_t update(float dt) override;
    // On success the list becomes the component's friends list and the
    // current mission's friends' scores are refreshed.
    void onFriendsListReceived(bool success, const std::vector<sSocialUser>& friends) override;
};
