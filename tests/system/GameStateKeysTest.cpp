// The game-state key registry: fixed texts by id, the range test, and keys
// filled with names of any length.
#include "system/GameStateKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(GameStateKeys, FixedTextsByIdAndRange)
{
    // Texts are compared letter for letter, misspellings included, because these strings are the
    // keys profile values are stored under.
    const std::pair<int, const char*> table[] = {
        {0, "first_time_game_started"},
        {6, "tutorial_complited"},
        {16, "continuos_defeat_count"},
        {33, "press_open_for_mission%s"},
        {58, "devolvation_donde"},
        {70, "mission_to_open_tournamnet"},
        {71, "count_killed_enemies_in_tournamnet"},
        {81, "was_finish_game_dialog_open"},
    };
    for (const auto& [id, text] : table) {
        ASSERT_NE(getStateKey(id), nullptr) << id;
        EXPECT_STREQ(getStateKey(id), text) << id;
    }
    // Ids below 0 or from 82 up, INT_MIN included, give no text and an empty string from both
    // formatters.
    for (const int id : {-1, 82, 1000, -2147483647 - 1}) {
        EXPECT_EQ(getStateKey(id), nullptr) << id;
        EXPECT_EQ(formatStateKeyInt(id, 1), "") << id;
        EXPECT_EQ(formatStateKeyString(id, "m"), "") << id;
    }
    std::set<std::string> distinct;
    // All 82 ids must give different texts, so two ids never share one stored value.
    for (int id = 0; id < stateKeyCount; ++id)
        distinct.insert(getStateKey(id));
    EXPECT_EQ(distinct.size(), 82u);
    EXPECT_EQ(getStateKeyRegistrySize(), 82u);
    buildStateKeys();
    EXPECT_EQ(getStateKeyRegistrySize(), 82u) << "rebuilding replaces, never adds";
}

TEST(GameStateKeys, FormattingFillsPlaceholders)
{
    // Each %s takes the next argument as text, with ints written in decimal with their sign. Extra
    // arguments are ignored, a missing one becomes empty, and %% gives a single percent sign.
    EXPECT_EQ(formatStateKeyString(2, "forest_3"), "mission_forest_3_state");
    EXPECT_EQ(formatStateKeyInt(24, 3), "magic_3_level");
    EXPECT_EQ(formatStateKeyIntInt(1, 2, -5), "tower_2_level_-5_sublevel");
    EXPECT_EQ(formatStateKeyInt(44, 9), "start_game_from_briefing") << "an unused argument";
    EXPECT_EQ(formatStateKeyString(24, "x"), "magic_x_level") << "a mismatched kind is text";
    EXPECT_EQ(formatStateKeyInt(2, 1), "mission_1_state");
    EXPECT_EQ(formatStateKeyIntInt(2, 1, 2), "mission_1_state");
    EXPECT_EQ(formatStateKeyString(1, "a"), "tower_a_level__sublevel") << "missing argument";
    EXPECT_EQ(fillFormat("100%% of %s", {"x"}), "100% of x");
    // Results are strings of their own: a second call does not change the first.
    const std::string first = formatStateKeyString(2, "a");
    const std::string second = formatStateKeyString(2, "b");
    EXPECT_EQ(first, "mission_a_state");
    EXPECT_EQ(second, "mission_b_state");
}

TEST(GameStateKeys, LongNamesNeverCollideByTruncation)
{
    // A 200-character name is copied whole, so names that differ only after a long shared prefix
    // still give different keys.
    const std::string base(200, 'w');
    const std::string a = formatStateKeyString(45, base + "1");
    const std::string b = formatStateKeyString(45, base + "2");
    EXPECT_NE(a, b);
    EXPECT_EQ(a, "count_win_in_world_" + base + "1");
}
