// The first minutes of the game as a player meets them, headless and on
// OpenGL (SDL's offscreen driver): the splash, tapped through, leads to the
// main menu, which asks for a name; the player picks hard, sets the music to
// 30 in the options, reads the credits, looks at the more-games page and
// presses Play, which starts the first battle. The OpenGL run's screenshots
// of each screen are compared with the pictures kept in tests/data/menus
// (ZD_WRITE_GOLDEN=1 rewrites them).
#include "support/ProgramGl.h"
#include "support/ui/GoldenPictureScreens.h"

#include "file/CryptFile.h"
#include "file/MemoryFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const char* const kScript = R"(# tap through the splash
12 click 480 320
# name the profile and choose hard
40 text Ada
45 click 490 324
50 click 480 444
# options: the music slider from 70 down to 30
80 click 360 382
100 down
100 move 610 262
101 move 600 262
102 move 550 262
103 move 490 262
104 up
120 click 736 146
# the credits, closed by their button
140 click 360 462
220 click 736 146
# the achievements, closed by their button
240 click 600 462
262 click 836 132
# more games, left by their back button
270 click 904 584
290 click 816 86
# play: a new profile's first battle
300 click 480 302
)";

// Frame and name of each screen's picture.
const std::pair<int, const char*> kShots[] = {
    {8, "splash"},    {47, "profile_create"}, {75, "main_menu"},  {110, "options"},
    {200, "credits"}, {255, "achievements"},  {280, "more_games"}};

// What each pictured menu screen must show, from its layout and the data:
// empty when it does.
std::string menuScreenProblems(const std::string& name, const zdtest::gui::sDrawnScreen& screen)
{
    namespace gui = zdtest::gui;
    std::vector<std::string> missing;
    if (name == "splash")
        missing = gui::layoutTextsNotShown(screen, "splash/splash.xml", false);
    else if (name == "profile_create")
        missing = gui::textsNotShown(screen, {"Enter your name", "Easy", "Hard", "OK"}, false);
    else if (name == "options") {
        // The dialog's texts, none of them under the menu's crest.
        if (const std::string crest = gui::crestClearanceProblems(
                screen, {"Options", "Music", "Sound", "Credits", "Profiles"}, false);
            !crest.empty())
            missing.push_back(crest);
    } else if (name == "credits") {
        missing = gui::layoutTextsNotShown(screen, "mainmenu/credits.xml", false);
        if (const std::string spacing = gui::creditsSpacingProblems(screen, false);
            !spacing.empty())
            missing.push_back(spacing);
    } else if (name == "more_games")
        missing = gui::layoutTextsNotShown(screen, "mainmenu/moregames.xml", false);
    else if (name == "achievements")
        return gui::achievementRowsProblems(screen, false);
    // The main menu's profile button carries the name typed.
    if (name == "profile_create" || name == "main_menu")
        for (const std::string& text : gui::textsNotShown(
                 screen, {"Play", "Options", "Credits", "Achievements", "Exit", "Ada"}, false))
            missing.push_back(text);
    std::string problems;
    // Without a tournament service no tournament ever opens: the menu offers
    // none.
    if ((name == "profile_create" || name == "main_menu") &&
        (screen.hasText(gui::shownText("tournament_button", false)) ||
         screen.countPictures("btn_tournament") != 0))
        problems += "the tournament button is shown without a tournament service; ";
    for (const std::string& text : missing)
        problems += "not shown: " + text + "; ";
    return problems;
}

std::vector<std::string> linesOf(const std::string& trace, const std::string& kind)
{
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && line.compare(tab + 1, kind.size() + 1, kind + "\t") == 0)
            out.push_back(line.substr(tab + kind.size() + 2));
    }
    return out;
}

// The plain text of every enciphered profile value file of the run.
std::string profileTexts(const std::string& userFolder)
{
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(userFolder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || entry.path().extension() != ".xml" ||
            name == "profiles.xml" || name == "settings.xml")
            continue;
        const std::string bytes = zdtest::readFile(entry.path().string());
        Engine::cCryptFile file(std::make_unique<Engine::cMemoryFile>(
            std::vector<uint8_t>(bytes.begin(), bytes.end())));
        char block[4096];
        for (int got; (got = file.read(block, int(sizeof block))) > 0;)
            all.append(block, size_t(got));
    }
    return all;
}

class MenuProgram : public ::testing::TestWithParam<bool>
{
  protected:
    bool headless() const { return GetParam(); }
    int play(bool withShots)
    {
        std::vector<std::string> args = {"--frames",   "320",
                                         "--fixed-dt", "0.016",
                                         "--input",    run.writeFile("input.txt", kScript),
                                         "--trace",    run.path("trace.txt"),
                                         "--user-dir", run.path("user")};
        if (withShots)
            for (const auto& [frame, name] : kShots)
                args.insert(args.end(), {"--screenshot", std::to_string(frame) + ":" +
                                                             run.path(std::string(name) + ".png")});
        if (headless()) {
            args.insert(args.begin(), "--headless");
            return run.run(args);
        }
        const zdtest::sOffscreenRun result = zdtest::runOffscreen(run, args);
        noGl = result.noOpenGl;
        return result.code;
    }

    zdtest::cProgramRunner run;
    bool noGl = false;
};

TEST_P(MenuProgram, ANewPlayerNamesAProfileSetsTheMusicReadsTheCreditsAndPlays)
{
    const int code = play(!headless());
    if (noGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(code, 0) << run.output();
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    EXPECT_EQ(linesOf(trace, "mode"), (std::vector<std::string>{"0", "1", "3"})) << trace;
    const std::vector<std::string> dialogs = linesOf(trace, "dialog");
    for (const char* dialog :
         {"mainmenu/profile_create.xml", "shown options", "hidden options", "shown credits",
          "hidden credits", "mainmenu/achievements_dialog.xml", "mainmenu/moregames.xml"})
        EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), dialog), dialogs.end()) << dialog;
    const std::vector<std::string> analytics = linesOf(trace, "analytics");
    for (const char* event :
         {"tap_button location=mainmenu button=options", "tap_button location=options button=close",
          "show_credits", "tap_button location=mainmenu button=credits",
          "tap_button location=mainmenu button=achievements",
          "tap_button location=mainmenu button=moregames"})
        EXPECT_NE(std::find(analytics.begin(), analytics.end(), event), analytics.end()) << event;
    EXPECT_EQ(trace.find("(EE)"), std::string::npos) << trace;

    // The profile on disk: hard, the music at 30, the first play done.
    const std::string profile = profileTexts(run.path("user"));
    for (const char* value : {R"(n="complexity" v="1")", R"(n="Music" v="0.3")",
                              R"(n="first_time_game_started" v="0")"})
        EXPECT_NE(profile.find(value), std::string::npos) << value << "\n" << profile;

    if (headless())
        return;
    for (const auto& [frame, name] : kShots) {
        const zdtest::gui::sDrawnScreen screen =
            zdtest::gui::drawnOnScreenshot(trace, run.path(std::string(name) + ".png"));
        EXPECT_EQ(menuScreenProblems(name, screen), "") << name << "\n" << screen.allTexts();
        EXPECT_EQ(zdtest::compareScreenWithGolden(run.path(std::string(name) + ".png"),
                                                  "menus/" + std::string(name) + ".png",
                                                  zdtest::menuSparkleAreas()),
                  "")
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, MenuProgram, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Headless" : "OpenGl";
                         });

} // namespace
