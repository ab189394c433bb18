// End to end: the game itself, headless, seeded and with a fixed frame time,
// resumes a saved battle whose spells were cooling, and the player casts the
// spells through the magic panel: the meteor's cooldown goes on from where
// the save left it (a press during it does nothing), freeze and repair cast
// at once, and the meteor, once ready, is aimed and dropped on the field.
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

namespace
{

// The value of a profile key as the profile file holds it; empty without it.
std::string profileValue(const std::string& profile, const std::string& key)
{
    const std::string name = "n=\"" + key + "\" v=\"";
    const size_t at = profile.find(name);
    if (at == std::string::npos)
        return {};
    const size_t start = at + name.size();
    return profile.substr(start, profile.find('"', start) - start);
}

} // namespace

// The first mission resumed with strong towers on five of its six places, a
// ruined archer on the sixth and the castle at 85 %: freeze and repair cast at
// once, the resurrection is aimed at the ruin and the meteor at the field. The
// repair lifts the castle to the gold grade (95 % and more), which only a
// castle that rose from 85 % can reach, and the won result pays it.
TEST(ProgramMagic, AllFourSpellsCastOnTheWayToAGoldVictory)
{
    zdtest::cProgramRunner run;
    ASSERT_EQ(
        run.run({"--headless", "--frames", "200", "--fixed-dt", "0.016", "--seed", "5", "--input",
                 run.writeFile("first.txt", std::string(battletest::kToBattle) + "100 key SPACE\n"),
                 "--user-dir", run.path("user")}),
        0)
        << run.output();
    ASSERT_TRUE(unlockSpells(run));
    sBattleSaveData save;
    save.mission = "forest_1";
    save.wave = 0;
    save.castle.health = 85.0f;
    save.money = 0;
    const struct {
        int type;
        const char* node;
        float x, y;
    } towers[] = {{0, "archer", 250, 230}, {1, "flame", 420, 290},  {2, "balista", 440, 440},
                  {3, "mage", 610, 260},   {0, "archer", 640, 470}, {0, "archer", 780, 320}};
    for (size_t i = 0; i < std::size(towers); ++i) {
        sSavedTower tower;
        tower.type = towers[i].type;
        tower.node = towers[i].node;
        tower.place = static_cast<int32_t>(i);
        tower.x = towers[i].x;
        tower.y = towers[i].y;
        tower.health = 1000.0f;
        // The last archer lies in ruins.
        if (i + 1 == std::size(towers)) {
            tower.health = 0.0f;
            save.ruins.push_back(tower);
        } else {
            save.towers.push_back(tower);
        }
    }
    ASSERT_TRUE(battletest::plantSave(run, encodeBattleSave(save)));

    // Out of the pause at fast speed; freeze, repair; the resurrection's
    // button, then the ruin at (748, 256) on screen (the camera shows field
    // (32, 64) at the top left); the meteor's button, then the field.
    const std::string script = std::string(battletest::kToSavedBattle) +
                               "110 key 2\n"
                               "120 click 184 604\n"
                               "130 click 256 604\n"
                               "140 click 112 604\n"
                               "150 click 748 256\n"
                               "160 click 40 604\n"
                               "170 click 480 300\n" +
                               battletest::clickContinue(1250);
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run({"--headless", "--frames", "1300", "--fixed-dt", "0.05", "--seed", "11",
                       "--input", run.writeFile("second.txt", script), "--trace", trace,
                       "--user-dir", run.path("user")},
                      120),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"magic"}),
              (std::vector<std::string>{"magic\tcast freeze", "magic\tcast repair",
                                        "magic\tarm resurrection", "magic\tcast resurrection",
                                        "magic\tarm meteor", "magic\tcast meteor"}))
        << lines;
    const std::vector<std::string> sounds = zdtest::traceEvents(lines, {"sound"});
    for (const char* sound : {"magic_freeze", "magic_repair", "magic_resurection"})
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string("sound\t") + sound), 1)
            << sound << "\n"
            << lines;
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sound\tmission_completed"), sounds.end())
        << lines;
    EXPECT_EQ(zdtest::traceEvents(lines, {"click"}),
              (std::vector<std::string>{"click\tok", "click\tfreeze", "click\trepair",
                                        "click\tresurrection", "click\tmeteor", "click\tcontinue"}))
        << lines;
    // The won result's "continue" leads to the world map.
    const std::vector<std::string> battle = zdtest::traceEvents(lines, {"battle", "mode"});
    ASSERT_GE(battle.size(), 3u) << lines;
    EXPECT_EQ(std::vector<std::string>(battle.end() - 3, battle.end()),
              (std::vector<std::string>{"battle\tstart forest_1", "battle\tvictory", "mode\t2"}))
        << lines;
    EXPECT_NE(lines.find("analytics\tlevel_gold_result level=forest_1"), std::string::npos)
        << lines;

    const std::string profile =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    EXPECT_EQ(profileValue(profile, "mission_forest_1_state"), "6") << profile;
    // "money_finish" 10 10 10: the gold result pays all three.
    EXPECT_EQ(profileValue(profile, "mission_forest_1_stars"), "30") << profile;
    EXPECT_FALSE(std::filesystem::exists(battletest::profilesFolder(run) + "00000001.save"));
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
}
