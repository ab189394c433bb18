// A Russian player's first minutes, with the Russian pack installed in the
// per-user folder as a player installs it: the splash, a profile named in
// Cyrillic, the achievements list, the credits scrolled down to the team and
// the pictures' makers, the options, and Play into the first battle.
// Headless, with the string manager's dump switched on, no text the game
// shows on the way is left untranslated; on OpenGL (SDL's offscreen driver)
// the splash (its hint to tap in Russian), the achievements, the options and
// the credits match the pictures kept in tests/data/menus (ZD_WRITE_GOLDEN=1
// rewrites them), their Cyrillic drawn by the generated fonts, and so does
// the result of a first mission won with all its stars.
#include "support/BuildPaths.h"
#include "support/ProgramData.h"
#include "support/ProgramGl.h"
#include "support/game/ProgramBattleSupport.h"
#include "support/menu/RussianPack.h"
#include "support/ui/GoldenPictureScreens.h"

#include "TextConversions.h"
#include "file/CryptFile.h"
#include "file/MemoryFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{

const char* const kRussianScript = R"(# tap through the splash, name the profile
12 click 480 320
40 text Ада
50 click 480 444
# the achievements, closed by their button
80 click 600 462
110 click 836 132
# the credits, left to scroll, closed by their button
130 click 360 462
660 click 736 146
# the options, closed by their button
680 click 360 382
720 click 736 146
# play: a new profile's first battle
740 click 480 302
)";

const std::pair<int, const char*> kRussianShots[] = {
    {8, "splash_ru"}, {100, "achievements_ru"}, {650, "credits_ru"}, {715, "options_ru"}};

std::vector<std::string> russianRunArguments(const zdtest::cProgramRunner& run,
                                             const std::string& frames)
{
    return {"--frames",   frames,
            "--fixed-dt", "0.016",
            "--seed",     "5",
            "--input",    run.writeFile("input.txt", kRussianScript),
            "--trace",    run.path("trace.txt"),
            "--user-dir", run.path("user")};
}

// The texts of the dump (enciphered UTF-16) that hold a Latin letter: texts
// the game showed in English. Numbers pass untranslated and are left out. A
// text drawn through the table twice comes back the second time with the
// dump's "!!!!!!!" mark, which is cut off.
std::set<std::string> untranslatedWords(const std::string& dumpPath)
{
    const std::string bytes = zdtest::readFile(dumpPath);
    Engine::cCryptFile file(
        std::make_unique<Engine::cMemoryFile>(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    std::u16string wide;
    char16_t block[2048];
    for (int got; (got = file.read(block, int(sizeof block))) > 0;)
        wide.append(block, size_t(got) / sizeof(char16_t));
    const std::string text = Engine::wideToUtf8(wide);
    const std::regex entry("<text>(?:!!!!!!!)*([^<]*)</text>");
    std::set<std::string> words;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
         it != std::sregex_iterator(); ++it)
        if (std::regex_search((*it)[1].str(), std::regex("[A-Za-z]")))
            words.insert((*it)[1].str());
    return words;
}

} // namespace

TEST(ProgramRussianMenus, NoTextOnTheWayToTheFirstBattleStaysEnglish)
{
    zdtest::cProgramRunner run;
    const std::string data = zdtest::copyBuiltData(run);
    ASSERT_TRUE(zdtest::replaceInFile(data + "/sys/constants.xml", "DumpStrings=\"0\"",
                                      "DumpStrings=\"1\""));
    ASSERT_TRUE(zdtest::installRussianPack(run));
    std::vector<std::string> args = russianRunArguments(run, "860");
    args.insert(args.begin(), "--headless");
    args.insert(args.end(), {"--data", data});
    ASSERT_EQ(run.run(args), 0) << run.output();

    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    const std::vector<std::string> seen = zdtest::traceEvents(trace, {"dialog", "battle"});
    for (const char* step :
         {"dialog\tmainmenu/profile_create.xml", "dialog\tmainmenu/achievements_dialog.xml",
          "dialog\tshown credits", "battle\tstart forest_1"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), step), seen.end()) << step << "\n" << trace;
    const std::string dump = run.path("user") + "/Zirudorave/strdubp.xml";
    ASSERT_TRUE(std::filesystem::exists(dump)) << "the dump is written at shutdown";
    EXPECT_EQ(untranslatedWords(dump), std::set<std::string>());
}

