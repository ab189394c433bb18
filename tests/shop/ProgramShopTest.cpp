// End to end: the game itself, headless, seeded and with a fixed frame time.
// A player who has won the first mission opens the stars shop from the world
// map, buys the archer tower's first upgrade and the meteor's second level and
// leaves; the stars drop, both levels are in the saved profile, the next
// start reads them back, and the next battle has them. On
// offscreen OpenGL both shop tabs match their kept pictures, and in English
// and Russian the first visit's arrow and the text of a locked node keep
// clear of other texts and inside their column, and a magic tab that is
// still locked shows its padlock.
#include "support/BuildPaths.h"
#include "support/ProgramGl.h"
#include "support/game/ProgramBattleSupport.h"
#include "support/ui/GoldenPictureScreens.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A later start: splash, Play (the world map), then the shop button.
const char* const kToShop = "12 click 480 320\n"
                            "70 click 480 302\n"
                            "130 click 908 588\n";

// In the shop: the archer tree's root and its buy button (3 stars); the
// castle tab, its magic page, the meteor and its buy button (3 stars); then
// close.
const char* const kBuyArcherAndMeteor = "170 click 380 200\n"
                                        "190 click 760 440\n"
                                        "230 click 422 68\n"
                                        "260 click 560 136\n"
                                        "280 click 255 260\n"
                                        "300 click 480 524\n"
                                        "340 click 908 52\n";

