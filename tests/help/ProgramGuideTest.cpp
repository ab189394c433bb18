// End to end: the game guide as a player meets it. Each deployment lesson's
// bubble says what to do next: in the first mission "choose the archers'
// tower" turns into "tap again to build it" once the archers are chosen; the
// second mission's lesson asks for a ballista, not the player's first tower.
// A saved battle of the
// third forest mission holds a hurt archer on place 2; the repair lesson
// pauses the battle with the guide on the tower. The player opens the tower's
// pop-up (the guide points at its repair button), closes it and opens it again
// before the guide's figure has left: the figure comes back and its bubble
// shows with it, never alone. On OpenGL the screen then shows both.
#include "support/game/ArcherLessonBattle.h"
#include "support/game/ShippedTowers.h"
#include "support/ui/GoldenPictureContent.h"
#include "support/ui/GoldenPictureScreens.h"
#include "support/ui/GoldenPictureTexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// A profile holding the third mission at its first wave with an archer at
// 55% health on place 2 (440, 140); the data of the second run in `data`.
::testing::AssertionResult prepareHurtArcher(zdtest::cProgramRunner& run, std::string& data)
{
    const zdtest::cShippedTowers hierarchy;
    const cNode* archer = hierarchy.root(0);
    data = battletest::archersOnTheUpperPath(run);
    if (archer == nullptr || data.empty())
        return ::testing::AssertionFailure() << "no data for the run";
    sBattleSaveData save = battletest::guardedThirdMission(0, 500);
    save.towers.push_back(battletest::archerOnPlaceTwo(archer->m_health[0] * 0.55f));
    return battletest::makeProfileWithSave(run, save);
}

// Resumed at fast speed; the lesson pauses the battle at frame 753. Place 2 is
// at (408, 76) on screen: its pop-up opens, a click on the empty field at
// (600, 560) closes it, and half a second later the tower opens it again.
const char* const kReopenPopup = "110 key 2\n"
                                 "800 click 408 76\n"
                                 "900 click 600 560\n"
                                 "930 click 408 76\n";

// The guide's reports from frame `start` up to frame `end`.
std::vector<std::string> guideFrom(const std::string& lines, int start, int last = 1 << 30)
{
    std::vector<std::string> events;
    std::size_t at = 0;
    while (at < lines.size()) {
        const std::size_t end = lines.find('\n', at);
        const std::string line =
            lines.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? lines.size() : end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const int frame = std::stoi(line.substr(0, tab));
        if (frame < start || frame > last)
            continue;
        if (line.compare(tab + 1, 6, "guide\t") == 0)
            events.push_back(line.substr(tab + 7));
    }
    return events;
}

// The program on offscreen OpenGL, in English or in Russian.
zdtest::sOffscreenRun runInLanguage(zdtest::cProgramRunner& run, bool russian,
                                    const std::vector<std::string>& args)
{
    zdtest::sOffscreenRun result;
    result.code =
        run.runWithEnvironment({russian ? "LANG=ru_RU.UTF-8" : "LANG=C.UTF-8",
                                "SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0"},
                               args);
    result.noOpenGl = result.code != 0 && run.output().find("OpenGL") != std::string::npos;
    return result;
}

// A profile that has won the first mission and stands on the world map.
::testing::AssertionResult prepareSecondMission(zdtest::cProgramRunner& run)
{
    if (run.run(zdtest::headlessArgs(run, "150", "", battletest::kToWorldMap)) != 0)
        return ::testing::AssertionFailure() << run.output();
    if (!battletest::plantInts(run, {{"mission_forest_1_state", 6},
                                     {"main_mission_complited", 1},
                                     {"main_mission_opened", 2}}))
        return ::testing::AssertionFailure() << "the first run made no profile";
    return ::testing::AssertionSuccess();
}

} // namespace

// The first battle: the menu on place 0 opens at frame 100 (the guide asks
// for the archers), the archers are chosen at 130 (the guide asks to tap
// again) and bought at 150.
TEST(ProgramGuide, TheFirstLessonsBubbleFollowsTheChoiceOfTheArchers)
{
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    const std::string script = std::string(battletest::kToBattle) + "100 click 218 166\n"
                                                                    "130 click 184 128\n"
                                                                    "150 click 184 128\n";
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "160", trace, script)), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(guideFrom(lines, 100, 149),
              (std::vector<std::string>{"bubble build_archer", "bubble confirm_archer"}))
        << lines;
    EXPECT_EQ(zdtest::traceFrameOf(lines, "bubble confirm_archer"), 130) << lines;
}

