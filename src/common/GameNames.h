// Names shared by many screens of the game: file paths, command names compared
// exactly (case-sensitive), mail kinds and one number of the battle's guns.
#pragma once

// The local player of the social user record before any login.
inline constexpr const char* localPlayerId = "PLAYER";
inline constexpr const char* missionDescriptionsFile = "game/briefing/mission_descriptions.xml";
// The command of every "get" button of the free-money actions and achievements.
inline constexpr const char* getCommand = "get";
// A level's file is this prefix, the level name and ".xml".
inline constexpr const char* worldsFolder = "game/worlds/";
// Stands for a mission name when friends' progress is asked for or sent.
inline constexpr const char* friendsProgressMissionKey =
    "FAKE_MISSION_FOR_FRIENDS_PROGRESS_REQUEST";
inline constexpr const char* firstWorldName = "dangerousForest";
inline constexpr const char* subscribeMailKind = "subscribe";
inline constexpr const char* supportMailKind = "support";
inline constexpr const char* tellAFriendMailKind = "tellafriend";
inline constexpr const char* shareWithFriendsEventName = "shareWithFriends";
inline constexpr const char* winterReminderFile = "common/winter_2014_reminder.xml";

// Commands the battle's info panel answers.
inline constexpr const char* cheatsCommand = "cheats";
inline constexpr const char* hideStarsPanelCommand = "hide_stars_panel";
inline constexpr const char* showStarsPanelCommand = "show_stars_panel";
inline constexpr const char* hideLivesHeartWavesCommand = "hide_lives_heart_waves";
inline constexpr const char* showLivesHeartWavesCommand = "show_lives_heart_waves";
inline constexpr const char* hideOptionsCommand = "hide_options";
inline constexpr const char* showOptionsCommand = "show_options";

// Spacing factor of the multiple-rocket gun's target points.
inline constexpr float spreadFactor = 1.923077f;
