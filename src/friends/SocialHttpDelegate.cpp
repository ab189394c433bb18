// The game's social delegate (see SocialHttpDelegate.h).
#include "friends/SocialHttpDelegate.h"

#include "Platform.h"
#include "friends/Operations.h"
#include "interfaces/ISettings.h"
#include "net/IHttpTransport.h"
#include "net/JsonResponse.h"

#include <algorithm>

namespace
{

// send and complete index this array by request kind, so the order of the paths must follow the
// order of eRequest's kinds.
const char* const kSocialPaths[] = {"/login", "/user",        "/friends", "/game_friends",
                                    "/users", "/app_request", "/like"};

std::string withoutTrailingSlashes(std::string base)
{
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

bool isWebAddress(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// A string member no longer than limit; absent counts as empty when optional.
bool readText(const Engine::cJsonValue& object, const char* name, size_t limit, bool required,
              std::string& out, std::string& reason)
{
    const Engine::cJsonValue value = object[name];
    // An optional member that is absent leaves out unchanged and succeeds. One that is present but
    // null fails below as not a text.
    if (value.isNull() && !object.hasMember(name) && !required)
        return true;
    if (!value.isString()) {
        reason = std::string("\"") + name + "\" is not a text";
        return false;
    }
    out = value.getString();
    // Length is measured in bytes: with a limit of 10, an 11-byte value fails. A required member
    // must also be non-empty.
    if (out.size() > limit || (required && out.empty())) {
        reason = std::string("\"") + name + "\" is empty or too long";
        return false;
    }
    return true;
}

} // namespace

bool readSocialUser(const Engine::cJsonValue& value, sSocialUser& user, std::string& reason)
{
    if (!value.isObject()) {
        reason = "a user is not an object";
        return false;
    }
    // Fields are read into a local record and moved into user only when all of them succeed, so
    // user is left as it was on any failure.
    sSocialUser read(kSocialUserNetwork);
    // uid is required. name, email and picture may be absent, but when present each must be text
    // within its bound.
    if (!readText(value, "uid", kMaxSocialUidLength, true, read.uid, reason) ||
        !readText(value, "name", kMaxSocialNameLength, false, read.name, reason) ||
        !readText(value, "email", kMaxSocialNameLength, false, read.email, reason) ||
        !readText(value, "picture", kMaxSocialPictureUrlLength, false, read.pictureUrl, reason))
        return false;
    // Pictures are fetched later: nothing but a web address is ever fetched.
    if (!isWebAddress(read.pictureUrl))
        read.pictureUrl.clear();
    user = std::move(read);
    return true;
}

bool readSocialUsers(const Engine::cJsonValue& root, std::vector<sSocialUser>& users,
                     std::string& reason)
{
    const Engine::cJsonValue list = root["users"];
    if (!list.isArray()) {
        reason = "\"users\" is not a list";
        return false;
    }
    // The count is checked before any entry is read, so an oversized list is refused as a whole.
    if (list.size() > kMaxSocialUsers) {
        reason = "more than " + std::to_string(kMaxSocialUsers) + " users";
        return false;
    }
    std::vector<sSocialUser> read;
    read.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        sSocialUser user;
        if (!readSocialUser(list.at(i), user, reason))
            return false;
        read.push_back(std::move(user));
    }
    // users is replaced only when every entry reads. The first bad entry leaves it as it was, with
    // reason set by readSocialUser.
    users = std::move(read);
    return true;
}

std::string socialServerAddress()
{
    std::string base;
    if (Engine::iSettings* settings = Engine::iSettings::instance())
        settings->getString("network", "social_server", base);
    // Trailing slashes are stripped here too, so that base + "/login" has a single slash.
    return withoutTrailingSlashes(base);
}

cHttpSocialDelegate::cHttpSocialDelegate(const std::string& base)
    : cHttpSocialDelegate(base, Engine::defaultHttpTransportOptions())
{
}

cHttpSocialDelegate::cHttpSocialDelegate(const std::string& base,
                                         const Engine::sHttpTransportOptions& options)
    : m_base(withoutTrailingSlashes(base))
{
    Engine::sHttpTransportOptions capped = options;
    capped.m_maxReplyBytes = std::min(capped.m_maxReplyBytes, kMaxSocialReplyBytes);
    // As in the score client, the caller's options can only lower the reply cap, down to
    // kMaxSocialReplyBytes.
    m_transport.reset(Engine::createHttpTransport(capped));
}

cHttpSocialDelegate::~cHttpSocialDelegate()
{
    // Deleting the transport abandons its requests without completions.
    m_transport.reset();
    // The pending records are freed only after the transport is gone, and no operation is told
    // about them.
    m_pending.clear();
}

void cHttpSocialDelegate::send(eRequest kind, int32_t operationId, std::vector<sField> fields)
{
    auto pending = std::make_unique<sPending>();
    pending->owner = this;
    pending->kind = kind;
    pending->operationId = operationId;
    // Without a session, only a login goes out. Any other kind is marked refused without reaching
    // the transport and fails at the next update, logged with "(no session)".
    if (kind != kLogin && m_session.empty()) {
        pending->refused = true;
    } else {
        std::vector<Engine::sHttpFormField> form;
        form.reserve(fields.size() + 1);
        for (const sField& field : fields)
            form.push_back({field.name.c_str(), field.value.c_str()});
        const std::string url = m_base + kSocialPaths[kind];
        // The record's address is the transport's user data, which onReply uses to reach the
        // owning delegate.
        pending->refused = !m_transport->postForm(url.c_str(), kind, onReply, pending.get(), form);
    }
    // Every request, sent or refused, is recorded, so each one ends through complete.
    m_pending.add(std::move(pending));
}

void cHttpSocialDelegate::update()
{
    if (m_pending.empty())
        return;
    // Refused records are completed with an empty body before the transport polls.
    m_pending.completeRefused([this](sPending* pending) { complete(pending, {}); });
    m_transport->update();
}

void cHttpSocialDelegate::onReply(Engine::sHttpRequest*, std::vector<uint8_t>* body, void* userData)
{
    // The transport belongs to the delegate, so the delegate is alive here.
    auto* pending = static_cast<sPending*>(userData);
    // A null body, meaning a failed transfer, becomes an empty one, which complete reports as "no
    // reply".
    pending->owner->complete(pending, body != nullptr ? *body : std::vector<uint8_t>());
}

void cHttpSocialDelegate::complete(sPending* pending, const std::vector<uint8_t>& body)
{
    // take yields null for a record that was already completed, so a second completion is ignored.
    // taken frees the record when complete returns.
    const std::unique_ptr<sPending> taken = m_pending.take(pending);
    if (taken == nullptr)
        return;
    const char* path = kSocialPaths[taken->kind];
    // Refused sends skip reply parsing; they are logged and failed.
    if (taken->refused) {
        Engine::debugPrint("(WW) social service: %s was not sent%s", path,
                           m_session.empty() ? " (no session)" : "");
        fail(*taken);
        return;
    }
    Engine::cJsonDocument document;
    std::string reason;
    if (body.empty()) {
        reason = "no reply";
    } else if (Engine::parseJsonResponse(body, document) && document.root().isObject()) {
        if (deliver(*taken, document.root(), reason))
            return;
    } else if (reason.empty()) {
        reason = "not a JSON object";
    }
    Engine::debugPrint("(WW) social service: the reply to %s is refused: %s", path, reason.c_str());
    fail(*taken);
}

bool cHttpSocialDelegate::deliver(const sPending& pending, const Engine::cJsonValue& root,
                                  std::string& reason)
{
    const cOperationRegistry* registry = getOperationRegistry();
    // The operation may be gone. The reply is still checked and, for a login, the session is still
    // stored.
    iOperation* operation = registry != nullptr ? registry->find(pending.operationId) : nullptr;
    switch (pending.kind) {
    case kLogin: {
        sSocialUser player;
        std::string session;
        if (!readText(root, "session", kMaxSocialSessionLength, true, session, reason) ||
            !readSocialUser(root["user"], player, reason))
            return false;
        // The session is stored only from a valid login reply. Every later request sends it in its
        // "session" field.
        m_session = std::move(session);
        m_sessionState = kSessionOpen;
        if (operation != nullptr)
            operation->onLoginReply(true, player);
        return true;
    }
    case kUserData: {
        sSocialUser user;
        if (!readSocialUser(root["user"], user, reason))
            return false;
        if (operation != nullptr)
            operation->onUserDataReply(true, user);
        return true;
    }
    case kFriends:
    case kGameFriends:
    case kUsersData: {
        std::vector<sSocialUser> users;
        if (!readSocialUsers(root, users, reason))
            return false;
        // Without an operation, the list is read and dropped, which still counts as success.
        if (operation == nullptr)
            return true;
        if (pending.kind == kUsersData)
            operation->onUsersDataReply(true, users);
        else
            operation->onFriendsListReceived(true, users);
        return true;
    }
    case kLike: {
        if (!root["liked"].isBool()) {
            reason = "\"liked\" is not true or false";
            return false;
        }
        // Kept for whoever asks; the answer announces nothing.
        m_liked = root["liked"].getBool();
        return true;
    }
    case kAppRequest:
        // The app request counts as taken only when "ok" is exactly true. false, a missing member
        // or a non-boolean fails it.
        if (!root["ok"].isBool() || !root["ok"].getBool()) {
            reason = "the request was not taken";
            return false;
        }
        return true;
    }
    return true;
}

void cHttpSocialDelegate::fail(const sPending& pending)
{
    // A failed login closes the session state only while no session exists. A session from an
    // earlier login stays open.
    if (pending.kind == kLogin && m_session.empty())
        m_sessionState = kSessionClosed;
    const cOperationRegistry* registry = getOperationRegistry();
    iOperation* operation = registry != nullptr ? registry->find(pending.operationId) : nullptr;
    if (operation == nullptr)
        return;
    // Like checks and app requests have no callback here, so their failures reach no operation.
    switch (pending.kind) {
    case kLogin:
        operation->onLoginReply(false, sSocialUser(kSocialUserUnknown));
        break;
    case kUserData:
        operation->onUserDataReply(false, sSocialUser(kSocialUserUnknown));
        break;
    case kFriends:
    case kGameFriends:
        operation->onFriendsListReceived(false, {});
        break;
    case kUsersData:
        operation->onUsersDataReply(false, {});
        break;
    default:
        break;
    }
}

void cHttpSocialDelegate::login(int32_t operationId, int32_t)
{
    // A login while a session is already open keeps the state open instead of returning it to
    // opening.
    if (m_sessionState != kSessionOpen)
        m_sessionState = kSessionOpening;
    // Login sends only the app id. Its reply brings the session that every other request needs.
    send(kLogin, operationId, {{"app_id", Engine::getAppId()}});
}

void cHttpSocialDelegate::requestUserData(const std::string& uid, int32_t operationId, int32_t)
{
    send(kUserData, operationId, {{"session", m_session}, {"uid", uid}});
}

void cHttpSocialDelegate::requestFriends(const std::string& uid, int32_t operationId, int32_t)
{
    send(kFriends, operationId, {{"session", m_session}, {"uid", uid}});
}

void cHttpSocialDelegate::requestGameFriends(const std::string& uid, int32_t operationId, int32_t)
{
    send(kGameFriends, operationId, {{"session", m_session}, {"uid", uid}});
}

void cHttpSocialDelegate::checkLike(const std::string& uid, const std::string& pageId, int32_t,
                                    int32_t)
{
    // Operation id 0 is passed, and deliver has no callback for kLike, so the answer is only kept
    // in m_liked.
    send(kLike, 0, {{"session", m_session}, {"uid", uid}, {"page", pageId}});
}

void cHttpSocialDelegate::sendAppRequest(const std::string& recipients, const std::string& message,
                                         const std::string& data)
{
    send(kAppRequest, 0,
         {{"session", m_session}, {"to", recipients}, {"message", message}, {"data", data}});
}

void cHttpSocialDelegate::requestUsersData(const std::vector<std::string>& uids,
                                           int32_t operationId, int32_t)
{
    std::vector<sField> fields{{"session", m_session}};
    // Lists longer than kMaxSocialUsers are cut to that many. Each id is sent as a repeated "uid"
    // field after the session, and readSocialUsers holds the reply to the same bound.
    const size_t count = std::min(uids.size(), kMaxSocialUsers);
    fields.reserve(count + 1);
    for (size_t i = 0; i < count; ++i)
        fields.push_back({"uid", uids[i]});
    send(kUsersData, operationId, std::move(fields));
}
