// The tournament service over HTTP (see HttpTournamentComponent.h).
#include "tournament/HttpTournamentComponent.h"

#include "Platform.h"
#include "friends/HttpNetworkService.h"
#include "friends/SocialEvents.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"
#include "tournament/TournamentReplies.h"

#include <algorithm>
#include <sstream>

namespace
{

// Splits on any whitespace, so "a  b" gives {"a", "b"} and an empty or blank string gives no uids.
std::vector<std::string> splitUids(const std::string& uids)
{
    std::vector<std::string> words;
    std::istringstream in(uids);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Joins with single spaces: {"a", "b"} gives "a b", and no uids give "".
std::string joinUids(const std::vector<std::string>& uids)
{
    std::string joined;
    for (const std::string& uid : uids) {
        if (!joined.empty())
            joined += ' ';
        joined += uid;
    }
    return joined;
}

// operator[] creates the field or overwrites one of the same name.
void setText(tRequestParams& params, const char* name, std::string text)
{
    params[name].text = std::move(text);
}

int32_t runningTournamentId()
{
    cTournamentManager* manager = getTournamentManager();
    // -1 without a manager.
    return manager != nullptr ? manager->getTournamentId() : -1;
}

} // namespace

cHttpTournamentComponent::cHttpTournamentComponent(std::string base) : m_base(std::move(base)) {}

cHttpTournamentComponent::~cHttpTournamentComponent() = default;

bool cHttpTournamentComponent::isReady()
{
    // Ready only with an address and a network service.
    return !m_base.empty() && iNetworkService::instance() != nullptr;
}

// m_calls is a std::list, so the address of each sCall, passed as the request's user data, stays
// valid while other calls are added or erased. Without a service nothing is recorded and no reply
// comes.
void cHttpTournamentComponent::send(int32_t kind, const char* path, int32_t tournamentId,
                                    tRequestParams params, std::vector<std::string> uids)
{
    iNetworkService* service = iNetworkService::instance();
    if (service == nullptr)
        return;
    sCall& call = m_calls.emplace_back();
    call.owner = this;
    call.kind = kind;
    call.tournamentId = tournamentId;
    call.uids = std::move(uids);
    service->sendRequest(m_base + path, kind, onReply, &call, std::move(params));
}

void cHttpTournamentComponent::requestFriendsScores(const std::string& uids, int32_t value)
{
    cTournamentManager* manager = getTournamentManager();
    // A nonzero value asks about the previous tournament, and 0 about the running one (-1 without
    // a manager).
    const int32_t id = value != 0 ? cTournamentManager::getPrevTournamentId()
                                  : (manager != nullptr ? manager->getTournamentId() : -1);
    // The asked uids are kept with the call so that the reply can be filtered against them, and
    // they are sent re-joined with single spaces.
    std::vector<std::string> asked = splitUids(uids);
    tRequestParams params;
    setText(params, "user_ids", joinUids(asked));
    setText(params, "tournament_id", std::to_string(id));
    send(kFriendsScores, "/friends_scores", id, std::move(params), std::move(asked));
}

void cHttpTournamentComponent::sendScore(const std::string& uid, int32_t score)
{
    const int32_t id = runningTournamentId();
    tRequestParams params;
    setText(params, "user_id", uid);
    setText(params, "score", std::to_string(score));
    setText(params, "tournament_id", std::to_string(id));
    send(kScore, "/score", id, std::move(params));
}

void cHttpTournamentComponent::requestTournamentInfo()
{
    // Only tournament info requests are deduplicated; the other kinds may have several requests
    // open at once.
    const bool open = std::any_of(m_calls.begin(), m_calls.end(),
                                  [](const sCall& call) { return call.kind == kInfo; });
    if (open)
        return;
    tRequestParams params;
    setText(params, "user_id", tournamentPlayerUid());
    // Tournament -1, because the reply's tournament is not checked.
    send(kInfo, "/tournament_info", -1, std::move(params));
}

void cHttpTournamentComponent::requestGeneralRatingPage(int32_t first, int32_t count, int32_t value)
{
    const int32_t id = runningTournamentId();
    tRequestParams params;
    setText(params, "first", std::to_string(first));
    setText(params, "count", std::to_string(count));
    setText(params, "value", std::to_string(value));
    setText(params, "tournament_id", std::to_string(id));
    send(kRatingPage, "/rating_page", id, std::move(params));
}

void cHttpTournamentComponent::requestPlayerNeighbours(const std::string& uid, int32_t above,
                                                       int32_t below, int32_t tournamentId)
{
    // A tournament id of 0 stands for the running tournament.
    const int32_t id = tournamentId != 0 ? tournamentId : runningTournamentId();
    tRequestParams params;
    setText(params, "user_id", uid);
    setText(params, "above", std::to_string(above));
    setText(params, "below", std::to_string(below));
    setText(params, "tournament_id", std::to_string(id));
    send(kNeighbours, "/neighbours", id, std::move(params));
}

void cHttpTournamentComponent::sendProgress(const std::string& key, const std::string& playerUid,
                                            int32_t progress)
{
    tRequestParams params;
    setText(params, "key", key);
    setText(params, "user_id", playerUid);
    setText(params, "progress", std::to_string(progress));
    // Replies of the progress kinds reach the default case and are not read.
    send(kProgress, "/progress", -1, std::move(params));
}

void cHttpTournamentComponent::requestProgress(const std::string& key,
                                               std::vector<std::string> friendUids)
{
    tRequestParams params;
    setText(params, "key", key);
    setText(params, "user_ids", joinUids(friendUids));
    send(kFriendsProgress, "/friends_progress", -1, std::move(params));
}

void cHttpTournamentComponent::onReply(const sNetworkRequest*, std::vector<uint8_t>* body,
                                       void* userData)
{
    // The registry completes each request once, while this component lives.
    auto* call = static_cast<sCall*>(userData);
    static const std::vector<uint8_t> empty;
    // A missing body is passed on as an empty one, which complete treats as a failure.
    call->owner->complete(*call, body != nullptr ? *body : empty);
}

void cHttpTournamentComponent::complete(sCall& call, const std::vector<uint8_t>& body)
{
    // Matched by address; a call that is no longer on the list is ignored.
    const auto found = std::find_if(m_calls.begin(), m_calls.end(),
                                    [&call](const sCall& open) { return &open == &call; });
    if (found == m_calls.end())
        return;
    // Taken off the list first: a handler below may send the next request.
    sCall taken = std::move(*found);
    m_calls.erase(found);
    cTournamentManager* manager = getTournamentManager();
    // An empty body counts as a failure, whatever the status.
    const bool failed = body.empty();
    switch (taken.kind) {
    case kInfo: {
        sTournamentInfo info;
        if (!failed && manager != nullptr && parseTournamentInfoReply(body, info))
            manager->applyTournamentInfo(info);
        break;
    }
    case kFriendsScores: {
        int32_t id = -1;
        tFriendsScores scores;
        if (failed || manager == nullptr || !parseFriendsScoresReply(body, id, scores))
            break;
        // Scores of a different tournament than the one asked about are logged and dropped.
        if (id != taken.tournamentId) {
            Engine::debugPrint("(WW) Tournament service: friends' scores of tournament %d "
                               "ignored (asked about %d)",
                               id, taken.tournamentId);
            break;
        }
        // Users not asked about are removed: asked {a, b} with a reply of {a, c} delivers {a}.
        for (auto it = scores.begin(); it != scores.end();) {
            const bool asked =
                std::find(taken.uids.begin(), taken.uids.end(), it->first) != taken.uids.end();
            it = asked ? std::next(it) : scores.erase(it);
        }
        manager->deliverFriendsScores(scores);
        break;
    }
    case kScore: {
        int32_t id = -1;
        int32_t best = 0;
        // The event is sent even on failure, carrying false; success needs a parsed reply for the
        // tournament asked about.
        const bool ok = !failed && parseScoreSentReply(body, id, best) && id == taken.tournamentId;
        cTournamentScoreUploaded(ok).send();
        break;
    }
    case kRatingPage:
    case kNeighbours: {
        sRatingPage page;
        if (failed || manager == nullptr || !parseRatingReply(body, page))
            break;
        // A rating page must also belong to the tournament running when the reply arrives;
        // neighbours only need to match the tournament asked about.
        const bool pageOfRunning = taken.kind == kRatingPage;
        if (page.tournamentId != taken.tournamentId ||
            (pageOfRunning && page.tournamentId != manager->getTournamentId())) {
            Engine::debugPrint("(WW) Tournament service: rating of tournament %d ignored "
                               "(asked about %d)",
                               page.tournamentId, taken.tournamentId);
            break;
        }
        if (pageOfRunning)
            cGeneralRatingPageEvent(std::move(page)).send();
        else
            cGeneralRetingPlayerNeighborsEvent(std::move(page)).send();
        break;
    }
    default:
        break;
    }
}

bool cTournamentLogin::isReady()
{
    return tournamentHasSocialComponent();
}

int32_t cTournamentLogin::getState()
{
    // State 1 while the player is logged in, and 0 otherwise.
    return tournamentPlayerLoggedIn() ? 1 : 0;
}

std::string tournamentServerAddress()
{
    return networkServerAddress("tournament_server");
}

void registerTournamentComponents(cHttpNetworkService& registry)
{
    const std::string base = tournamentServerAddress();
    // Without the setting neither component is registered.
    if (base.empty())
        return;
    registry.registerComponent(tournamentServiceKey,
                               std::make_unique<cHttpTournamentComponent>(base));
    registry.registerComponent(tournamentLoginServiceKey, std::make_unique<cTournamentLogin>());
}
