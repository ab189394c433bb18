// The tournament service over HTTP, registered in the network registry under
// "tournament" (with its login component under "tournamentLogin") when the
// setting "tournament_server" is set. Every request is a form POST through the
// registry to <tournament_server><path>; its JSON reply is read by
// TournamentReplies.h and checked against the request:
//
//   path               fields                                    reply goes to
//   /tournament_info   user_id                                   the manager's applyTournamentInfo
//   /friends_scores    user_ids, tournament_id                   the friends'-scores listeners
//   /score             user_id, score, tournament_id             cTournamentScoreUploaded
//   /rating_page       first, count, value, tournament_id        cGeneralRatingPageEvent
//   /neighbours        user_id, above, below, tournament_id      cGeneralRetingPlayerNeighborsEvent
//   /progress          key, user_id, progress                    (nothing)
//   /friends_progress  key, user_ids                             (nothing)
//
// A reply for another tournament than the one asked about is ignored, and so
// are friends' scores of users that were not asked about. A failed request
// (refused, no network, an error status, a time-out) is dropped: only the
// score's event reports it (false). While one tournament-info request is open,
// no second one goes out.
#pragma once

#include "friends/NetworkService.h"
#include "tournament/TournamentService.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class cHttpNetworkService;

inline constexpr const char* tournamentLoginServiceKey = "tournamentLogin";

class cHttpTournamentComponent final : public iTournamentComponent, public iTournamentRequests
{
  public:
    // base: the service's address without trailing slashes.
    explicit cHttpTournamentComponent(std::string base);
    ~cHttpTournamentComponent() override;

    // iTournamentRequests
    bool isReady() override;
    void requestFriendsScores(const std::string& uids, int32_t value) override;
    void sendScore(const std::string& uid, int32_t score) override;
    void requestTournamentInfo() override;
    void requestGeneralRatingPage(int32_t first, int32_t count, int32_t value) override;
    void requestPlayerNeighbours(const std::string& uid, int32_t above, int32_t below,
                                 int32_t tournamentId) override;

    // iTournamentComponent: the friends' progress exchange.
    void sendProgress(const std::string& key, const std::string& playerUid,
                      int32_t progress) override;
    void requestProgress(const std::string& key, std::vector<std::string> friendUids) override;

    size_t openRequests() const { return m_calls.size(); }
    const std::string& getBase() const { return m_base; }

    enum eKind : int32_t {
        kInfo = 100,
        kFriendsScores,
        kScore,
        kRatingPage,
        kNeighbours,
        kProgress,
        kFriendsProgress,
    };

  private:
    struct sCall {
        cHttpTournamentComponent* owner = nullptr;
        int32_t kind = 0;
        // The tournament the request was about.
        int32_t tournamentId = -1;
        // The users asked about (friends' scores).
        std::vector<std::string> uids;
    };

    // Nothing without a registry.
    void send(int32_t kind, const char* path, int32_t tournamentId, tRequestParams params,
              std::vector<std::string> uids = {});
    static void onReply(const sNetworkRequest* request, std::vector<uint8_t>* body, void* userData);
    void complete(sCall& call, const std::vector<uint8_t>& body);

    std::string m_base;
    std::list<sCall> m_calls;
};

// The player's connection to the tournament service is usable (state 1) while
// the player is logged in to the social network.
class cTournamentLogin final : public iNetworkComponent, public iTournamentLogin
{
  public:
    bool isReady() override;
    int32_t getState() override;
};

// The setting "tournament_server" without trailing slashes; empty when unset.
std::string tournamentServerAddress();
// Registers the component and its login component in the registry when the
// setting is set.
void registerTournamentComponents(cHttpNetworkService& registry);
