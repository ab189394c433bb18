// The fixed achievement id/name table.
#include "events/AchievementNames.h"

#include <gtest/gtest.h>

#include <set>

TEST(AchievementNames, FixedTableByIdAndName)
{
    const auto& names = getAchievementNames();
    // The table holds 110 entries, and the set below proves that all 110 names differ.
    ASSERT_EQ(names.size(), 110u);
    std::set<std::string> distinct;
    for (const auto& [id, name] : names)
        distinct.insert(name);
    EXPECT_EQ(distinct.size(), 110u);
    const std::pair<int, const char*> table[] = {
        {0, "MoneyCant"},       {7, "ArchersAgains_1"},    {62, "great_mage"},
        {63, "toy_keeper"},     {82, "first_blood"},       {87, "IceGoAvay"},
        {101, "GreatChampiom"}, {109, "HuricaneOfDeath2"},
    };
    for (const auto& [id, name] : table) {
        EXPECT_EQ(getAchievementName(id), name);
        EXPECT_EQ(getAchievementId(name), id);
    }
    // Ids outside 0 to 109 fall back to the name of id 0. Name lookup is exact, so a change of
    // case or a trailing space finds noAchievement.
    EXPECT_EQ(getAchievementName(110), "MoneyCant");
    EXPECT_EQ(getAchievementName(-1), "MoneyCant");
    EXPECT_EQ(getAchievementId("moneycant"), noAchievement) << "case matters";
    EXPECT_EQ(getAchievementId("MoneyCant "), noAchievement);
}
