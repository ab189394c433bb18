// End to end: the game itself, seeded and with a fixed frame time, meets the
// repair lesson the way a player does. A saved battle of the third forest
// mission holds a hurt archer on place 2, the place high on the field; enemy
// archers walk the path below it. Played at fast speed, the first arrow that
// leaves the tower below half its health pauses the battle at normal speed
// with the guide on the tower; the player clicks the tower, presses the
// pop-up's repair button that the guide points at next and pays the repair:
// the battle goes on at fast speed again with no further tap. On OpenGL the second step (the
// glowing button under the guide's arrow) is compared with the kept picture (ZD_WRITE_GOLDEN=1
// writes it anew; look at it before keeping it).
#include "support/ProgramData.h"
#include "support/game/ArcherLessonBattle.h"
#include "support/game/ProgramBattleSupport.h"
#include "support/game/ShippedTowers.h"
#include "support/ui/GoldenPictureScreens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// The archer's first sub-level in the shipped hierarchy: health and repair price.
void archerValues(float& health, int& repairPrice)
{
    const zdtest::cShippedTowers hierarchy;
    const cNode* archer = hierarchy.root(0);
    ASSERT_NE(archer, nullptr);
    health = archer->m_health[0];
    repairPrice = archer->m_repairPrice[0];
}

constexpr int kMoney = 500;

// The profile of a first run, holding the saved third mission at its first
// wave with an archer at 55% health on place 2 and the castle out of harm's
// reach; the data of the second run in `data`.
::testing::AssertionResult prepare(zdtest::cProgramRunner& run, std::string& data)
{
    float health = 0.0f;
    int repairPrice = 0;
    archerValues(health, repairPrice);
    data = battletest::archersOnTheUpperPath(run);
    if (data.empty() || !(health > 0.0f))
        return ::testing::AssertionFailure() << "no data for the run";
    sBattleSaveData save = battletest::guardedThirdMission(0, kMoney);
    save.towers.push_back(battletest::archerOnPlaceTwo(health * 0.55f));
    return battletest::makeProfileWithSave(run, save);
}

// Resumed and put at fast speed; the lesson pauses the battle at frame 753.
// Place 2 (440, 140) is at (408, 76) on screen; the pop-up's anchor is held
// 124 from the top, so the repair button's middle is at (408 - 40, 124 + 48).
std::string script()
{
    return std::string(battletest::kToSavedBattle) + "110 key 2\n"
                                                     "800 click 408 76\n"
                                                     "830 click 368 172\n";
}

// A profile whose archer has every sub-level bought, holding the saved third
// mission at its first wave with a whole archer on place 2 that has the
// experience for its next sub-level; the data of the second run in `data`.
::testing::AssertionResult prepareUpgrade(zdtest::cProgramRunner& run, std::string& data,
                                          int& upgradePrice)
{
    const zdtest::cShippedTowers hierarchy;
    const cNode* archer = hierarchy.root(0);
    data = battletest::archersOnTheUpperPath(run);
    if (archer == nullptr || data.empty())
        return ::testing::AssertionFailure() << "no data for the run";
    upgradePrice = archer->m_price[1];
    sBattleSaveData save = battletest::guardedThirdMission(0, kMoney);
    sSavedTower tower = battletest::archerOnPlaceTwo(archer->m_health[0]);
    tower.experience = archer->getExperienceThreshold(1);
    save.towers.push_back(tower);
    ::testing::AssertionResult made = battletest::makeProfileWithSave(run, save);
    if (made && !battletest::plantInts(run, {{"tower_0_level_0_sublevel", 2}}))
        return ::testing::AssertionFailure() << "the first run made no profile";
    return made;
}

// A number drawn under a pop-up button (48 wide) of the hurt archer.
int numberUnder(const zdtest::gui::sDrawnScreen& screen, const std::string& button)
{
    const std::vector<zdtest::gui::sDrawnItem> at = screen.picturesOf(button);
    if (at.size() != 1)
        return -1;
    for (const zdtest::gui::sDrawnItem& text : screen.texts)
        if (text.x >= at[0].x && text.x <= at[0].x + 48 && text.y > at[0].y &&
            text.y < at[0].y + 96 && !text.what.empty() &&
            text.what.find_first_not_of("0123456789") == std::string::npos)
            return std::stoi(text.what);
    return -1;
}