// The second mission from the world map (its button at (440, 380), the
// briefing's start at (480, 452)): the ballista lesson's bubble names the
// ballista. The lesson's place (368, 188) opens its buy menu while the battle
// is still paused: the guide's arrow stands beside the ballista's button
// without hiding it, its price or any other text, and the place's bonus text
// under the menu keeps clear of the pause title. On OpenGL, in English and in
// Russian.
class ProgramGuideLessonGl : public ::testing::TestWithParam<bool>
{
};

TEST_P(ProgramGuideLessonGl, TheBallistaLessonAsksForABallistaBesideItsButton)
{
    const bool russian = GetParam();
    zdtest::cProgramRunner run;
    ASSERT_TRUE(prepareSecondMission(run));
    const std::string shot = run.path("ballista.png");
    const std::string menuShot = run.path("ballista_menu.png");
    const std::string script = "12 click 480 320\n"
                               "70 click 480 302\n"
                               "130 click 440 380\n"
                               "160 click 480 452\n"
                               "300 click 368 188\n";
    std::vector<std::string> args = zdtest::headlessArgs(run, "342", run.path("trace.txt"), script);
    args.erase(args.begin());
    args.insert(args.end(), {"--screenshot", "299:" + shot, "--screenshot", "341:" + menuShot});
    const zdtest::sOffscreenRun result = runInLanguage(run, russian, args);
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string lines = zdtest::readFile(run.path("trace.txt"));
    ASSERT_GE(zdtest::traceFrameOf(lines, "battle\tstart forest_2"), 0) << lines;
    EXPECT_EQ(guideFrom(lines, 0, 299), std::vector<std::string>{"bubble tap_to_deploy_balista"})
        << lines;
    EXPECT_EQ(guideFrom(lines, 300, 341), std::vector<std::string>{"bubble build_balista"})
        << lines;

    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, menuShot);
    for (const char* text : {"PAUSE", "guide_build_balista"})
        EXPECT_FALSE(screen.inksOf(zdtest::gui::shownText(text, russian)).empty())
            << text << "\n"
            << screen.allTexts();
    const std::vector<zdtest::gui::sDrawnItem> arrows = screen.picturesOf("ui/guide_arrow_");
    const std::vector<zdtest::gui::sDrawnItem> buttons = screen.picturesOf("ui/buy_balista.png");
    ASSERT_EQ(arrows.size(), 1u) << lines;
    ASSERT_EQ(buttons.size(), 1u) << lines;
    // Both pictures are 56 x 56 on the screen.
    const auto box = [](const zdtest::gui::sDrawnItem& item, int grow) {
        return zdtest::gui::sDrawnInk{item.x - grow, item.y - grow, item.x + 56 + grow,
                                      item.y + 56 + grow, item.what};
    };
    const zdtest::gui::sDrawnInk arrow = box(arrows.front(), 0);
    const zdtest::gui::sDrawnInk button = box(buttons.front(), 0);
    const int centreX = (button.left + button.right) / 2,
              centreY = (button.top + button.bottom) / 2;
    EXPECT_FALSE(centreX >= arrow.left && centreX < arrow.right && centreY >= arrow.top &&
                 centreY < arrow.bottom)
        << "the arrow " << arrow.describe() << " hides the button " << button.describe();
    EXPECT_TRUE(box(arrows.front(), 12).overlaps(box(buttons.front(), 12)))
        << "the arrow " << arrow.describe() << " is not beside the button " << button.describe();
    // No text under the arrow, and no two texts over each other.
    for (size_t i = 0; i < screen.inks.size(); ++i) {
        const zdtest::gui::sDrawnInk& ink = screen.inks[i];
        EXPECT_FALSE(ink.overlaps(arrow)) << "the arrow hides " << ink.describe();
        for (size_t k = i + 1; k < screen.inks.size(); ++k)
            EXPECT_TRUE(ink.what == screen.inks[k].what || !ink.overlaps(screen.inks[k]))
                << ink.describe() << " runs into " << screen.inks[k].describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramGuideLessonGl, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& language) {
                             return language.param ? "Russian" : "English";
                         });

