// Fuzz target: the achievements' settings game/achievements.xml, found on disk
// as the game finds it. Whatever it holds, every achievement's target and
// reward lie within 0 and kMaxRewardAmount, its reward type is none, stars or
// coins, and its texts, group and visibility can be asked for.
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorld.h"

#include "events/AchievementEventInfo.h"
#include "events/AchievementNames.h"
#include "events/AchievementSettings.h"
#include "events/EventDocuments.h"
#include "events/EventInfo.h"

#include <string>

namespace
{

int fuzzAchievementsFile(const uint8_t* data, size_t size)
{
    fuzz::cWorld world;
    if (!world.ready())
        return 0;
    fuzz::cWorld::writeFile(world.dataFolder() + "game/achievements.xml",
                            std::string(reinterpret_cast<const char*>(data), size));
    world.startFileManager();
    clearEventDocuments();
    resetAchievementSettings();
    for (const auto& [id, target] : getAchievementTargets()) {
        if (target < 0 || target > kMaxRewardAmount)
            fuzz::fail("achievement " + std::to_string(id) + " has a target of " +
                       std::to_string(target));
    }
    for (int id = 0; id <= achievementCount; ++id) {
        cAchievementEventInfo event(id);
        const std::string name = getAchievementName(id);
        if (event.getAmount() > uint32_t(kMaxRewardAmount))
            fuzz::fail("achievement " + name + " rewards " + std::to_string(event.getAmount()));
        if (event.getRewardType() < 0 || event.getRewardType() > 2)
            fuzz::fail("achievement " + name + " has reward type " +
                       std::to_string(event.getRewardType()));
        const int target = getAchievementTarget(id);
        if (target < 0 || target > kMaxRewardAmount)
            fuzz::fail("achievement " + name + " has a target of " + std::to_string(target));
        (void)getAchievementTitle(id);
        (void)getAchievementDescription(id);
        (void)event.isVisible();
    }
    clearEventDocuments();
    resetAchievementSettings();
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("achievements_file", fuzzAchievementsFile)