TEST(ProgramRussianMenus, SplashAchievementsAndCreditsOnOpenGl)
{
    zdtest::cProgramRunner run;
    ASSERT_TRUE(zdtest::installRussianPack(run));
    std::vector<std::string> args = russianRunArguments(run, "760");
    for (const auto& [frame, name] : kRussianShots)
        args.insert(args.end(), {"--screenshot", std::to_string(frame) + ":" +
                                                     run.path(name + std::string(".png"))});
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(run, args);
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    for (const auto& [frame, name] : kRussianShots) {
        // Each screen in Russian, from its layout or the achievements file.
        const std::string shown = name;
        const zdtest::gui::sDrawnScreen screen =
            zdtest::gui::drawnOnScreenshot(trace, run.path(shown + ".png"));
        std::string problems;
        if (shown == "achievements_ru") {
            problems = zdtest::gui::achievementRowsProblems(screen, true);
        } else if (shown == "options_ru") {
            // The dialog's texts, none of them under the menu's crest.
            problems = zdtest::gui::crestClearanceProblems(
                screen, {"Options", "Music", "Sound", "Credits", "Profiles"}, true);
        } else {
            const std::string layout =
                shown == "splash_ru" ? "splash/splash.xml" : "mainmenu/credits.xml";
            for (const std::string& text : zdtest::gui::layoutTextsNotShown(screen, layout, true))
                problems += "not shown: " + text + "; ";
            if (shown == "credits_ru")
                problems += zdtest::gui::creditsSpacingProblems(screen, true);
        }
        EXPECT_EQ(problems, "") << name << "\n" << screen.allTexts();
        EXPECT_EQ(zdtest::compareScreenWithGolden(run.path(name + std::string(".png")),
                                                  "menus/" + std::string(name) + ".png",
                                                  zdtest::menuSparkleAreas()),
                  "")
            << name;
    }
}

TEST(ProgramRussianMenus, TheResultOfAGoldWinOnOpenGl)
{
    zdtest::cProgramRunner run;
    ASSERT_TRUE(zdtest::installRussianPack(run));
    const std::string data = zdtest::weakFirstMissionData(run);
    ASSERT_FALSE(data.empty());
    // Two meteors on the goblin; the result, its banner played and its stars
    // in, is pictured before its "continue", then the rewards that wait on
    // the world map.
    const std::string script = std::string(battletest::kToBattle) +
                               "100 key SPACE\n200 click 40 604\n210 click 50 250\n"
                               "420 click 40 604\n430 click 50 250\n" +
                               battletest::clickContinue(1100);
    const std::string shot = run.path("result.png");
    const std::string rewards = run.path("rewards.png");
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "1140", "--fixed-dt", "0.016", "--seed", "5", "--data", data, "--input",
              run.writeFile("input.txt", script), "--trace", run.path("trace.txt"), "--user-dir",
              run.path("user"), "--screenshot", "1080:" + shot, "--screenshot", "1135:" + rewards});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    EXPECT_EQ(zdtest::traceEvents(trace, {"battle"}),
              (std::vector<std::string>{"battle\tstart forest_1", "battle\tvictory"}))
        << trace;
    EXPECT_EQ(zdtest::gui::goldResultProblems(zdtest::gui::drawnOnScreenshot(trace, shot), true),
              "");
    const zdtest::gui::sDrawnScreen rewardsScreen = zdtest::gui::drawnOnScreenshot(trace, rewards);
    EXPECT_EQ(zdtest::gui::achievementRowsProblems(rewardsScreen, true), "");
    EXPECT_EQ(zdtest::gui::rewardsTitleProblems(rewardsScreen, true), "");
    EXPECT_EQ(zdtest::compareScreenWithGolden(shot, "menus/mission_over_gold_ru.png",
                                              zdtest::aroundMissionOverDialog()),
              "");
    // The rewards dialog only: the world map's fireflies move around it.
    EXPECT_EQ(zdtest::gui::compareWithGolden(rewards, {160, 98, 652, 480},
                                             std::filesystem::path(zdtest::sourceDir()) / "tests" /
                                                 "data" / "menus" /
                                                 "rewards_after_gold_win_ru.png"),
              "");
}

