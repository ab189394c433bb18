// End to end on offscreen OpenGL, in English and in Russian: a new player's
// first hour as pictures. A fresh profile plays the first mission headless
// until its third wave is saved; the next start, on OpenGL, shows the profiles
// list, resumes the battle, opens its options with the back key, asks the
// exit question from there and stays, repairs its first archer as the repair
// lesson shows, wins, and then
// pictures the result under the pop-up of an achievement the win earned, the
// result, the rewards, the world map, the shop after a purchase
// (once the notice of the achievement it earns has gone) and the second
// mission's briefing (frames of 32 ms). Every step waits for the screen it plays
// on, and every picture is taken a fixed time after its screen appeared; each
// matches its kept picture in tests/data/loop (ZD_WRITE_GOLDEN=1 writes them
// anew: look at every one before keeping it).
#include "support/ProgramGl.h"
#include "support/game/ProgramBattleSupport.h"
#include "support/ui/GoldenPictureScreens.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The first start: the splash, a profile named "Ada", Play, the first mission
// played until its third wave is saved.
const std::string kFirstWaves = "12 click 480 320\n"
                                "wait dialog mainmenu/profile_create.xml\n"
                                "5 text Ada\n15 click 480 444\n35 click 480 302\n"
                                "wait battle start forest_1\n" +
                                std::string(battletest::kFirstMissionArchers) +
                                "wait wave 3 saved\n10 quit\n";

// The next start, pictured on the way.
const std::string kPictured =
    std::string(R"(# the profiles list from the main menu, left with the back key
6 click 480 320
wait mode 1
15 click 600 382
wait dialog shown profiles
20 screenshot profiles.png
30 key ESCAPE
wait dialog hidden profiles
# Play, "Resume", fast speed; the back key's options, their "Map"; the exit
# question, answered "stay" (the options it came from then close with
# "Continue")
10 click 480 302
20 click 380 394
wait mode 3
15 click 908 35
50 screenshot battle.png
60 key ESCAPE
wait dialog shown options
15 click )") +
    battletest::kOptionsMap + R"(
wait dialog game/confirmation_exit.xml
15 screenshot exit_question.png
25 click )" +
    battletest::kExitQuestionStay + R"(
wait dialog shown options
15 click )" +
    battletest::kOptionsContinue + "\n" + battletest::kFirstMissionRepairLesson +
    R"(# the won battle's result under the pop-up of an achievement it earned;
# the result once its stars are in, then "continue"
wait dialog shown mission_over
70 screenshot result_popup.png
200 screenshot result.png
210 click 530 442
# the rewards, closed; the world map; the shop, the archer's first upgrade,
# pictured once the achievement's notice it earns has slid away from the tabs
wait dialog shown uncollected_achievements
30 screenshot rewards.png
35 click 776 134
wait dialog hidden uncollected_achievements
30 screenshot world_map.png
40 click 908 588
wait dialog shown own_shop
30 click 380 200
40 click 760 440
wait notification slid out
10 screenshot shop.png
20 click 908 52
# the second mission's briefing
wait dialog hidden own_shop
23 click 440 380
wait dialog shown briefing
30 screenshot briefing.png
40 click 480 452
wait battle start forest_2
5 quit
)";

// What the run knows when its pictures are checked.
struct sLoopState {
    bool russian = false;
    std::string trace;
    // The profile's stars once the run has ended (after the shop).
    int savedStars = 0;
};

// Empty when the drawn screen shows what it must.
using tScreenCheck =
    std::function<std::string(const zdtest::gui::sDrawnScreen&, const sLoopState&)>;

std::string joined(const std::vector<std::string>& missing)
{
    std::string text;
    for (const std::string& item : missing)
        text += "not shown: " + item + "; ";
    return text;
}

struct sPicture {
    const char* name;
    // Where things move (units, arrows, particles, the map's sparkles); the
    // rest of the picture stays still.
    std::vector<zdtest::gui::sLooseArea> looseAreas;
    // What the screen must show, from the data and the run.
    tScreenCheck check;
};

