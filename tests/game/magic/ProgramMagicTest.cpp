// End to end: the game itself, headless, seeded and with a fixed frame time,
// resumes a saved battle whose spells were cooling, and the player casts the
// spells through the magic panel: the meteor's cooldown goes on from where
// the save left it (a press during it does nothing), freeze and repair cast
// at once, and the meteor, once ready, is aimed and dropped on the field.
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Centres of the panel's buttons (game/magic.xml) and a point of the field.
const char* const kScript = "110 key SPACE\n"
                            "120 click 40 604\n"
                            "130 click 184 604\n"
                            "140 click 256 604\n"
                            "360 click 40 604\n"
                            "370 click 480 300\n";

// The profile has reached the spells' missions and learnt every lesson, so
// no lesson holds the battle's controls.
bool unlockSpells(const zdtest::cProgramRunner& run)
{
    const std::string values = battletest::profilesFolder(run) + "00000001.xml";
    std::string profile = battletest::decipher(values);
    const size_t end = profile.rfind("</props>");
    if (end == std::string::npos)
        return false;
    profile.insert(end, "<p n=\"main_mission_opened\" v=\"10\" t=\"Int\" />\n"
                        "<p n=\"tutorial_complited\" v=\"" +
                            std::string(31, '1') + "\" t=\"String\" />\n");
    battletest::encipher(values, profile);
    return true;
}

} // namespace

TEST(ProgramMagic, AResumedBattleKeepsItsCooldownsAndEverySpellCastsThroughThePanel)
{
    zdtest::cProgramRunner run;
    const auto args = [&run](const std::string& frames, const std::string& trace,
                             const std::string& script) {
        return std::vector<std::string>{"--headless",
                                        "--frames",
                                        frames,
                                        "--fixed-dt",
                                        "0.016",
                                        "--seed",
                                        "5",
                                        "--input",
                                        run.writeFile("input.txt", script),
                                        "--trace",
                                        trace,
                                        "--user-dir",
                                        run.path("user")};
    };
    ASSERT_EQ(run.run(args("200", run.path("first.txt"),
                           std::string(battletest::kToBattle) + "100 key SPACE\n")),
              0)
        << run.output();
    ASSERT_TRUE(unlockSpells(run));
    sBattleSaveData save;
    save.mission = "forest_1";
    save.castle.health = 100.0f;
    save.money = 100;
    // The meteor had 3 of its 40 seconds left; freeze had been reset once.
    save.spells[0].cooldown = {40.0f, 3.0f, 0.0f};
    save.spells[2].resetCount = 1;
    ASSERT_TRUE(battletest::plantSave(run, encodeBattleSave(save)));

    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run(args("420", trace, std::string(battletest::kToSavedBattle) + kScript)), 0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(
        zdtest::traceEvents(lines, {"magic"}),
        (std::vector<std::string>{"magic\tcast freeze", "magic\tcast repair", "magic\tready meteor",
                                  "magic\tarm meteor", "magic\tcast meteor"}))
        << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
}
