// The main menu's rating watcher (see TournamentChangeRating.h).
#include "tournament/TournamentChangeRating.h"

#include "Trace.h"
#include "friends/SocialComponent.h"
#include "tournament/TournamentPlayer.h"

cTournamentChangeRating::cTournamentChangeRating()
{
    // The listener is registered before the online checks, so friends' scores are heard even when
    // this constructor sends nothing and m_asked stays false.
    cTournamentManager* manager = getTournamentManager();
    if (manager == nullptr)
        return;
    manager->addFriendsScoresListener(this);
    // Nothing is asked unless the manager has sent no request yet; m_requestCount is only ever
    // incremented, so once it is nonzero this branch never asks again.
    if (!tournamentNetworkAvailable() || !isPlayerLoggedIn() || manager->getRequestCount() != 0)
        return;
    // Zero neighbours above and below, with tournament id 0 (the running tournament), asks for a
    // page that holds only the player's own row; onEvent checks for this single entry.
    manager->requestPlayerNeighboursIn(0, 0, 0);
    manager->requestFriendsScores(0);
    m_asked = true;
    Engine::traceEvent("tournament", "rating asked");
}

cTournamentChangeRating::~cTournamentChangeRating()
{
    // The manager may already be gone when the main menu unloads, so the listener is removed only
    // when one exists.
    if (cTournamentManager* manager = getTournamentManager())
        manager->removeFriendsScoresListener(this);
}

void cTournamentChangeRating::onEvent(const cGeneralRetingPlayerNeighborsEvent& event)
{
    cTournamentManager* manager = getTournamentManager();
    if (m_generalTaken || manager == nullptr)
        return;
    const sRatingPage& page = event.m_page;
    // A page counts only with exactly one entry and the manager's current tournament id. Once one
    // is taken, the check at the top ignores every later page.
    m_generalTaken = page.entries.size() == 1 && page.tournamentId == manager->getTournamentId();
    Engine::traceEvent("tournament",
                       m_generalTaken ? "rating neighbours taken" : "rating neighbours ignored");
}

void cTournamentChangeRating::onFriendsScores(const tFriendsScores&)
{
    cTournamentManager* manager = getTournamentManager();
    // Replies to a finished-tournament request (value nonzero in sendFriendsScoresRequest) are
    // never taken, and neither is anything after the first taken reply.
    if (manager == nullptr || manager->isFinishedTournamentRequest() || m_friendsTaken)
        return;
    m_friendsTaken = manager->getRequestCount() == 0;
    Engine::traceEvent("tournament",
                       m_friendsTaken ? "rating friends taken" : "rating friends ignored");
}
