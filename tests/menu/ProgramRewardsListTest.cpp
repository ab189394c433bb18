// End to end on OpenGL (SDL's offscreen driver), in English and in Russian: a
// first mission won with two meteors, whose casts count towards all three
// meteor achievements here, leaves five rewards waiting on the world map, two
// more than the rewards list shows. The list's scroll bar shows beside the
// rows, its knob at the top of its track, inside the panel and clear of the
// close button, so the player sees that the list goes on; the dialog matches
// the picture kept in tests/data/menus (ZD_WRITE_GOLDEN=1 rewrites it).
#include "support/BuildPaths.h"
#include "support/ProgramData.h"
#include "support/ProgramGl.h"
#include "support/game/ProgramBattleSupport.h"
#include "support/menu/RussianPack.h"
#include "support/ui/GoldenPictureScreens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// The drawn sizes the rewards dialog's layout gives these pictures.
constexpr int kRewardsKnobSide = 36;
constexpr int kRewardsCloseSide = 72;
constexpr int kRewardsPanelWidth = 640;
constexpr int kRewardsPanelHeight = 460;

struct sRewardsPlace {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool found = false;
};

// Where the only drawing of that picture lies, given its drawn size.
sRewardsPlace drawnRewardsPlace(const zdtest::gui::sDrawnScreen& screen, const std::string& picture,
                                int width, int height)
{
    sRewardsPlace place;
    for (const zdtest::gui::sDrawnItem& item : screen.pictures)
        if (item.what == picture) {
            EXPECT_FALSE(place.found) << picture << " drawn twice";
            place = {item.x, item.y, item.x + width, item.y + height, true};
        }
    return place;
}

class ProgramRewardsList : public ::testing::TestWithParam<bool>
{
};

TEST_P(ProgramRewardsList, MoreRewardsThanTheListShowsBringItsScrollBar)
{
    const bool russian = GetParam();
    zdtest::cProgramRunner run;
    if (russian) {
        ASSERT_TRUE(zdtest::installRussianPack(run));
    }
    const std::string data = zdtest::weakFirstMissionData(run);
    ASSERT_FALSE(data.empty());
    ASSERT_TRUE(zdtest::withoutWorldMapFireflies(data));
    for (const char* meteor : {"meteor_usage1", "meteor_usage2", "meteor_usage3"}) {
        ASSERT_TRUE(zdtest::replaceInFile(data + "/game/achievements.xml",
                                          std::string("<") + meteor + " key_value=\"[0-9]*\"",
                                          std::string("<") + meteor + " key_value=\"2\""));
    }
    // Two meteors on the goblin, the result's "continue", then the rewards
    // wait on the world map, the pop-ups of the battle gone.
    const std::string script = std::string(battletest::kToBattle) +
                               "100 key SPACE\n200 click 40 604\n210 click 50 250\n"
                               "420 click 40 604\n430 click 50 250\n" +
                               battletest::clickContinue(1100);
    const std::string shot = run.path("rewards.png");
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "1320", "--fixed-dt", "0.016", "--seed", "5", "--data", data, "--input",
              run.writeFile("input.txt", script), "--trace", run.path("trace.txt"), "--user-dir",
              run.path("user"), "--screenshot", "1300:" + shot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(trace, shot);
    EXPECT_EQ(zdtest::gui::achievementRowsProblems(screen, russian), "") << screen.allTexts();
    EXPECT_EQ(zdtest::gui::rewardsTitleProblems(screen, russian), "");

    const sRewardsPlace knob =
        drawnRewardsPlace(screen, "ui/slider_knob.png", kRewardsKnobSide, kRewardsKnobSide);
    const sRewardsPlace close =
        drawnRewardsPlace(screen, "ui/btn_close_out.png", kRewardsCloseSide, kRewardsCloseSide);
    const sRewardsPlace panel =
        drawnRewardsPlace(screen, "ui/panel_dialog.png", kRewardsPanelWidth, kRewardsPanelHeight);
    ASSERT_TRUE(knob.found && close.found && panel.found)
        << "knob " << knob.found << ", close " << close.found << ", panel " << panel.found;
    EXPECT_TRUE(knob.bottom <= close.top || knob.top >= close.bottom || knob.right <= close.left ||
                knob.left >= close.right)
        << "the knob at " << knob.left << "," << knob.top << " meets the close button";
    EXPECT_TRUE(knob.left >= panel.left && knob.right <= panel.right && knob.top >= panel.top &&
                knob.bottom <= panel.bottom)
        << "the knob at " << knob.left << "," << knob.top << " leaves the panel";
    EXPECT_EQ(zdtest::gui::compareWithGolden(
                  shot, {160, 98, 652, 480},
                  std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / "menus" /
                      (russian ? "rewards_list_scrolls_ru.png" : "rewards_list_scrolls.png")),
              "");
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramRewardsList, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& language) {
                             return language.param ? "Russian" : "English";
                         });

} // namespace
