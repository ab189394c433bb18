// The fixed table of the game's 110 achievements: id (0-109) to the name the
// profile, the event store and game/achievements.xml use. Id 110 stands for
// no achievement.
#pragma once

#include <map>
#include <string>

constexpr int achievementCount = 110;
constexpr int noAchievement = achievementCount;

// The settings file of the achievements (targets, texts, icons, rewards).
extern const char* const achievementsFile;
// Prefix of the names built for the "archers against" achievements.
extern const char* const archersAgainstPrefix;
// Player-state counter of the missions won with archers only.
extern const char* const archersMissionCountKey;

// Built on first use, kept until exit.
const std::map<int, std::string>& getAchievementNames();
// The name of an id; an id outside the table gives the name of id 0.
const std::string& getAchievementName(int id);
// Exact match of the whole name; 110 when no name matches.
int getAchievementId(const std::string& name);
