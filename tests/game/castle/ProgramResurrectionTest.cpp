// End to end: the game itself, headless, seeded and with a fixed frame time,
// resumes the first mission with the castle nearly down and no towers, for a
// player who has reached the resurrection's mission. The castle's fall pauses
// the battle and offers the ready spell in its dialog: "ok" raises the castle
// and the battle goes on at the fast speed it had, with no tap on the play
// button, until the castle falls again while the spell still cools: no offer
// then, and the mission is lost. "Give up" lets it fall and the mission is
// lost. A player who has not reached the spell gets no offer.
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// The profile has learnt every lesson (so none holds the battle's
// controls) and, with spells, reached every spell's mission.
bool prepareProfile(const zdtest::cProgramRunner& run, bool spells)
{
    const std::string values = battletest::profilesFolder(run) + "00000001.xml";
    std::string profile = battletest::decipher(values);
    const size_t end = profile.rfind("</props>");
    if (end == std::string::npos)
        return false;
    profile.insert(
        end, std::string(spells ? "<p n=\"main_mission_opened\" v=\"10\" t=\"Int\" />\n" : "") +
                 "<p n=\"tutorial_complited\" v=\"" + std::string(31, '1') +
                 "\" t=\"String\" />\n");
    battletest::encipher(values, profile);
    return true;
}

// The frame of the first trace line of that category and text; 0 without one.
long frameOf(const std::string& trace, const std::string& event)
{
    const size_t at = trace.find("\t" + event + "\n");
    if (at == std::string::npos)
        return 0;
    const size_t start = trace.rfind('\n', at);
    return std::stol(trace.substr(start == std::string::npos ? 0 : start + 1));
}

struct sAnswer {
    const char* name;
    bool spells;
    // The screen point clicked once the offer is up; none without.
    const char* click;
    std::vector<std::string> castle;
    bool lost;
    // The battle's speeds from the start to the answer's end.
    std::vector<std::string> speeds;
};

bool raises(const sAnswer& answer)
{
    return std::find(answer.castle.begin(), answer.castle.end(), "castle\tresurrected") !=
           answer.castle.end();
}

class ProgramResurrection : public ::testing::TestWithParam<sAnswer>
{
};

TEST_P(ProgramResurrection, TheFallenCastlesOfferIsAnswered)
{
    const sAnswer& answer = GetParam();
    zdtest::cProgramRunner run;
    ASSERT_EQ(
        run.run({"--headless", "--frames", "200", "--fixed-dt", "0.016", "--seed", "5", "--input",
                 run.writeFile("first.txt", std::string(battletest::kToBattle) + "100 key SPACE\n"),
                 "--user-dir", run.path("user")}),
        0)
        << run.output();
    ASSERT_TRUE(prepareProfile(run, answer.spells));
    sBattleSaveData save;
    save.mission = "forest_1";
    save.castle.health = 2.0f;
    ASSERT_TRUE(battletest::plantSave(run, encodeBattleSave(save)));

    // Out of the pause at fast speed; the castle falls at frame kFall.
    constexpr int kFall = 436;
    std::string script = std::string(battletest::kToSavedBattle) + "110 key 2\n";
    if (answer.click != nullptr)
        script += std::to_string(kFall + 30) + " click " + answer.click + "\n";
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run({"--headless", "--frames", "1400", "--fixed-dt", "0.05", "--seed", "11",
                       "--input", run.writeFile("second.txt", script), "--trace", trace,
                       "--user-dir", run.path("user")}),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"castle"}), answer.castle) << lines;
    EXPECT_EQ(zdtest::traceEvents(lines, {"speed"}), answer.speeds) << lines;
    const std::vector<std::string> battle = zdtest::traceEvents(lines, {"battle"});
    EXPECT_EQ(std::count(battle.begin(), battle.end(), "battle\tdefeat"), answer.lost ? 1 : 0)
        << lines;
    // The spell's sound plays only for a raised castle.
    const std::vector<std::string> sounds = zdtest::traceEvents(lines, {"sound"});
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound\tmagic_resurection"),
              raises(answer) ? 1 : 0)
        << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    if (answer.spells) {
        EXPECT_EQ(frameOf(lines, "castle\tresurrection offered"), kFall) << lines;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ProgramResurrection,
    ::testing::Values(sAnswer{"Ok",
                              true,
                              "380 394",
                              {"castle\tresurrection offered", "castle\tresurrected"},
                              true,
                              {"speed\tpaused", "speed\tfast", "speed\tpaused", "speed\tfast",
                               "speed\tnormal"}},
                      sAnswer{"GiveUp",
                              true,
                              "580 394",
                              {"castle\tresurrection offered", "castle\tresurrection declined"},
                              true,
                              {"speed\tpaused", "speed\tfast", "speed\tpaused", "speed\tnormal"}},
                      sAnswer{"SpellNotReached",
                              false,
                              nullptr,
                              {},
                              true,
                              {"speed\tpaused", "speed\tfast", "speed\tnormal"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
