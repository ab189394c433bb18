// The tournament manager (see TournamentManager.h).
#include "tournament/TournamentManager.h"

#include "Platform.h"
#include "Trace.h"
#include "common/GameModes.h"
#include "interfaces/IEngine.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "tournament/PaidTournaments.h"
#include "tournament/TournamentPlayer.h"
#include "tournament/TournamentService.h"

#include <algorithm>

namespace
{

// These keys name saved profile values, so changing a string would make existing saves lose that
// value.
constexpr const char* kMaxScoresKey = "max_tournament_scores";
constexpr const char* kPrevIdKey = "prev_tournament_id";
constexpr const char* kCurrentIdKey = "currnet_tournament_id";
constexpr const char* kFriendsAwardKey = "is_need_tournament_friends_award_give";
constexpr const char* kGeneralAwardKey = "is_need_tournament_general_award_give";
constexpr const char* kNewDialogKey = "is_need_open_new_tournament_dlg";
constexpr const char* kPrevFriendsPlaceKey = "prev_tournament_place_in_friend_rating";
constexpr const char* kPrevGeneralPlaceKey = "prev_tournament_place_in_general_rating";

// -1 stands both for a key that is absent and for the absence of a player state.
int32_t stateValue(const char* key)
{
    return g_gameState != nullptr ? g_gameState->getInt(key, -1) : -1;
}

using tNewsHandler = void (*)();
// A function-local static, so the handler is shared by all managers and survives any one of them.
tNewsHandler& newsHandler()
{
    static tNewsHandler handler = nullptr;
    return handler;
}

} // namespace

bool isTournamentOpen()
{
    // With no player state the tournaments count as open.
    return g_gameState == nullptr || g_gameState->isUnlocked("mission_to_open_tournamnet");
}

cTournamentManager::cTournamentManager(iTournamentRequests* requests, iTournamentLogin* login)
    : m_requests(requests), m_login(login)
{
    // Timer B waits kFirstPollSeconds before the first info request; timer A gets its period only
    // when an info answer arrives.
    m_pollTimerB.init(kFirstPollSeconds);
}

cTournamentManager::~cTournamentManager() = default;

bool cTournamentManager::canRequest() const
{
    return m_requests != nullptr && m_requests->isReady() && m_login != nullptr &&
           m_login->isReady() && m_login->getState() == 1;
}

bool cTournamentManager::isConnected() const
{
    return canRequest();
}

bool cTournamentManager::isTournamentRunning() const
{
    return isConnected() && m_running;
}

bool cTournamentManager::update(float dt)
{
    // Both timers advance even in a battle or offline, so their wait may already be over when
    // requests become possible again.
    m_pollTimerA.update(dt);
    m_pollTimerB.update(dt);
    if (g_gameMode == kGameModeBattle)
        return false;
    if (m_requests != nullptr && !m_requests->isReady())
        return false;
    if (m_login != nullptr && m_login->getState() != 1)
        return false;
    // Remaining time is recomputed from the clock rather than from dt. For example, startValue 600
    // and 15000 ms elapsed give 585. The unsigned subtraction stays correct across a wrap of the
    // 32-bit millisecond value.
    const bool counting = m_countdown.remaining > 0.0f;
    if (counting) {
        const uint32_t now = static_cast<uint32_t>(Engine::getTimeMs());
        const float elapsed = static_cast<float>(now - m_countdown.startTime) * 0.001f;
        m_countdown.remaining = m_countdown.startValue - elapsed;
    }
    // While a countdown runs, timer A must also have run out and the player must be logged in;
    // otherwise only timer B gates the request.
    if (counting) {
        if (m_pollTimerA.m_remaining > 0.0f)
            return false;
        if (!tournamentPlayerLoggedIn())
            return false;
    }
    if (m_pollTimerB.m_remaining > 0.0f)
        return false;
    if (!tournamentNetworkAvailable())
        return false;
    if (!isTournamentOpen())
        return false;
    const bool sent = requestTournamentInfoIfOnline();
    // Timer B restarts whether or not the request went out, so a failed attempt still waits a full
    // period.
    m_pollTimerB.restart();
    return sent;
}

