// The life of the tournament manager in the game. The registry holds the
// tournament service's components only when the setting "tournament_server" is
// set (HttpTournamentComponent.h); the manager is made on them at the first
// frame at which the player is logged in to the social network, and lives until
// shutdown. With the setting empty there is never a manager and nothing is sent.
#pragma once

// The frame's step, in every mode: the manager's update, or its creation once
// the player is logged in and the registry holds the components.
void updateTournaments(float dt);
// Deletes the manager and clears its pointer; the shutdown hook calls it
// before the operations and the registry that could still reach it go.
void deleteTournamentManager();
