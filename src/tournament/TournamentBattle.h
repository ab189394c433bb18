// Entering the running tournament's battle, and what the world map's and the
// main menu's tournament buttons do.
#pragma once

// Starts the battle of the running tournament on its battlefield
// (getTournamentMapScheme): the battle is marked as a tournament battle, a saved
// battle is given up, and the game switches to the battle (in the battle, the
// result dialog's replay, the battle starts again). False, changing nothing, without a manager, a
// player state, a running tournament or a battlefield.
bool startTournamentBattle();

// The world map's tournament entry: nothing without a manager, while the
// tournaments are not open to the player, or when the no-Internet dialog had to
// be shown; then the running tournament's battle, or the server-error dialog
// when no tournament runs. The tournament dialog that would come first is not
// made yet: this is where it opens.
void openTournamentFromWorldMap();
