// The score server's client (see ServerScore.h).
#include "friends/ServerScore.h"

#include "Platform.h"
#include "TextConversions.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/ISettings.h"
#include "net/IHttpTransport.h"
#include "net/JsonResponse.h"
#include "net/UrlEncoding.h"
#include "xml/XML.h"

#include <algorithm>

namespace
{

// The resource holding each request kind's path. The constructor reads it once, taking from its
// "requests" element entries that have "name" and "url" attributes.
const char* const requestsPath = "game/server_requests.xml";

// The first whitespace-delimited word of an attribute.
std::string firstWord(const std::u16string& text)
{
    const std::string utf8 = wideToUtf8(text);
    // Leading spaces, tabs and line breaks are skipped. An attribute of only whitespace gives an
    // empty word, which the constructor treats as no path.
    const size_t start = utf8.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return {};
    // When no whitespace follows, find_first_of gives npos and substr takes the rest: "
    // /scores/top extra" yields "/scores/top", and "/tournament" stays whole.
    return utf8.substr(start, utf8.find_first_of(" \t\r\n", start) - start);
}

void announceFailure(const sScoreRequest& request, cServerScore& client)
{
    // Emits the failure on the signal of the request's kind, with an empty payload (0, an empty
    // list or an empty reply) and the caller's context. A kind outside the five emits nothing.
    switch (request.kind) {
    case kUpdateLevelScore:
        client.m_updateLevelScore.emit(false, 0, request.context);
        break;
    case kUpdateScore:
        client.m_updateScore.emit(false, 0, request.context);
        break;
    case kGetUsersLevelScore:
        client.m_getUsersLevelScore.emit(false, tUserScores(), request.context);
        break;
    case kGetUsersScore:
        client.m_getUsersScore.emit(false, tUserScores(), request.context);
        break;
    case kGetTournamentId:
        client.m_getTournamentId.emit(false, sTournamentIdReply(), request.context);
        break;
    default:
        break;
    }
}

// An array of {"user_id": string, "score": integer}; false for any other
// shape, with the reason.
bool readUserScores(const Engine::cJsonValue& root, tUserScores& scores, std::string& reason)
{
    // Reading stops at the first bad entry. scores may then hold the entries before it, so callers
    // drop the list when this returns false.
    if (!root.isArray()) {
        reason = "it is not a list";
        return false;
    }
    scores.reserve(root.size());
    for (size_t i = 0; i < root.size(); ++i) {
        const Engine::cJsonValue entry = root.at(i);
        if (!entry["user_id"].isString() || !entry["score"].isInt()) {
            reason = "entry " + std::to_string(i) +
                     " is not {\"user_id\": text, \"score\": whole number}";
            return false;
        }
        scores.emplace_back(entry["user_id"].getString(), entry["score"].getInt());
    }
    return true;
}

// The reply as a JSON document; false for a failed transfer (the transport
// logged it) and for bytes that are no JSON or an error reply, which the JSON
// reader logged without knowing the request: reason then says so.
bool parseBody(const std::vector<uint8_t>& body, Engine::cJsonDocument& document,
               std::string& reason)
{
    // A failed transfer arrives as an empty body. It yields false with reason left empty, so
    // logRefusal prints nothing and the transport's own log line is the only one.
    if (Engine::parseJsonResponse(body, document))
        return true;
    if (!body.empty())
        reason = "it is no JSON or an error reply";
    return false;
}

// One line for a reply that arrived and was refused.
void logRefusal(int32_t kind, const std::string& reason)
{
    // An empty reason marks a failure already logged by the transport, or a request that never got
    // a reply, such as a refused send; either way nothing more is printed.
    if (!reason.empty())
        Engine::debugPrintString("(WW) score server: the reply to " + requestName(kind) +
                                 " is refused: " + reason);
}

} // namespace

eServerRequest serverRequestFromName(const std::u16string& name)
{
    // Compares the name with each kind's name in turn. "GetUsersScore" gives kGetUsersScore (3);
    // an unknown or misspelt name gives kServerRequestKinds, which the constructor skips.
    for (int32_t kind = 0; kind < kServerRequestKinds; ++kind) {
        if (name == asciiToWide(requestName(kind)))
            return static_cast<eServerRequest>(kind);
    }
    return kServerRequestKinds;
}

std::string requestName(int32_t kind)
{
    static const char* const names[kServerRequestKinds] = {"UpdateLevelScore", "UpdateScore",
                                                           "GetUsersLevelScore", "GetUsersScore",
                                                           "GetTournamentId"};
    // Kinds out of range still get a printable name for the log: kind 7 gives "request 7".
    return kind >= 0 && kind < kServerRequestKinds ? names[kind]
                                                   : "request " + std::to_string(kind);
}

