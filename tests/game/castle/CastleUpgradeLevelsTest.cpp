// The castle upgrades catalogue: the six kinds whatever game/castle.xml
// holds, the per-level tables, the bought levels from the profile held to the
// ladder, what can be bought, and the castle tower's look.
#include "game/castle/CastleUpgradeLevels.h"

#include "system/GameStateTestSupport.h"

#include "system/GameState.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Builds a ladder numbered 1 to count, with price n × 10 and skill n × step. For example,
// levels(3, 10.0f) gives prices 10, 20, 30 and skills 10, 20, 30.
std::string levels(int count, float step = 1.0f)
{
    std::string text = "<levels>";
    for (int n = 1; n <= count; ++n)
        text += "<l number='" + std::to_string(n) + "' price='" + std::to_string(n * 10) +
                "' skill_property='" + std::to_string(n * step) + "'/>";
    return text + "</levels>";
}

// The element name is arbitrary. The kind comes from upgrade_type, and an empty previous kind
// names no prerequisite.
std::string upgrade(const std::string& element, const std::string& type,
                    const std::string& previous, const std::string& ladder)
{
    return "<" + element + " upgrade_type='" + type + "' previous_upgrade='" + previous + "'>" +
           ladder + "</" + element + ">";
}

class CastleUpgrades : public ::testing::Test
{
  protected:
    // Parses the children from memory inside castle/description, so no file is needed.
    void load(const std::string& children)
    {
        const std::string text = "<castle><description>" + children + "</description></castle>";
        const Engine::cXML document(text.c_str(), text.size());
        loadCastleUpgrades(document);
    }
    // Writes the bought level straight into the profile under castle_upgrade_<type>_level.
    void setLevel(int type, int level)
    {
        g_gameState->setInt(("castle_upgrade_" + std::to_string(type) + "_level").c_str(), level);
    }

    gameStateTest::cGameStateWorld world;
};

TEST_F(CastleUpgrades, LevelTablesFollowTheirNumbersAndRefuseLongLists)
{
    // The children are deliberately out of order and include a number far past their count.
    const std::string numbered = "<levels><l number='2' price='20' skill_property='0.5'/>"
                                 "<l number='1' price='10' skill_property='0.25'/>"
                                 "<l number='40' price='99' skill_property='9'/></levels>";
    // A ladder of 33 levels is refused entirely and leaves 0 levels, while 32 is accepted. Its top
    // skill is 32 × 0.5 = 16.
    load(upgrade("a", "stockade", "", numbered) + upgrade("b", "reduce_damage", "", levels(33)) +
         upgrade("c", "new_wave_bonus", "", levels(32, 0.5f)));
    const sCastleUpgradeDescription& stockade = getCastleUpgradeDescription(kStockadeUpgrade);
    // The level count is the number of children, 3, even though the numbers are 2, 1 and 40. Each
    // value is stored under its number attribute, not its position.
    EXPECT_EQ(stockade.getLevelCount(), 3);
    EXPECT_FLOAT_EQ(stockade.skillValues.get(1), 0.25f);
    EXPECT_FLOAT_EQ(stockade.skillValues.get(2), 0.5f);
    // Level 3 is counted but no child names it; 40 is no level.
    EXPECT_FLOAT_EQ(stockade.skillValues.get(3), 0.0f);
    EXPECT_FLOAT_EQ(stockade.skillValues.get(0), 0.0f);
    EXPECT_FLOAT_EQ(stockade.skillValues.get(4), 0.0f);
    EXPECT_EQ(getCastleUpgradeDescription(kReduceDamage).getLevelCount(), 0);
    EXPECT_EQ(getCastleUpgradeDescription(kNewWaveBonus).getLevelCount(), 32);
    EXPECT_FLOAT_EQ(getCastleUpgradeDescription(kNewWaveBonus).skillValues.get(32), 16.0f);
}

TEST_F(CastleUpgrades, TheSixKindsStandWhateverTheFileHolds)
{
    // The unknown kind moat is skipped. It still counts as a previous-kind name for the tower
    // bonus, which resolves to none.
    load(upgrade("a", "stockade", "", levels(2)) + upgrade("b", "moat", "", levels(3)) +
         upgrade("c", "stockade", "", levels(5)) +
         upgrade("d", "tower_on_base_bonus", "moat", levels(1)));
    // Every index below castleUpgradeCount gets a description carrying its own type, even kinds
    // the file never names.
    for (int type = 0; type < castleUpgradeCount; ++type)
        EXPECT_EQ(getCastleUpgradeDescription(type).type, type);
    // The repeated stockade is refused: the first one stands.
    EXPECT_EQ(getCastleUpgradeDescription(kStockadeUpgrade).getLevelCount(), 2);
    // An unknown previous kind means none.
    EXPECT_EQ(getCastleUpgradeDescription(kTowerOnBaseBonus).previousUpgrade, kNoCastleUpgrade);
    EXPECT_EQ(getCastleUpgradeDescription(kExperienceBonus).getLevelCount(), 0);
    // Indexes outside the range, -1 and 6, yield a description of kNoCastleUpgrade instead of
    // failing.
    EXPECT_EQ(getCastleUpgradeDescription(-1).type, kNoCastleUpgrade);
    EXPECT_EQ(getCastleUpgradeDescription(6).type, kNoCastleUpgrade);
    EXPECT_FLOAT_EQ(getCastleUpgradeValue(99), 0.0f);
}