// The lesson's second step over the hurt archer's pop-up, from the archer's
// first sub-level in the hierarchy and the run's data: the guide's words in
// their bubble, its arrow beside the repair button pointing at it, the repair (the repair
// price for the lost share of health, at least half of it below half the
// health) and the sale (the sell price for the share left) that add up to
// one whole tower, and the mission's first wave in the top bar.
std::string repairLessonProblems(const zdtest::gui::sDrawnScreen& screen, const std::string& data)
{
    const zdtest::cShippedTowers hierarchy;
    const cNode* archer = hierarchy.root(0);
    if (archer == nullptr)
        return "no archer in the hierarchy";
    const int repairPrice = archer->m_repairPrice[0];
    const int sellPrice = archer->m_sellPrice[0];
    std::string problems =
        zdtest::gui::guideBubbleProblems(screen, "guide_repair_tower_btn", false);
    const int repair = numberUnder(screen, "ui/popup_repair.png");
    const int sale = numberUnder(screen, "ui/popup_sell.png");
    if (repair < (repairPrice + 1) / 2 || repair > repairPrice)
        problems += "the repair costs " + std::to_string(repair) + " of " +
                    std::to_string(repairPrice) + "; ";
    const double whole = double(sale) / sellPrice + double(repair) / repairPrice;
    if (sale < 1 || sale > (sellPrice + 1) / 2 ||
        std::abs(whole - 1.0) > 1.0 / sellPrice + 0.5 / repairPrice)
        problems += "the sale of " + std::to_string(sale) + " of " + std::to_string(sellPrice) +
                    " does not match the repair; ";
    // The arrow (56 x 56, its tip at the top-right corner) points up at the
    // button from its left: the tip within 12 pixels of the button, and
    // neither the button's middle nor its price under the arrow.
    const std::vector<zdtest::gui::sDrawnItem> arrow = screen.picturesOf("ui/guide_arrow_rt.png");
    const std::vector<zdtest::gui::sDrawnItem> button = screen.picturesOf("ui/popup_repair.png");
    if (arrow.size() != 1 || button.size() != 1) {
        problems += "not one arrow pointing up-right at one repair button; ";
    } else {
        const zdtest::gui::sDrawnInk arrowBox{arrow[0].x, arrow[0].y, arrow[0].x + 56,
                                              arrow[0].y + 56, "arrow"};
        const int tipX = arrow[0].x + 54, tipY = arrow[0].y + 2;
        if (tipX < button[0].x - 12 || tipX > button[0].x + 48 + 12 || tipY < button[0].y - 12 ||
            tipY > button[0].y + 48 + 12)
            problems += "the guide's arrow does not point at the repair button; ";
        const zdtest::gui::sDrawnInk middle{button[0].x + 12, button[0].y + 12, button[0].x + 36,
                                            button[0].y + 36, "repair button"};
        if (arrowBox.overlaps(middle))
            problems += "the guide's arrow covers the repair button; ";
        for (const zdtest::gui::sDrawnInk& price : screen.inksOf(std::to_string(repair)))
            if (arrowBox.overlaps(price))
                problems += "the guide's arrow covers the price " + price.describe() + "; ";
    }
    // The run's own mission file gives the waves.
    const std::string level = zdtest::readFile(data + "/game/worlds/forest_3.xml");
    const Engine::cXML parsed(level.data(), level.size());
    const Engine::cXML* waves = nullptr;
    const std::string shown =
        "1/" + std::to_string(parsed.getChild("waves", waves) && waves != nullptr
                                  ? waves->children().size()
                                  : 0);
    if (!screen.hasText(shown))
        problems += "the wave is not shown as " + shown + "; ";
    return problems;
}

// A profile that has bought the archer's second sub-level, holding the saved
// second forest mission at its first wave with an archer on place 3 (560,
// 380) that has the experience for its next sub-level, the castle out of
// harm's reach.
::testing::AssertionResult prepareSecondMission(zdtest::cProgramRunner& run, const cNode& archer)
{
    sBattleSaveData save = battletest::guardedThirdMission(0, kMoney);
    save.mission = "forest_2";
    sSavedTower tower = battletest::archerOnPlaceTwo(archer.m_health[0]);
    tower.place = 3;
    tower.x = 560.0f;
    tower.y = 380.0f;
    tower.experience = archer.getExperienceThreshold(1);
    save.towers.push_back(tower);
    ::testing::AssertionResult made = battletest::makeProfileWithSave(run, save);
    if (made && !battletest::plantInts(run, {{"tower_0_level_0_sublevel", 2}}))
        return ::testing::AssertionFailure() << "the first run made no profile";
    return made;
}

} // namespace

