// The loopback tournament service (see LoopbackTournamentService.h).
#include "support/tournament/LoopbackTournamentService.h"

#include "support/net/FormParts.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace zdtest::tournament
{

namespace
{

// Reads a form field as an integer. A missing field, or one `std::stoi` throws on (no leading
// number, or out of `int` range), gives 0, so an absent "first" or "count" reads as 0.
int32_t serviceFieldInt(const sServiceRequest& request, const char* name)
{
    const auto found = request.fields.find(name);
    if (found == request.fields.end())
        return 0;
    try {
        return std::stoi(found->second);
    } catch (...) {
        return 0;
    }
}

std::string serviceFieldText(const sServiceRequest& request, const char* name)
{
    const auto found = request.fields.find(name);
    return found == request.fields.end() ? std::string() : found->second;
}

// Splits on whitespace, so "a  b" gives two words and an empty text gives none.
std::vector<std::string> serviceWords(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        out.push_back(word);
    return out;
}

// Rating order: score descending, then user id.
std::vector<std::pair<std::string, int32_t>>
serviceRatingOf(const std::map<std::string, int32_t>& scores)
{
    // The map hands the entries over in user id order, and the sort then ranks them. For example,
    // {a:5, b:7, c:5} becomes b 7, a 5, c 5: the tie is broken by id.
    std::vector<std::pair<std::string, int32_t>> rating(scores.begin(), scores.end());
    std::sort(rating.begin(), rating.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return rating;
}

// The user id goes between the quotes as given.
std::string serviceEntryJson(const std::string& uid, int32_t score, size_t place)
{
    return "{\"user_id\":\"" + uid + "\",\"score\":" + std::to_string(score) +
           ",\"place\":" + std::to_string(place) + "}";
}

sLoopbackReply serviceJsonReply(std::string body)
{
    sLoopbackReply reply;
    reply.m_body = std::move(body);
    return reply;
}

} // namespace

// The handler captures `this`, so `answer()` runs on the server's threads against this object's
// state, guarded by `m_mutex`.
cLoopbackTournamentService::cLoopbackTournamentService()
    : m_server(
          std::make_unique<cLoopbackServer>([this](const std::string& raw) { return answer(raw); }))
{
}

cLoopbackTournamentService::~cLoopbackTournamentService()
{
    // The server's threads call answer(): they stop before the state goes.
    m_server.reset();
}

std::string cLoopbackTournamentService::base() const
{
    return m_server->url("");
}

void cLoopbackTournamentService::setInfo(const std::string& json)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_info = json;
}

void cLoopbackTournamentService::setScore(int32_t tournamentId, const std::string& uid,
                                          int32_t score)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // `try_emplace` stores the score only for a user not yet held, and `max` then keeps the higher
    // one. For example, with 40 held, setting 30 leaves 40 and setting 50 gives 50.
    int32_t& held = m_scores[tournamentId].try_emplace(uid, score).first->second;
    held = std::max(held, score);
}

void cLoopbackTournamentService::setReply(const std::string& path, const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Erasing the entry, rather than storing an empty body, lets `answer()` fall through to the
    // normal replies for that path.
    if (body.empty())
        m_fixedReplies.erase(path);
    else
        m_fixedReplies[path] = body;
}

void cLoopbackTournamentService::setSilent(bool silent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silent = silent;
}

std::vector<sServiceRequest> cLoopbackTournamentService::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy taken under the lock, so the caller can read it while the server keeps
    // appending.
    return m_requests;
}

int cLoopbackTournamentService::count(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count_if(m_requests.begin(), m_requests.end(),
                                          [&path](const auto& r) { return r.path == path; }));
}

int32_t cLoopbackTournamentService::bestScore(int32_t tournamentId, const std::string& uid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // -1 stands for "nothing held", whether the tournament or the user is unknown.
    const auto tournament = m_scores.find(tournamentId);
    if (tournament == m_scores.end())
        return -1;
    const auto found = tournament->second.find(uid);
    return found == tournament->second.end() ? -1 : found->second;
}

std::string cLoopbackTournamentService::ratingJson(int32_t id, size_t first, size_t count) const
{
    // Takes no lock itself; it is only called from `answer()`, which already holds `m_mutex`.
    const auto tournament = m_scores.find(id);
    const auto rating = tournament != m_scores.end()
                            ? serviceRatingOf(tournament->second)
                            : std::vector<std::pair<std::string, int32_t>>();
    std::string entries;
    // Places are zero-based positions in the rating. With 5 entries, first 1 and count 2 give
    // places 1 and 2. A first at or past the end gives no entries, while "total" still counts the
    // whole rating.
    for (size_t i = first; i < rating.size() && i < first + count; ++i)
        entries +=
            (entries.empty() ? "" : ",") + serviceEntryJson(rating[i].first, rating[i].second, i);
    return "{\"tournament_id\":" + std::to_string(id) +
           ",\"total\":" + std::to_string(rating.size()) + ",\"entries\":[" + entries + "]}";
}

