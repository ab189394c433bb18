// The notices a returning player meets, played by the real program on OpenGL
// (SDL's offscreen driver), in English and in Russian: a profile whose file
// and backup are both damaged is started anew, its damaged files kept aside,
// and the player is told until the notice's button closes it; stars owed to
// the player are paid by the compensation dialog's OK once and saved, so the
// next start shows no dialog and pays nothing; the profiles dialog names the
// player on its row; a name taken already is told, and Enter closes the
// message. Each screen is compared with its picture kept in
// tests/data/menus (ZD_WRITE_GOLDEN=1 rewrites them). Headless: an emptied
// profile index beside its whole backup, or both damaged beside a whole value
// file, starts in the player's own profile.
#include "support/ProgramGl.h"
#include "support/game/ProgramBattleSupport.h"
#include "support/menu/RussianPack.h"
#include "support/ui/GoldenPictureScreens.h"

#include "game/BattleSaveFormat.h"
#include "graphics/ImageDecoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// The notices' buttons sit at the bottom centre of their panels.
const char* const kNoticeButton = "480 394";
// The splash tapped through: the main menu follows.
const char* const kPastSplash = "12 click 480 320\n";
// Frames a dialog's appear effect needs before its picture is still, and
// the frame of the notices' pictures: the dialogs have come up and settled
// by then even when loading takes long; their buttons are pressed later.
constexpr int kSettleFrames = 20;
constexpr int kShotFrame = 150;

class ProgramProfileNotices : public ::testing::TestWithParam<bool>
{
  protected:
    bool russian() const { return GetParam(); }
    std::string playerName() const { return russian() ? "Ада" : "Ada"; }
    // "menus/<name>[_ru].png"
    std::string golden(const std::string& name) const
    {
        return "menus/" + name + (russian() ? "_ru" : "") + ".png";
    }

    // A first start that names the profile and stays on the main menu.
    void makeProfile()
    {
        if (russian()) {
            ASSERT_TRUE(zdtest::installRussianPack(run));
        }
        const std::string script =
            std::string(kPastSplash) + "40 text " + playerName() + "\n50 click 480 444\n";
        ASSERT_EQ(run.run(zdtest::headlessArgs(run, "70", run.path("first.txt"), script)), 0)
            << run.output();
        ASSERT_TRUE(std::filesystem::exists(battletest::profileValuesPath(run)));
    }

    // A first start that names the profile and plays its first battle, so
    // that the next Play offers a saved battle.
    void makeProfileThatHasPlayed()
    {
        if (russian()) {
            ASSERT_TRUE(zdtest::installRussianPack(run));
        }
        const std::string script = std::string(kPastSplash) + "40 text " + playerName() +
                                   "\n50 click 480 444\n70 click 480 302\n";
        ASSERT_EQ(run.run(zdtest::headlessArgs(run, "120", run.path("first.txt"), script)), 0)
            << run.output();
        ASSERT_TRUE(std::filesystem::exists(battletest::profileValuesPath(run)));
    }

    // A later start on OpenGL with a screenshot at that frame; false when
    // there is no OpenGL here.
    bool play(const std::string& script, int frames, int shotFrame, const std::string& shot)
    {
        const zdtest::sOffscreenRun result = zdtest::runOffscreen(
            run,
            {"--frames", std::to_string(frames), "--fixed-dt", "0.016", "--seed", "5", "--input",
             run.writeFile("input.txt", script), "--trace", run.path("trace.txt"), "--user-dir",
             run.path("user"), "--screenshot", std::to_string(shotFrame) + ":" + run.path(shot)});
        if (result.noOpenGl)
            return false;
        EXPECT_EQ(result.code, 0) << run.output();
        return true;
    }

