// End to end: the game itself, headless, seeded and with a fixed frame time,
// opens the stars shop from the world map of a player who has stars and has
// won the first mission; the towers tab shows the archers' tree with the
// root selected, and a press on the buy button pays the root's next level:
// the stars drop and the level is in the saved profile, where the next
// battle's towers read it.
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

// A later start: splash, Play (the world map), the shop's button, then the
// towers tab's buy button.
const char* const kBuyInShop = "12 click 480 320\n"
                               "70 click 480 302\n"
                               "130 click 908 588\n"
                               "190 click 760 440\n";

bool profileHolds(const std::string& profile, const std::string& key, int value)
{
    return profile.find("n=\"" + key + "\" v=\"" + std::to_string(value) + "\"") !=
           std::string::npos;
}

TEST(TowersShopProgram, BuyingTheArchersNextLevelPaysStarsAndSavesTheLevel)
{
    zdtest::cProgramRunner run;
    const std::string firstTrace = run.path("first.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "160", firstTrace, battletest::kToWorldMap)), 0)
        << run.output();
    ASSERT_TRUE(battletest::plantInts(run, {{"main_mission_complited", 1}, {"stars", 30}}));

    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "240", trace, kBuyInShop)), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    const std::vector<std::string> sounds = zdtest::traceEvents(lines, {"sound"});
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound\tmoney_din"), 1) << lines;
    EXPECT_NE(lines.find("buy_upgrade"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("(EE) Tower"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("(EE) The towers shop"), std::string::npos) << lines;

    const std::string profile = battletest::decipher(battletest::profileValuesPath(run));
    EXPECT_TRUE(profileHolds(profile, "stars", 27)) << profile;
    EXPECT_TRUE(profileHolds(profile, "tower_0_level_0_sublevel", 1)) << profile;
    EXPECT_TRUE(profileHolds(profile, "show_glow_upgrade_tower_bay", 1)) << profile;
}

} // namespace