TEST(ProgramTowerLessons, AHurtTowerPausesTheBattleAndThePlayerRepairsItAsTheGuideShows)
{
    zdtest::cProgramRunner run;
    std::string data;
    ASSERT_TRUE(prepare(run, data));
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(
        run.run({"--headless", "--frames", "1600", "--fixed-dt", "0.016", "--seed", "5", "--data",
                 data, "--input", run.writeFile("second.txt", script()), "--trace", trace}),
        0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    const std::vector<std::string> events =
        zdtest::traceEvents(lines, {"tutorial", "money", "speed"});
    ASSERT_EQ(events.size(), 8u) << lines;
    const std::vector<std::string> lesson = {"speed\tpaused",
                                             "speed\tfast",
                                             "tutorial\trepair_tower glow_tower",
                                             "speed\tpaused",
                                             "tutorial\trepair_tower glow_repair_button",
                                             "tutorial\trepair_tower complited"};
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 6), lesson) << lines;
    EXPECT_EQ(events[7], "speed\tfast") << "the speed before the lesson\n" << lines;
    // Below half its health the repair costs at least half the repair price
    // (rounded), and never more than all of it.
    float health = 0.0f;
    int repairPrice = 0;
    archerValues(health, repairPrice);
    const std::string repaired = "money\trepaired left ";
    ASSERT_EQ(events[6].rfind(repaired, 0), 0u) << lines;
    const int paid = kMoney - std::stoi(events[6].substr(repaired.size()));
    EXPECT_GE(paid, (repairPrice + 1) / 2) << lines;
    EXPECT_LE(paid, repairPrice) << lines;
    // The battle went on to its next wave.
    EXPECT_GT(zdtest::traceFrameOf(lines, "wave\t2"),
              zdtest::traceFrameOf(lines, "repair_tower complited"))
        << lines;

    const std::string profile =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    const size_t key = profile.find("n=\"tutorial_complited\" v=\"");
    ASSERT_NE(key, std::string::npos) << profile;
    const std::string bits = profile.substr(key + 26, 31);
    EXPECT_EQ(bits[30 - 7], '1') << "the repair lesson is learnt: " << bits;
    EXPECT_EQ(bits[30 - 6], '0') << "the upgrade lesson is not: " << bits;
}

TEST(ProgramTowerLessonsGl, TheRepairButtonGlowsUnderTheGuidesArrow)
{
    zdtest::cProgramRunner run;
    std::string data;
    ASSERT_TRUE(prepare(run, data));
    const std::string shot = run.path("lesson.png");
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "826", "--fixed-dt", "0.016", "--seed", "5", "--data", data, "--input",
              run.writeFile("second.txt", script()), "--trace", run.path("trace.txt"),
              "--screenshot", "825:" + shot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string lines = zdtest::readFile(run.path("trace.txt"));
    EXPECT_GE(zdtest::traceFrameOf(lines, "repair_tower glow_repair_button"), 0) << lines;
    EXPECT_EQ(repairLessonProblems(zdtest::gui::drawnOnScreenshot(lines, shot), data), "") << lines;
    EXPECT_EQ(zdtest::compareScreenWithGolden(shot, "game/tower_repair_lesson.png"), "");
}