// Where the shop's kept pictures are.
const std::filesystem::path kShopGoldens =
    std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / "shop";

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

    // The shop's script on offscreen OpenGL in the language for that many
    // frames, with a screenshot at each frame given; false when there is no
    // OpenGL here (a failed run fails the test).
    bool runOnGl(bool russian, int frames, const std::string& script, const std::string& trace,
                 const std::vector<std::pair<int, std::string>>& shots)
    {
        std::vector<std::string> args = {"--frames",   std::to_string(frames),
                                         "--fixed-dt", "0.016",
                                         "--seed",     "5",
                                         "--input",    m_run.writeFile("input.txt", script),
                                         "--trace",    trace,
                                         "--user-dir", m_run.path("user")};
        for (const auto& [frame, shot] : shots)
            args.insert(args.end(), {"--screenshot", std::to_string(frame) + ":" + shot});
        const int code =
            m_run.runWithEnvironment({russian ? "LANG=ru_RU.UTF-8" : "LANG=C.UTF-8",
                                      "SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0"},
                                     args);
        if (code != 0 && m_run.output().find("OpenGL") != std::string::npos)
            return false;
        EXPECT_EQ(code, 0) << m_run.output();
        return true;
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
    EXPECT_EQ(savedInt(m_run, "stars"), 40 - 3 - 3);
    EXPECT_EQ(savedInt(m_run, "tower_0_level_0_sublevel"), 1);
    EXPECT_EQ(savedInt(m_run, "magic_0_level"), 2);
    EXPECT_EQ(savedInt(m_run, "was_castle_and_magic_tab_open"), 1);

    // The next start reads the levels back and saves them again unchanged.
    ASSERT_EQ(m_run.run(zdtest::headlessArgs(m_run, "200", m_run.path("again.txt"), kToShop)), 0)
        << m_run.output();
    EXPECT_EQ(savedInt(m_run, "tower_0_level_0_sublevel"), 1);
    EXPECT_EQ(savedInt(m_run, "magic_0_level"), 2);
    EXPECT_EQ(savedInt(m_run, "stars"), 34);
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
    EXPECT_EQ(savedInt(m_run, "stars"), 40 - 3 - 3);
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

// Where the shop's texts and its guide arrow stand on one frame.
struct sShopFrame {
    zdtest::gui::sDrawnScreen screen;
    std::string problems;
};

// The towers tab with its first visit's arrow at the castle tab, which hides
// no letter of the tab's caption; and, with the sniper's node chosen while the
// archer's root is incomplete, the text that says so, inside the right-hand
// column of the tab (x 630 to 890), whatever the language.
std::string shopTextsProblems(const zdtest::gui::sDrawnScreen& towers,
                              const zdtest::gui::sDrawnScreen& sniper, bool russian)
{
    namespace gui = zdtest::gui;
    std::string problems;
    const std::vector<gui::sDrawnItem> arrows = towers.picturesOf("ui/guide_arrow_");
    const std::vector<gui::sDrawnInk> captions =
        towers.inksOf(gui::shownText("own_shop_tab_castle", russian));
    if (arrows.size() != 1 || captions.size() != 1)
        return "no single guide arrow and castle tab caption; ";
    // The arrow is 56 x 56, the castle tab 180 x 56 at (360, 40).
    const gui::sDrawnInk arrow{arrows[0].x, arrows[0].y, arrows[0].x + 56, arrows[0].y + 56,
                               arrows[0].what};
    if (arrow.overlaps(captions[0]))
        problems += arrow.describe() + " hides " + captions[0].describe() + "; ";
    // Within the arrow's bob (10 pixels) of the tab.
    if (!gui::sDrawnInk{arrow.left - 12, arrow.top - 12, arrow.right + 12, arrow.bottom + 12, ""}
             .overlaps(gui::sDrawnInk{360, 40, 540, 96, "castle tab"}))
        problems += arrow.describe() + " is not beside the castle tab; ";
    const std::vector<gui::sDrawnInk> unavailable =
        sniper.inksOf(gui::shownText("towershop_unavailable", russian));
    if (unavailable.size() != 1)
        problems += "the sniper's lock is not told; ";
    else if (!unavailable[0].inside(630, 380, 890, 480))
        problems += unavailable[0].describe() + " runs out of its column; ";
    return problems;
}

TEST_F(ProgramShop, BothTabsLookAsKept)
{
    // Without stars nothing holds the pointer on the towers tab: the castle
    // tab opens at once, and no purchase brings an achievement over the shop.
    ASSERT_TRUE(battletest::plantInts(m_run, {{"stars", 0}}));
    // The towers tab, then the sniper's node, then the castle tab.
    const std::string script = std::string(kToShop) + "190 click 280 380\n"
                                                      "220 click 422 68\n";
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        const std::string suffix = russian ? "_ru" : "";
        const std::string towersShot = m_run.path("towers" + suffix + ".png");
        const std::string sniperShot = m_run.path("sniper" + suffix + ".png");
        const std::string castleShot = m_run.path("castle" + suffix + ".png");
        const std::string trace = m_run.path("shots" + suffix + ".txt");
        // The profile as planted: the first visit's arrow shows on each run.
        ASSERT_TRUE(battletest::plantInts(m_run, {{"was_castle_and_magic_tab_open", 0}}));
        if (!runOnGl(russian, 280, script, trace,
                     {{180, towersShot}, {210, sniperShot}, {270, castleShot}}))
            GTEST_SKIP() << "no OpenGL context here: " << m_run.output();
        const std::string shots = zdtest::readFile(trace);
        const zdtest::gui::sDrawnScreen towers = zdtest::gui::drawnOnScreenshot(shots, towersShot);
        const zdtest::gui::sDrawnScreen sniper = zdtest::gui::drawnOnScreenshot(shots, sniperShot);
        EXPECT_EQ(shopTextsProblems(towers, sniper, russian), "")
            << towers.allTexts() << sniper.allTexts();
        if (russian)
            continue;
        // The towers tab on the archer as a new profile holds it, the castle
        // tab with nothing bought, and the planted empty star balance.
        EXPECT_EQ(zdtest::gui::towerShopProblems(towers, "archer", 1) +
                      zdtest::gui::balanceProblems(towers, 0, -1),
                  "")
            << towers.allTexts();
        const zdtest::gui::sDrawnScreen castle = zdtest::gui::drawnOnScreenshot(shots, castleShot);
        EXPECT_EQ(zdtest::gui::castleShopProblems(castle, false), "") << castle.allTexts();
        // The shop's board only: the world map's ambient effects around it
        // move with the frame rate the machine reaches. On the towers tab the
        // guide's arrow points at the castle tab, so no hint bubble stands
        // beside it.
        const zdtest::gui::sPictureArea board{32, 40, 896, 556};
        EXPECT_EQ(
            zdtest::gui::compareWithGolden(towersShot, board, kShopGoldens / "own_shop_towers.png"),
            "");
        EXPECT_EQ(zdtest::gui::compareWithGolden(sniperShot, board,
                                                 kShopGoldens / "own_shop_towers_locked_node.png"),
                  "");
        EXPECT_EQ(
            zdtest::gui::compareWithGolden(castleShot, board, kShopGoldens / "own_shop_castle.png"),
            "");
        // The balances left of the board, each number in its box beside the
        // icon of its currency, the star's and the coin's.
        EXPECT_EQ(zdtest::gui::compareWithGolden(towersShot, {8, 45, 110, 30},
                                                 kShopGoldens / "own_shop_stars_balance.png"),
                  "");
        EXPECT_EQ(zdtest::gui::compareWithGolden(towersShot, {8, 81, 110, 30},
                                                 kShopGoldens / "own_shop_coins_balance.png"),
                  "");
    }
}

} // namespace