// A player whose desktop speaks Russian gets the Russian pack the build put in
// its data folder, with nothing copied anywhere; the desktop's language
// variables choose, LC_ALL over LC_MESSAGES over LANG. With the dump on, an
// English run shows the menu's plain English texts as they are (untranslated)
// and a Russian one finds a translation for each.
TEST(ProgramRussianMenus, TheDesktopsLanguageChoosesThePackOfTheDataFolder)
{
    zdtest::cProgramRunner dataRun;
    const std::string data = zdtest::copyBuiltData(dataRun);
    ASSERT_TRUE(std::filesystem::exists(data + "/lang/ru.pack"));
    ASSERT_TRUE(zdtest::replaceInFile(data + "/sys/constants.xml", "DumpStrings=\"0\"",
                                      "DumpStrings=\"1\""));
    struct sCase {
        std::vector<std::string> environment;
        const char* language;
    };
    const sCase cases[] = {
        {{"LANG=ru_RU.UTF-8"}, "ru"},
        {{"LANG=en_US.UTF-8"}, "en"},
        {{"LANG=ru_RU.UTF-8", "LC_MESSAGES=en_GB.UTF-8"}, "en"},
        {{"LANG=en_US.UTF-8", "LC_MESSAGES=de_DE.UTF-8", "LC_ALL=ru_RU.UTF-8"}, "ru"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.environment.back());
        zdtest::cProgramRunner run;
        const std::string trace = run.path("trace.txt");
        ASSERT_EQ(run.runWithEnvironment(c.environment,
                                         {"--headless", "--frames", "80", "--fixed-dt", "0.016",
                                          "--data", data, "--trace", trace, "--input",
                                          run.writeFile("input.txt", "12 click 480 320\n")}),
                  0)
            << run.output();
        const std::string lines = zdtest::readFile(trace);
        EXPECT_EQ(zdtest::traceEvents(lines, {"language"}),
                  std::vector<std::string>{"language\t" + std::string(c.language)})
            << lines;
        EXPECT_NE(lines.find("dialog\tmainmenu/profile_create.xml"), std::string::npos) << lines;
        const std::set<std::string> english =
            untranslatedWords(run.path("user") + "/Zirudorave/strdubp.xml");
        if (std::string(c.language) == "ru")
            EXPECT_EQ(english, std::set<std::string>());
        else
            EXPECT_EQ(english.count("Play"), 1u) << english.size();
    }
}

// The same from the build folder itself, as `bash tools/setup/run-game.sh`
// starts the game: on OpenGL the achievements look as the Russian ones kept.
TEST(ProgramRussianMenus, ARussianDesktopSeesRussianFromTheBuildFolder)
{
    zdtest::cProgramRunner run;
    std::vector<std::string> args = russianRunArguments(run, "110");
    args.insert(args.end(), {"--screenshot", "100:" + run.path("achievements.png")});
    const int code = run.runWithEnvironment(
        {"SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0", "LANG=ru_RU.UTF-8"}, args);
    if (code != 0 && run.output().find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(code, 0) << run.output();
    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(
        zdtest::readFile(run.path("trace.txt")), run.path("achievements.png"));
    EXPECT_EQ(zdtest::gui::achievementRowsProblems(screen, true), "") << screen.allTexts();
    EXPECT_EQ(
        zdtest::compareScreenWithGolden(run.path("achievements.png"), "menus/achievements_ru.png"),
        "");
}
