// The achievement rules; see AchievementRules.h.
#include "events/AchievementRules.h"

#include "events/AchievementNames.h"
#include "events/AchievementSettings.h"
#include "events/EventDocuments.h"
#include "events/Notification.h"

#include "common/GameModes.h"
#include "common/GlobalAccessors.h"
#include "missionselector/MissionList.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"

#include "Platform.h"
#include "ReportSystem.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

#include <array>
#include <cmath>
#include <string>

namespace
{

// Indexed by spell type 0-3. The same index picks the entries of the id tables below.
constexpr std::array<const char*, 4> magicNames = {"meteor", "resurrection", "freeze", "repair"};
// First ids of the three usage and three upgrade achievements per spell type.
constexpr std::array<int, 4> magicUsageFirst = {38, 41, 47, 44};
// Each entry is the first of three consecutive upgrade ids. advanceThree covers first, first + 1
// and first + 2.
constexpr std::array<int, 4> magicUpgradeFirst = {59, 53, 50, 56};
// One entry per tower type 0-3. checkTowerUpgradeAchievements treats first + 2 as that type's
// mastered tier.
constexpr std::array<int, 4> towerUpgradeFirst = {17, 20, 23, 26};

// Adds to a counter of the player state and gives the new value; -1 without
// a player state.
int addToCounter(const char* key, int delta)
{
    // Callers skip advancing when the result is -1.
    if (g_gameState == nullptr)
        return -1;
    // The value is read back after the add, so the result is the stored total: 4 plus 1 gives 5.
    g_gameState->addInt(key, delta);
    return g_gameState->getInt(key, 0);
}

void advanceThree(int first, int count)
{
    // All three tiers get the same count, each against its own target. Example: a count of 5
    // against targets 5, 10 and 25 gives 100, 50 and 20.
    for (int id = first; id < first + 3; ++id)
        advanceAchievement(id, count);
}

void count(const char* key, int first)
{
    // Each call counts one happening.
    const int value = addToCounter(key, 1);
    if (value >= 0)
        advanceThree(first, value);
}

// Completes first..last (in the order given) when the test holds for the
// target of the first; the same for the later ones in turn.
template <typename Test> void cascade(const std::array<int, 3>& ids, Test test)
{
    // Example: ids {97, 96, 95} with targets 1, 2 and 3, and place 2. The test fails for 97 and
    // holds for 96, so 96 and 95 are completed and 97 is left alone.
    for (size_t start = 0; start < ids.size(); ++start) {
        if (!test(getAchievementTarget(ids[start])))
            continue;
        for (size_t i = start; i < ids.size(); ++i)
            completeAchievementById(ids[i]);
        return;
    }
}

bool inTournament()
{
    // Without a player state, nothing counts as a tournament battle.
    return g_gameState != nullptr && g_gameState->isTournamentBattle();
}

} // namespace

const char* magicTypeName(int spellType)
{
    // Negative values and values of 4 or more give null before the array is indexed.
    if (spellType < 0 || spellType >= static_cast<int>(magicNames.size()))
        return nullptr;
    return magicNames[static_cast<size_t>(spellType)];
}

float achievementPercent(int id, int count)
{
    // A missing or zero target gives NaN, which advanceAchievement filters out, so the division
    // below never runs with a target of 0.
    if (!hasAchievementTarget(id))
        return NAN;
    const int target = getAchievementTarget(id);
    // The result is not clamped: a count of 15 against a target of 10 gives 150.
    return static_cast<float>(count) * 100.0f / static_cast<float>(target);
}

void advanceAchievement(int id, int count)
{
    cNotification* notification = getNotification();
    // Without notifications, nothing is computed or recorded.
    if (notification == nullptr)
        return;
    const float percent = achievementPercent(id, count);
    if (std::isfinite(percent))
        notification->setAchievementProgress(id, percent);
}

void completeAchievementById(int id)
{
    // Only the id of the popup is set; its other fields keep their defaults.
    if (cNotification* notification = getNotification()) {
        sAchievementPopup popup;
        popup.id = id;
        notification->completeAchievement(popup);
    }
}

void countFacebookPost()
{
    // The new post count advances ids 73-75.
    count(facebookPostCountKey, 73);
}

void countTowerRepair()
{
    // The new repair count advances ids 83-85.
    count(repairTowerCountKey, 83);
}

void countGoblinsKilledByFire()
{
    // The new count of fire kills advances ids 64-66.
    count(goblinsByFireKey, 64);
}