    std::vector<std::string> dialogs() const
    {
        return zdtest::traceEvents(zdtest::readFile(run.path("trace.txt")), {"dialog"});
    }
    // What the picture of the last run must show: its dialog's texts (of
    // the layout, when named) and these; empty when it does.
    std::string noticeProblems(const std::string& shot, const std::string& layout,
                               const std::vector<std::string>& texts) const
    {
        const zdtest::gui::sDrawnScreen screen =
            zdtest::gui::drawnOnScreenshot(zdtest::readFile(run.path("trace.txt")), run.path(shot));
        std::vector<std::string> missing;
        if (!layout.empty())
            missing = zdtest::gui::layoutTextsNotShown(screen, layout, russian());
        for (const std::string& text : zdtest::gui::textsNotShown(screen, texts, russian()))
            missing.push_back(text);
        std::string problems;
        for (const std::string& text : missing)
            problems += "not shown: " + text + "; ";
        return problems.empty() ? problems : problems + "\n" + screen.allTexts();
    }
    bool traced(const std::string& line) const
    {
        const std::vector<std::string> seen = dialogs();
        return std::find(seen.begin(), seen.end(), line) != seen.end();
    }
    // The frame the dialog came up in; -1 when it never did.
    int shownFrame(const std::string& dialog) const
    {
        return zdtest::traceFrameOf(zdtest::readFile(run.path("trace.txt")), "shown " + dialog);
    }
    std::string saved(const std::string& key) const
    {
        return battletest::profileValue(battletest::decipher(battletest::profileValuesPath(run)),
                                        key);
    }

    zdtest::cProgramRunner run;
};

// The share of the area's pixels that are almost white: the white captions
// of a blue row button.
double whiteShare(const std::string& shot, int left, int top, int right, int bottom)
{
    const std::vector<uint8_t> png = zdtest::gui::readPictureFile(shot);
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bgra;
    if (png.empty())
        return 0.0;
    Engine::decodePngFamily(png.data(), png.size(), width, height, bgra);
    if (width < uint32_t(right) || height < uint32_t(bottom))
        return 0.0;
    int white = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint8_t* p = bgra.data() + (size_t(y) * width + size_t(x)) * 4;
            white += p[0] > 235 && p[1] > 235 && p[2] > 235;
        }
    return double(white) / double((right - left) * (bottom - top));
}

} // namespace

TEST_P(ProgramProfileNotices, ADamagedProfileIsStartedAnewAndThePlayerTold)
{
    makeProfile();
    const std::string values = battletest::profileValuesPath(run);
    std::ofstream(values, std::ios::binary | std::ios::trunc) << "damaged value file";
    std::ofstream(values + ".backup", std::ios::binary | std::ios::trunc) << "damaged backup";

    // The notice comes up as the game starts and stands still over the splash
    // once the splash has loaded, long before its picture is taken; its
    // button closes it after the picture, then the splash is tapped through.
    const std::string script = std::string("wait dialog shown mainmenu/defective_profile_dlg.xml\n"
                                           "170 click ") +
                               kNoticeButton +
                               "\nwait dialog hidden mainmenu/defective_profile_dlg.xml\n"
                               "10 click 480 320\n";
    if (!play(script, 280, kShotFrame, "damaged.png"))
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    EXPECT_TRUE(traced("dialog\tshown mainmenu/defective_profile_dlg.xml")) << run.output();
    EXPECT_LT(shownFrame("mainmenu/defective_profile_dlg.xml"), kShotFrame - kSettleFrames)
        << "the picture shows the notice settled";
    EXPECT_TRUE(traced("dialog\thidden mainmenu/defective_profile_dlg.xml"));
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    EXPECT_EQ(zdtest::traceEvents(trace, {"mode"}),
              (std::vector<std::string>{"mode\t0", "mode\t1"}))
        << "the main menu follows once the notice is closed\n"
        << trace;
    // The damaged files are kept aside as they were.
    EXPECT_EQ(battletest::decipher(values + "1.7"), "damaged value file");
    EXPECT_EQ(battletest::decipher(values + ".backup1.7"), "damaged backup");
    EXPECT_EQ(noticeProblems("damaged.png", "mainmenu/defective_profile_dlg.xml", {}), "");
    EXPECT_EQ(zdtest::compareScreenWithGolden(run.path("damaged.png"), golden("defective_profile")),
              "");
}

