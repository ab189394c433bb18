// The achievement id/name table. The names are stored in players' profiles
// and must read back exactly, spelling included.
#include "events/AchievementNames.h"

#include <array>

// The document getEventDocument loads for the settings, and the file named in their messages.
const char* const achievementsFile = "game/achievements.xml";
// Joined with the mission name, it forms the player-state flag that marks a mission as counted by
// the archers rule.
const char* const archersAgainstPrefix = "ArchersAgainst_";
const char* const archersMissionCountKey = "ArchersCountMissionFinished";

namespace
{

// The position in this array is the id. Appending keeps every existing id, but reordering or
// removing entries changes which stored name maps to which id.
constexpr std::array<const char*, achievementCount> names = {
    "MoneyCant",
    "MoneyCant2",
    "MoneyCant3",
    "ThatsUs",
    "AmongFriends",
    "TweetyBird",
    "Messenger",
    "ArchersAgains_1",
    "ArchersAgains_2",
    "ArchersAgains_3",
    "Exercise_1",
    "Exercise_2",
    "Exercise_3",
    "GreatMilitaryLeader",
    "BroadFormation_1",
    "BroadFormation_2",
    "BroadFormation_3",
    "Sniper_1",
    "Sniper_2",
    "Sniper_3",
    "Firebug_1",
    "Firebug_2",
    "Firebug_3",
    "Artillerist_1",
    "Artillerist_2",
    "Artillerist_3",
    "BattleMage_1",
    "BattleMage_2",
    "BattleMage_3",
    "ForestWalk",
    "CraftyForest",
    "ThroughHardshipToStars",
    "NotSuchBadIdea",
    "BadIdea",
    "GuidingStars",
    "GoRightThrough",
    "EnemyAroundCorner",
    "StarTrek",
    "meteor_usage1",
    "meteor_usage2",
    "meteor_usage3",
    "resurection_usage1",
    "resurection_usage2",
    "resurection_usage3",
    "heal_usage1",
    "heal_usage2",
    "heal_usage3",
    "freeze_usage1",
    "freeze_usage2",
    "freeze_usage3",
    "upgrade_freeze_1",
    "upgrade_freeze_2",
    "upgrade_freeze_3",
    "upgrade_resurection_1",
    "upgrade_resurection_2",
    "upgrade_resurection_3",
    "upgrade_repair_1",
    "upgrade_repair_2",
    "upgrade_repair_3",
    "upgrade_meteor_1",
    "upgrade_meteor_2",
    "upgrade_meteor_3",
    "great_mage",
    "toy_keeper",
    "goblin_roast1",
    "goblin_roast2",
    "goblin_roast3",
    "loyal_defender1",
    "loyal_defender2",
    "loyal_defender3",
    "brothrs_in_arms1",
    "brothrs_in_arms2",
    "brothrs_in_arms3",
    "FrontLineBulletin1",
    "FrontLineBulletin2",
    "FrontLineBulletin3",
    "SparrowMail1",
    "SparrowMail2",
    "SparrowMail3",
    "FriendsPower1",
    "FriendsPower2",
    "FriendsPower3",
    "first_blood",
    "hot_job1",
    "hot_job2",
    "hot_job3",
    "SlimyTrail",
    "IceGoAvay",
    "IceCrumbs",
    "SmallMountains",
    "HillAreWatchingYou",
    "ForestHills",
    "WillToWin1",
    "WillToWin2",
    "WillToWin3",
    "Duel",
    "Duel1",
    "Duel2",
    "Strateg",
    "Strateg1",
    "Strateg2",
    "GreatChampiom",
    "GreatChampiom1",
    "GreatChampiom2",
    "StepFromSuccess",
    "StepFromSuccess1",
    "StepFromSuccess2",
    "HuricaneOfDeath",
    "HuricaneOfDeath1",
    "HuricaneOfDeath2",
};

} // namespace

const std::map<int, std::string>& getAchievementNames()
{
    // Built by the lambda on the first call only. Later calls return the same map.
    static const std::map<int, std::string> achievementNames = [] {
        std::map<int, std::string> table;
        // Each id from 0 to achievementCount - 1 gets the name at the same index.
        for (int id = 0; id < achievementCount; ++id)
            table.emplace(id, names[static_cast<size_t>(id)]);
        return table;
    }();
    return achievementNames;
}

const std::string& getAchievementName(int id)
{
    const auto& table = getAchievementNames();
    const auto found = table.find(id);
    // Unknown ids, noAchievement (110) among them, fall back to the name of id 0 instead of
    // throwing.
    return found != table.end() ? found->second : table.at(0);
}

int getAchievementId(const std::string& name)
{
    // A linear scan in id order. When two entries share a name, the lower id wins.
    for (const auto& [id, entry] : getAchievementNames()) {
        if (entry == name)
            return id;
    }
    // getAchievementSettings treats this value as having no element.
    return noAchievement;
}
