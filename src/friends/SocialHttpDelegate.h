// The game's social delegate: speaks a small JSON protocol of its own to the
// social service at the setting "social_server" (section "network" of
// sys/settings.xml; empty by default, and then no delegate and no social
// component exist). Every request is a multipart/form-data POST to
// <social_server><path>; every reply is one JSON object (README.md, "Network"):
//   /login         -                          {"session": s, "user": user}
//   /user          session, uid ("me")        {"user": user}
//   /friends       session, uid               {"users": [user, ...]}
//   /game_friends  session, uid               {"users": [user, ...]}
//   /users         session, uid (repeated)    {"users": [user, ...]}
//   /app_request   session, to, message, data {"ok": true}
//   /like          session, uid, page         {"liked": true|false}
// where user is {"uid": s, "name": s, "email": s, "picture": s}, uid required.
//
// Replies are untrusted: the transport caps their size, the shapes are checked,
// at most kMaxSocialUsers records and bounded texts are taken, and a picture
// address other than http or https is dropped. A refused reply is one log line
// and answers its operation as failed. Answers are delivered from update() only,
// on the main thread, to the operation registered under the request's id (see
// Operations.h); an id no longer registered drops the answer.
#pragma once

#include "friends/FacebookDelegate.h"
#include "friends/PendingRequests.h"
#include "friends/SocialUser.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class iHttpTransport;
class cJsonValue;
struct sHttpFormField;
struct sHttpRequest;
struct sHttpTransportOptions;
} // namespace Engine

inline constexpr size_t kMaxSocialReplyBytes = 2 * 1024 * 1024;
inline constexpr size_t kMaxSocialUsers = 5000;
inline constexpr size_t kMaxSocialUidLength = 128;
inline constexpr size_t kMaxSocialNameLength = 256;
inline constexpr size_t kMaxSocialPictureUrlLength = 2048;
inline constexpr size_t kMaxSocialSessionLength = 512;

// Reads one user record of the protocol; false (with the reason) for a bad one.
// The record gets kind 2.
bool readSocialUser(const Engine::cJsonValue& value, sSocialUser& user, std::string& reason);
// Reads {"users": [...]}; false (with the reason) for a bad shape or too many.
bool readSocialUsers(const Engine::cJsonValue& root, std::vector<sSocialUser>& users,
                     std::string& reason);

class cHttpSocialDelegate final : public FacebookDelegate
{
  public:
    // base: the service's address, trailing slashes ignored.
    explicit cHttpSocialDelegate(const std::string& base);
    cHttpSocialDelegate(const std::string& base, const Engine::sHttpTransportOptions& options);
    ~cHttpSocialDelegate() override;

    void update() override;
    void login(int32_t operationId, int32_t flags) override;
    void requestUserData(const std::string& uid, int32_t operationId, int32_t flags) override;
    void requestFriends(const std::string& uid, int32_t operationId, int32_t flags) override;
    void requestGameFriends(const std::string& uid, int32_t operationId, int32_t flags) override;
    void checkLike(const std::string& uid, const std::string& pageId, int32_t, int32_t) override;
    void sendAppRequest(const std::string& recipients, const std::string& message,
                        const std::string& data) override;
    void requestUsersData(const std::vector<std::string>& uids, int32_t operationId,
                          int32_t flags) override;

    // The last like check's answer.
    bool isLiked() const { return m_liked; }
    bool hasPendingRequests() const { return !m_pending.empty(); }
    const std::string& getBase() const { return m_base; }

  private:
    enum eRequest : int32_t {
        kLogin,
        kUserData,
        kFriends,
        kGameFriends,
        kUsersData,
        kAppRequest,
        kLike,
    };
    struct sPending {
        cHttpSocialDelegate* owner = nullptr;
        eRequest kind = kLogin;
        int32_t operationId = 0;
        // Not sent (no session, or the transport would not take it): it fails
        // at the next update.
        bool refused = false;
    };
    struct sField {
        std::string name;
        std::string value;
    };

    void send(eRequest kind, int32_t operationId, std::vector<sField> fields);
    static void onReply(Engine::sHttpRequest* request, std::vector<uint8_t>* body, void* userData);
    void complete(sPending* pending, const std::vector<uint8_t>& body);
    // Reads the reply and answers the operation; false when the reply is refused.
    bool deliver(const sPending& pending, const Engine::cJsonValue& root, std::string& reason);
    void fail(const sPending& pending);

    std::string m_base;
    std::string m_session;
    bool m_liked = false;
    cPendingRequests<sPending> m_pending;
    std::unique_ptr<Engine::iHttpTransport> m_transport;
};

// The service's address from the settings, without trailing slashes; empty when unset.
std::string socialServerAddress();