namespace
{

// The castle-and-magic tab while only the castle's mission is reached: the
// magic tab button (140 x 48 at 490, 112) stands locked with its padlock, the
// castle's beside it does not, and the castle page is the one shown, its
// upgrades named and no spell.
std::string lockedMagicTabProblems(const zdtest::gui::sDrawnScreen& screen, bool russian)
{
    namespace gui = zdtest::gui;
    std::string problems;
    const std::vector<gui::sDrawnItem> locked = screen.picturesOf("ui/button_small_locked.png");
    if (locked.size() != 1 || locked[0].x != 490 || locked[0].y != 112)
        problems +=
            std::to_string(locked.size()) + " locked tab pictures, not one at the magic tab; ";
    const std::vector<gui::sDrawnInk> magic =
        screen.inksOf(gui::shownText("shop_tab_magic", russian));
    // The padlock takes the first 28 pixels of the button.
    if (magic.size() != 1 || !magic[0].inside(490 + 28, 112, 630, 160))
        problems += "the magic tab's caption is not on it beside the padlock; ";
    if (!screen.hasText(gui::shownText("shop_experience_bonus_name", russian)))
        problems += "the castle page is not shown; ";
    if (screen.hasText(gui::shownText("shop_meteor_name", russian)))
        problems += "a spell is shown; ";
    return problems;
}

} // namespace

TEST_F(ProgramShop, ALockedMagicTabShowsItsPadlockAndATapLeavesTheCastlePage)
{
    // The castle's mission reached, the spells' not yet.
    ASSERT_TRUE(battletest::plantInts(
        m_run, {{"main_mission_opened", 2}, {"stars", 0}, {"was_castle_and_magic_tab_open", 1}}));
    // The castle tab, then a tap on the locked magic tab.
    const std::string script = std::string(kToShop) + "220 click 422 68\n"
                                                      "260 click 560 136\n";
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        const std::string suffix = russian ? "_ru" : "";
        const std::string lockedShot = m_run.path("locked" + suffix + ".png");
        const std::string tappedShot = m_run.path("tapped" + suffix + ".png");
        const std::string trace = m_run.path("locked" + suffix + ".txt");
        if (!runOnGl(russian, 300, script, trace, {{250, lockedShot}, {290, tappedShot}}))
            GTEST_SKIP() << "no OpenGL context here: " << m_run.output();
        const std::string shots = zdtest::readFile(trace);
        for (const std::string& shot : {lockedShot, tappedShot}) {
            const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(shots, shot);
            EXPECT_EQ(lockedMagicTabProblems(screen, russian), "") << shot << "\n"
                                                                   << screen.allTexts();
        }
        EXPECT_EQ(zdtest::gui::compareWithGolden(lockedShot, {32, 40, 896, 556},
                                                 kShopGoldens /
                                                     ("own_shop_magic_locked" + suffix + ".png")),
                  "");
    }
}
