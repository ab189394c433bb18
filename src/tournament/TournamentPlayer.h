// What the tournaments need to know of the player and the network, in one
// place: the player's user id, whether the player is a user of the social
// network, whether the social layer exists and has a login, and the network
// check.
#pragma once

#include <string>

// The user id of the player's record: the social player's while logged in,
// else the local player's.
std::string tournamentPlayerUid();
// The player's record is a user of the social network.
bool tournamentPlayerIsNetworkUser();
bool tournamentHasSocialComponent();
// The user id of the social component's player record; empty without one.
std::string tournamentSocialPlayerUid();
bool tournamentPlayerLoggedIn();
// The engine's network check; without an engine the platform's.
bool tournamentNetworkAvailable();
