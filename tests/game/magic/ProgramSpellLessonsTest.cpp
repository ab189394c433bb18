// End to end: the spells' lessons follow the missions the player has opened.
// A fresh profile's first battle opens no spell and starts no lesson; once
// the profile has reached the meteor's mission, the next battle starts the
// meteor's lesson and no other, and the lesson is not counted as learnt.
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The profile has reached mission 2 (the meteor's, game settings) and learnt
// every lesson but the four spells' (ids 29 to 26, characters 2 to 5).
const std::string kLessonsLearnt = "1" + std::string(4, '0') + std::string(26, '1');

bool reachMeteorMission(const zdtest::cProgramRunner& run)
{
    return battletest::plantValues(
        run, {{"main_mission_opened", "2"}, {"tutorial_complited", kLessonsLearnt, "String"}});
}

std::vector<std::string> lessonsStarted(const std::string& lines)
{
    return zdtest::traceEvents(lines, {"tutorial"});
}

} // namespace

TEST(ProgramSpellLessons, TheMeteorsLessonStartsInTheFirstBattleWhereTheMeteorIsOpen)
{
    zdtest::cProgramRunner run;
    const std::string first = run.path("first.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "200", first,
                                           std::string(battletest::kToBattle) + "100 key SPACE\n")),
              0)
        << run.output();
    const std::string firstLines = zdtest::readFile(first);
    ASSERT_NE(firstLines.find("battle\tstart forest_1"), std::string::npos) << firstLines;
    EXPECT_TRUE(lessonsStarted(firstLines).empty()) << firstLines;

    ASSERT_TRUE(reachMeteorMission(run));
    sBattleSaveData save;
    save.mission = "forest_1";
    save.castle.health = 100.0f;
    save.money = 100;
    ASSERT_TRUE(battletest::plantSave(run, encodeBattleSave(save)));
    const std::string second = run.path("second.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "200", second, battletest::kToSavedBattle)), 0)
        << run.output();
    const std::string lines = zdtest::readFile(second);
    EXPECT_EQ(lessonsStarted(lines), (std::vector<std::string>{"tutorial\tstart tutorial_meteor"}))
        << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;

    // Running is not learning: the profile still counts the lesson as open.
    const std::string profile =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    const size_t key = profile.find("n=\"tutorial_complited\" v=\"");
    ASSERT_NE(key, std::string::npos) << profile;
    EXPECT_EQ(profile.substr(key + 26, 31), kLessonsLearnt);
}
