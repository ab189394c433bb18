// End to end: the single-player loop played through the real screens,
// headless, seeded and with a fixed frame time, from a fresh profile and the
// shipped data. The first mission is won with gold by playing it (its archer
// lesson, then three more archers as the money comes in); the result's
// "continue" leads to the world map, where the stars shop buys the archer
// tower's first upgrade with the stars the win paid. The second mission,
// started from its button and briefing, is then won (its balista lesson and
// four archers, at fast speed) with the bought level in its towers.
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
// balista's 34 left of and 30 below; a second press on it buys.
const std::string kLoop =
    std::string(battletest::kToBattle) +
    "# forest_1: the archer lesson on place 0, play, archers on places 1, 3, 2\n"
    "100 click 218 166\n130 click 184 128\n150 click 184 128\n200 click 764 35\n"
    "1300 click 388 226\n1320 click 354 188\n1340 click 354 188\n"
    "2300 click 578 196\n2320 click 544 158\n2340 click 544 158\n"
    "3300 click 408 376\n3320 click 374 338\n3340 click 374 338\n" +
    battletest::clickContinue(7150) + battletest::clickCloseRewards(7200) +
    "# the shop: the archer tree's root, its buy button, close\n"
    "7260 click 908 588\n7320 click 380 200\n7340 click 760 440\n7400 click 908 52\n"
    "# forest_2 from the map and its briefing: the balista lesson on place 1,\n"
    "# fast speed, archers on places 3, 2, 4, 6 (each once the money is there)\n"
    "7460 click 440 380\n7500 click 480 452\n"
    "7560 click 368 186\n7580 click 334 216\n7600 click 334 216\n7660 click 908 35\n"
    "8060 click 528 316\n8080 click 494 278\n8100 click 494 278\n"
    "8560 click 388 356\n8580 click 354 318\n8600 click 354 318\n"
    "9560 click 588 496\n9580 click 554 458\n9600 click 554 458\n"
    "10160 click 728 436\n10180 click 694 398\n10200 click 694 398\n" +
    battletest::clickContinue(13200);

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
    ASSERT_EQ(run.run({"--headless", "--frames", "13300", "--fixed-dt", "0.016", "--seed", "5",
                       "--input", run.writeFile("input.txt", kLoop), "--trace", trace, "--user-dir",
                       run.path("user")},
                      600),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;

    // The way through the loop, and the levels each battle started with.
    std::vector<std::string> way;
    std::vector<std::map<std::string, float>> upgrades;
    for (const std::string& event :
         zdtest::traceEvents(lines, {"battle", "dialog", "analytics", "upgrades", "mode"})) {
        if (event.rfind("upgrades\t", 0) == 0) {
            upgrades.push_back(upgradeValues(event));
            continue;
        }
        const bool result = event.find("_result level=") != std::string::npos &&
                            event.find("level_result") == std::string::npos;
        const bool shop = event.find("own_shop") != std::string::npos ||
                          event.rfind("analytics\tbuy_upgrade upgrade_id=", 0) == 0;
        if (event.rfind("battle\t", 0) == 0 || event.rfind("mode\t2", 0) == 0 || result || shop)
            way.push_back(event);
    }
    const std::vector<std::string> expected = {"battle\tstart forest_1",
                                               "battle\tvictory",
                                               "analytics\tlevel_gold_result level=forest_1",
                                               "mode\t2",
                                               "dialog\tshown own_shop",
                                               "analytics\tbuy_upgrade upgrade_id=_0_archer_0",
                                               "dialog\thidden own_shop",
                                               "battle\tstart forest_2",
                                               "battle\tvictory",
                                               "analytics\tlevel_not_gold_result level=forest_2",
                                               "mode\t2"};
    EXPECT_EQ(way, expected) << lines;

    ASSERT_EQ(upgrades.size(), 2u) << lines;
    EXPECT_EQ(upgrades[0].at("archer_sublevel"), 0.0f);
    EXPECT_EQ(upgrades[1].at("archer_sublevel"), 1.0f) << "the bought level is in the battle";
    EXPECT_GT(upgrades[1].at("archer_range"), upgrades[0].at("archer_range"));

    const std::string profile =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    EXPECT_EQ(savedInt(profile, "mission_forest_1_state"), 6) << "won with gold";
    EXPECT_EQ(savedInt(profile, "mission_forest_1_stars"), 30);
    EXPECT_EQ(savedInt(profile, "tower_0_level_0_sublevel"), 1);
    // The gold win's 30 stars, less the upgrade's 5, plus the second win's.
    const int secondWin = savedInt(profile, "mission_forest_2_stars");
    EXPECT_GT(secondWin, 0) << profile;
    EXPECT_EQ(savedInt(profile, "stars"), 30 - 5 + secondWin) << profile;
}
