// A tournament service on 127.0.0.1 for the tests, speaking the game's small
// JSON protocol (tournament/HttpTournamentComponent.h): it answers the
// tournament info with the text the test gives, keeps each tournament's scores
// (the best per user), answers friends' scores for the users asked about, pages
// of the general rating in rating order (score descending, then user id) and the
// player's neighbours, and records every request. A path can be given a fixed
// reply, or the whole service made silent.
#pragma once

#include "support/net/LoopbackServer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zdtest::tournament
{

struct sServiceRequest {
    std::string path;
    std::map<std::string, std::string> fields;
};

class cLoopbackTournamentService
{
  public:
    cLoopbackTournamentService();
    ~cLoopbackTournamentService();
    cLoopbackTournamentService(const cLoopbackTournamentService&) = delete;
    cLoopbackTournamentService& operator=(const cLoopbackTournamentService&) = delete;

    bool running() const { return m_server && m_server->running(); }
    // "http://127.0.0.1:<port>".
    std::string base() const;

    // The body of every tournament-info reply.
    void setInfo(const std::string& json);
    // A user's score in a tournament (kept when higher than the one held).
    void setScore(int32_t tournamentId, const std::string& uid, int32_t score);
    // Every request of that path gets this body instead (empty: back to normal).
    void setReply(const std::string& path, const std::string& body);
    // Never answers; the connection is held until the client gives up.
    void setSilent(bool silent);

    std::vector<sServiceRequest> requests() const;
    // How many requests of that path arrived.
    int count(const std::string& path) const;
    int32_t bestScore(int32_t tournamentId, const std::string& uid) const;

  private:
    sLoopbackReply answer(const std::string& raw);
    std::string ratingJson(int32_t id, size_t first, size_t count) const;
    std::string neighboursJson(int32_t id, const std::string& uid, int above, int below) const;

    mutable std::mutex m_mutex;
    std::string m_info = R"({"tournament_id":-1,"running":false})";
    std::map<int32_t, std::map<std::string, int32_t>> m_scores;
    std::map<std::string, std::string> m_fixedReplies;
    bool m_silent = false;
    std::vector<sServiceRequest> m_requests;
    std::unique_ptr<cLoopbackServer> m_server;
};

} // namespace zdtest::tournament