// The same battle with an experienced archer: its first hit on an enemy
// pauses the battle with the guide on the tower; the player clicks it and
// presses the pop-up's upgrade button (its middle at (408 - 24 + 24,
// 124 - 116 + 24)) and pays the next sub-level: the battle goes on at fast
// speed again with no further tap.
TEST(ProgramTowerLessons, AnExperiencedTowerPausesTheBattleAndThePlayerUpgradesIt)
{
    zdtest::cProgramRunner run;
    std::string data;
    int upgradePrice = 0;
    ASSERT_TRUE(prepareUpgrade(run, data, upgradePrice));
    const std::string script = std::string(battletest::kToSavedBattle) + "110 key 2\n"
                                                                         "800 click 408 76\n"
                                                                         "830 click 408 32\n";
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(
        run.run({"--headless", "--frames", "1000", "--fixed-dt", "0.016", "--seed", "5", "--data",
                 data, "--input", run.writeFile("second.txt", script), "--trace", trace}),
        0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"tutorial", "money", "speed"}),
              (std::vector<std::string>{"speed\tpaused", "speed\tfast",
                                        "tutorial\ttower_upgrade glow_tower", "speed\tpaused",
                                        "tutorial\ttower_upgrade glow_up_button",
                                        "tutorial\ttower_upgrade complited",
                                        "money\tpaid " + std::to_string(upgradePrice) + " left " +
                                            std::to_string(kMoney - upgradePrice),
                                        "speed\tfast"}))
        << lines;
    EXPECT_LT(zdtest::traceFrameOf(lines, "tower_upgrade glow_tower"), 800) << lines;
    EXPECT_GE(zdtest::traceFrameOf(lines, "sound\tupgrade_tower"), 830) << lines;
}

// The upgrade lesson's second step on OpenGL: the pop-up's upgrade button
// glows and the guide's arrow (56 x 56, its tip at the top-left corner)
// points at it from its right, its tip within 12 pixels of the button,
// leaving the button's middle and its price in sight.
TEST(ProgramTowerLessonsGl, TheUpgradeButtonGlowsBesideTheGuidesArrow)
{
    zdtest::cProgramRunner run;
    std::string data;
    int upgradePrice = 0;
    ASSERT_TRUE(prepareUpgrade(run, data, upgradePrice));
    const std::string script = std::string(battletest::kToSavedBattle) + "110 key 2\n"
                                                                         "800 click 408 76\n";
    const std::string trace = run.path("trace.txt");
    const std::string shot = run.path("upgrade.png");
    const zdtest::sOffscreenRun result =
        zdtest::runOffscreen(run, {"--frames", "826", "--fixed-dt", "0.016", "--seed", "5",
                                   "--data", data, "--input", run.writeFile("second.txt", script),
                                   "--trace", trace, "--screenshot", "825:" + shot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_GE(zdtest::traceFrameOf(lines, "tower_upgrade glow_up_button"), 0) << lines;
    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, shot);
    EXPECT_EQ(zdtest::gui::guideBubbleProblems(screen, "guide_upgrade_tower_btn", false), "");
    const std::vector<zdtest::gui::sDrawnItem> arrow = screen.picturesOf("ui/guide_arrow_lt.png");
    const std::vector<zdtest::gui::sDrawnItem> button = screen.picturesOf("ui/popup_upgrade.png");
    ASSERT_EQ(arrow.size(), 1u) << lines;
    ASSERT_EQ(button.size(), 1u) << lines;
    const zdtest::gui::sDrawnInk arrowBox{arrow[0].x, arrow[0].y, arrow[0].x + 56, arrow[0].y + 56,
                                          "arrow"};
    const int tipX = arrow[0].x + 2, tipY = arrow[0].y + 2;
    EXPECT_TRUE(tipX >= button[0].x - 12 && tipX <= button[0].x + 48 + 12 &&
                tipY >= button[0].y - 12 && tipY <= button[0].y + 48 + 12)
        << "the tip at " << tipX << "," << tipY << ", the button at " << button[0].x << ","
        << button[0].y;
    EXPECT_FALSE(arrowBox.overlaps({button[0].x + 12, button[0].y + 12, button[0].x + 36,
                                    button[0].y + 36, "upgrade button"}));
    const std::vector<zdtest::gui::sDrawnInk> price = screen.inksOf(std::to_string(upgradePrice));
    ASSERT_FALSE(price.empty()) << screen.allTexts();
    for (const zdtest::gui::sDrawnInk& ink : price)
        EXPECT_FALSE(arrowBox.overlaps(ink)) << ink.describe();
    EXPECT_EQ(zdtest::compareScreenWithGolden(shot, "game/tower_upgrade_lesson.png"), "");
}

// The upgrade lesson where a new player meets it: the second forest mission
// resumed with an experienced archer on place 3 (560, 380), the lowest place
// of the missions that the lessons take (at (528, 316) on the fitted field).
// Its first hit pauses the battle with the guide on it; the click on it opens
// the pop-up, whose upgrade button glows under the guide's arrow, while the
// guide's figure at the bottom covers neither the button nor its price.
TEST(ProgramTowerLessonsGl, TheUpgradeLessonComesLowOnTheFieldOfTheSecondMission)
{
    zdtest::cProgramRunner run;
    const zdtest::cShippedTowers hierarchy;
    const cNode* archer = hierarchy.root(0);
    ASSERT_NE(archer, nullptr);
    ASSERT_TRUE(prepareSecondMission(run, *archer));

    const std::string shot = run.path("upgrade.png");
    const std::string script = std::string(battletest::kToSavedBattle) +
                               "110 key 2\n"
                               "wait tutorial tower_upgrade glow_tower\n"
                               "20 click 528 316\n"
                               "wait tutorial tower_upgrade glow_up_button\n"
                               "20 screenshot " +
                               shot + "\n22 quit\n";
    const std::string trace = run.path("trace.txt");
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "3000", "--fixed-dt", "0.016", "--seed", "5", "--input",
              run.writeFile("second.txt", script), "--trace", trace});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"battle"}),
              (std::vector<std::string>{"battle\tstart forest_2"}))
        << lines;
    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, shot);
    EXPECT_EQ(zdtest::gui::guideBubbleProblems(screen, "guide_upgrade_tower_btn", false), "");
    const std::vector<zdtest::gui::sDrawnItem> button = screen.picturesOf("ui/popup_upgrade.png");
    const std::vector<zdtest::gui::sDrawnItem> figure = screen.picturesOf("ui/guide_assistant.png");
    ASSERT_EQ(button.size(), 1u) << lines;
    ASSERT_EQ(figure.size(), 1u) << lines;
    // The figure stands at the bottom: the button and its price lie above it.
    EXPECT_LT(button[0].y + 48, figure[0].y) << "the button at " << button[0].y;
    const std::vector<zdtest::gui::sDrawnInk> price =
        screen.inksOf(std::to_string(archer->m_price[1]));
    ASSERT_FALSE(price.empty()) << screen.allTexts();
    for (const zdtest::gui::sDrawnInk& ink : price)
        EXPECT_LT(ink.bottom, figure[0].y) << ink.describe();
}