std::string cLoopbackTournamentService::neighboursJson(int32_t id, const std::string& uid,
                                                       int above, int below) const
{
    const auto tournament = m_scores.find(id);
    const auto rating = tournament != m_scores.end()
                            ? serviceRatingOf(tournament->second)
                            : std::vector<std::pair<std::string, int32_t>>();
    // An unknown user gets no entries, but the reply still carries the total.
    const auto me = std::find_if(rating.begin(), rating.end(),
                                 [&uid](const auto& entry) { return entry.first == uid; });
    std::string entries;
    if (me != rating.end()) {
        // The window runs from `above` places before the player to `below` after, clamped to the
        // rating. For example, with 5 entries, the player at 1, above 3 and below 1, the window is
        // 0 to 2.
        const long at = me - rating.begin();
        const long from = std::max(0L, at - above);
        const long to = std::min(static_cast<long>(rating.size()) - 1, at + below);
        for (long i = from; i <= to; ++i)
            entries +=
                (entries.empty() ? "" : ",") +
                serviceEntryJson(rating[size_t(i)].first, rating[size_t(i)].second, size_t(i));
    }
    return "{\"tournament_id\":" + std::to_string(id) +
           ",\"total\":" + std::to_string(rating.size()) + ",\"entries\":[" + entries + "]}";
}

sLoopbackReply cLoopbackTournamentService::answer(const std::string& raw)
{
    sServiceRequest request;
    // The request is parsed before the lock and recorded before the silent and fixed checks, so
    // `count()` and `requests()` also see the ones left unanswered.
    request.path = requestPath(raw);
    const sFormParts form = readForm(raw);
    for (const auto& [name, part] : form.parts)
        request.fields[name] = part.second;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(request);
    if (m_silent) {
        sLoopbackReply silent;
        silent.m_silent = true;
        return silent;
    }
    // A fixed reply is checked before any path is matched, so it can also answer paths the service
    // otherwise turns away with 404.
    const auto fixed = m_fixedReplies.find(request.path);
    if (fixed != m_fixedReplies.end())
        return serviceJsonReply(fixed->second);
    const int32_t id = serviceFieldInt(request, "tournament_id");
    if (request.path == "/tournament_info")
        return serviceJsonReply(m_info);
    if (request.path == "/friends_scores") {
        std::string scores;
        // `operator[]` adds an empty score table for an unknown tournament, so asking for friends'
        // scores never fails. Users without a score are left out of the list.
        const auto& known = m_scores[id];
        for (const std::string& uid : serviceWords(serviceFieldText(request, "user_ids"))) {
            const auto found = known.find(uid);
            if (found != known.end())
                scores += (scores.empty() ? "" : ",") + std::string("{\"user_id\":\"") + uid +
                          "\",\"score\":" + std::to_string(found->second) + "}";
        }
        return serviceJsonReply("{\"tournament_id\":" + std::to_string(id) + ",\"scores\":[" +
                                scores + "]}");
    }
    if (request.path == "/score") {
        const std::string uid = serviceFieldText(request, "user_id");
        // A new user starts at 0 before the max, so a posted score below 0, or a missing one, is
        // held as 0. The reply reports the best score held, not the one posted.
        int32_t& held = m_scores[id].try_emplace(uid, 0).first->second;
        held = std::max(held, serviceFieldInt(request, "score"));
        return serviceJsonReply("{\"tournament_id\":" + std::to_string(id) +
                                ",\"best\":" + std::to_string(held) + "}");
    }
    if (request.path == "/rating_page")
        return serviceJsonReply(ratingJson(id,
                                           size_t(std::max(0, serviceFieldInt(request, "first"))),
                                           size_t(std::max(0, serviceFieldInt(request, "count")))));
    if (request.path == "/neighbours")
        return serviceJsonReply(neighboursJson(id, serviceFieldText(request, "user_id"),
                                               serviceFieldInt(request, "above"),
                                               serviceFieldInt(request, "below")));
    // Progress requests are recorded and answered with an empty object.
    if (request.path == "/progress" || request.path == "/friends_progress")
        return serviceJsonReply("{}");
    // Every path not matched above gets status 404 with an error code body.
    sLoopbackReply missing;
    missing.m_status = 404;
    missing.m_body = "{\"errorCode\":404}";
    return missing;
}

} // namespace zdtest::tournament