TEST_P(ProgramProfileNotices, OwedStarsArePaidOnceAndSaved)
{
    makeProfile();
    ASSERT_TRUE(battletest::plantInts(run, {{"stars", 3}, {"compensation_amount", 25}}));

    // The dialog follows the main menu's load; its OK pays.
    const std::string script = std::string(kPastSplash) +
                               "wait dialog shown common/sorrydlg.xml\n140 click " + kNoticeButton +
                               "\n";
    if (!play(script, 300, kShotFrame, "compensation.png"))
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    EXPECT_TRUE(traced("dialog\tshown common/sorrydlg.xml")) << run.output();
    EXPECT_LT(shownFrame("common/sorrydlg.xml"), kShotFrame - kSettleFrames)
        << "the picture shows the dialog settled";
    EXPECT_TRUE(traced("dialog\thidden common/sorrydlg.xml"));
    EXPECT_EQ(saved("stars"), "28");
    EXPECT_EQ(saved("compensation_amount"), "0");
    // The owed stars, as planted, beside the dialog's texts.
    EXPECT_EQ(noticeProblems("compensation.png", "common/sorrydlg.xml", {"25"}), "");
    EXPECT_EQ(zdtest::compareScreenWithGolden(run.path("compensation.png"), golden("compensation")),
              "");

    // A second start: no dialog, nothing paid; the profiles dialog, opened
    // from the main menu, names the player on the selected row.
    ASSERT_TRUE(play(std::string(kPastSplash) + "40 click 600 382\n", 90, 80, "profiles.png"));
    EXPECT_FALSE(traced("dialog\tshown common/sorrydlg.xml")) << run.output();
    EXPECT_TRUE(traced("dialog\tshown profiles"));
    EXPECT_EQ(saved("stars"), "28");
    EXPECT_GT(whiteShare(run.path("profiles.png"), 250, 215, 510, 255), 0.005)
        << "the row's caption shows the player's name";
    EXPECT_EQ(noticeProblems("profiles.png", "", {"Profiles", "New", "Delete", "OK", playerName()}),
              "");
    EXPECT_EQ(zdtest::compareScreenWithGolden(run.path("profiles.png"), golden("profiles")), "");
}

TEST_P(ProgramProfileNotices, ASavedBattleThatCannotBeResumedIsKeptAsideAndThePlayerTold)
{
    makeProfileThatHasPlayed();
    sBattleSaveData save;
    save.mission = "forest_1";
    save.wave = 2;
    const std::vector<uint8_t> whole = encodeBattleSave(save);
    const std::vector<uint8_t> cutShort(whole.begin(), whole.begin() + 60);
    ASSERT_TRUE(battletest::plantSave(run, cutShort));

    // Play, "Resume": the save is refused as the battle starts, which starts
    // fresh under the notice; its button closes it after the picture.
    const std::string notice = "mainmenu/damaged_battle_save_dlg.xml";
    const std::string script = std::string(battletest::kToSavedBattle) + "wait dialog shown " +
                               notice + "\n140 click " + kNoticeButton + "\n";
    constexpr int kBattleShotFrame = 200;
    if (!play(script, 340, kBattleShotFrame, "battle_notice.png"))
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    EXPECT_EQ(zdtest::traceEvents(trace, {"battle", "wave"}),
              (std::vector<std::string>{"wave\t1", "battle\tstart forest_1"}))
        << trace;
    EXPECT_LT(shownFrame(notice), kBattleShotFrame - kSettleFrames)
        << "the picture shows the notice settled\n"
        << trace;
    EXPECT_GT(zdtest::traceFrameOf(trace, "hidden " + notice), kBattleShotFrame)
        << "its button closes it";
    EXPECT_NE(trace.find("refused: the file ends inside"), std::string::npos) << trace;
    const std::string kept = battletest::profilesFolder(run) + "00000001.save1.7";
    EXPECT_EQ(battletest::decipher(kept), std::string(cutShort.begin(), cutShort.end()));
    EXPECT_FALSE(std::filesystem::exists(battletest::profilesFolder(run) + "00000001.save"));
    EXPECT_EQ(noticeProblems("battle_notice.png", notice, {}), "");
    EXPECT_EQ(zdtest::compareScreenWithGolden(run.path("battle_notice.png"),
                                              golden("damaged_battle_save")),
              "");
}