// The second forest mission as a new player meets its upgrade lesson: the
// battle resumed with an experienced archer on place 3 (at (528, 316) on the
// fitted field), the castle out of harm's reach, played at fast speed.
// The archer's first hit holds the battle for the lesson; the player clicks
// the archer and its pop-up's upgrade button (its middle 92 above the
// archer) and taps nothing more: the battle goes on at the speed it had, to
// the last wave and the victory.
TEST(ProgramTowerLessons, TheSecondMissionGoesOnAfterItsUpgradeLessonToTheVictory)
{
    zdtest::cProgramRunner run;
    const zdtest::cShippedTowers hierarchy;
    const cNode* archer = hierarchy.root(0);
    ASSERT_NE(archer, nullptr);
    ASSERT_TRUE(prepareSecondMission(run, *archer));

    const std::string script = std::string(battletest::kToSavedBattle) +
                               "110 key 2\n"
                               "wait tutorial tower_upgrade glow_tower\n"
                               "20 click 528 316\n"
                               "wait tutorial tower_upgrade glow_up_button\n"
                               "20 click 528 224\n"
                               "wait battle victory\n"
                               "5 quit\n";
    const std::string trace = run.path("trace.txt");
    const int code =
        run.run({"--headless", "--frames", "40000", "--fixed-dt", "0.016", "--seed", "5", "--input",
                 run.writeFile("second.txt", script), "--trace", trace});
    const std::string lines = zdtest::readFile(trace);
    // A battle left paused never reports its victory: the script's wait fails.
    ASSERT_EQ(code, 0) << run.output();
    EXPECT_EQ(zdtest::traceEvents(lines, {"tutorial", "speed", "battle"}),
              (std::vector<std::string>{"speed\tpaused", "battle\tstart forest_2", "speed\tfast",
                                        "tutorial\ttower_upgrade glow_tower", "speed\tpaused",
                                        "tutorial\ttower_upgrade glow_up_button",
                                        "tutorial\ttower_upgrade complited", "battle\tgoes on",
                                        "speed\tfast", "battle\tvictory", "speed\tnormal"}))
        << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
}