void countTwitterPost(bool posted)
{
    // The Twitter component always reports a login on this platform.
    completeAchievementById(5);
    // Achievement 5 is completed on every call, posted or not. Only a post moves the counter
    // behind ids 76-78.
    if (Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEvent("post_twitter");
    if (posted)
        count(twitterPostCountKey, 76);
}

void countMagicUsage(int spellType)
{
    // An invalid spell type is rejected before any analytics or counter change.
    const char* name = magicTypeName(spellType);
    if (name == nullptr) {
        Engine::debugPrint("wrong magic type");
        return;
    }
    if (Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEvent(("use_supply_" + std::string(name)).c_str());
    // The key is the spell name plus "_usage_count", e.g. "freeze_usage_count" for type 2. These
    // are the keys resetAchievementCounters clears.
    count((std::string(name) + "_usage_count").c_str(),
          magicUsageFirst[static_cast<size_t>(spellType)]);
}

void countNewFriendsInGame(int friendsCount)
{
    if (g_gameState == nullptr)
        return;
    // -1 means the profile has no baseline yet. The first call stores the list size and advances
    // nothing.
    const int baseline = g_gameState->getInt(friendsBaselineKey, -1);
    if (baseline == -1) {
        g_gameState->setInt(friendsBaselineKey, friendsCount);
        return;
    }
    // Later calls advance ids 70-72 by the friends gained since the baseline: a baseline of 12 and
    // a list of 15 give 3.
    advanceThree(70, friendsCount - baseline);
}

void checkMagicLevelAchievement(int spellType)
{
    if (magicTypeName(spellType) == nullptr) {
        Engine::debugPrint("wrong magic type");
        return;
    }
    if (g_gameState == nullptr)
        return;
    // The level is read under the key built from kMagicLevel and the spell type. A level of 0
    // advances nothing.
    const int level = g_gameState->getInt(formatStateKeyInt(kMagicLevel, spellType).c_str(), 0);
    if (level == 0)
        return;
    // Upgrades are counted as level minus one, so level 4 gives 3.
    advanceThree(magicUpgradeFirst[static_cast<size_t>(spellType)], level - 1);
}

void checkTowerUpgradeAchievements(const std::array<int, 4>& upgrades)
{
    int total = 0;
    int started = 0;
    int mastered = 0;
    // Each tower type advances its own three tiers. The mastered check runs after that advance, so
    // an advance that reaches the third tier's target counts at once. started counts the types
    // with at least one upgrade.
    for (size_t type = 0; type < upgrades.size(); ++type) {
        const int first = towerUpgradeFirst[type];
        advanceThree(first, upgrades[type]);
        if (isAchievementComplete(first + 2))
            ++mastered;
        if (upgrades[type] > 0)
            ++started;
        // Negative counts add nothing to the total.
        total += std::max(upgrades[type], 0);
    }
    cNotification* notification = getNotification();
    if (notification == nullptr)
        return;
    // Any upgrade of any type completes 10. Ids 11 and 13 get 25 percent per started or mastered
    // type, so all four types give 100.
    if (total > 0)
        completeAchievementById(10);
    notification->setAchievementProgress(11, static_cast<float>(started) * 100.0f * 0.25f);
    if (mastered > 0)
        completeAchievementById(12);
    notification->setAchievementProgress(13, static_cast<float>(mastered) * 100.0f * 0.25f);
}

void checkMissionAchievements()
{
    checkMissionAchievements(getCurrentWorldType());
}

void checkMissionAchievements(const sWorldType& world)
{
    if (g_gameState == nullptr)
        return;
    const Engine::cXML* missions = nullptr;
    // Without the missions element of the briefing document, nothing is updated.
    if (!getEventDocument("game/briefing/mission_descriptions.xml").getChild("missions", missions))
        return;
    int total = 0;
    std::array<int, 3> reached{};
    for (const auto& [mission, element] : missions->children()) {
        if (readWordAttribute(*element, "level_type") != world.name)
            continue;
        ++total;
        // A missing state reads as 1. States 4-6 count for the first tier, 5-6 for the second and
        // 6 for the third, so a mission at state 6 counts for all three.
        const int state =
            g_gameState->getInt(formatStateKeyString(kMissionState, mission).c_str(), 1);
        if (state >= 4 && state <= 6)
            ++reached[0];
        if (state >= 5 && state <= 6)
            ++reached[1];
        if (state == 6)
            ++reached[2];
    }
    cNotification* notification = getNotification();
    // A world with no missions is skipped, which also keeps the division below from dividing by
    // zero.
    if (total == 0 || notification == nullptr)
        return;
    for (size_t level = 0; level < 3; ++level) {
        const int id = world.achievements[level];
        // Only ids accepted by isAchievementId are updated. Example: 10 missions, 7 of them at
        // state 5 or 6, give the second tier 70.
        if (isAchievementId(id))
            notification->setAchievementProgress(id, static_cast<float>(reached[level]) * 100.0f /
                                                         static_cast<float>(total));
    }
}

void checkMoneyAchievements(int money)
{
    // Ids 0-2 are completed once the money reaches their target. An id with a missing target (0)
    // is never completed here.
    for (int id = 0; id < 3; ++id) {
        const int target = getAchievementTarget(id);
        if (target > 0 && target <= money)
            completeAchievementById(id);
    }
}

void checkCommanderAchievements(int placedCommanders)
{
    // Outside kGameModeBattle the commander count is ignored.
    if (g_gameMode != kGameModeBattle)
        return;
    for (int id = 79; id <= 81; ++id) {
        const int target = getAchievementTarget(id);
        if (target > 0 && target <= placedCommanders)
            completeAchievementById(id);
    }
}

void addTournamentKills(int kills)
{
    if (kills == 0 || !inTournament())
        return;
    // inTournament already requires a player state, so total is the stored count. Negative kill
    // counts add 0.
    const int total = addToCounter(tournamentKillsKey, std::max(kills, 0));
    if (getNotification() != nullptr)
        advanceThree(107, total);
}

void checkTournamentWaveAchievements(int wave)
{
    if (g_gameState != nullptr && !inTournament())
        return;
    for (int id = 92; id <= 94; ++id) {
        // Only an achievement whose target equals the wave exactly is completed.
        if (getAchievementTarget(id) == wave)
            completeAchievementById(id);
    }
}

void checkTournamentResultAchievements(int waves)
{
    if (g_gameState != nullptr && !inTournament())
        return;
    for (int id = 104; id <= 106; ++id) {
        // An exact match of the wave count completes the achievement among ids 104-106.
        if (getAchievementTarget(id) == waves)
            completeAchievementById(id);
    }
}

void checkTournamentFriendsPlaceAchievements(int place)
{
    // Tested in the order 97, 96, 95. The first match is completed along with every id listed
    // after it.
    cascade({97, 96, 95}, [place](int target) { return place == target; });
}

void checkTournamentGeneralPlaceAchievements(int place)
{
    cascade({103, 102, 101}, [place](int target) { return place == target; });
}

void checkTournamentTopPercentAchievements(int percent)
{
    // Example: targets 1, 10 and 50 for ids 100, 99 and 98, and a percent of 8. The test fails for
    // 100 and holds for 99, so 99 and 98 are completed.
    cascade({100, 99, 98}, [percent](int target) { return percent <= target; });
}

void checkPlatformAchievement() {}

// The spells' counters under the names the rules read (the older names
// "resurection" and "heal" were never read by any rule).
void resetAchievementCounters()
{
    if (g_gameState == nullptr)
        return;
    // The four spell counters, the fire kills, both post counters and the tower-repair counter are
    // set to 0.
    for (const char* key : {"meteor_usage_count", "resurrection_usage_count", "freeze_usage_count",
                            "repair_usage_count", goblinsByFireKey, facebookPostCountKey,
                            twitterPostCountKey, repairTowerCountKey})
        g_gameState->setInt(key, 0);
}

sMissionAchievementCheck::sMissionAchievementCheck(bool onlyTowerTypeZero)
    : onlyArchers(onlyTowerTypeZero)
{
}

void sMissionAchievementCheck::run() const
{
    // Only a won mission with archers only, outside a tournament, counts.
    if (!onlyArchers || inTournament() || g_gameState == nullptr)
        return;
    const std::string key = archersAgainstPrefix + g_gameState->getMissionName();
    // The per-mission flag makes a replay of the same mission count only once.
    if (g_gameState->getInt(key.c_str(), 0) == 1)
        return;
    g_gameState->setInt(key.c_str(), 1);
    g_gameState->addInt(archersMissionCountKey, 1);
    for (int id = 7; id <= 9; ++id) {
        // Only tiers whose target has not been passed are advanced. Example: 4 missions and
        // targets 3, 5 and 10 skip id 7 and give ids 8 and 9 80 and 40 percent.
        const int missions = g_gameState->getInt(archersMissionCountKey, 0);
        if (getAchievementTarget(id) >= missions)
            advanceAchievement(id, missions);
    }
}

sCommanderAchievementCheck::sCommanderAchievementCheck(int botCommanders) : bots(botCommanders) {}

void sCommanderAchievementCheck::run() const
{
    // The same filter applies to ids 14-16, using the bot commander count.
    for (int id = 14; id <= 16; ++id) {
        if (getAchievementTarget(id) >= bots)
            advanceAchievement(id, bots);
    }
}