void cTournamentManager::addFriendsScoresListener(iTournametFriendsScoresListener* listener)
{
    // A null listener is ignored.
    if (listener != nullptr)
        m_listeners.add(listener);
}

void cTournamentManager::removeFriendsScoresListener(iTournametFriendsScoresListener* listener)
{
    m_listeners.remove(listener);
}

bool cTournamentManager::hasFriendsScoresListener(iTournametFriendsScoresListener* listener) const
{
    return m_listeners.contains(listener);
}

void cTournamentManager::sendFriendsScoresRequest(const std::string& uids, int32_t value)
{
    if (!canRequest())
        return;
    // Remembers whether the latest friends request was for the finished tournament; listeners read
    // this through isFinishedTournamentRequest to tell replies apart.
    m_finishedTournamentRequest = value != 0;
    m_requests->requestFriendsScores(uids, value);
    countRequest();
}

void cTournamentManager::requestGeneralRatingPage(int32_t value)
{
    if (!canRequest())
        return;
    // The page bounds come from the last tournament info; before any info arrives, both are 0.
    m_requests->requestGeneralRatingPage(m_pageFirst, m_pageCount, value);
    countRequest();
}

void cTournamentManager::requestPlayerNeighbours(int32_t value)
{
    requestPlayerNeighboursIn(m_neighboursAbove, m_neighboursBelow, value);
}

void cTournamentManager::requestPlayerNeighboursIn(int32_t above, int32_t below,
                                                   int32_t tournamentId)
{
    // The player must be logged in and a social component must exist, because the uid sent is the
    // social component's player uid.
    if (!canRequest() || !tournamentPlayerLoggedIn() || !tournamentHasSocialComponent())
        return;
    m_requests->requestPlayerNeighbours(tournamentSocialPlayerUid(), above, below, tournamentId);
    countRequest();
}

void cTournamentManager::requestTournamentInfo()
{
    if (!canRequest())
        return;
    m_requests->requestTournamentInfo();
    countRequest();
}

bool cTournamentManager::requestTournamentInfoIfOnline()
{
    if (!tournamentNetworkAvailable() || !canRequest())
        return false;
    requestTournamentInfo();
    return true;
}

bool cTournamentManager::requestTournamentInfoIfLoggedIn()
{
    // If the player is not logged in, the network is not checked at all.
    return tournamentPlayerLoggedIn() && requestTournamentInfoIfOnline();
}

void cTournamentManager::submitTournamentScore(int32_t score)
{
    if (g_gameState == nullptr || !canRequest())
        return;
    // The best is stored even when it is not sent. For example, stored 120 and score 90 keep and
    // send 120.
    const int32_t best = std::max(g_gameState->getInt(kMaxScoresKey, 0), score);
    g_gameState->setInt(kMaxScoresKey, best);
    // The score is sent only for a network user with a nonempty uid.
    if (tournamentPlayerIsNetworkUser() && canRequest()) {
        m_requests->sendScore(tournamentPlayerUid(), best);
        countRequest();
    }
    // The profile is saved even when no score was sent.
    g_gameState->SaveGame();
}

sTournamentAward cTournamentManager::getFriendsPlaceAward(int32_t place) const
{
    return findFriendsPlaceAward(m_awards.friendsPlaces, place);
}

sTournamentAward cTournamentManager::getGeneralPlaceAward(int32_t place, uint32_t total) const
{
    return findGeneralPlaceAward(m_awards, place, total);
}

int32_t cTournamentManager::getPrevTournamentId()
{
    return stateValue(kPrevIdKey);
}

int32_t cTournamentManager::getPrevFriendsPlace()
{
    return stateValue(kPrevFriendsPlaceKey);
}