namespace
{

// The first mission's second wave, the first with enemy archers, resumed
// with an archer at 52% health on place 2 (440, 440), beside the lower path
// (at (408, 376) on the fitted field): the first arrow leaves it below half.
::testing::AssertionResult prepareFirstMission(zdtest::cProgramRunner& run)
{
    float health = 0.0f;
    int repairPrice = 0;
    archerValues(health, repairPrice);
    sBattleSaveData save = battletest::guardedThirdMission(1, kMoney);
    save.mission = "forest_1";
    sSavedTower tower = battletest::archerOnPlaceTwo(health * 0.52f);
    tower.y = 440.0f;
    save.towers.push_back(tower);
    return battletest::makeProfileWithSave(run, save);
}

// Out of the pause at fast speed; the lesson's first step, then the click on
// the tower that opens its pop-up with the repair button glowing.
std::string firstMissionScript(const std::string& shotOfTower, const std::string& shotOfButton)
{
    return std::string(battletest::kToSavedBattle) + "110 key 2\n" +
           "wait tutorial repair_tower glow_tower\n" +
           (shotOfTower.empty() ? "" : "20 screenshot " + shotOfTower + "\n") +
           "30 click 408 376\n"
           "wait tutorial repair_tower glow_repair_button\n" +
           (shotOfButton.empty() ? "" : "20 screenshot " + shotOfButton + "\n") + "22 quit\n";
}

} // namespace

// A new player's towers stand where the first mission's archers shoot them,
// low on the field beside the lower path: the first that is badly hurt
// brings the repair lesson, which pauses the battle with the guide on it.
TEST(ProgramTowerLessons, TheFirstBadlyHurtTowerBesideTheLowerPathOfTheFirstMissionBringsTheLesson)
{
    zdtest::cProgramRunner run;
    ASSERT_TRUE(prepareFirstMission(run));
    const std::string trace = run.path("trace.txt");
    const int code =
        run.run({"--headless", "--frames", "6000", "--fixed-dt", "0.016", "--seed", "5", "--input",
                 run.writeFile("second.txt", firstMissionScript("", "")), "--trace", trace});
    const std::string lines = zdtest::readFile(trace);
    // Without the lesson the script's wait fails.
    ASSERT_EQ(code, 0) << run.output() << lines;
    EXPECT_EQ(zdtest::traceEvents(lines, {"tutorial", "speed", "battle"}),
              (std::vector<std::string>{"speed\tpaused", "battle\tstart forest_1", "speed\tfast",
                                        "tutorial\trepair_tower glow_tower", "speed\tpaused",
                                        "tutorial\trepair_tower glow_repair_button"}))
        << lines;
}

// The same lesson on OpenGL in the desktop's language, English and Russian:
// at each step the guide's words lie inside their bubble, and with the
// pop-up open the guide's figure at the bottom covers neither the repair
// button nor its price.
class ProgramTowerLessonsGlLanguage : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ProgramTowerLessonsGlLanguage, TheFirstMissionsRepairLessonFitsLowOnTheField)
{
    const bool russian = std::string(GetParam()) == "ru";
    zdtest::cProgramRunner run;
    ASSERT_TRUE(prepareFirstMission(run));
    const std::string tower = run.path("tower.png");
    const std::string button = run.path("button.png");
    const std::string trace = run.path("trace.txt");
    const int code =
        run.runWithEnvironment({"SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0",
                                std::string("LC_ALL=") + (russian ? "ru_RU.UTF-8" : "en_US.UTF-8")},
                               {"--frames", "6000", "--fixed-dt", "0.016", "--seed", "5", "--input",
                                run.writeFile("second.txt", firstMissionScript(tower, button)),
                                "--trace", trace, "--user-dir", run.path("user")});
    if (code != 0 && run.output().find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(code, 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::gui::guideBubbleProblems(zdtest::gui::drawnOnScreenshot(lines, tower),
                                               "guide_repair_tower", russian),
              "");
    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, button);
    EXPECT_EQ(zdtest::gui::guideBubbleProblems(screen, "guide_repair_tower_btn", russian), "");
    const std::vector<zdtest::gui::sDrawnItem> repair = screen.picturesOf("ui/popup_repair.png");
    const std::vector<zdtest::gui::sDrawnItem> figure = screen.picturesOf("ui/guide_assistant.png");
    ASSERT_EQ(repair.size(), 1u) << lines;
    ASSERT_EQ(figure.size(), 1u) << lines;
    EXPECT_TRUE(repair[0].y + 48 < figure[0].y || repair[0].x + 48 < figure[0].x)
        << "the button at " << repair[0].x << "," << repair[0].y << ", the figure at "
        << figure[0].x << "," << figure[0].y;
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramTowerLessonsGlLanguage, ::testing::Values("en", "ru"));