std::string cServerScore::getBaseAddress()
{
    std::string base;
    if (Engine::iSettings* settings = Engine::iSettings::instance())
        settings->getString("network", "score_server", base);
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

cServerScore::cServerScore() : cServerScore(Engine::defaultHttpTransportOptions()) {}

cServerScore::cServerScore(const Engine::sHttpTransportOptions& transportOptions)
{
    const std::string base = getBaseAddress();
    // With no base address, no addresses and no transport exist. get and postForm then mark every
    // request refused, and it fails at the next update.
    if (base.empty())
        return;
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document = resources != nullptr ? resources->getXML(requestsPath) : nullptr;
    Engine::cXML* requests = nullptr;
    if (document != nullptr && document->getChild("requests", requests)) {
        // Entries of one name keep the file's order: the first of a kind wins.
        for (const auto& [element, entry] : requests->children()) {
            const eServerRequest kind = serverRequestFromName(entry->getAttribute("name"));
            std::string path = firstWord(entry->getAttribute("url"));
            // Skips unknown names, empty URLs and any later entry for a kind that is already
            // filled, so the first valid entry of each kind is kept.
            if (kind == kServerRequestKinds || path.empty() || !m_addresses[kind].empty())
                continue;
            // A path written without its leading slash is accepted: "scores" becomes "/scores".
            if (path.front() != '/')
                path.insert(path.begin(), '/');
            m_addresses[kind] = base + path;
        }
    } else {
        Engine::debugPrintString(std::string("(WW) ") + requestsPath +
                                 ": no \"requests\" element; every score request fails");
    }
    Engine::releaseXml(document);
    Engine::sHttpTransportOptions options = transportOptions;
    // The caller's options can only lower the reply cap. A request for 1 MiB becomes
    // kMaxScoreReplyBytes (256 KiB), while 64 KiB stays 64 KiB.
    options.m_maxReplyBytes = std::min(options.m_maxReplyBytes, kMaxScoreReplyBytes);
    m_transport.reset(Engine::createHttpTransport(options));
}

cServerScore::~cServerScore()
{
    // Open transfers are abandoned first: nothing is announced for them.
    m_transport.reset();
    // Contexts are cleared and the requests freed without any signal, so no listener hears about
    // requests still open at destruction.
    for (const std::unique_ptr<sScoreRequest>& request : m_pending)
        request->context = nullptr;
    m_pending.clear();
}

const std::string& cServerScore::getAddress(int32_t kind) const
{
    static const std::string none;
    // Kinds outside 0..4 get a shared empty string instead of reading past m_addresses.
    return kind >= 0 && kind < kServerRequestKinds ? m_addresses[kind] : none;
}

sScoreRequest* cServerScore::addRequest(int32_t kind, void* context)
{
    // Each request lives in its own heap block owned by m_pending. The returned pointer goes to
    // the transport as user data and stays valid while the request is pending, because moving the
    // unique_ptr inside the vector does not move the request itself.
    auto request = std::make_unique<sScoreRequest>();
    request->kind = kind;
    request->context = context;
    m_pending.push_back(std::move(request));
    return m_pending.back().get();
}

void cServerScore::get(sScoreRequest* request, const std::string& url)
{
    // Each of the three conditions marks the request refused instead of failing it here, so the
    // caller's signal never fires inside the request call; update announces the failure later. The
    // check uses the kind's configured address rather than url, because queryUsers may have added
    // parameters to url even when the address is empty.
    request->refused = m_addresses[request->kind].empty() || !m_transport ||
                       !m_transport->get(url.c_str(), request->kind, onResponse, request);
}

void cServerScore::postForm(sScoreRequest* request,
                            const std::vector<std::pair<const char*, std::string>>& fields)
{
    const std::string& url = m_addresses[request->kind];
    std::vector<Engine::sHttpFormField> form;
    for (const auto& [name, value] : fields)
        form.push_back({name, value.c_str()});
    // Same refusal rule as get: no address, no transport, or a transport that declines the post
    // all defer the failure to update.
    request->refused =
        url.empty() || !m_transport ||
        !m_transport->postForm(url.c_str(), request->kind, onResponse, request, form);
}

void cServerScore::requestUsersLevelScore(const std::vector<std::string>& userIds,
                                          const std::string& missionId, void* context)
{
    // level_id goes first. Every part of a split query starts from this url, so each part repeats
    // level_id, and its length counts against kMaxScoreQueryBytes.
    std::string url = m_addresses[kGetUsersLevelScore];
    Engine::appendQueryParameter(url, "level_id", missionId);
    queryUsers(kGetUsersLevelScore, url, userIds, context);
}

void cServerScore::requestUsersScore(const std::vector<std::string>& userIds, void* context)
{
    queryUsers(kGetUsersScore, m_addresses[kGetUsersScore], userIds, context);
}

void cServerScore::queryUsers(int32_t kind, const std::string& address,
                              const std::vector<std::string>& userIds, void* context)
{
    // "&user_id=" or "?user_id=" and the encoded id.
    constexpr size_t kParameterBytes = 9;
    // Every part starts from address. An empty userIds list still sends one request, with no
    // user_id at all.
    std::vector<std::string> urls{address};
    bool partHasUsers = false;
    for (const std::string& id : userIds) {
        // The encoded length is counted, because percent-encoding grows a character such as a
        // space to three bytes ("%20").
        const size_t added = kParameterBytes + Engine::urlEncode(id).size();
        // A part holds at least one user, however long its id.
        if (partHasUsers && urls.back().size() + added > kMaxScoreQueryBytes) {
            // Example: a 3990-byte url and the id "abc" (added = 12) give 3990 + 12 > 4000, so a
            // new part starts. A single id longer than the bound still gets a part of its own.
            urls.push_back(address);
            partHasUsers = false;
        }
        Engine::appendQueryParameter(urls.back(), "user_id", id);
        partHasUsers = true;
    }
    // A list that fits one address is sent as a plain request without parts and is answered
    // through announceReply.
    if (urls.size() == 1) {
        get(addRequest(kind, context), urls.front());
        return;
    }
    auto parts = std::make_shared<sScoreQueryParts>();
    // partsLeft is set to the full count before any part is sent, so the count covers every part
    // whenever the answers come.
    parts->partsLeft = urls.size();
    for (const std::string& url : urls) {
        sScoreRequest* request = addRequest(kind, context);
        // All parts share one sScoreQueryParts and the caller's context. Each part is sent and
        // answered on its own.
        request->parts = parts;
        get(request, url);
    }
}

void cServerScore::answerPart(const sScoreRequest& part, const std::vector<uint8_t>& body)
{
    sScoreQueryParts& parts = *part.parts;
    // The count falls for every part, failed or not, so partsLeft reaches zero only once every
    // part has been answered.
    --parts.partsLeft;
    // One failure is announced for the whole; later parts change nothing.
    if (parts.failed)
        return;
    Engine::cJsonDocument document;
    std::string reason;
    tUserScores scores;
    // A refused part arrives here with an empty body. parseBody fails with no reason, so nothing
    // is logged, but the whole query still fails once.
    if (!parseBody(body, document, reason) || !readUserScores(document.root(), scores, reason)) {
        logRefusal(part.kind, reason);
        parts.failed = true;
        onRequestFailed(part);
        return;
    }
    // Lists are joined in the order the answers arrive, which need not be the order the parts were
    // sent.
    parts.scores.insert(parts.scores.end(), scores.begin(), scores.end());
    // Example with three parts: the first two answers take partsLeft to 2 and then 1 and only
    // append. The third takes it to 0, and the joined list is emitted once.
    if (parts.partsLeft != 0)
        return;
    // Only the two user-query kinds are ever split, so any kind other than kGetUsersLevelScore
    // goes to m_getUsersScore.
    auto& signal = part.kind == kGetUsersLevelScore ? m_getUsersLevelScore : m_getUsersScore;
    signal.emit(true, parts.scores, part.context);
}

void cServerScore::requestTournamentId(void* context)
{
    sScoreRequest* request = addRequest(kGetTournamentId, context);
    get(request, m_addresses[kGetTournamentId]);
}

void cServerScore::sendLevelScore(const std::string& userId, const std::string& missionId,
                                  int32_t score, void* context)
{
    // A line of its own: besides the battle's end ("sending score"), the
    // refresh of a mission's friends' scores posts the stored best here too.
    Engine::debugPrint("SCORES:posting score %d for mission %s", score, missionId.c_str());
    // The reply, with the server's current_score, or a failure arrives on m_updateLevelScore with
    // this context.
    postForm(addRequest(kUpdateLevelScore, context),
             {{"level_id", missionId}, {"score", std::to_string(score)}, {"user_id", userId}});
}

void cServerScore::sendScore(const std::string& userId, int32_t score, void* context)
{
    postForm(addRequest(kUpdateScore, context),
             {{"score", std::to_string(score)}, {"user_id", userId}});
}

void cServerScore::update()
{
    // With nothing pending, even the transport's update is skipped.
    if (m_pending.empty())
        return;
    // Refused requests fail now, in sending order; what the signals send meanwhile
    // waits for the next update.
    std::vector<std::unique_ptr<sScoreRequest>> refused;
    // Refused requests are moved out of m_pending first, so announcing them cannot disturb this
    // loop. Requests that signal handlers add land in m_pending, where this pass no longer looks.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if ((*it)->refused) {
            refused.push_back(std::move(*it));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    for (const std::unique_ptr<sScoreRequest>& request : refused) {
        // A refused part goes through answerPart with an empty body. It counts down partsLeft and
        // fails the whole query only once.
        if (request->parts)
            answerPart(*request, {});
        else
            onRequestFailed(*request);
    }
    // Answered transfers are completed by the transport's update, after the refused requests have
    // been announced.
    if (m_transport)
        m_transport->update();
}

std::unique_ptr<sScoreRequest> cServerScore::takePending(const sScoreRequest* request)
{
    const auto found =
        std::find_if(m_pending.begin(), m_pending.end(),
                     [request](const auto& pending) { return pending.get() == request; });
    // A request no longer in m_pending (already answered or freed) gives null, so a late or
    // repeated callback is ignored.
    if (found == m_pending.end())
        return nullptr;
    std::unique_ptr<sScoreRequest> taken = std::move(*found);
    m_pending.erase(found);
    return taken;
}

void cServerScore::onResponse(Engine::sHttpRequest*, std::vector<uint8_t>* body, void* userData)
{
    // The callback is static. It reaches the client through the singleton and does nothing when no
    // client exists.
    cServerScore* client = instance();
    if (client == nullptr)
        return;
    // Taking ownership here frees the request when this function returns, after its signal has
    // fired.
    const std::unique_ptr<sScoreRequest> request =
        client->takePending(static_cast<sScoreRequest*>(userData));
    if (request == nullptr)
        return;
    // A null body means the transfer failed. It is handled as an empty body, which parseBody turns
    // into a failure with no extra log line.
    const std::vector<uint8_t> none;
    if (request->parts)
        client->answerPart(*request, body != nullptr ? *body : none);
    else
        client->announceReply(request->kind, request->context, body != nullptr ? *body : none);
}

void cServerScore::announceReply(int32_t kind, void* context, const std::vector<uint8_t>& body)
{
    // A temporary request without parts carries kind and context to parseResponse and
    // onRequestFailed, so a body can be announced for a request that was never sent.
    const sScoreRequest request{kind, context, false, nullptr};
    Engine::cJsonDocument document;
    std::string reason;
    if (parseBody(body, document, reason) && parseResponse(request, document.root(), reason))
        return;
    logRefusal(kind, reason);
    onRequestFailed(request);
}

bool cServerScore::parseResponse(const sScoreRequest& request, const Engine::cJsonValue& root,
                                 std::string& reason)
{
    switch (request.kind) {
    case kUpdateLevelScore:
    case kUpdateScore: {
        // A score update succeeds only when "rs" is exactly 1 and "current_score" is an integer.
        // That integer is emitted as the server's stored score.
        if (!root["rs"].isInt() || root["rs"].getInt() != 1) {
            reason = "\"rs\" is not 1";
            return false;
        }
        if (!root["current_score"].isInt()) {
            reason = "\"current_score\" is not a whole number";
            return false;
        }
        auto& signal = request.kind == kUpdateLevelScore ? m_updateLevelScore : m_updateScore;
        signal.emit(true, root["current_score"].getInt(), request.context);
        return true;
    }
    case kGetUsersLevelScore:
    case kGetUsersScore: {
        tUserScores scores;
        if (!readUserScores(root, scores, reason))
            return false;
        auto& signal = request.kind == kGetUsersLevelScore ? m_getUsersLevelScore : m_getUsersScore;
        signal.emit(true, scores, request.context);
        return true;
    }
    case kGetTournamentId: {
        const Engine::cJsonValue id = root["tournament_id"];
        const Engine::cJsonValue seconds = root["seconds_to_finish"];
        if (!id.isInt() && !id.isString()) {
            reason = "\"tournament_id\" is neither a whole number nor a text";
            return false;
        }
        if (!seconds.isNumber()) {
            reason = "\"seconds_to_finish\" is not a number";
            return false;
        }
        // A numeric id becomes text: 42 becomes "42". Both values are stored before the signal
        // fires, so a handler that calls getTournamentId sees the new id.
        m_tournamentId = id.isInt() ? std::to_string(id.getInt()) : id.getString();
        // seconds_to_finish may be fractional: 90.5 is stored as 90.5f.
        m_secondsToFinish = static_cast<float>(seconds.getDouble());
        m_getTournamentId.emit(true, sTournamentIdReply{m_tournamentId, m_secondsToFinish},
                               request.context);
        return true;
    }
    default:
        // A kind outside the five is treated as handled: nothing is emitted and nothing is logged.
        return true;
    }
}

void cServerScore::onRequestFailed(const sScoreRequest& request)
{
    announceFailure(request, *this);
}
