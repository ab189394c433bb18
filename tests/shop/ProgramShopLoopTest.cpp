// End to end: the single-player loop played through the real screens,
// headless, seeded and with a fixed frame time, from a fresh profile and the
// shipped data. The first mission is won with gold by playing it (its archer
// lesson, then three more archers as the money comes in, and its repair
// lesson on the first archer); the result's
// "continue" leads to the world map, where the stars shop buys the archer
// tower's first upgrade with the stars the win paid. The second mission,
// started from its button and briefing, is then won (its balista lesson, five
// archers at fast speed, and the upgrade lesson on the first of them) with the
// bought level in its towers.
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace
{

// Screen positions: the camera shows both forest maps from field (32, 64); a
// buy menu's archer button stands 34 left of and 38 above its place, the
// balista's 34 left of and 30 below; a second press on it buys. Each step
// waits for the screen it plays on, so a slower or faster screen before it
// does not send its clicks elsewhere, and a step that never comes fails the
// run with the wait's line.
const std::string kLoop =
    "# the splash, a profile named \"Ada\", Play: a new profile's first battle\n"
    "12 click 480 320\n"
    "wait dialog mainmenu/profile_create.xml\n"
    "5 text Ada\n15 click 480 444\n35 click 480 302\n"
    "wait battle start forest_1\n" +
    std::string(battletest::kFirstMissionArchers) + battletest::kFirstMissionRepairLesson +
    "# the result's continue once its banner has played, the rewards closed\n"
    "wait dialog shown mission_over\n" +
    battletest::clickContinue(216) + "wait dialog shown uncollected_achievements\n" +
    battletest::clickCloseRewards(42) +
    "# the shop: the archer tree's root, its buy button, close\n"
    "wait dialog hidden uncollected_achievements\n"
    "46 click 908 588\n"
    "wait dialog shown own_shop\n"
    "59 click 380 200\n79 click 760 440\n139 click 908 52\n"
    "# forest_2 from the map and its briefing: the balista lesson on place 1,\n"
    "# fast speed, archers on places 3, 2, 6, 4, 5 (each once the money is there)\n"
    "wait dialog hidden own_shop\n"
    "46 click 440 380\n"
    "wait dialog shown briefing\n"
    "39 click 480 452\n"
    "wait battle start forest_2\n"
    "58 click 368 186\n78 click 334 216\n98 click 334 216\n158 click 908 35\n"
    "558 click 528 316\n578 click 494 278\n598 click 494 278\n"
    "# the upgrade lesson, once the archer on place 3 has the experience: its\n"
    "# pop-up, then its upgrade button 92 above the tower; the battle goes on\n"
    "# at its fast speed by itself, and the archers on places 2, 6, 4, 5\n"
    "wait tutorial tower_upgrade glow_tower\n"
    "20 click 528 316\n"
    "wait tutorial tower_upgrade glow_up_button\n"
    "20 click 528 224\n"
    "wait tutorial tower_upgrade complited\n"
    "20 click 388 356\n40 click 354 318\n60 click 354 318\n"
    "1020 click 728 436\n1040 click 694 398\n1060 click 694 398\n"
    "2120 click 588 496\n2140 click 554 430\n2160 click 554 430\n"
    "2620 click 728 236\n2640 click 694 198\n2660 click 694 198\n"
    "# the result's continue once its banner has played (a gold win takes two\n"
    "# presses, the first ends the count); the run ends on the world map\n"
    "wait dialog shown mission_over\n" +
    battletest::clickContinue(216) + "300 quit\n";

// The integer the saved profile holds under the key, or -1000 without one.
int savedInt(const std::string& profile, const std::string& key)
{
    std::smatch match;
    const std::regex value("n=\"" + key + "\" v=\"(-?[0-9]+)\"");
    return std::regex_search(profile, match, value) ? std::stoi(match[1]) : -1000;
}

// The values of an "upgrades" trace event, by name.
std::map<std::string, float> upgradeValues(const std::string& event)
{
    std::map<std::string, float> values;
    const std::regex field("([a-z_]+)=(-?[0-9.]+)");
    for (auto it = std::sregex_iterator(event.begin(), event.end(), field);
         it != std::sregex_iterator(); ++it)
        values[(*it)[1]] = std::stof((*it)[2]);
    return values;
}

} // namespace

