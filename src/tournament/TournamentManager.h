// The tournament manager: the one object through which the game talks to the
// tournament service. It holds the service's two components (not owned), the
// award tables, the running tournament's id and countdown, the castle health of
// a tournament battle, the rating parameters, two poll timers and the registry
// of friends'-scores listeners, and offers the small operations every
// tournament screen shares.
//
// The manager is optional: the game makes one after a login when the setting
// "tournament_server" is set (TournamentSetup.h), and every user tests
// cTournamentManager::instance() first. While it is empty no request goes out,
// no tournament dialog opens and castles keep their normal health.
//
// Everything runs on the main thread.
#pragma once

#include "RegistrationList.h"
#include "Singleton.h"
#include "system/CountDown.h"
#include "tournament/TournamentAwards.h"
#include "tournament/TournamentInfo.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class iTournamentRequests;
class iTournamentLogin;

// Friends' tournament scores by user id.
using tFriendsScores = std::map<std::string, int32_t>;
// Their rating order: score descending, then user id ascending.
using tSortedScores = std::vector<std::pair<std::string, int32_t>>;

// Spelled so by every screen that implements it.
class iTournametFriendsScoresListener
{
  public:
    virtual ~iTournametFriendsScoresListener() = default;
    virtual void onFriendsScores(const tFriendsScores& scores) = 0;
};

struct sTournamentCountdown {
    float remaining = 0.0f;
    float startValue = 0.0f;
    // The low 32 bits of the millisecond clock at the start.
    uint32_t startTime = 0;
};

// The battlefield of a tournament.
struct sMapScheme {
    std::string missionName;
    std::string levelType;
};

inline constexpr const char* mapSchemesPath = "missionselector/map_schemes.xml";

// True without a player state; else once the player has opened the mission
// that the app setting "mission_to_open_tournamnet" names.
bool isTournamentOpen();
// The battlefield of tournament id: child (id mod n) of the n children of
// missionselector/map_schemes.xml. Empty (and one log line) when the file is
// missing or has no child.
sMapScheme getTournamentMapScheme(int32_t tournamentId);

class cTournamentManager : public Engine::cSingleton<cTournamentManager>
{
  public:
    // Used until the service gives its own poll period.
    static constexpr float kFirstPollSeconds = 30.0f;

    // Either component may be null; then no request goes out.
    cTournamentManager(iTournamentRequests* requests, iTournamentLogin* login);
    ~cTournamentManager() override;

    // The frame's poll: advances the two poll timers; outside a battle, with
    // usable components, asks for the tournament info when it is time. True
    // when a request went out.
    bool update(float dt);

    // The registry: no duplicates, registration order.
    void addFriendsScoresListener(iTournametFriendsScoresListener* listener);
    void removeFriendsScoresListener(iTournametFriendsScoresListener* listener);
    bool hasFriendsScoresListener(iTournametFriendsScoresListener* listener) const;

    // Refreshes the friends who play the game, then asks for their scores (and
    // the player's): value 1 for the finished tournament, 0 for the running one.
    void requestFriendsScores(int32_t value);
    // The last step of that chain: uids space-separated.
    void sendFriendsScoresRequest(const std::string& uids, int32_t value);
    void requestGeneralRatingPage(int32_t value);
    void requestPlayerNeighbours(int32_t value);
    // tournamentId 0: the running tournament.
    void requestPlayerNeighboursIn(int32_t above, int32_t below, int32_t tournamentId);
    void requestTournamentInfo();
    bool requestTournamentInfoIfOnline();
    bool requestTournamentInfoIfLoggedIn();
    // Stores the larger of the stored best and score under
    // "max_tournament_scores", sends that best for a player of the social
    // network, and saves the profile once.
    void submitTournamentScore(int32_t score);

    // Both components exist and are ready, and the login's state is 1.
    bool isConnected() const;
    bool isTournamentRunning() const;

    sTournamentAward getFriendsPlaceAward(int32_t place) const;
    sTournamentAward getGeneralPlaceAward(int32_t place, uint32_t total) const;

    // The profile's values, -1 when absent or without a player state.
    static int32_t getPrevTournamentId();
    static int32_t getPrevFriendsPlace();
    static int32_t getPrevGeneralPlace();

    static tSortedScores sortScores(const tFriendsScores& scores);
    // The player's index in the sorted rating, or -1.
    static int32_t findMyIndex(const tSortedScores& sorted);

    // ---- The service's answers (the components call these) ----
    // Takes the running tournament, its tables and periods; records a newly
    // finished tournament and a new one in the profile (one save).
    void applyTournamentInfo(const sTournamentInfo& info);
    // Hands the scores to every registered listener.
    void deliverFriendsScores(const tFriendsScores& scores);
    // Called once the service's info has put a new or a finished tournament
    // into the profile, so that the screen showing can announce it; null: none.
    static void setNewsHandler(void (*handler)());

    // ---- State ----
    int32_t getTournamentId() const { return m_tournamentId; }
    int32_t getRequestCount() const { return m_requestCount; }
    bool isFinishedTournamentRequest() const { return m_finishedTournamentRequest; }
    int32_t getCastleHealth() const { return m_castleHealth; }
    const sTournamentCountdown& getCountdown() const { return m_countdown; }
    // Seconds left in the running tournament, as of the last update.
    float getSecondsLeft() const { return m_countdown.remaining; }
    const sCountDown& getPollTimerB() const { return m_pollTimerB; }

  private:
    bool canRequest() const;
    void countRequest() { ++m_requestCount; }

    iTournamentRequests* m_requests = nullptr;
    iTournamentLogin* m_login = nullptr;
    Engine::cRegistrationList<iTournametFriendsScoresListener*> m_listeners;
    int32_t m_requestCount = 0;
    int32_t m_tournamentId = -1;
    sTournamentAwardTables m_awards;
    sTournamentCountdown m_countdown;
    int32_t m_pageFirst = 0;
    int32_t m_pageCount = 0;
    int32_t m_neighboursAbove = 0;
    int32_t m_neighboursBelow = 0;
    bool m_finishedTournamentRequest = false;
    sCountDown m_pollTimerA;
    int32_t m_castleHealth = 100;
    bool m_running = false;
    sCountDown m_pollTimerB;
};

inline cTournamentManager* getTournamentManager()
{
    return cTournamentManager::instance();
}