// The profiles dialog's "New" asks for a name the player already has: the
// message says so over the dialog, its panel hiding the dialog's OK so that
// one OK is seen; Enter closes it, and the name, corrected, is taken.
TEST_P(ProgramProfileNotices, ATakenNameIsToldAndEnterClosesTheMessage)
{
    makeProfile();
    const std::string script = std::string(kPastSplash) +
                               "40 click 600 382\n"
                               "70 click 660 224\n"
                               "100 text " +
                               playerName() +
                               "\n"
                               "110 click 480 444\n"
                               "150 key RETURN\n"
                               "160 text 2\n"
                               "170 click 480 444\n";
    if (!play(script, 200, 140, "name_taken.png"))
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    EXPECT_EQ(noticeProblems("name_taken.png", "", {"name_exists", "OK"}), "");
    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(
        zdtest::readFile(run.path("trace.txt")), run.path("name_taken.png"));
    // The dialog's OK (140 x 48), then the message's panel (400 x 240) and
    // its own OK: both buttons lie under the panel, the dialog's drawn first.
    const std::vector<zdtest::gui::sDrawnItem> oks =
        screen.picturesOf("ui/button_small_green_out.png");
    const std::vector<zdtest::gui::sDrawnItem> panels = screen.picturesOf("ui/panel_small.png");
    ASSERT_EQ(oks.size(), 2u) << screen.allTexts();
    ASSERT_EQ(panels.size(), 1u);
    const zdtest::gui::sDrawnInk panel{panels[0].x, panels[0].y, panels[0].x + 400,
                                       panels[0].y + 240, "the message's panel"};
    for (const zdtest::gui::sDrawnItem& ok : oks) {
        const zdtest::gui::sDrawnInk button{ok.x, ok.y, ok.x + 140, ok.y + 48, ok.what};
        EXPECT_TRUE(button.inside(panel.left, panel.top, panel.right, panel.bottom))
            << button.describe() << " outside " << panel.describe();
    }
    EXPECT_EQ(zdtest::compareScreenWithGolden(run.path("name_taken.png"), golden("name_taken"), {}),
              "");
    // Enter closed the message: the corrected name became the current profile.
    const std::string index =
        battletest::decipher(battletest::profilesFolder(run) + "profiles.xml");
    EXPECT_NE(index.find("CurrentUser=\"" + playerName() + "2\""), std::string::npos) << index;
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramProfileNotices, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& language) {
                             return language.param ? "Russian" : "English";
                         });

