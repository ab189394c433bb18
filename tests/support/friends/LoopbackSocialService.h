// A social service on 127.0.0.1 for the social layer's tests, speaking the
// game's own protocol (src/friends/SocialHttpDelegate.h) over the loopback HTTP
// server: the test scripts the player, the users, the friends, the game friends
// and the like state; every request is checked for the session the login gave.
// A path can be given a reply of the test's own (a malformed one) or a delay.
#pragma once

#include "support/net/LoopbackServer.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zdtest
{

struct sSocialServiceUser {
    std::string uid;
    std::string name;
    std::string email;
    std::string picture;
};

class cLoopbackSocialService
{
  public:
    cLoopbackSocialService();

    bool running() const { return m_server.running(); }
    // The address to set as "social_server".
    std::string base() const { return m_server.url(""); }

    // The script; each may be changed while the service runs.
    void setPlayer(const sSocialServiceUser& player);
    void addUser(const sSocialServiceUser& user);
    void setFriends(const std::vector<std::string>& uids);
    void setGameFriends(const std::vector<std::string>& uids);
    void setLiked(bool liked);
    // The reply to every request of that path ("/friends") from now on.
    void setReply(const std::string& path, int status, const std::string& body);
    // That path is answered from the script again.
    void clearReply(const std::string& path);
    // Requests of that path are answered only after this many milliseconds.
    void setDelay(const std::string& path, int milliseconds);

    // The paths asked so far, in arrival order.
    std::vector<std::string> paths() const;
    // The form fields of the requests of that path, in arrival order.
    std::vector<std::multimap<std::string, std::string>> fields(const std::string& path) const;

    static const char* const kSession;

  private:
    sLoopbackReply answer(const std::string& request);
    std::string userJson(const std::string& uid) const;
    std::string usersJson(const std::vector<std::string>& uids) const;

    mutable std::mutex m_mutex;
    sSocialServiceUser m_player;
    std::map<std::string, sSocialServiceUser> m_users;
    std::vector<std::string> m_friends;
    std::vector<std::string> m_gameFriends;
    bool m_liked = false;
    std::map<std::string, sLoopbackReply> m_replies;
    std::map<std::string, int> m_delays;
    std::vector<std::pair<std::string, std::multimap<std::string, std::string>>> m_asked;
    // Last: it calls answer() until it is stopped.
    cLoopbackServer m_server;
};

// The fields of a multipart/form-data body (simple values, no nested parts).
std::multimap<std::string, std::string> parseFormFields(const std::string& request);

} // namespace zdtest
