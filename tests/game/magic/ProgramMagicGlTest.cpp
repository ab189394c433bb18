// End to end on offscreen OpenGL: the first mission resumed with strong towers
// on five of its six places, a ruined archer on the sixth and the castle at
// 85 %, won to gold with all four spells cast through the panel. The repair
// lifts the castle to the gold grade, which only a castle that rose from 85 %
// can reach; the saved profile holds the gold result, its stars and the gold
// coins. The battle with the spells at work (the meteor falling, the ruin
// raised, the frozen field, the castle healing) and the castle wearing its
// bought upgrades matches its kept picture.
#include "support/game/ProgramGlSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// The profile has reached the spells' missions and learnt every lesson, so
// no lesson holds the battle's controls.
bool unlockSpellsOnGl(const zdtest::cProgramRunner& run)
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

sBattleSaveData strongFieldWithARuin()
{
    sBattleSaveData save;
    save.mission = "forest_1";
    save.wave = 0;
    save.castle.health = 85.0f;
    // The bought stockade stands whole.
    save.castle.stockadePoints = 70;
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
        if (i + 1 == std::size(towers)) {
            tower.health = 0.0f;
            save.ruins.push_back(tower);
        } else {
            save.towers.push_back(tower);
        }
    }
    return save;
}

} // namespace

TEST(ProgramMagicGl, AllFourSpellsCastOnTheWayToAGoldVictory)
{
    zdtest::cProgramRunner run;
    ASSERT_EQ(
        run.run({"--headless", "--frames", "200", "--fixed-dt", "0.016", "--seed", "5", "--input",
                 run.writeFile("first.txt", std::string(battletest::kToBattle) + "100 key SPACE\n"),
                 "--user-dir", run.path("user")}),
        0)
        << run.output();
    ASSERT_TRUE(unlockSpellsOnGl(run));
    // Every castle upgrade bought, to a level of its own, so the castle
    // wears each emblem and its stockade.
    ASSERT_TRUE(battletest::plantInts(run, {{"coins", 7},
                                            {"castle_upgrade_0_level", 3},
                                            {"castle_upgrade_1_level", 2},
                                            {"castle_upgrade_2_level", 3},
                                            {"castle_upgrade_3_level", 1},
                                            {"castle_upgrade_4_level", 2},
                                            {"castle_upgrade_5_level", 3}}));
    ASSERT_TRUE(battletest::plantSave(run, encodeBattleSave(strongFieldWithARuin())));

    // Out of the pause at fast speed; freeze; the resurrection's button,
    // then the ruin at (748, 256) on screen; repair; the meteor's button,
    // then the field. The picture is taken while the meteor falls and the
    // castle heals.
    const std::string script = std::string(battletest::kToSavedBattle) +
                               "110 key 2\n"
                               "120 click 184 604\n"
                               "130 click 112 604\n"
                               "140 click 748 256\n"
                               "150 click 256 604\n"
                               "160 click 40 604\n"
                               "170 click 480 300\n" +
                               battletest::clickContinue(1250);
    const std::string trace = run.path("trace.txt");
    const std::string shot = run.path("spells.png");
    const zdtest::sOffscreenRun result =
        zdtest::runOffscreen(run, {"--frames", "1300", "--fixed-dt", "0.05", "--seed", "11",
                                   "--input", run.writeFile("second.txt", script), "--trace", trace,
                                   "--screenshot", "178:" + shot, "--user-dir", run.path("user")});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();

    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"magic"}),
              (std::vector<std::string>{"magic\tcast freeze", "magic\tarm resurrection",
                                        "magic\tcast resurrection", "magic\tcast repair",
                                        "magic\tarm meteor", "magic\tcast meteor"}))
        << lines;
    const std::vector<std::string> sounds = zdtest::traceEvents(lines, {"sound"});
    for (const char* sound : {"magic_freeze", "magic_repair", "magic_resurection", "meteor"})
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string("sound\t") + sound), 1)
            << sound << "\n"
            << lines;
    const std::vector<std::string> battle = zdtest::traceEvents(lines, {"battle", "mode"});
    ASSERT_GE(battle.size(), 3u) << lines;
    EXPECT_EQ(std::vector<std::string>(battle.end() - 3, battle.end()),
              (std::vector<std::string>{"battle\tstart forest_1", "battle\tvictory", "mode\t2"}))
        << lines;
    EXPECT_NE(lines.find("analytics\tlevel_gold_result level=forest_1"), std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;

    const std::string profile =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    EXPECT_EQ(battletest::profileValue(profile, "mission_forest_1_state"), "6") << profile;
    // "money_finish" 10 10 10: the gold result pays all three; the first gold
    // adds "coins_for_gold_level" (5) to the 7 coins the player had.
    EXPECT_EQ(battletest::profileValue(profile, "mission_forest_1_stars"), "30") << profile;
    EXPECT_EQ(battletest::profileValue(profile, "coins"), "12") << profile;
    EXPECT_EQ(battletest::profileValue(profile, "finish_missions_count"), "1") << profile;
    EXPECT_FALSE(std::filesystem::exists(battletest::profilesFolder(run) + "00000001.save"));

    EXPECT_EQ(zdtest::compareScreenWithGolden(shot, "game/magic/four_spells.png"), "");
}
