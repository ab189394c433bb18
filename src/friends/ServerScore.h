// The client of the score web service: sends the player's score for a mission
// and asks for the mission scores of a list of users. The service's base address
// is the user setting "score_server" of the section "network" (sys/settings.xml),
// empty by default; game/server_requests.xml gives each request kind's path under
// it. Without a base address no transport is made and nothing is sent: every
// request then fails. Every request is announced exactly once, at a later update,
// on the signal of its kind with the caller's context: as its reply, or as failed
// (no address, refused by the transport, no network, an error status, a reply that
// is not JSON, carries "errorCode" or has the wrong shape). A reply that arrived
// and is refused leaves one log line naming the request and why.
#pragma once

#include "Signal.h"
#include "Singleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
class iHttpTransport;
struct sHttpTransportOptions;
class cJsonValue;
struct sHttpRequest;
} // namespace Engine

enum eServerRequest : int32_t {
    kUpdateLevelScore = 0,
    kUpdateScore = 1,
    kGetUsersLevelScore = 2,
    kGetUsersScore = 3,
    kGetTournamentId = 4,
    kServerRequestKinds = 5,
};

// The request kind of a name in game/server_requests.xml; kServerRequestKinds
// for any other name.
eServerRequest serverRequestFromName(const std::u16string& name);
// The name of a request kind in game/server_requests.xml (and in the log).
std::string requestName(int32_t kind);

// Replies larger than this are refused by the transport.
inline constexpr size_t kMaxScoreReplyBytes = 256 * 1024;

// The longest address a query about users may have. Servers refuse longer
// request lines (414); a longer list of users goes out as several queries,
// each within this length, whose answers are announced as one.
inline constexpr size_t kMaxScoreQueryBytes = 4000;

// The answers gathered for a query sent in parts.
struct sScoreQueryParts {
    size_t partsLeft = 0;
    bool failed = false;
    std::vector<std::pair<std::string, int32_t>> scores;
};

struct sScoreRequest {
    int32_t kind = 0;
    void* context = nullptr;
    // The transport would not take it; it fails at the next update.
    bool refused = false;
    // Shared by the parts of a split query; null for a whole request.
    std::shared_ptr<sScoreQueryParts> parts;
};

struct sTournamentIdReply {
    std::string tournamentId;
    float secondsToFinish = 0.0f;
};

// (user id, score) pairs in the order of the reply.
using tUserScores = std::vector<std::pair<std::string, int32_t>>;

class cServerScore : public Engine::cSingleton<cServerScore>
{
  public:
    // Reads the addresses; makes the transport only when a base address is set.
    cServerScore();
    explicit cServerScore(const Engine::sHttpTransportOptions& options);
    ~cServerScore() override;

    // The setting's base address, without trailing slashes; empty when unset.
    static std::string getBaseAddress();
    // The full address of a request kind; empty when it has none.
    const std::string& getAddress(int32_t kind) const;

    // GET <address>?level_id=<mission>&user_id=<id>... (values percent-encoded),
    // in parts of at most kMaxScoreQueryBytes when the list is long; the parts'
    // lists are announced as one, or one failure when any part fails.
    void requestUsersLevelScore(const std::vector<std::string>& userIds,
                                const std::string& missionId, void* context);
    // Form POST of level_id, score and user_id.
    void sendLevelScore(const std::string& userId, const std::string& missionId, int32_t score,
                        void* context);
    // Form POST of score and user_id.
    void sendScore(const std::string& userId, int32_t score, void* context);
    // GET <address>?user_id=<id>..., in parts as above.
    void requestUsersScore(const std::vector<std::string>& userIds, void* context);
    // GET <address>.
    void requestTournamentId(void* context);

    // The frame's poll: announces refused requests and completes answered ones.
    void update();
    // Announces a reply body (empty for a failed transfer) to a request of that kind
    // with that context, as its arrival does: its payload, or a failure.
    void announceReply(int32_t kind, void* context, const std::vector<uint8_t>& body);

    bool hasPendingRequests() const { return !m_pending.empty(); }
    const std::string& getTournamentId() const { return m_tournamentId; }

    Engine::cSignal<bool, int32_t, void*> m_updateLevelScore;
    Engine::cSignal<bool, int32_t, void*> m_updateScore;
    Engine::cSignal<bool, const tUserScores&, void*> m_getUsersLevelScore;
    Engine::cSignal<bool, const tUserScores&, void*> m_getUsersScore;
    Engine::cSignal<bool, const sTournamentIdReply&, void*> m_getTournamentId;

  private:
    sScoreRequest* addRequest(int32_t kind, void* context);
    void get(sScoreRequest* request, const std::string& url);
    // Sends the query at address (which may hold parameters already) with a
    // user_id for each user, split into addresses within the bound.
    void queryUsers(int32_t kind, const std::string& address,
                    const std::vector<std::string>& userIds, void* context);
    // The answer of one part of a split query (empty: the part failed).
    void answerPart(const sScoreRequest& part, const std::vector<uint8_t>& body);
    void postForm(sScoreRequest* request, const std::vector<std::pair<const char*, std::string>>&);
    static void onResponse(Engine::sHttpRequest* request, std::vector<uint8_t>* body,
                           void* userData);
    // True when the reply had the shape of its kind and was announced; else
    // reason says what was wrong.
    bool parseResponse(const sScoreRequest& request, const Engine::cJsonValue& root,
                       std::string& reason);
    void onRequestFailed(const sScoreRequest& request);
    std::unique_ptr<sScoreRequest> takePending(const sScoreRequest* request);

    std::string m_tournamentId;
    float m_secondsToFinish = 0.0f;
    std::string m_addresses[kServerRequestKinds];
    std::vector<std::unique_ptr<sScoreRequest>> m_pending;
    std::unique_ptr<Engine::iHttpTransport> m_transport;
};
