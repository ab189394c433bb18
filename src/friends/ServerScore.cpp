// The score server's client (see ServerScore.h).
#include "friends/ServerScore.h"

#include "Platform.h"
#include "common/AppSettings.h"
#include "common/GameObjects.h"
#include "net/IHttpTransport.h"
#include "net/JsonResponse.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"

#include <climits>

bool readScoreReply(const std::vector<uint8_t>& body, sScoreReply& reply)
{
    reply = {};
    rapidjson::Document document;
    if (body.empty() || !Engine::parseJsonResponse(body, document) || !document.IsObject())
        return false;
    const auto rs = document.FindMember("rs");
    const auto current = document.FindMember("current_score");
    if (rs == document.MemberEnd() || !rs->value.IsInt() || rs->value.GetInt() != 1 ||
        current == document.MemberEnd() || !current->value.IsInt())
        return false;
    reply.ok = true;
    reply.currentScore = current->value.GetInt();
    return true;
}

cServerScore::cServerScore() = default;

cServerScore::~cServerScore() = default;

std::string cServerScore::getScoreUrl()
{
    // Empty is the shipped value: no server, and nothing to warn about.
    if (!hasAppSetting("score_server") || getAppSetting("score_server").empty())
        return {};
    std::string server = getAppSettingString("score_server");
    while (!server.empty() && server.back() == '/')
        server.pop_back();
    return server.empty() ? std::string() : server + "/update_level_score";
}

bool cServerScore::sendLevelScore(const std::string& userId, const std::string& missionId,
                                  int score)
{
    const std::string url = getScoreUrl();
    if (url.empty())
        return false;
    if (!m_transport) {
        Engine::sHttpTransportOptions options = Engine::defaultHttpTransportOptions();
        options.m_maxReplyBytes = kMaxScoreReplyBytes;
        m_transport.reset(Engine::createHttpTransport(options));
    }
    const std::string text = std::to_string(score);
    Engine::debugPrint("SCORES:sending score %d for mission %s", score, missionId.c_str());
    if (!m_transport->postForm(url.c_str(), 0, onResponse, this,
                               {{"level_id", missionId.c_str()},
                                {"score", text.c_str()},
                                {"user_id", userId.c_str()}}))
        return false;
    ++m_pending;
    return true;
}

void cServerScore::update()
{
    if (m_transport)
        m_transport->update();
}

void cServerScore::onResponse(Engine::sHttpRequest* request, std::vector<uint8_t>* body,
                              void* userData)
{
    auto* client = static_cast<cServerScore*>(userData);
    sScoreReply reply;
    if (request != nullptr && request->m_succeeded && body != nullptr &&
        readScoreReply(*body, reply)) {
        Engine::debugPrint("SCORES:the server holds %d", reply.currentScore);
    } else {
        Engine::debugPrintString("(WW) SCORES:the score was not taken" +
                                 (request != nullptr && !request->m_error.empty()
                                      ? ": " + request->m_error
                                      : std::string()));
    }
    --client->m_pending;
    client->m_lastReply = reply;
    if (client->m_replyCount < INT_MAX)
        ++client->m_replyCount;
}

void sendMissionScore()
{
    if (g_serverScore == nullptr || g_gameState == nullptr)
        return;
    if (g_gameState->isTournamentBattle()) {
        Engine::debugPrint("trying update mission score on tournament");
        return;
    }
    const std::string& mission = g_gameState->getMissionName();
    const int score = g_gameState->getInt(formatStateKeyString(kMissionScore, mission).c_str(), 0);
    g_serverScore->sendLevelScore(Engine::getDeviceId(), mission, score);
}