TEST(ProgramGuideGl, AReopenedPopupBringsTheGuidesFigureBackWithItsBubble)
{
    zdtest::cProgramRunner run;
    std::string data;
    ASSERT_TRUE(prepareHurtArcher(run, data));
    const std::string shot = run.path("reopened.png");
    const std::string script = std::string(battletest::kToSavedBattle) + kReopenPopup;
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "1051", "--fixed-dt", "0.016", "--seed", "5", "--data", data, "--input",
              run.writeFile("second.txt", script), "--trace", run.path("trace.txt"), "--screenshot",
              "1050:" + shot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string lines = zdtest::readFile(run.path("trace.txt"));
    ASSERT_GE(zdtest::traceFrameOf(lines, "repair_tower glow_repair_button"), 800) << lines;
    // After the second opening the figure comes back and shows the pop-up's
    // hint; it is never taken away again.
    EXPECT_EQ(guideFrom(lines, 930), std::vector<std::string>{"bubble repair_tower_btn"}) << lines;
}

namespace
{

// A deployment lesson as a resumed battle meets it: its child in
// game/tutorial.xml, its world, the tower kind (its child in
// game/tower_description_view.xml), where the battle camera fits the map
// (the forest maps at zoom 1 from field (32, 64), the winter map from (16,
// 56)) and the middle of the kind's buy button from its place.
struct sTowerLesson {
    const char* lesson;
    int world;
    const char* kind;
    int cameraX, cameraY;
    int buttonX, buttonY;
};

const sTowerLesson kTowerLessons[] = {
    {"deploy_archer", 0, "archer", 32, 64, -34, -38},
    {"deploy_balista", 0, "balista", 32, 64, -34, 30},
    {"deploy_mage", 0, "mage", 32, 64, 34, 30},
    {"deploy_flame", 1, "flame", 16, 56, 34, -38},
};

// The lesson's mission and its place on the field, from the shipped data.
std::string lessonPlace(const sTowerLesson& lesson, std::vector<int>& place)
{
    const std::unique_ptr<Engine::cXML> tutorial = zdtest::gui::shippedXml("game/tutorial.xml");
    Engine::cXML* element = nullptr;
    if (!tutorial->getChild(lesson.lesson, element))
        return {};
    const std::string mission = wideToUtf8(element->getAttribute("mission"));
    const std::string cell = wideToUtf8(element->getAttribute("cell_pos"));
    const std::unique_ptr<Engine::cXML> level =
        zdtest::gui::shippedXml("game/worlds/" + mission + ".xml");
    Engine::cXML* background = nullptr;
    Engine::cXML* places = nullptr;
    Engine::cXML* found = nullptr;
    if (level->getChild("background", background) && background->getChild("tower_places", places) &&
        places->getChild((cell.size() < 2 ? "place0" : "place") + cell, found))
        place = zdtest::gui::fieldNumbers(found->getAttribute("pos"));
    return place.size() == 2 ? mission : std::string();
}

// The boxes of the guide's pictures drawn on the screen: its arrow (56 x 56),
// its bubble (280 x 96) and its figure (120 x 170); the bubble and the figure
// on the right are mirrored and reported at their right edges.
std::vector<zdtest::gui::sDrawnInk> guideBoxes(const zdtest::gui::sDrawnScreen& screen)
{
    const struct {
        const char* picture;
        int width, height;
    } pictures[] = {{"ui/guide_arrow_", 56, 56},
                    {"ui/guide_bubble.png", 280, 96},
                    {"ui/guide_assistant.png", 120, 170}};
    std::vector<zdtest::gui::sDrawnInk> boxes;
    for (const auto& picture : pictures)
        for (const zdtest::gui::sDrawnItem& item : screen.picturesOf(picture.picture)) {
            const int left = item.x + picture.width > 960 ? item.x - picture.width : item.x;
            boxes.push_back(
                {left, item.y, left + picture.width, item.y + picture.height, item.what});
        }
    return boxes;
}

// The texts of the kind's tip, as the game shows them.
std::vector<std::string> tipTexts(const std::string& kind, bool russian)
{
    const std::unique_ptr<Engine::cXML> view =
        zdtest::gui::shippedXml("game/tower_description_view.xml");
    std::vector<std::string> texts;
    Engine::cXML* tip = nullptr;
    if (view->getChild(kind, tip))
        for (const auto& [name, child] : tip->children())
            if (const std::string key = wideToUtf8(child->getAttribute("string")); !key.empty())
                texts.push_back(zdtest::gui::shownText(key, russian));
    return texts;
}

} // namespace