TEST(ProgramProfilesRow, TheLongestNameShrinksIntoItsRow)
{
    // The name box takes as many wide letters as it can show; the row, a
    // little narrower, shrinks the caption to fit instead of letting it run
    // past its button.
    zdtest::cProgramRunner run;
    const std::string script = std::string(kPastSplash) + "40 text " + std::string(30, 'W') +
                               "\n50 click 480 444\n80 click 600 382\n";
    const std::string shot = run.path("row.png");
    const zdtest::sOffscreenRun result =
        zdtest::runOffscreen(run, {"--frames", "130", "--fixed-dt", "0.016", "--seed", "5",
                                   "--input", run.writeFile("input.txt", script), "--user-dir",
                                   run.path("user"), "--screenshot", "120:" + shot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    EXPECT_GT(whiteShare(shot, 250, 215, 510, 255), 0.02) << "the name is shown";
    EXPECT_EQ(whiteShare(shot, 514, 210, 545, 260), 0.0) << "nothing of it right of the row";
}

// An index emptied from outside, its backup whole: the next start opens the
// player's own profile from the backup, with no notice and no new profile,
// and writes the index whole again.
TEST(ProgramProfileIndex, AnEmptyIndexBesideItsBackupStartsInThePlayersOwnProfile)
{
    zdtest::cProgramRunner run;
    const std::string first = std::string(kPastSplash) + "40 text Ada\n50 click 480 444\n";
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "70", run.path("first.txt"), first)), 0)
        << run.output();
    const std::string index = battletest::profilesFolder(run) + "profiles.xml";
    ASSERT_TRUE(std::filesystem::exists(index + ".backup"));
    std::ofstream(index, std::ios::binary | std::ios::trunc).flush();

    std::vector<std::string> args =
        zdtest::headlessArgs(run, "70", run.path("trace.txt"), kPastSplash);
    args.insert(args.end(), {"--screenshot", "60:" + run.path("menu.png")});
    ASSERT_EQ(run.run(args), 0) << run.output();
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    EXPECT_EQ(trace.find("defective_profile_dlg"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("profile_create"), std::string::npos) << trace;
    // The main menu's player button names the player.
    EXPECT_NE(trace.find("\tdrawn\ttext 600 395 Ada\n"), std::string::npos) << trace;
    const std::string restored = battletest::decipher(index);
    EXPECT_NE(restored.find("CurrentUser=\"Ada\""), std::string::npos) << restored;
    EXPECT_EQ(restored.find("Name=\"user\""), std::string::npos) << restored;
}

// Both index files damaged from outside, the value file whole: the start
// opens the player's own profile, its name on the main menu and its stars and
// coins on the world map, with neither the notice of a profile started anew
// nor a new profile to name; the damaged files are kept aside, and the start
// after it is the same.
TEST(ProgramProfileIndex, BothDamagedIndexesStartInThePlayersOwnProfile)
{
    zdtest::cProgramRunner run;
    // The first battle played, so that Play leads to the world map.
    ASSERT_EQ(
        run.run(zdtest::headlessArgs(run, "160", run.path("first.txt"), battletest::kToWorldMap)),
        0)
        << run.output();
    ASSERT_TRUE(battletest::plantInts(run, {{"stars", 37}, {"coins", 25}}));
    const std::string index = battletest::profilesFolder(run) + "profiles.xml";
    const std::string damagedIndex = "<Profiles NextID=\"2\" CurrentUser=\"Ada";
    const std::string damagedBackup = "<Profiles NextID=";
    battletest::encipher(index, damagedIndex);
    battletest::encipher(index + ".backup", damagedBackup);

    // The map's counters have counted up to the profile's amounts by the
    // second picture.
    const std::string script = std::string(kPastSplash) + "70 click 480 302\n";
    for (const char* start : {"damaged", "next"}) {
        SCOPED_TRACE(start);
        const std::string tracePath = run.path(std::string(start) + ".txt");
        std::vector<std::string> args = zdtest::headlessArgs(run, "260", tracePath, script);
        args.insert(args.end(), {"--screenshot", "60:" + run.path("menu.png"), "--screenshot",
                                 "250:" + run.path("map.png")});
        ASSERT_EQ(run.run(args), 0) << run.output();
        const std::string trace = zdtest::readFile(tracePath);
        EXPECT_EQ(trace.find("defective_profile_dlg"), std::string::npos) << trace;
        EXPECT_EQ(trace.find("profile_create"), std::string::npos) << trace;
        EXPECT_NE(trace.find("60\tdrawn\ttext 600 395 Ada\n"), std::string::npos) << trace;
        EXPECT_NE(trace.find("250\tdrawn\ttext 46 70 37\n"), std::string::npos) << trace;
        EXPECT_NE(trace.find("250\tdrawn\ttext 46 106 25\n"), std::string::npos) << trace;
        const std::string restored = battletest::decipher(index);
        EXPECT_NE(restored.find("CurrentUser=\"Ada\""), std::string::npos) << restored;
        EXPECT_EQ(restored.find("Name=\"user\""), std::string::npos) << restored;
        EXPECT_EQ(battletest::decipher(index + "1.7"), damagedIndex);
        EXPECT_EQ(battletest::decipher(index + ".backup1.7"), damagedBackup);
    }
}