TEST(ProgramShopLoop, AGoldWinPaysForAnUpgradeThatTheNextWonBattleHas)
{
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    // The first battle's gold needs its seed: seed 1 gives it (seeds 2 and 3
    // do not). With seed 1 the second battle, its archer upgraded in the
    // upgrade lesson, is won (seed 5 loses it), with or without gold: its
    // margin moves with every random number the battle's effects draw.
    ASSERT_EQ(run.run({"--headless", "--frames", "16000", "--fixed-dt", "0.016", "--seed", "1",
                       "--input", run.writeFile("input.txt", kLoop), "--trace", trace, "--user-dir",
                       run.path("user")}),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;

    // The way through the loop, and the levels each battle started with.
    std::vector<std::string> way;
    std::vector<std::map<std::string, float>> upgrades;
    // The places of the second battle's towers, in the order they were built.
    std::vector<std::string> secondBattleTowers;
    for (const std::string& event :
         zdtest::traceEvents(lines, {"battle", "dialog", "analytics", "upgrades", "mode"})) {
        if (event.rfind("upgrades\t", 0) == 0) {
            upgrades.push_back(upgradeValues(event));
            continue;
        }
        if (event.rfind("analytics\tbuild_tower ", 0) == 0 &&
            event.find(" mission=forest_2 ") != std::string::npos)
            secondBattleTowers.push_back(event.substr(event.find(" cell=") + 6));
        const bool result = event.find("_result level=") != std::string::npos &&
                            event.find("level_result") == std::string::npos;
        const bool shop = event.find("own_shop") != std::string::npos ||
                          event.rfind("analytics\tbuy_upgrade upgrade_id=", 0) == 0;
        if (event.rfind("battle\t", 0) == 0 || event.rfind("mode\t2", 0) == 0 || result || shop)
            way.push_back(event);
    }
    // The second battle is won, with gold or without.
    const std::string secondResult = way.size() > 11 ? way[11] : std::string();
    EXPECT_TRUE(secondResult == "analytics\tlevel_gold_result level=forest_2" ||
                secondResult == "analytics\tlevel_not_gold_result level=forest_2")
        << lines;
    const std::vector<std::string> expected = {"battle\tstart forest_1",
                                               "battle\tgoes on",
                                               "battle\tvictory",
                                               "analytics\tlevel_gold_result level=forest_1",
                                               "mode\t2",
                                               "dialog\tshown own_shop",
                                               "analytics\tbuy_upgrade upgrade_id=_0_archer_0",
                                               "dialog\thidden own_shop",
                                               "battle\tstart forest_2",
                                               "battle\tgoes on",
                                               "battle\tvictory",
                                               secondResult,
                                               "mode\t2"};
    EXPECT_EQ(way, expected) << lines;
    EXPECT_EQ(secondBattleTowers, (std::vector<std::string>{"1", "3", "2", "6", "4", "5"}))
        << lines;
    // The upgrade lesson's click upgraded the archer on place 3.
    EXPECT_NE(lines.find("analytics\tupgrade_on_field tower_type=0 node_name=archer "
                         "new_sub_level=1 mission=forest_2 cell=3"),
              std::string::npos)
        << lines;

    ASSERT_EQ(upgrades.size(), 2u) << lines;
    EXPECT_EQ(upgrades[0].at("archer_sublevel"), 0.0f);
    EXPECT_EQ(upgrades[1].at("archer_sublevel"), 1.0f) << "the bought level is in the battle";
    EXPECT_GT(upgrades[1].at("archer_range"), upgrades[0].at("archer_range"));

    const std::string profile =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    EXPECT_EQ(savedInt(profile, "mission_forest_1_state"), 6) << "won with gold";
    EXPECT_EQ(savedInt(profile, "mission_forest_1_stars"), 30);
    EXPECT_EQ(savedInt(profile, "tower_0_level_0_sublevel"), 1);
    // The gold win's 30 stars, less the upgrade's 3, plus the second win's.
    const int secondWin = savedInt(profile, "mission_forest_2_stars");
    EXPECT_GT(secondWin, 0) << profile;
    EXPECT_EQ(savedInt(profile, "stars"), 30 - 3 + secondWin) << profile;
}
