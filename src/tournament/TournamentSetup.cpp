// The tournament manager's life in the game (see TournamentSetup.h).
#include "tournament/TournamentSetup.h"

#include "Platform.h"
#include "friends/NetworkService.h"
#include "tournament/HttpTournamentComponent.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"

void updateTournaments(float dt)
{
    // Once the manager exists each frame only updates it; the lookups below run only until it is
    // made.
    if (cTournamentManager* manager = getTournamentManager()) {
        manager->update(dt);
        return;
    }
    iNetworkService* service = iNetworkService::instance();
    if (service == nullptr || !tournamentPlayerLoggedIn())
        return;
    // dynamic_cast yields null when a component is missing or of another type, and then no manager
    // is made this frame; the check repeats on the next frame.
    auto* requests =
        dynamic_cast<iTournamentRequests*>(service->getComponent(tournamentServiceKey));
    auto* login = dynamic_cast<iTournamentLogin*>(service->getComponent(tournamentLoginServiceKey));
    if (requests == nullptr || login == nullptr)
        return;
    Engine::debugPrint(" --- Tournaments: the player logged in; the manager starts.");
    // The pointer is not kept here; later frames find the manager through getTournamentManager.
    new cTournamentManager(requests, login);
}

void deleteTournamentManager()
{
    // The singleton base clears the pointer.
    delete getTournamentManager();
}
