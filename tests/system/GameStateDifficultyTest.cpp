// Difficulty records from game/complexity.xml, their adjustment after
// victories and defeats, and the per-wave health factors.
#include "system/GameState.h"

#include "Profile.h"
#include "missionselector/MissionList.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{

// A player state without a profile object; the typed maps are program-wide.
class cDifficultyFixture : public ::testing::Test
{
  protected:
    // Each test gets a new global state with mission "m1"; the "m1_waves" key that the wave tests
    // read and write is built from this mission name.
    void SetUp() override
    {
        g_gameState = new cGameState();
        g_gameState->setMissionName("m1");
    }
    // The state is deleted and the pointer nulled, then the program-wide value maps are cleared,
    // so a wave list stored by one test cannot reach the next.
    void TearDown() override
    {
        delete g_gameState;
        g_gameState = nullptr;
        Engine::cProfile::clearValues();
    }
    // Parses the text with its explicit length and passes the root element to loadComplexityFrom;
    // the string must stay alive for the whole call.
    void load(const std::string& text)
    {
        Engine::cXML root(text.c_str(), text.size());
        g_gameState->loadComplexityFrom(root);
    }
};

// Two fixed records and two auto-balance records. "forest" carries every step and bound that the
// adjustment and wave tests trace; "partial" gives only a health factor, so the defaults for the
// rest can be checked.
const char* const complexity = R"(<complexity>
  <own_complexity>
    <easy factor_health="0.8" factor_hit_power="0.9" factor_speed_attack="1" factor_speed_move="1"/>
    <hard factor_health="1.3" factor_hit_power="1.2" factor_speed_attack="1.1" factor_speed_move="1.1"/>
  </own_complexity>
  <auto_balance_complexity>
    <forest factor_health="1.0" factor_hit_power="1" factor_speed_attack="1" factor_speed_move="0.55"
            inc_health="0.1" dec_health="0.2" inc_speed="0.1" dec_speed="0.1"
            max_value="1.05" min_value="0.5" wave_min_health_factor="0.7" dec_wave="0.2"/>
    <partial factor_health="1.2"/>
  </auto_balance_complexity>
</complexity>)";

} // namespace

using GameStateDifficulty = cDifficultyFixture;

TEST_F(GameStateDifficulty, RecordsAndTheirAdjustments)
{
    load(complexity);
    EXPECT_FLOAT_EQ(g_gameState->getFixedRecord().factorHealth, 0.8f);
    // Before any setComplexity the easy record is in use, giving health 0.8; level 1 selects the
    // hard record, giving hit power 1.2.
    g_gameState->setComplexity(1);
    EXPECT_FLOAT_EQ(g_gameState->getFixedRecord().factorHitPower, 1.2f);

    // step, health, speed of the "forest" record after it
    struct sStep {
        bool victory;
        float health;
        float speed;
    };
    // Traced from forest's start values, health 1.0 and speed 0.55. A victory gives 1.1, held to
    // 1.05, and 0.65. Defeats subtract 0.2 and 0.1, giving 0.85 and 0.55, then 0.65 and 0.45 held
    // to 0.5, then 0.45 held to 0.5. The last victory adds 0.1 to both.
    const sStep steps[] = {
        {true, 1.05f, 0.65f},  // health held at max_value
        {false, 0.85f, 0.55f}, //
        {false, 0.65f, 0.5f},  // speed held at min_value
        {false, 0.5f, 0.5f},   // health held at min_value
        {true, 0.6f, 0.6f},
    };
    // Each adjustment starts from the record the previous step left, so reordering the table
    // changes every later expectation.
    for (const sStep& step : steps) {
        g_gameState->adjustComplexity(step.victory);
        const sComplexityRecord& forest = g_gameState->getAutoBalance("forest");
        // A tolerance is used because repeated float additions of 0.1 and 0.2 do not land exactly
        // on the listed values.
        EXPECT_NEAR(forest.factorHealth, step.health, 1e-5f);
        EXPECT_NEAR(forest.factorSpeedMove, step.speed, 1e-5f);
    }
}