namespace
{

// A new profile's first battle, played as the first mission's lessons lead a
// new player: the archer lesson and three more archers, and then the repair
// lesson on the first of them, with a picture of its second step; the run
// ends with the victory.
std::string newPlayersFirstMission(const std::string& shotOfButton)
{
    const std::string lesson = battletest::kFirstMissionRepairLesson;
    const std::string pictured = "wait tutorial repair_tower glow_repair_button\n";
    std::string script = std::string("12 click 480 320\n"
                                     "wait dialog mainmenu/profile_create.xml\n"
                                     "5 text Ada\n15 click 480 444\n35 click 480 302\n"
                                     "wait battle start forest_1\n") +
                         battletest::kFirstMissionArchers + lesson +
                         "wait battle victory\n5 quit\n";
    script.insert(script.find(pictured) + pictured.size(), "10 screenshot " + shotOfButton + "\n");
    return script;
}

} // namespace

// No save and no planted value: a new player who builds the archers the first
// mission's lessons ask for meets the repair lesson there, the first mission
// whose enemies shoot towers. The lesson holds the battle on a tower below
// half its health (its repair costs at least half the repair price); the
// repair the guide points at lets the battle go on by itself, at the speed it
// had, to the victory, and the lesson stays learnt. Two seeds,
// so that the lesson does not hang on one draw of the battle's chances.
TEST(ProgramTowerLessons, ANewPlayerMeetsTheRepairLessonInTheFirstMissionAndStillWinsIt)
{
    float health = 0.0f;
    int repairPrice = 0;
    archerValues(health, repairPrice);
    ASSERT_GT(repairPrice, 0);
    for (const char* seed : {"3", "5"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        zdtest::cProgramRunner run;
        const std::string shot = run.path("button.png");
        const std::string trace = run.path("trace.txt");
        const int code =
            run.run({"--headless", "--frames", "9000", "--fixed-dt", "0.016", "--seed", seed,
                     "--input", run.writeFile("input.txt", newPlayersFirstMission(shot)), "--trace",
                     trace, "--user-dir", run.path("user")});
        const std::string lines = zdtest::readFile(trace);
        // Without the lesson, or with the battle left held, a wait fails.
        ASSERT_EQ(code, 0) << run.output() << lines;
        EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
        EXPECT_EQ(
            zdtest::traceEvents(lines, {"tutorial", "speed", "battle"}),
            (std::vector<std::string>{"speed\tpaused", "battle\tstart forest_1", "speed\tnormal",
                                      "tutorial\trepair_tower glow_tower", "speed\tpaused",
                                      "tutorial\trepair_tower glow_repair_button",
                                      "tutorial\trepair_tower complited", "battle\tgoes on",
                                      "speed\tnormal", "battle\tvictory"}))
            << lines;
        // The lesson comes with the enemy archers, after the second wave's start.
        EXPECT_GT(zdtest::traceFrameOf(lines, "repair_tower glow_tower"),
                  zdtest::traceFrameOf(lines, "wave\t2"))
            << lines;

        // Below half its health a tower's repair costs at least half the
        // repair price (rounded), as its pop-up shows while the lesson holds
        // the battle; the click on the glowing button paid it.
        const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, shot);
        const int repair = numberUnder(screen, "ui/popup_repair.png");
        EXPECT_GE(repair, (repairPrice + 1) / 2) << screen.allTexts();
        EXPECT_LE(repair, repairPrice) << screen.allTexts();
        const std::vector<std::string> money = zdtest::traceEvents(lines, {"money"});
        ASSERT_FALSE(money.empty()) << lines;
        EXPECT_EQ(money.back().rfind("money\trepaired left ", 0), 0u) << lines;

        const std::string profile =
            battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
        const std::string bits = battletest::profileValue(profile, "tutorial_complited");
        ASSERT_EQ(bits.size(), 31u) << profile;
        EXPECT_EQ(bits[30 - 7], '1') << "the repair lesson is learnt: " << bits;
    }
}