const std::vector<sPicture>& pictures()
{
    namespace gui = zdtest::gui;
    using gui::looseAround;
    using gui::sDrawnScreen;
    static const std::vector<sPicture> kPictures = {
        {"profiles", zdtest::menuSparkleAreas(),
         [](const sDrawnScreen& screen, const sLoopState& state) {
             // The name the first start typed, in the list.
             return joined(gui::textsNotShown(screen, {"Profiles", "Ada"}, state.russian));
         }},
        {"battle",
         {{{0, 0, 960, 640}, 0.03}},
         [](const sDrawnScreen& screen, const sLoopState& state) {
             // The wave the battle was resumed at, of the mission's waves.
             const std::vector<std::string> waves = zdtest::traceEvents(state.trace, {"wave"});
             if (waves.empty())
                 return std::string("no wave in the trace");
             return gui::battleHudProblems(
                 screen, "forest_1", std::stoi(waves.front().substr(waves.front().find('\t') + 1)));
         }},
        {"exit_question", looseAround({285, 205, 390, 230}, 960, 640, 0.03),
         [](const sDrawnScreen& screen, const sLoopState& state) {
             return joined(gui::textsNotShown(screen, {"exit_battle_question"}, state.russian));
         }},
        {"result", zdtest::aroundMissionOverDialog(),
         [](const sDrawnScreen& screen, const sLoopState& state) {
             return gui::goldResultProblems(screen, state.russian);
         }},
        {"result_popup", zdtest::aroundMissionOverDialog(),
         [](const sDrawnScreen& screen, const sLoopState& state) {
             return gui::resultUnderPopupProblems(screen, state.russian);
         }},
        {"rewards", looseAround({165, 123, 630, 450}, 960, 640, 0.03),
         [](const sDrawnScreen& screen, const sLoopState& state) {
             // No text of a row runs under its "get" button (112 pixels wide,
             // centred on its caption).
             std::string under;
             for (const gui::sDrawnInk& get : screen.inksOf(gui::shownText("Get", state.russian))) {
                 const int centre = (get.left + get.right) / 2;
                 const gui::sDrawnInk button{centre - 56, get.top, centre + 56, get.bottom, "get"};
                 for (const gui::sDrawnInk& ink : screen.inks)
                     if (ink.what != get.what && ink.overlaps(button))
                         under += ink.describe() + " runs under the button at " +
                                  std::to_string(button.left) + "; ";
             }
             return gui::achievementRowsProblems(screen, state.russian) +
                    gui::rewardsTitleProblems(screen, state.russian) + under;
         }},
        {"world_map",
         {{{0, 0, 960, 640}, 0.02}},
         [](const sDrawnScreen& screen, const sLoopState& state) {
             // No reward collected yet: the gold win's stars and coins.
             return gui::worldMapProblems(screen, state.russian) +
                    gui::balanceProblems(screen, gui::goldWinStars(),
                                         gui::appSettingNumbers("coins_for_gold_level").at(0));
         }},
        {"shop", looseAround({32, 40, 896, 556}, 960, 640, 0.03),
         [](const sDrawnScreen& screen, const sLoopState& state) {
             // The archer's first upgrade bought: its second level of three
             // shows the next level's price, and the balance has counted
             // down to what the profile keeps. Both tabs are named, and no
             // achievement's notice lies over them.
             std::string covered;
             const std::unique_ptr<Engine::cXML> achievements =
                 gui::shippedXml("game/achievements.xml");
             for (const auto& [name, achievement] : achievements->children())
                 if (const std::string title = gui::shownText(
                         wideToUtf8(achievement->getAttribute("title")), state.russian);
                     screen.hasText(title))
                     covered += "the notice \"" + title + "\" covers the shop; ";
             return gui::towerShopProblems(screen, "archer", 2) +
                    gui::balanceProblems(screen, state.savedStars,
                                         gui::appSettingNumbers("coins_for_gold_level").at(0)) +
                    joined(gui::textsNotShown(
                        screen, {"own_shop_tab_towers", "own_shop_tab_castle"}, state.russian)) +
                    covered;
         }},
        {"briefing", looseAround({205, 115, 550, 370}, 960, 640, 0.03),
         [](const sDrawnScreen& screen, const sLoopState& state) {
             return gui::briefingProblems(screen, "forest_2") +
                    joined(gui::textsNotShown(screen, {"briefing_enemies"}, state.russian));
         }}};
    return kPictures;
}

class ProgramLoopPictures : public ::testing::TestWithParam<bool>
{
};

TEST_P(ProgramLoopPictures, ANewPlayersFirstHourLooksAsKept)
{
    const bool russian = GetParam();
    const std::vector<std::string> language = {russian ? "LANG=ru_RU.UTF-8" : "LANG=C.UTF-8"};
    zdtest::cProgramRunner run;
    ASSERT_EQ(run.runWithEnvironment(
                  language, {"--headless", "--frames", "9000", "--fixed-dt", "0.016", "--seed", "5",
                             "--input", run.writeFile("first.txt", kFirstWaves), "--trace",
                             run.path("first_trace.txt"), "--user-dir", run.path("user")}),
              0)
        << run.output();

    // Pictures are written beside the program's working folder: the script
    // names them relative to the run's folder.
    std::string script = kPictured;
    for (const sPicture& picture : pictures()) {
        const std::string name = std::string(picture.name) + ".png";
        script.replace(script.find(" " + name), name.size() + 1, " " + run.path(name));
    }
    std::vector<std::string> environment = language;
    environment.insert(environment.end(),
                       {"SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0"});
    // Frames of 32 ms and the battle at fast speed: a quarter of the frames
    // to draw in software.
    const int code = run.runWithEnvironment(
        environment, {"--frames", "4000", "--fixed-dt", "0.032", "--seed", "5", "--input",
                      run.writeFile("pictured.txt", script), "--trace", run.path("trace.txt"),
                      "--user-dir", run.path("user")});
    if (code != 0 && run.output().find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(code, 0) << run.output();

    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    EXPECT_EQ(trace.find("(EE)"), std::string::npos) << trace;
    EXPECT_EQ(zdtest::traceEvents(trace, {"language"}),
              std::vector<std::string>{russian ? "language\tru" : "language\ten"});
    sLoopState state;
    state.russian = russian;
    state.trace = trace;
    state.savedStars = std::stoi(
        "0" + battletest::profileValue(
                  battletest::decipher(battletest::profilesFolder(run) + "00000001.xml"), "stars"));
    const std::string suffix = russian ? "_ru" : "";
    for (const sPicture& picture : pictures()) {
        const std::string shot = run.path(std::string(picture.name) + ".png");
        const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(trace, shot);
        EXPECT_EQ(picture.check(screen, state), "")
            << picture.name << " (" << state.savedStars << " stars saved)\n"
            << screen.allTexts();
        EXPECT_EQ(
            zdtest::compareScreenWithGolden(
                shot, "loop/" + std::string(picture.name) + suffix + ".png", picture.looseAreas),
            "")
            << picture.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramLoopPictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& language) {
                             return language.param ? "Russian" : "English";
                         });

} // namespace