int32_t cTournamentManager::getPrevGeneralPlace()
{
    return stateValue(kPrevGeneralPlaceKey);
}

tSortedScores cTournamentManager::sortScores(const tFriendsScores& scores)
{
    tSortedScores sorted(scores.begin(), scores.end());
    // The map is copied in uid order, then sorted by score descending with ties by uid ascending.
    // For example, {a:5, b:7, c:5} becomes b, a, c.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return sorted;
}

int32_t cTournamentManager::findMyIndex(const tSortedScores& sorted)
{
    // Matches on the player user's uid, which can differ from tournamentSocialPlayerUid.
    const std::string me = tournamentPlayerUid();
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i].first == me)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void cTournamentManager::applyTournamentInfo(const sTournamentInfo& info)
{
    m_tournamentId = info.tournamentId;
    // A negative id never counts as running, even if the service says running.
    m_running = info.running && info.tournamentId >= 0;
    // Each info restarts the countdown from the clock. When nothing runs it is 0, so update stops
    // recomputing it.
    m_countdown.startValue = m_running ? info.secondsLeft : 0.0f;
    m_countdown.remaining = m_countdown.startValue;
    m_countdown.startTime = static_cast<uint32_t>(Engine::getTimeMs());
    m_castleHealth = info.castleHealth;
    m_awards = info.awards;
    m_pageFirst = info.pageFirst;
    m_pageCount = info.pageCount;
    m_neighboursAbove = info.neighboursAbove;
    m_neighboursBelow = info.neighboursBelow;
    // A zero or negative poll period keeps timer B's previous period.
    if (info.pollSeconds > 0.0f)
        m_pollTimerB.setPeriod(info.pollSeconds);
    // Timer A is given the running-tournament wait and restarted on every info.
    m_pollTimerA.init(info.runningPollSeconds);
    m_pollTimerA.restart();
    if (Engine::traceEnabled())
        Engine::traceEvent("tournament", "info " + std::to_string(info.tournamentId) +
                                             (m_running ? " running" : ""));

    // The manager's own fields are already applied; only the profile steps need a player state.
    if (g_gameState == nullptr)
        return;
    cGameState& state = *g_gameState;
    bool changed = false;
    const sFinishedTournament& finished = info.finished;
    // Each finished tournament is paid once, whatever the service reported
    // before or in between.
    if (info.hasFinished && claimFinishedTournament(state, finished.tournamentId)) {
        // The flags are set to 1 only for a rating in which the player had a place (0 or more); -1
        // places clear them.
        state.setInt(kPrevIdKey, finished.tournamentId);
        state.setInt(kPrevFriendsPlaceKey, finished.friendsPlace);
        state.setInt(kPrevGeneralPlaceKey, finished.generalPlace);
        state.setInt(kFriendsAwardKey, finished.friendsPlace >= 0 ? 1 : 0);
        state.setInt(kGeneralAwardKey, finished.generalPlace >= 0 ? 1 : 0);
        changed = true;
    }
    // A new tournament is detected by its id differing from the stored current id, and only while
    // one is running.
    if (m_running && info.tournamentId != state.getInt(kCurrentIdKey, -1)) {
        state.setInt(kCurrentIdKey, info.tournamentId);
        state.setInt(kNewDialogKey, 1);
        // A new tournament starts from no best score.
        state.setInt(kMaxScoresKey, 0);
        changed = true;
    }
    // A single save covers both changes, and the handler runs after the save so the screen it
    // opens sees the saved values.
    if (changed) {
        state.SaveGame();
        if (newsHandler() != nullptr)
            newsHandler()();
    }
}

void cTournamentManager::setNewsHandler(void (*handler)())
{
    newsHandler() = handler;
}

void cTournamentManager::deliverFriendsScores(const tFriendsScores& scores)
{
    // Listeners are called in registration order.
    m_listeners.forEach([&scores](iTournametFriendsScoresListener* listener) {
        listener->onFriendsScores(scores);
    });
}
