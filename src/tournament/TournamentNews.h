// The tournament's news on the screens outside the battle: the finish dialog
// of a finished tournament, then the announcement of a new one. The main menu
// and the world map show them when they come up, and from then on the manager
// shows them as soon as the service's answer brings them.
#pragma once

void showTournamentNews();
