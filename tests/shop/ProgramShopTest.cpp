// End to end: the game itself, headless, seeded and with a fixed frame time.
// A player who has won the first mission opens the stars shop from the world
// map, buys the archer tower's first upgrade and the meteor's second level and
// leaves; the stars drop, both levels are in the saved profile, the next
// start reads them back, and the next battle has them. On
// offscreen OpenGL both shop tabs match their kept pictures.
#include "support/BuildPaths.h"
#include "support/ProgramGl.h"
#include "support/game/ProgramBattleSupport.h"
#include "support/ui/GoldenPictureScreens.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace
{

// A later start: splash, Play (the world map), then the shop button.
const char* const kToShop = "12 click 480 320\n"
                            "70 click 480 302\n"
                            "130 click 908 588\n";

// In the shop: the archer tree's root and its buy button (5 stars); the
// castle tab, its magic page, the meteor and its buy button (4 stars); then
// close.
const char* const kBuyArcherAndMeteor = "170 click 380 200\n"
                                        "190 click 760 440\n"
                                        "230 click 422 68\n"
                                        "260 click 560 136\n"
                                        "280 click 255 260\n"
                                        "300 click 480 524\n"
                                        "340 click 908 52\n";

// The integer the saved profile holds under the key, or -1000 without one.
int savedInt(const zdtest::cProgramRunner& run, const std::string& key)
{
    const std::string profile = battletest::decipher(battletest::profileValuesPath(run));
    std::smatch match;
    const std::regex value("n=\"" + key + "\" v=\"(-?[0-9]+)\"");
    return std::regex_search(profile, match, value) ? std::stoi(match[1]) : -1000;
}

class ProgramShop : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(m_run.run(zdtest::headlessArgs(m_run, "150", m_run.path("first.txt"),
                                                 battletest::kToWorldMap)),
                  0)
            << m_run.output();
        ASSERT_TRUE(battletest::plantInts(m_run, {{"mission_forest_1_state", 6},
                                                  {"main_mission_complited", 1},
                                                  {"main_mission_opened", 3},
                                                  {"stars", 40}}));
    }

    zdtest::cProgramRunner m_run;
};

TEST_F(ProgramShop, StarsBuyATowerUpgradeAndASpellLevelThatTheProfileKeeps)
{
    ASSERT_EQ(savedInt(m_run, "magic_0_level"), 1);
    const std::string trace = m_run.path("shop.txt");
    const std::string script = std::string(kToShop) + kBuyArcherAndMeteor;
    ASSERT_EQ(m_run.run(zdtest::headlessArgs(m_run, "380", trace, script)), 0) << m_run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"dialog"}),
              (std::vector<std::string>{"dialog\tshown own_shop", "dialog\thidden own_shop"}))
        << lines;
    EXPECT_NE(lines.find("\tsound\tmoney_din"), std::string::npos) << lines;
    EXPECT_NE(lines.find("buy_magic_upgrade upgrade=meteor new_level=2"), std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    EXPECT_EQ(savedInt(m_run, "stars"), 40 - 5 - 4);
    EXPECT_EQ(savedInt(m_run, "tower_0_level_0_sublevel"), 1);
    EXPECT_EQ(savedInt(m_run, "magic_0_level"), 2);
    EXPECT_EQ(savedInt(m_run, "was_castle_and_magic_tab_open"), 1);

    // The next start reads the levels back and saves them again unchanged.
    ASSERT_EQ(m_run.run(zdtest::headlessArgs(m_run, "200", m_run.path("again.txt"), kToShop)), 0)
        << m_run.output();
    EXPECT_EQ(savedInt(m_run, "tower_0_level_0_sublevel"), 1);
    EXPECT_EQ(savedInt(m_run, "magic_0_level"), 2);
    EXPECT_EQ(savedInt(m_run, "stars"), 31);
}

// The values a battle's start traces for what the shop sells, by name; empty
// when the trace has no battle start.
std::map<std::string, float> battleUpgrades(const std::string& lines)
{
    std::map<std::string, float> values;
    std::smatch match;
    if (!std::regex_search(lines, match, std::regex("\tupgrades\t([^\n]*)")))
        return values;
    const std::string fields = match[1];
    const std::regex field("([a-z_]+)=(-?[0-9.]+)");
    for (auto it = std::sregex_iterator(fields.begin(), fields.end(), field);
         it != std::sregex_iterator(); ++it)
        values[(*it)[1]] = std::stof((*it)[2]);
    return values;
}

