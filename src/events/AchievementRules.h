// The rules that turn happenings of the battle, the shop and the social code
// into achievement progress. Each rule keeps its counters as named integers of
// the player state, computes a percentage of the achievement's target and
// hands it to the notifications, which own everything that follows
// (completion, pop-up, reward, "great_mage").
//
// An achievement whose target is missing (0) is skipped with a logged
// warning: its percentage would divide by zero.
//
// Rules whose callers need the battle's towers, the commanders storage or the
// social component take what those would count as arguments.
#pragma once

#include <array>
#include <string>

// Counter keys of the rules.
inline constexpr const char* facebookPostCountKey = "facebook_post_count";
inline constexpr const char* twitterPostCountKey = "twitter_post_count";
inline constexpr const char* repairTowerCountKey = "repair_tower_usage_count";
inline constexpr const char* goblinsByFireKey = "enemy_goblins_died_from_fire";
inline constexpr const char* friendsBaselineKey = "friends_in_game_before_player";
inline constexpr const char* tournamentKillsKey = "count_killed_enemies_in_tournamnet";

// The spell's name as the counters and analytics use it; null outside 0-3.
const char* magicTypeName(int spellType);

// count x 100 / target of the achievement, or a non-finite value (which the
// notifications ignore) when the target is missing.
float achievementPercent(int id, int count);
// Advances the achievement by count; completes it at its target.
void advanceAchievement(int id, int count);
void completeAchievementById(int id);

void countFacebookPost();
void countTowerRepair();
void countGoblinsKilledByFire();
void countTwitterPost(bool posted);
void countMagicUsage(int spellType);
// friendsCount: the size of the friends list just received. The first call
// of a profile takes the baseline.
void countNewFriendsInGame(int friendsCount);
void checkMagicLevelAchievement(int spellType);
// upgrades[t]: the upgrades bought for tower type t (the node count of its
// tree minus one).
void checkTowerUpgradeAchievements(const std::array<int, 4>& upgrades);
struct sWorldType;
// The world-progress rule over the current world's missions: the world's
// bronze, silver and gold achievements get the share of its missions won.
void checkMissionAchievements();
void checkMissionAchievements(const sWorldType& world);
void checkMoneyAchievements(int money);
// placedCommanders: commanders of the storage that sit in a tower of this
// battle. Only in a battle.
void checkCommanderAchievements(int placedCommanders);
void addTournamentKills(int kills);
void checkTournamentWaveAchievements(int wave);
void checkTournamentResultAchievements(int waves);
void checkTournamentFriendsPlaceAchievements(int place);
void checkTournamentGeneralPlaceAchievements(int place);
void checkTournamentTopPercentAchievements(int percent);
// Asks the platform's own achievement service; this platform has none.
void checkPlatformAchievement();
// A new profile's counters.
void resetAchievementCounters();

// The archers rule at a won mission: counts the mission once when every
// tower built in it was of tower type 0.
struct sMissionAchievementCheck {
    explicit sMissionAchievementCheck(bool onlyTowerTypeZero);
    void run() const;

    bool onlyArchers;
};

// After the commanders storage added a commander.
struct sCommanderAchievementCheck {
    explicit sCommanderAchievementCheck(int botCommanders);
    void run() const;

    int bots;
};
