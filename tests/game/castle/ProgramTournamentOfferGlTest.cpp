// End to end on OpenGL, in English and Russian: a tournament battle, resumed
// from its save with its castle about to fall, offers to raise the castle for
// coins. The offer's title and its give-up caption stand inside the dialog,
// the price stands on the paying button right of its coin, and the dialog is
// compared with the kept picture (the battle behind it is left out).
#include "support/game/ProgramGlSupport.h"
#include "support/ui/GoldenPictureContent.h"
#include "support/ui/GoldenPictureTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// castle/resurect_dialogs/tournament_resurect_dialog.xml: the panel, the
// paying button (the price beside the coin) and the price.
constexpr int kPanelLeft = 280, kPanelTop = 200, kPanelRight = 680, kPanelBottom = 440;
constexpr int kPayLeft = 320, kPayTop = 350, kPayRight = 460, kPayBottom = 398;
constexpr int kCoinSize = 28;
const char* const kPrice = "98";

class ProgramTournamentOfferGl : public ::testing::TestWithParam<bool>
{
};

TEST_P(ProgramTournamentOfferGl, TheCastleOfferShowsItsPriceBesideTheCoin)
{
    const bool russian = GetParam();
    zdtest::cProgramRunner run;
    sBattleSaveData save;
    save.mission = "forest_1";
    save.tournament = true;
    save.castle.health = 2.0f;
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
    ASSERT_TRUE(battletest::plantInts(run, {{"main_mission_opened", 10}, {"coins", 500}}));

    // The offer has come and finished its appearing when the picture is taken.
    const std::string shot = run.path("offer.png");
    const std::string trace = run.path("trace.txt");
    const std::string script = std::string(battletest::kToSavedBattle) +
                               "110 key 2\n"
                               "wait castle tournament resurrection offered\n"
                               "60 screenshot " +
                               shot + "\n61 quit\n";
    const int code = run.runWithEnvironment(
        {russian ? "LANG=ru_RU.UTF-8" : "LANG=C.UTF-8", "SDL_VIDEODRIVER=offscreen",
         "LSAN_OPTIONS=detect_leaks=0"},
        {"--frames", "1400", "--fixed-dt", "0.05", "--seed", "11", "--input",
         run.writeFile("second.txt", script), "--trace", trace, "--user-dir", run.path("user")});
    if (code != 0 && run.output().find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(code, 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, shot);
    ASSERT_FALSE(screen.empty()) << lines;

    // The title and the give-up caption, each whole inside the panel.
    for (const char* key : {"Raise the castle again?", "Give up"}) {
        const std::string text = zdtest::gui::shownText(key, russian);
        const std::vector<zdtest::gui::sDrawnInk> inks = screen.inksOf(text);
        ASSERT_EQ(inks.size(), 1u) << text << "\n" << screen.allTexts();
        EXPECT_TRUE(inks[0].inside(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom))
            << inks[0].describe();
    }
    // The price on the paying button, right of the coin and on its line.
    std::vector<zdtest::gui::sDrawnItem> coins;
    for (const zdtest::gui::sDrawnItem& item : screen.picturesOf("ui/icon_coin.png"))
        if (item.x >= kPanelLeft && item.y >= kPanelTop)
            coins.push_back(item);
    ASSERT_EQ(coins.size(), 1u) << "the offer's coin";
    const zdtest::gui::sDrawnInk coin{coins[0].x, coins[0].y, coins[0].x + kCoinSize,
                                      coins[0].y + kCoinSize, "coin"};
    EXPECT_TRUE(coin.inside(kPayLeft, kPayTop, kPayRight, kPayBottom)) << coin.describe();
    const std::vector<zdtest::gui::sDrawnInk> prices = screen.inksOf(kPrice);
    ASSERT_EQ(prices.size(), 1u) << screen.allTexts();
    const zdtest::gui::sDrawnInk& price = prices[0];
    EXPECT_TRUE(price.inside(kPayLeft, kPayTop, kPayRight, kPayBottom)) << price.describe();
    EXPECT_FALSE(price.overlaps(coin)) << price.describe();
    EXPECT_GE(price.left, coin.right) << price.describe();
    EXPECT_LE(price.left - coin.right, 16) << price.describe();
    EXPECT_LT(price.top, coin.bottom) << price.describe();
    EXPECT_GT(price.bottom, coin.top) << price.describe();

    const std::filesystem::path golden =
        std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / "game" / "castle" /
        (russian ? "tournament_offer_ru.png" : "tournament_offer.png");
    EXPECT_EQ(zdtest::gui::compareWithGolden(
                  shot, {kPanelLeft, kPanelTop, kPanelRight - kPanelLeft, kPanelBottom - kPanelTop},
                  golden),
              "");
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramTournamentOfferGl, ::testing::Bool(),
                         [](const auto& language) {
                             return language.param ? "Russian" : "English";
                         });

} // namespace