TEST_F(CastleUpgrades, ValuesFollowTheBoughtLevelHeldToTheLadder)
{
    g_gameState->loadProfile();
    load(upgrade("a", "stockade", "", levels(3, 10.0f)));
    const struct {
        int stored;
        int level;
        float value;
        int nextPrice;
    } cases[] = {{0, 0, 0.0f, 10},
                 {1, 1, 10.0f, 20},
                 {3, 3, 30.0f, 0},
                 {100, 3, 30.0f, 0},
                 {-5, 0, 0.0f, 10}};
    for (const auto& c : cases) {
        setLevel(kStockadeUpgrade, c.stored);
        const sCastleUpgradeDescription& stockade = getCastleUpgradeDescription(kStockadeUpgrade);
        EXPECT_EQ(stockade.boughtLevel, c.level) << c.stored;
        EXPECT_FLOAT_EQ(getCastleUpgradeValue(kStockadeUpgrade), c.value) << c.stored;
        EXPECT_EQ(stockade.getNextPrice(), c.nextPrice) << c.stored;
    }
}

// A price no int holds (once cast to one when the next level was priced) is
// no price: the level reads 0 like a missing one.
TEST_F(CastleUpgrades, PricesPastTheirRangeAreRefusedWhereTheyAreRead)
{
    g_gameState->loadProfile();
    load(upgrade("a", "stockade", "",
                 "<levels><l number='1' price='2e14'/><l number='2' price='-30'/>"
                 "<l number='3' price='40'/></levels>"));
    // Stored 0 prices level 1 at 2e14, which is refused as 0. Stored 1 prices level 2 at -30, also
    // 0. Stored 2 prices level 3 at 40.
    const int expected[] = {0, 0, 40};
    for (int stored = 0; stored < 3; ++stored) {
        setLevel(kStockadeUpgrade, stored);
        EXPECT_EQ(getCastleUpgradeDescription(kStockadeUpgrade).getNextPrice(), expected[stored])
            << stored;
    }
}

TEST_F(CastleUpgrades, WhatCanBeBoughtWaitsForThePreviousKindAndStopsAtTheTop)
{
    g_gameState->loadProfile();
    // The field tower bonus lists reduce_damage as its previous kind, so it cannot be bought until
    // reduce_damage has at least one level.
    load(upgrade("a", "reduce_damage", "", levels(2)) +
         upgrade("b", "tower_on_field_bonus", "reduce_damage", levels(1)));
    const sCastleUpgradeDescription& field = getCastleUpgradeDescription(kTowerOnFieldBonus);
    EXPECT_TRUE(getCastleUpgradeDescription(kReduceDamage).canUpgrade());
    EXPECT_FALSE(field.canUpgrade());
    EXPECT_TRUE(isAnyCastleUpgradeAvailable());

    raiseCastleUpgradeLevel(kReduceDamage);
    EXPECT_TRUE(getCastleUpgradeDescription(kTowerOnFieldBonus).canUpgrade());
    raiseCastleUpgradeLevel(kTowerOnFieldBonus);
    raiseCastleUpgradeLevel(kReduceDamage);
    // This third raise asks for a level past the two-level top, and the bought level stays at 2.
    raiseCastleUpgradeLevel(kReduceDamage);
    EXPECT_EQ(getCastleUpgradeDescription(kReduceDamage).boughtLevel, 2);
    EXPECT_EQ(getCastleUpgradeDescription(kTowerOnFieldBonus).boughtLevel, 1);
    // Kinds without levels are never for sale: everything is bought.
    EXPECT_FALSE(isAnyCastleUpgradeAvailable());

    // The raised levels were saved with the profile.
    world.restartState();
    g_gameState->loadProfile();
    load(upgrade("a", "reduce_damage", "", levels(2)));
    EXPECT_EQ(getCastleUpgradeDescription(kReduceDamage).boughtLevel, 2);

    // After the reset, reloading the catalogue reads level 0, so the reset clears the stored
    // levels and not only the loaded table.
    resetCastleUpgrades();
    load(upgrade("a", "reduce_damage", "", levels(2)));
    EXPECT_EQ(getCastleUpgradeDescription(kReduceDamage).boughtLevel, 0);
}

TEST_F(CastleUpgrades, NamesAndTheCastleTowerLook)
{
    for (int type = 0; type < castleUpgradeCount; ++type)
        EXPECT_EQ(castleUpgradeTypeFromString(castleUpgradeTypeToString(type)), type);
    EXPECT_EQ(castleUpgradeTypeToString(6), nullptr);
    // Name lookup is case-sensitive, and an empty name matches no kind.
    EXPECT_EQ(castleUpgradeTypeFromString("Stockade"), kNoCastleUpgrade);
    EXPECT_EQ(castleUpgradeTypeFromString(""), kNoCastleUpgrade);

    g_gameState->loadProfile();
    load(upgrade("a", "tower_on_base_bonus", "", levels(2)) +
         upgrade("b", "tower_on_field_bonus", "", levels(2)));
    EXPECT_STREQ(getCastleTowerLook(), "level_0");
    setLevel(kTowerOnFieldBonus, 1);
    EXPECT_STREQ(getCastleTowerLook(), "level_1");
    setLevel(kTowerOnBaseBonus, 2);
    // With the field bonus at 1 and the base bonus at 2, the look is level_2, not the sum of the
    // two levels.
    EXPECT_STREQ(getCastleTowerLook(), "level_2");
}

} // namespace
