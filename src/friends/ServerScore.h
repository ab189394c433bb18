// The client of the score server: at the end of a mission the player's best
// score of it goes to the online scores. The server is the app setting
// "score_server", empty by default: then nothing is sent and no transport is
// ever made. The score is a form POST to "<server>/update_level_score" with
// the fields "level_id", "score" and "user_id" (this device's id: the game has
// no social login to name the player otherwise); the reply, polled by the
// frame's update, is {"rs": 1, "current_score": n} when the server took it.
// Nothing in the game waits for it: a refused or failed send is logged and
// forgotten.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class iHttpTransport;
struct sHttpRequest;
} // namespace Engine

// Replies larger than this are refused by the transport.
inline constexpr size_t kMaxScoreReplyBytes = 16 * 1024;

// What the server answered to one score.
struct sScoreReply {
    bool ok = false;
    // The score the server now holds for the player; 0 when not ok.
    int currentScore = 0;
};

// True for an object with "rs" equal to 1 and an integer "current_score";
// anything else (a server error reply included) is a refusal.
bool readScoreReply(const std::vector<uint8_t>& body, sScoreReply& reply);

class cServerScore
{
  public:
    cServerScore();
    cServerScore(const cServerScore&) = delete;
    cServerScore& operator=(const cServerScore&) = delete;
    virtual ~cServerScore();

    // "<score_server>/update_level_score", or empty when no server is set.
    static std::string getScoreUrl();
    // Queues the score of the mission; false when no server is set or the
    // transport refuses the request.
    bool sendLevelScore(const std::string& userId, const std::string& missionId, int score);
    // The frame's poll: completes the answered requests.
    virtual void update();

    // The last answer and how many arrived (failures included).
    const sScoreReply& getLastReply() const { return m_lastReply; }
    int getReplyCount() const { return m_replyCount; }
    bool hasPendingRequests() const { return m_pending > 0; }

  private:
    static void onResponse(Engine::sHttpRequest* request, std::vector<uint8_t>* body,
                           void* userData);

    std::unique_ptr<Engine::iHttpTransport> m_transport;
    int m_pending = 0;
    sScoreReply m_lastReply;
    int m_replyCount = 0;
};

// The end of a mission's send: outside tournament battles, the profile's best
// score of the mission being played goes to the score server, when one is set.
void sendMissionScore();