// Every deployment lesson in a resumed battle of its mission: the player taps
// the glowing place and the lesson's tower; the guide asks to tap again, its
// arrow beside the chosen button, and the tower's tip stands beside the menu.
// Neither the guide's arrow, nor its bubble, nor its figure covers a letter
// of the tip, on eleven frames over a whole swing of the arrow's bob (5
// radians a second: 80 frames). On OpenGL, in English and Russian.
class ProgramGuideTipGl : public ::testing::TestWithParam<bool>
{
};

TEST_P(ProgramGuideTipGl, NoLessonCoversTheTipOfTheTowerItTeaches)
{
    const bool russian = GetParam();
    for (const sTowerLesson& lesson : kTowerLessons) {
        SCOPED_TRACE(lesson.lesson);
        std::vector<int> place;
        const std::string mission = lessonPlace(lesson, place);
        ASSERT_FALSE(mission.empty());
        const int placeX = place[0] - lesson.cameraX, placeY = place[1] - lesson.cameraY;
        zdtest::cProgramRunner run;
        sBattleSaveData save;
        save.mission = mission;
        save.worldIndex = lesson.world;
        save.castle.health = 100.0f;
        save.castle.invulnerability = {10000.0f, 10000.0f, 0.0f};
        save.money = 400;
        ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
        const std::string trace = run.path("trace.txt");
        const std::string script = std::string(battletest::kToSavedBattle) + "200 click " +
                                   std::to_string(placeX) + " " + std::to_string(placeY) +
                                   "\n240 click " + std::to_string(placeX + lesson.buttonX) + " " +
                                   std::to_string(placeY + lesson.buttonY) + "\n";
        std::vector<std::string> args = {
            "--frames", "331", "--fixed-dt", "0.016",
            "--seed",   "7",   "--input",    run.writeFile("second.txt", script),
            "--trace",  trace, "--user-dir", run.path("user")};
        std::vector<std::string> shots;
        for (int frame = 250; frame <= 330; frame += 8) {
            shots.push_back(run.path("tip" + std::to_string(frame) + ".png"));
            args.insert(args.end(), {"--screenshot", std::to_string(frame) + ":" + shots.back()});
        }
        const zdtest::sOffscreenRun result = runInLanguage(run, russian, args);
        if (result.noOpenGl)
            GTEST_SKIP() << "no OpenGL context here: " << run.output();
        ASSERT_EQ(result.code, 0) << run.output();
        const std::string lines = zdtest::readFile(trace);
        EXPECT_EQ(guideFrom(lines, 240, 330),
                  std::vector<std::string>{std::string("bubble confirm_") + lesson.kind})
            << lines;
        for (const std::string& shot : shots) {
            SCOPED_TRACE(shot);
            const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, shot);
            EXPECT_EQ(zdtest::gui::guideBubbleProblems(screen, "guide_confirm", russian), "");
            const std::vector<zdtest::gui::sDrawnInk> guide = guideBoxes(screen);
            EXPECT_EQ(guide.size(), 3u) << "the arrow, the bubble and the figure\n"
                                        << screen.allTexts();
            for (const std::string& text : tipTexts(lesson.kind, russian)) {
                const std::vector<zdtest::gui::sDrawnInk> inks = screen.inksOf(text);
                EXPECT_EQ(inks.size(), 1u) << text << "\n" << screen.allTexts();
                for (const zdtest::gui::sDrawnInk& ink : inks)
                    for (const zdtest::gui::sDrawnInk& box : guide)
                        EXPECT_FALSE(ink.overlaps(box))
                            << "the guide's " << box.describe() << " covers " << ink.describe();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramGuideTipGl, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& language) {
                             return language.param ? "Russian" : "English";
                         });
