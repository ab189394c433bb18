// The world types table: what each attribute becomes, the defaults, lookups
// by name and index with the first duplicate winning, and the answer for a
// world the file does not name.
#include "support/BuildPaths.h"
#include "support/resource/ResourceTestSupport.h"

#include "events/AchievementNames.h"
#include "missionselector/WorldTypes.h"

#include <gtest/gtest.h>

namespace
{

class WorldTypesTest : public ::testing::Test
{
  protected:
    void start(const std::string& document)
    {
        if (!document.empty())
            world.writeData(worldTypesPath, document);
        world.start();
        clearWorldTypes();
    }
    void TearDown() override { clearWorldTypes(); }

    resTest::cResourceWorld world;
};

TEST_F(WorldTypesTest, ReadsEveryFieldAndItsDefault)
{
    start(R"(<w>
        <a name="dangerousForest" index="0" cell="c.png" castle="wood" castle_is_torch="0"
           effects_postfix="forest" dead_tower_type="ruin.png" flag="banner">
          <achievements bronse="ForestWalk" silver="CraftyForest" gold="NoSuchAchievement"/>
        </a>
        <a name=" swamp  land" castle_is_torch="7"/>
      </w>)");
    const sWorldType* forest = findWorldType("dangerousForest");
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->index, 0);
    EXPECT_EQ(forest->cell, "c.png");
    EXPECT_EQ(forest->castle, "wood");
    EXPECT_FALSE(forest->castleIsTorch);
    EXPECT_EQ(forest->effectsPostfix, "forest");
    EXPECT_EQ(forest->deadTowerType, "ruin.png");
    EXPECT_EQ(forest->flag, "banner");
    EXPECT_EQ(forest->achievements[0], getAchievementId("ForestWalk"));
    EXPECT_EQ(forest->achievements[1], getAchievementId("CraftyForest"));
    EXPECT_NE(forest->achievements[0], noAchievement);
    EXPECT_EQ(forest->achievements[2], noAchievement);

    // Names are one word; absent attributes keep their defaults.
    const sWorldType* swamp = findWorldType("swamp");
    ASSERT_NE(swamp, nullptr);
    EXPECT_TRUE(swamp->castleIsTorch);
    EXPECT_EQ(swamp->index, -1);
    EXPECT_TRUE(swamp->cell.empty());
    for (const int id : swamp->achievements)
        EXPECT_EQ(id, noAchievement);
    EXPECT_EQ(findWorldTypeByIndex(-1), swamp);
}

TEST_F(WorldTypesTest, LookupsFindTheFirstMatchAndNothingForUnknowns)
{
    start(R"(<w><a name="one" index="4"/><a name="two" index="4"/><a name="one" index="9"/></w>)");
    ASSERT_EQ(getWorldTypes().size(), 3u);
    EXPECT_EQ(findWorldType("one"), &getWorldTypes()[0]);
    EXPECT_EQ(findWorldTypeByIndex(4), &getWorldTypes()[0]);
    EXPECT_EQ(findWorldTypeByIndex(9), &getWorldTypes()[2]);
    EXPECT_EQ(findWorldType("One"), nullptr);
    EXPECT_EQ(findWorldType("on"), nullptr);
    EXPECT_EQ(findWorldType(""), nullptr);
    EXPECT_EQ(findWorldTypeByIndex(5), nullptr);
}

TEST_F(WorldTypesTest, WithoutAPlayerStateOrAKnownWorldTheCurrentWorldIsANamedDefault)
{
    start(R"(<w><a name="dangerousForest" index="0" castle="wood"/></w>)");
    const sWorldType current = getCurrentWorldType();
    EXPECT_TRUE(current.name.empty());
    EXPECT_EQ(current.index, -1);
    EXPECT_EQ(current.achievements[0], noAchievement);
}

TEST_F(WorldTypesTest, AMissingFileIsReadAgainAtTheNextLookup)
{
    start("");
    EXPECT_EQ(findWorldType("dangerousForest"), nullptr);
    EXPECT_TRUE(getWorldTypes().empty());
    world.writeData(worldTypesPath, R"(<w><a name="dangerousForest"/></w>)");
    world.start();
    EXPECT_NE(findWorldType("dangerousForest"), nullptr);
}

TEST(WorldTypesContentTest, TheShippedFileHoldsBothWorldsWithTheirAchievements)
{
    resTest::cResourceWorld shipped;
    shipped.start(std::string(zdtest::sourceDir()) + "/data");
    clearWorldTypes();
    ASSERT_EQ(getWorldTypes().size(), 2u);
    const sWorldType* first = findWorldType("dangerousForest");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(findWorldTypeByIndex(first->index), first);
    for (const sWorldType& world : getWorldTypes()) {
        EXPECT_EQ(findWorldTypeByIndex(world.index), &world) << world.name;
        for (const int id : world.achievements)
            EXPECT_NE(id, noAchievement) << world.name;
    }
    clearWorldTypes();
}

} // namespace
