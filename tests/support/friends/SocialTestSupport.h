// A social layer for tests: a component with a delegate that only records what
// it is asked and whose session state the test sets, both installed for the
// helper's lifetime.
#pragma once

#include "friends/SocialComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zdtest
{

class cRecordingSocialDelegate : public FacebookDelegate
{
  public:
    struct sCall {
        std::string what;
        std::string uid;
        int32_t operationId = 0;
        std::vector<std::string> uids;
    };

    void setSessionState(int32_t state) { m_sessionState = state; }

    void update() override { ++updates; }
    void login(int32_t operationId, int32_t) override
    {
        calls.push_back({"login", {}, operationId});
    }
    void requestUserData(const std::string& uid, int32_t operationId, int32_t) override
    {
        calls.push_back({"user", uid, operationId});
    }
    void requestFriends(const std::string& uid, int32_t operationId, int32_t) override
    {
        calls.push_back({"friends", uid, operationId});
    }
    void requestGameFriends(const std::string& uid, int32_t operationId, int32_t) override
    {
        calls.push_back({"game_friends", uid, operationId});
    }
    void checkLike(const std::string& uid, const std::string& pageId, int32_t, int32_t) override
    {
        calls.push_back({"like", uid, 0, {pageId}});
    }
    void sendAppRequest(const std::string& recipients, const std::string& message,
                        const std::string& data) override
    {
        calls.push_back({"app_request", recipients, 0, {message, data}});
    }
    void requestUsersData(const std::vector<std::string>& uids, int32_t operationId,
                          int32_t) override
    {
        calls.push_back({"users", {}, operationId, uids});
    }

    std::vector<sCall> calls;
    int updates = 0;
};

// Installs a component and its recording delegate; logged out at first.
class cInstalledSocial
{
  public:
    cInstalledSocial() : component(&delegate)
    {
        setFacebookDelegate(&delegate);
        setFacebookComponent(&component);
    }
    ~cInstalledSocial()
    {
        setFacebookComponent(nullptr);
        setFacebookDelegate(nullptr);
    }
    cInstalledSocial(const cInstalledSocial&) = delete;
    cInstalledSocial& operator=(const cInstalledSocial&) = delete;

    // Logged in: an open session and a social record with that uid; logged out:
    // a closed session and the local player's record.
    void setLoggedIn(bool loggedIn, const std::string& uid = "fb 42&x")
    {
        delegate.setSessionState(loggedIn ? FacebookDelegate::kSessionOpen
                                          : FacebookDelegate::kSessionClosed);
        component.setPlayer(loggedIn ? sSocialUser(kSocialUserNetwork, uid, "Ada", "", "")
                                     : sSocialUser(kSocialUserLocalPlayer));
    }

    cRecordingSocialDelegate delegate;
    FacebookComponent component;
};

} // namespace zdtest
