// The social service's side of the social layer: the object that carries the
// game's requests (login, user data, friends, game friends, users data, the like
// check and application requests) to a social service and brings the answers
// back. The game makes one only when the setting "social_server" is set
// (SocialHttpDelegate.h); tests install scripted ones.
//
// Answers reach the operation that asked through its id: the delegate looks
// the id up in the operation registry (Operations.h) and calls the matching
// reply function of iSocialReplyTarget on it, on the main thread, from its own
// update(). An id that is no longer registered drops the answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FacebookDelegate
{
  public:
    enum eSessionState : int32_t {
        kSessionClosed = 0,
        kSessionOpening = 1,
        kSessionOpen = 2,
    };

    virtual ~FacebookDelegate();

    // The frame's poll: answers are delivered from here and nowhere else.
    virtual void update() = 0;
    // Opens a session; answered through onLoginReply.
    virtual void login(int32_t operationId, int32_t flags) = 0;
    // The record of one user ("me" for the player); answered through onUserDataReply.
    virtual void requestUserData(const std::string& uid, int32_t operationId, int32_t flags) = 0;
    // The player's friends; answered through onFriendsListReceived.
    virtual void requestFriends(const std::string& uid, int32_t operationId, int32_t flags) = 0;
    // The player's friends who play the game; answered through onFriendsListReceived.
    virtual void requestGameFriends(const std::string& uid, int32_t operationId, int32_t flags) = 0;
    // Whether the player likes the game's page; no operation waits for it.
    virtual void checkLike(const std::string& uid, const std::string& pageId, int32_t, int32_t) = 0;
    // A request to friends (recipients empty: the player chooses); nothing answers.
    virtual void sendAppRequest(const std::string& recipients, const std::string& message,
                                const std::string& data) = 0;
    // The records of these users; answered through onUsersDataReply.
    virtual void requestUsersData(const std::vector<std::string>& uids, int32_t operationId,
                                  int32_t flags) = 0;

    // eSessionState; only kSessionOpen lets the player count as logged in.
    int32_t getSessionState() const { return m_sessionState; }

  protected:
    int32_t m_sessionState = kSessionClosed;
};

// The installed delegate, or null (the game's, made at start when a social
// server is set). Not owned through these.
FacebookDelegate* getFacebookDelegate();
void setFacebookDelegate(FacebookDelegate* delegate);