TEST_F(GameStateDifficulty, MissingOrPartialDataNeverGivesZeroFactors)
{
    // The data has an easy record with a zero health factor and no hard record at all; both levels
    // must still report only positive factors.
    load("<complexity><own_complexity><easy factor_health=\"0\"/></own_complexity>"
         "<auto_balance_complexity><partial factor_health=\"1.2\"/></auto_balance_complexity>"
         "</complexity>");
    for (const int level : {0, 1}) {
        g_gameState->setComplexity(level);
        const sComplexityRecord& record = g_gameState->getFixedRecord();
        for (const float factor : {record.factorHealth, record.factorHitPower,
                                   record.factorSpeedAttack, record.factorSpeedMove})
            EXPECT_GT(factor, 0.0f) << level;
    }
    // Only factor_health is given, so it keeps 1.2 and the absent speed factor reads 1.0.
    const sComplexityRecord& partial = g_gameState->getAutoBalance("partial");
    EXPECT_FLOAT_EQ(partial.factorHealth, 1.2f);
    EXPECT_FLOAT_EQ(partial.factorSpeedMove, 1.0f);
    // Five defeats on a record with no steps or bounds of its own must still leave its health
    // above zero.
    for (int i = 0; i < 5; ++i)
        g_gameState->adjustComplexity(false);
    EXPECT_GT(g_gameState->getAutoBalance("partial").factorHealth, 0.0f);
    // A world with no record gives neutral factors of 1.0.
    const sComplexityRecord& unknown = g_gameState->getAutoBalance("no_such_world");
    EXPECT_FLOAT_EQ(unknown.factorHealth, 1.0f);
    EXPECT_FLOAT_EQ(unknown.factorSpeedMove, 1.0f);

    // A state built without the data file at all.
    EXPECT_FLOAT_EQ(cGameState().getFixedRecord().factorHealth, 1.0f);
}

TEST_F(GameStateDifficulty, WaveFactorsDropFreezeAndPersist)
{
    load(complexity);
    g_gameState->setWorldName("forest");
    // With nothing stored for m1, the list is five factors of 1.0; an index past its end also
    // reads 1.0.
    g_gameState->loadWaveFactors(5);
    EXPECT_EQ(g_gameState->getWaveFactors(), std::vector<float>(5, 1.0f));
    EXPECT_FLOAT_EQ(g_gameState->getWaveFactor(7), 1.0f);

    // Three attempts at wave 0, each hurting the castle.
    const float expected[] = {0.8f, 0.7f, 0.7f};
    // Forest's dec_wave is 0.2 and its floor 0.7: the factor goes from 1.0 to 0.8, then to 0.6
    // held at 0.7, then stays at 0.7.
    for (const float factor : expected) {
        g_gameState->adjustWaveFactor(1);
        EXPECT_NEAR(g_gameState->getWaveFactor(0), factor, 1e-5f);
    }
    g_gameState->setWaveIndex(1);
    g_gameState->adjustWaveFactor(1);
    // On wave 1 the first call gives 0.8, and a call with 2 stores it negated. getWaveFactor
    // returns the magnitude, and later calls leave the negative entry unchanged.
    g_gameState->adjustWaveFactor(2);
    EXPECT_NEAR(g_gameState->getWaveFactors()[1], -0.8f, 1e-5f);
    EXPECT_NEAR(g_gameState->getWaveFactor(1), 0.8f, 1e-5f);
    g_gameState->adjustWaveFactor(1);
    EXPECT_NEAR(g_gameState->getWaveFactor(1), 0.8f, 1e-5f) << "a frozen wave stays";

    // Wave indexes from a battle save are not trusted.
    for (const int index : {5, 99, -1}) {
        // Indexes at or past the list's end, and negative ones, must leave the list at five
        // entries.
        g_gameState->setWaveIndex(index);
        g_gameState->adjustWaveFactor(1);
    }
    EXPECT_EQ(g_gameState->getWaveFactors().size(), 5u);

    g_gameState->saveWaveFactors();
    // The list is saved as space-separated numbers with a trailing space, under the mission name
    // plus "_waves"; the frozen wave keeps its minus sign.
    EXPECT_EQ(g_gameState->getString("m1_waves", ""), "0.7 -0.8 1 1 1 ");
    // Loading with a smaller count cuts the list to three and keeps the stored sign.
    g_gameState->loadWaveFactors(3);
    EXPECT_EQ(g_gameState->getWaveFactors().size(), 3u);
    EXPECT_NEAR(g_gameState->getWaveFactors()[1], -0.8f, 1e-5f);
}

TEST_F(GameStateDifficulty, StoredWaveListsAreCutPaddedAndCleaned)
{
    g_gameState->setString("m1_waves", "1 0.8 -0.7 ");
    g_gameState->loadWaveFactors(3);
    EXPECT_EQ(g_gameState->getWaveFactors(), (std::vector<float>{1.0f, 0.8f, -0.7f}));
    // A larger count pads the stored entries with 1.0.
    g_gameState->loadWaveFactors(5);
    EXPECT_EQ(g_gameState->getWaveFactors(), (std::vector<float>{1.0f, 0.8f, -0.7f, 1.0f, 1.0f}));
    g_gameState->setString("m1_waves", "0.5 junk 0.4");
    // The junk token and everything after it, 0.4 included, end up as 1.0.
    g_gameState->loadWaveFactors(3);
    EXPECT_EQ(g_gameState->getWaveFactors(), (std::vector<float>{0.5f, 1.0f, 1.0f}))
        << "junk reads as 0, which never becomes a factor";
}
