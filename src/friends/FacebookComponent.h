// The social component: the player's own record, the friends list and the
// forwarding of the game's social requests to the delegate (FacebookDelegate.h).
// The game makes one, with its delegate, only when the setting "social_server" is
// set; while the instance pointer is empty every social feature rests and the
// player is never logged in.
#pragma once

#include "friends/SocialUser.h"

#include <cstdint>
#include <string>
#include <vector>

class FacebookDelegate;

class FacebookComponent
{
  public:
    // The delegate the forwarding operations use: the one given here, else the
    // installed one (getFacebookDelegate) at the time of each call.
    explicit FacebookComponent(FacebookDelegate* delegate = nullptr);
    virtual ~FacebookComponent();

    // The player's record has kind 2 (a social login).
    bool isLoggedIn() const { return m_player.kind == kSocialUserNetwork; }
    const sSocialUser& getPlayer() const { return m_player; }
    // Copies the record in (after a successful authorisation).
    void setPlayer(const sSocialUser& player) { m_player = player; }

    const std::vector<sSocialUser>& getFriends() const { return m_friends; }
    // The low 32 bits of the millisecond clock at the last setFriends; 0 before.
    uint32_t getFriendsUpdateTime() const { return m_friendsUpdateTime; }
    // Stamps the update time, then replaces the list by a copy of friends.
    void setFriends(const std::vector<sSocialUser>& friends);

    // The player's record for the player's uid (even when a friend has the same
    // uid), else the first friend with that uid. A uid nobody has appends one
    // record of kind 3 to the friends and returns it, so references into the
    // friends list taken before do not survive the call; at most
    // kMaxUnknownUsers such records are appended, past that a shared kind-3
    // record is returned instead.
    const sSocialUser& findUser(const std::string& uid);
    static constexpr size_t kMaxUnknownUsers = 1000;

    // The delegate's session state; 0 without a delegate.
    int32_t getSessionState() const;

    // Forwarded to the delegate unchanged; nothing without one.
    void update();
    void login(int32_t operationId, int32_t flags = 0);
    void requestUserData(const std::string& uid, int32_t operationId, int32_t flags = 0);
    void requestFriends(const std::string& uid, int32_t operationId, int32_t flags = 0);
    void requestGameFriends(const std::string& uid, int32_t operationId, int32_t flags = 0);
    void checkLike(const std::string& uid, const std::string& pageId, int32_t = 0, int32_t = 0);
    void sendAppRequest(const std::string& recipients, const std::string& message, int32_t = 0,
                        int32_t = 0);
    void requestUsersData(const std::vector<std::string>& uids, int32_t operationId,
                          int32_t flags = 0);

    // A request to friends with its data text; the delegate's application request.
    virtual void sendRequest(const std::string& recipients, const std::string& message,
                             const std::string& data, int32_t = 0, int32_t = 0, int32_t = 0);

    // Opens the feed share page (openFacebookFeedDialog); the three texts are
    // not used: the page's texts are the game's own.
    void postToFeed(const std::string& title, const std::string& caption,
                    const std::string& description, void (*callback)(int));

    int32_t getStatus() const { return 1; }
    int32_t getLikesCount() const { return 100000; }

  private:
    FacebookDelegate* delegate() const;

    sSocialUser m_player{kSocialUserLocalPlayer};
    std::vector<sSocialUser> m_friends;
    uint32_t m_friendsUpdateTime = 0;
    size_t m_unknownUsers = 0;
    // What findUser returns for an unknown uid once the limit is reached.
    sSocialUser m_overflowUser;
    FacebookDelegate* m_delegate = nullptr;
};

// The installed component, or null. Not owned through these.
FacebookComponent* getFacebookComponent();
void setFacebookComponent(FacebookComponent* component);
