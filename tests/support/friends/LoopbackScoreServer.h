// A score server on 127.0.0.1 for the program tests: every mission score sent
// is taken (the server's current score stays below it), and every query about
// a mission's users answers the fixed scores the test gives. Every request is
// recorded.
#pragma once

#include "support/net/LoopbackServer.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zdtest
{

class cLoopbackScoreServer
{
  public:
    // levelScores: the JSON array answering "get_users_level_score".
    explicit cLoopbackScoreServer(std::string levelScores)
        : m_levelScores(std::move(levelScores)), m_server([this](const std::string& request) {
              std::lock_guard<std::mutex> lock(m_mutex);
              m_requests.push_back(request);
              sLoopbackReply reply;
              if (request.rfind("POST /update_level_score", 0) == 0)
                  reply.m_body = R"({"rs": 1, "current_score": 1})";
              else if (request.rfind("GET /get_users_level_score", 0) == 0)
                  reply.m_body = m_levelScores;
              else
                  reply.m_status = 404;
              return reply;
          })
    {
    }
    // The address to set as "score_server".
    std::string base() const { return m_server.url(""); }
    std::vector<std::string> requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

  private:
    mutable std::mutex m_mutex;
    const std::string m_levelScores;
    std::vector<std::string> m_requests;
    // Last: it calls back until it is stopped.
    cLoopbackServer m_server;
};

} // namespace zdtest
