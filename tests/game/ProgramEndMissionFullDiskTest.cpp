// A player whose per-user folder fills up during the first mission, played by
// the real program in English and in Russian: a battle saved at its wave
// start, then a full folder (a small file system of its own, filled to the
// last byte, which needs the right to mount one). The win cannot be written:
// on OpenGL the notice that the progress is not saved stands over the result
// at once, and the battle save stays on disk when the player leaves. Started
// again with room, the player resumes the battle, wins it again and has the
// win and its stars once, the battle save gone.
#include "support/ProgramData.h"
#include "support/file/SmallFolder.h"
#include "support/game/ProgramGlSupport.h"
#include "support/menu/RussianPack.h"
#include "support/ui/GoldenPictureScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// The weak first mission resumed from its saved wave start, out of the pause.
const std::string kResume = std::string(battletest::kToSavedBattle) + "wait battle start forest_1\n"
                                                                      "10 key SPACE\n";
// A meteor on the goblin, which wins the mission (the data make one enough).
const char* const kMeteor = "100 click 40 604\n"
                            "110 click 50 250\n";

// The notice's "Close" button (mainmenu/progress_not_saved_dlg.xml) tapped
// once the notice has come up.
const std::string kCloseNoticeOnceShown = "wait dialog shown mainmenu/progress_not_saved_dlg.xml\n"
                                          "30 click 480 394\n";

// The parchment inside the notice's framed panel (ui/panel_small.png at
// 280, 200 in mainmenu/progress_not_saved_dlg.xml).
constexpr int kParchmentLeft = 294, kParchmentTop = 214, kParchmentRight = 666,
              kParchmentBottom = 426;

class ProgramEndMissionFullDisk : public ::testing::TestWithParam<bool>
{
  protected:
    bool russian() const { return GetParam(); }
    std::string profile() const { return battletest::decipher(battletest::profileValuesPath(run)); }
    bool battleSaved() const
    {
        return std::filesystem::exists(battletest::profilesFolder(run) + "00000001.save");
    }

    zdtest::cProgramRunner run;
};

// The notice's texts drawn whole on its parchment, the title clear of the
// message, and no other text drawn over the parchment after them; empty when
// so.
std::string noticeProblems(const zdtest::gui::sDrawnScreen& screen,
                           const std::vector<std::string>& texts)
{
    std::string problems;
    std::vector<zdtest::gui::sDrawnInk> notice;
    for (const std::string& text : texts) {
        const std::vector<zdtest::gui::sDrawnInk> inks = screen.inksOf(text);
        if (inks.size() != 1)
            problems += "\"" + text + "\" drawn " + std::to_string(inks.size()) + " times\n";
        for (const zdtest::gui::sDrawnInk& ink : inks) {
            if (!ink.inside(kParchmentLeft, kParchmentTop, kParchmentRight, kParchmentBottom))
                problems += ink.describe() + " off the parchment\n";
            for (const zdtest::gui::sDrawnInk& other : notice)
                if (ink.overlaps(other))
                    problems += ink.describe() + " meets " + other.describe() + "\n";
            notice.push_back(ink);
        }
    }
    const zdtest::gui::sDrawnInk panel = {kParchmentLeft, kParchmentTop, kParchmentRight,
                                          kParchmentBottom, "the notice"};
    const auto isNotice = [&texts](const zdtest::gui::sDrawnInk& ink) {
        return std::find(texts.begin(), texts.end(), ink.what) != texts.end();
    };
    const auto first = std::find_if(screen.inks.begin(), screen.inks.end(), isNotice);
    for (auto ink = first; ink != screen.inks.end(); ++ink)
        if (ink->overlaps(panel) && !isNotice(*ink))
            problems += ink->describe() + " drawn over the notice\n";
    return problems;
}

} // namespace

