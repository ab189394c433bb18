// The loopback social service (see LoopbackSocialService.h).
#include "support/friends/LoopbackSocialService.h"

#include <chrono>
#include <thread>

namespace zdtest
{

// The token that /login returns; every other path is refused with 403 unless a "session" form
// field equals it.
const char* const cLoopbackSocialService::kSession = "session-7";

namespace
{

// Puts text in JSON quotes, putting a backslash before each quote and backslash: a"b becomes
// "a\"b".
std::string jsonText(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Takes the text between the first and second spaces of the request line: "POST /friends HTTP/1.1"
// gives "/friends". A query string stays part of the path, and a line with fewer than two spaces
// gives an empty string.
std::string requestPath(const std::string& request)
{
    const size_t start = request.find(' ');
    // When no space is found, end stays npos rather than searching from npos + 1, which would wrap
    // around to 0.
    const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    if (end == std::string::npos)
        return {};
    return request.substr(start + 1, end - start - 1);
}

} // namespace

// The name runs to the next quote; the value runs from after the blank line to the next CRLF
// followed by "--", the start of the boundary line. The scan stops at the first part missing any
// of these. Repeated names such as several "uid" fields all stay, in the order they appear.
std::multimap<std::string, std::string> parseFormFields(const std::string& request)
{
    std::multimap<std::string, std::string> fields;
    const std::string marker = "Content-Disposition: form-data; name=\"";
    for (size_t at = request.find(marker); at != std::string::npos;
         at = request.find(marker, at + 1)) {
        const size_t nameStart = at + marker.size();
        const size_t nameEnd = request.find('"', nameStart);
        const size_t valueStart = request.find("\r\n\r\n", nameEnd);
        const size_t valueEnd = request.find("\r\n--", valueStart);
        if (nameEnd == std::string::npos || valueStart == std::string::npos ||
            valueEnd == std::string::npos)
            break;
        fields.emplace(request.substr(nameStart, nameEnd - nameStart),
                       request.substr(valueStart + 4, valueEnd - valueStart - 4));
    }
    return fields;
}

cLoopbackSocialService::cLoopbackSocialService()
    : m_server([this](const std::string& request) { return answer(request); })
{
}

void cLoopbackSocialService::setPlayer(const sSocialServiceUser& player)
{
    std::lock_guard lock(m_mutex);
    m_player = player;
    // The player is also entered in m_users, so userJson finds its name when asked by uid.
    m_users[player.uid] = player;
}

void cLoopbackSocialService::addUser(const sSocialServiceUser& user)
{
    std::lock_guard lock(m_mutex);
    m_users[user.uid] = user;
}

void cLoopbackSocialService::setFriends(const std::vector<std::string>& uids)
{
    std::lock_guard lock(m_mutex);
    m_friends = uids;
}

void cLoopbackSocialService::setGameFriends(const std::vector<std::string>& uids)
{
    std::lock_guard lock(m_mutex);
    m_gameFriends = uids;
}

void cLoopbackSocialService::setLiked(bool liked)
{
    std::lock_guard lock(m_mutex);
    m_liked = liked;
}

void cLoopbackSocialService::setReply(const std::string& path, int status, const std::string& body)
{
    std::lock_guard lock(m_mutex);
    sLoopbackReply reply;
    reply.m_status = status;
    reply.m_body = body;
    // A set reply takes precedence over everything else for that path, including the login answer
    // and the session check.
    m_replies[path] = reply;
}

void cLoopbackSocialService::clearReply(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_replies.erase(path);
}

void cLoopbackSocialService::setDelay(const std::string& path, int milliseconds)
{
    std::lock_guard lock(m_mutex);
    // The delay stays until it is replaced; 0 or a negative value means no wait.
    m_delays[path] = milliseconds;
}

std::vector<std::string> cLoopbackSocialService::paths() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    // Each request adds one entry, so a path appears once per request.
    for (const auto& [path, fields] : m_asked)
        out.push_back(path);
    return out;
}

std::vector<std::multimap<std::string, std::string>>
cLoopbackSocialService::fields(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::multimap<std::string, std::string>> out;
    for (const auto& [asked, fields] : m_asked) {
        if (asked == path)
            out.push_back(fields);
    }
    return out;
}

std::string cLoopbackSocialService::userJson(const std::string& uid) const
{
    // Called only from answer while m_mutex is held. An unknown uid gets a record with empty name,
    // email and picture.
    const auto found = m_users.find(uid);
    const sSocialServiceUser user =
        found != m_users.end() ? found->second : sSocialServiceUser{uid, "", "", ""};
    return "{\"uid\":" + jsonText(user.uid) + ",\"name\":" + jsonText(user.name) +
           ",\"email\":" + jsonText(user.email) + ",\"picture\":" + jsonText(user.picture) + "}";
}

std::string cLoopbackSocialService::usersJson(const std::vector<std::string>& uids) const
{
    std::string out = "{\"users\":[";
    for (size_t i = 0; i < uids.size(); ++i)
        out += (i == 0 ? "" : ",") + userJson(uids[i]);
    return out + "]}";
}

sLoopbackReply cLoopbackSocialService::answer(const std::string& request)
{
    // Parsing happens before the lock, so only the bookkeeping and the choice of reply are
    // serialised.
    const std::string path = requestPath(request);
    const auto fields = parseFormFields(request);
    int delay = 0;
    sLoopbackReply reply;
    {
        std::lock_guard lock(m_mutex);
        // Every request is recorded before the reply is chosen, including those answered with a
        // set reply or a 403.
        m_asked.emplace_back(path, fields);
        if (const auto found = m_delays.find(path); found != m_delays.end())
            delay = found->second;
        // Precedence: a set reply first, then /login with no session needed, then any other path,
        // which must carry the session token.
        if (const auto found = m_replies.find(path); found != m_replies.end()) {
            reply = found->second;
        } else if (path == "/login") {
            reply.m_body =
                "{\"session\":" + jsonText(kSession) + ",\"user\":" + userJson(m_player.uid) + "}";
        } else {
            const auto session = fields.find("session");
            const auto uid = fields.find("uid");
            if (session == fields.end() || session->second != kSession) {
                reply.m_status = 403;
                reply.m_body = "{\"error\":\"no session\"}";
            } else if (path == "/user") {
                // A missing uid field, or the value "me", means the player.
                const std::string who =
                    uid == fields.end() || uid->second == "me" ? m_player.uid : uid->second;
                reply.m_body = "{\"user\":" + userJson(who) + "}";
            } else if (path == "/friends") {
                reply.m_body = usersJson(m_friends);
            } else if (path == "/game_friends") {
                reply.m_body = usersJson(m_gameFriends);
            } else if (path == "/users") {
                std::vector<std::string> uids;
                // equal_range walks the "uid" fields in their order in the body, so the users come
                // back in that order.
                for (auto [first, last] = fields.equal_range("uid"); first != last; ++first)
                    uids.push_back(first->second);
                reply.m_body = usersJson(uids);
            } else if (path == "/like") {
                reply.m_body = m_liked ? "{\"liked\":true}" : "{\"liked\":false}";
            } else if (path == "/app_request") {
                reply.m_body = "{\"ok\":true}";
            } else {
                reply.m_status = 404;
            }
        }
    }
    // The sleep happens after the lock is released, so other requests and the test's setters are
    // not held up by the delay.
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return reply;
}

} // namespace zdtest