TEST_F(ProgramShop, TheNextBattleHasTheBoughtUpgrades)
{
    // The first run's battle is the one before any purchase.
    const std::string firstLines = zdtest::readFile(m_run.path("first.txt"));
    const std::map<std::string, float> before = battleUpgrades(firstLines);
    ASSERT_EQ(before.size(), 3u) << firstLines;
    EXPECT_EQ(before.at("archer_sublevel"), 0.0f);

    // The archer's first upgrade and the meteor's second level as above, the
    // shop closed, then the first mission's button and its briefing's start.
    const std::string trace = m_run.path("next.txt");
    const std::string script = std::string(kToShop) + kBuyArcherAndMeteor +
                               "380 click 160 470\n"
                               "420 click 480 452\n";
    ASSERT_EQ(m_run.run(zdtest::headlessArgs(m_run, "480", trace, script)), 0) << m_run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    EXPECT_EQ(savedInt(m_run, "stars"), 40 - 5 - 4);
    const size_t shopClosed = lines.find("\tdialog\thidden own_shop");
    const size_t started = lines.find("\tbattle\tstart forest_1");
    ASSERT_NE(shopClosed, std::string::npos) << lines;
    ASSERT_NE(started, std::string::npos) << lines;
    EXPECT_LT(shopClosed, started) << lines;

    const std::map<std::string, float> after = battleUpgrades(lines.substr(started));
    ASSERT_EQ(after.size(), 3u) << lines;
    EXPECT_EQ(after.at("archer_sublevel"), 1.0f);
    EXPECT_GT(after.at("archer_range"), before.at("archer_range"));
    EXPECT_GT(after.at("meteor_cooldown"), 0.0f);
    EXPECT_LT(after.at("meteor_cooldown"), before.at("meteor_cooldown"));
}

TEST_F(ProgramShop, BothTabsLookAsKept)
{
    const std::string towersShot = m_run.path("towers.png");
    const std::string castleShot = m_run.path("castle.png");
    // Without stars nothing holds the pointer on the towers tab: the castle
    // tab opens at once, and no purchase brings an achievement over the shop.
    ASSERT_TRUE(battletest::plantInts(m_run, {{"stars", 0}}));
    const std::string script = std::string(kToShop) + "200 click 422 68\n";
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        m_run, {"--frames", "260", "--fixed-dt", "0.016", "--seed", "5", "--input",
                m_run.writeFile("input.txt", script), "--trace", m_run.path("shots.txt"),
                "--user-dir", m_run.path("user"), "--screenshot", "180:" + towersShot,
                "--screenshot", "250:" + castleShot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << m_run.output();
    ASSERT_EQ(result.code, 0) << m_run.output();
    // The towers tab on the archer as a new profile holds it, the castle tab
    // with nothing bought, and the planted empty star balance.
    const std::string shots = zdtest::readFile(m_run.path("shots.txt"));
    const zdtest::gui::sDrawnScreen towers = zdtest::gui::drawnOnScreenshot(shots, towersShot);
    EXPECT_EQ(zdtest::gui::towerShopProblems(towers, "archer", 1) +
                  zdtest::gui::balanceProblems(towers, 0, -1),
              "")
        << towers.allTexts();
    const zdtest::gui::sDrawnScreen castle = zdtest::gui::drawnOnScreenshot(shots, castleShot);
    EXPECT_EQ(zdtest::gui::castleShopProblems(castle, false), "") << castle.allTexts();
    const std::filesystem::path goldens =
        std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / "shop";
    // The shop's board only: the world map's ambient effects around it move
    // with the frame rate the machine reaches. On the towers tab the guide's
    // arrow points at the castle tab, so no hint bubble stands beside it.
    const zdtest::gui::sPictureArea board{32, 40, 896, 556};
    EXPECT_EQ(zdtest::gui::compareWithGolden(towersShot, board, goldens / "own_shop_towers.png"),
              "");
    EXPECT_EQ(zdtest::gui::compareWithGolden(castleShot, board, goldens / "own_shop_castle.png"),
              "");
    // The balances left of the board, each number in its box beside the
    // icon of its currency, the star's and the coin's.
    EXPECT_EQ(zdtest::gui::compareWithGolden(towersShot, {8, 45, 110, 30},
                                             goldens / "own_shop_stars_balance.png"),
              "");
    EXPECT_EQ(zdtest::gui::compareWithGolden(towersShot, {8, 81, 110, 30},
                                             goldens / "own_shop_coins_balance.png"),
              "");
}

} // namespace