TEST_P(ProgramEndMissionFullDisk, AWinTheDiskCannotHoldKeepsItsBattleAndSaysSoOverTheResult)
{
    zdtest::cSmallFolder folder(run.path("user"));
    if (!folder.mounted())
        GTEST_SKIP() << "no right to mount a small file system here";
    if (russian()) {
        ASSERT_TRUE(zdtest::installRussianPack(run));
    }
    const std::string data = battletest::savedFirstMissionOneMeteorAway(run);
    ASSERT_FALSE(data.empty());
    const std::string before = profile();
    ASSERT_EQ(battletest::profileValue(before, "mission_forest_1_state"), "2");
    folder.fill();

    // The win on a full disk: a picture of the result with the notice over
    // it, then the notice closed, the result's "continue", and on the world
    // map the rewards that wait, with the notice of the map's own save that
    // failed over them.
    const std::string shot = run.path("not_saved.png");
    const std::string mapShot = run.path("map_not_saved.png");
    const std::string full = kResume + kCloseNoticeOnceShown + kMeteor + kCloseNoticeOnceShown +
                             "wait battle victory\n150 screenshot " + shot +
                             "\n170 click 480 394\n" + battletest::clickContinue(400) +
                             "460 screenshot " + mapShot + "\n";
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "1400", "--fixed-dt", "0.016", "--seed", "5", "--data", data, "--input",
              run.writeFile("full.txt", full), "--trace", run.path("full_trace.txt"), "--user-dir",
              run.path("user")});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    const std::string trace = zdtest::readFile(run.path("full_trace.txt"));
    ASSERT_EQ(result.code, 0) << run.output() << trace;
    EXPECT_NE(trace.find("(EE) The player state could not be saved"), std::string::npos) << trace;
    EXPECT_NE(trace.find("(WW) The result is not saved: battle save"), std::string::npos) << trace;
    // Left with the disk full: the last save on disk, and the battle with it.
    EXPECT_EQ(battletest::profileValue(profile(), "mission_forest_1_state"), "2");
    EXPECT_TRUE(battleSaved()) << "the battle was deleted with its result not on disk";

    // The notice over the result, nothing over it, its words in its box.
    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(trace, shot);
    ASSERT_FALSE(screen.empty()) << trace;
    EXPECT_EQ(
        noticeProblems(screen, {zdtest::gui::shownText("progress_not_saved_title", russian()),
                                zdtest::gui::shownText("progress_not_saved_no_space", russian()),
                                zdtest::gui::shownText("Close", russian())}),
        "")
        << screen.allTexts();
    EXPECT_EQ(zdtest::compareScreenWithGolden(
                  shot, russian() ? "game/result_not_saved_ru.png" : "game/result_not_saved.png",
                  zdtest::aroundMissionOverDialog()),
              "");
    // On the world map the rewards came up after the notice, and under it
    // (which hides what it stands over).
    const int rewards = zdtest::traceFrameOf(trace, "dialog\tshown uncollected_achievements");
    EXPECT_GE(rewards, 0) << trace;
    EXPECT_LT(rewards, zdtest::traceFrameOf(trace, "saved " + mapShot)) << trace;
    const zdtest::gui::sDrawnScreen map = zdtest::gui::drawnOnScreenshot(trace, mapShot);
    EXPECT_FALSE(map.hasText(zdtest::gui::shownText("Rewards", russian()))) << map.allTexts();
    EXPECT_EQ(noticeProblems(map, {zdtest::gui::shownText("progress_not_saved_title", russian()),
                                   zdtest::gui::shownText("progress_not_saved_no_space", russian()),
                                   zdtest::gui::shownText("Close", russian())}),
              "")
        << map.allTexts();

    // Started again with room: the battle resumes and its win lands, once.
    folder.empty();
    std::vector<std::string> args = zdtest::headlessArgs(
        run, "1200", run.path("again_trace.txt"),
        kResume + kMeteor + "wait battle victory\n" + battletest::clickContinue(400));
    args.insert(args.end(), {"--data", data});
    ASSERT_EQ(run.run(args), 0) << run.output();
    const std::string again = zdtest::readFile(run.path("again_trace.txt"));
    EXPECT_EQ(zdtest::traceEvents(again, {"battle"}),
              (std::vector<std::string>{"battle\tstart forest_1", "battle\tvictory"}))
        << again;
    const std::string won = profile();
    EXPECT_EQ(battletest::profileValue(won, "mission_forest_1_state"), "6");
    EXPECT_EQ(battletest::profileValue(won, "mission_forest_1_stars"), "30");
    EXPECT_EQ(battletest::profileValue(won, "finish_missions_count"), "1");
    EXPECT_FALSE(battleSaved());
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramEndMissionFullDisk, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& language) {
                             return language.param ? "Russian" : "English";
                         });