// The lowest place that enemies shoot in any mission: place 5 (620, 590) of
// the third, beside its lower path (at (588, 526) on the fitted field), where
// the second wave's archers walk. A tower there below half its health still
// brings the lesson, and on OpenGL in both languages the guide's words lie in
// their bubble at each step; with the pop-up open, its repair and sale
// buttons and their prices stay on the screen, right of the guide's figure,
// and the guide's arrow points at the repair button without hiding it.
TEST_P(ProgramTowerLessonsGlLanguage, TheRepairLessonFitsAtTheLowestPlaceThatEnemiesShoot)
{
    const bool russian = std::string(GetParam()) == "ru";
    zdtest::cProgramRunner run;
    float health = 0.0f;
    int repairPrice = 0;
    archerValues(health, repairPrice);
    sBattleSaveData save = battletest::guardedThirdMission(1, kMoney);
    sSavedTower tower = battletest::archerOnPlaceTwo(health * 0.52f);
    tower.place = 5;
    tower.x = 620.0f;
    tower.y = 590.0f;
    save.towers.push_back(tower);
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
    const std::string towerShot = run.path("tower.png");
    const std::string buttonShot = run.path("button.png");
    const std::string script = std::string(battletest::kToSavedBattle) + "110 key 2\n" +
                               "wait tutorial repair_tower glow_tower\n"
                               "wait guide bubble repair_tower\n"
                               "10 screenshot " +
                               towerShot +
                               "\n20 click 588 526\n"
                               "wait tutorial repair_tower glow_repair_button\n"
                               "wait guide bubble repair_tower_btn\n"
                               "10 screenshot " +
                               buttonShot + "\n12 quit\n";
    const std::string trace = run.path("trace.txt");
    const int code = run.runWithEnvironment(
        {"SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0",
         std::string("LC_ALL=") + (russian ? "ru_RU.UTF-8" : "en_US.UTF-8")},
        {"--frames", "6000", "--fixed-dt", "0.016", "--seed", "5", "--input",
         run.writeFile("second.txt", script), "--trace", trace, "--user-dir", run.path("user")});
    if (code != 0 && run.output().find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(code, 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::gui::guideBubbleProblems(zdtest::gui::drawnOnScreenshot(lines, towerShot),
                                               "guide_repair_tower", russian),
              "");
    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, buttonShot);
    EXPECT_EQ(zdtest::gui::guideBubbleProblems(screen, "guide_repair_tower_btn", russian), "");
    const std::vector<zdtest::gui::sDrawnItem> figure = screen.picturesOf("ui/guide_assistant.png");
    const std::vector<zdtest::gui::sDrawnItem> arrow = screen.picturesOf("ui/guide_arrow_rt.png");
    ASSERT_EQ(figure.size(), 1u) << lines;
    ASSERT_EQ(arrow.size(), 1u) << lines;
    for (const char* name : {"ui/popup_repair.png", "ui/popup_sell.png"}) {
        SCOPED_TRACE(name);
        const std::vector<zdtest::gui::sDrawnItem> button = screen.picturesOf(name);
        ASSERT_EQ(button.size(), 1u) << lines;
        EXPECT_GT(button[0].x, figure[0].x + 120) << "the figure at " << figure[0].x;
        EXPECT_LE(button[0].y + 48, 640);
        const int price = numberUnder(screen, name);
        ASSERT_GT(price, 0) << screen.allTexts();
        for (const zdtest::gui::sDrawnInk& ink : screen.inksOf(std::to_string(price)))
            EXPECT_LE(ink.bottom, 640) << ink.describe();
    }
    const std::vector<zdtest::gui::sDrawnItem> repair = screen.picturesOf("ui/popup_repair.png");
    const int tipX = arrow[0].x + 54, tipY = arrow[0].y + 2;
    EXPECT_TRUE(tipX >= repair[0].x - 12 && tipX <= repair[0].x + 48 + 12 &&
                tipY >= repair[0].y - 12 && tipY <= repair[0].y + 48 + 12)
        << "the tip at " << tipX << "," << tipY << ", the button at " << repair[0].x << ","
        << repair[0].y;
    EXPECT_FALSE(
        zdtest::gui::sDrawnInk({arrow[0].x, arrow[0].y, arrow[0].x + 56, arrow[0].y + 56, "arrow"})
            .overlaps({repair[0].x + 12, repair[0].y + 12, repair[0].x + 36, repair[0].y + 36,
                       "repair button"}));
}
