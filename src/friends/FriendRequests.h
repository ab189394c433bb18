// What the player sends to friends through the social network: invitations
// to the game, asks for training points and asks to open a mission. Each
// message is a text id read from the root of game/tournament_event_manager.xml
// ("invite_message", "ask_for_help_message", "ask_for_open_mission"),
// translated and sent as UTF-8. Without a social component nothing is sent.
#pragma once

#include <string>

// recipients: uids joined by ","; empty lets the social network ask the player.
void sendInviteRequest(const std::string& recipients);
void inviteFriends(const std::string& recipients);
// Data "ask_for_training_points", to friends the player chooses.
void askFriendsForTrainingPoints();
// Data "ask_open_mission_" followed by the mission, to friends the player chooses.
void askFriendsToOpenMission(const std::string& mission);
