// End to end: the campaign played in order from a fresh profile, headless,
// seeded and with a fixed frame time. Every battle is played through the
// real screens: the first mission straight from Play, the others from their
// buttons on the world map and their briefings; each mission's lesson has the
// player build its tower (archer, balista, mage), each won mission's result
// leads back to the world map through its "continue", where the waiting
// rewards are left for later. The third mission is won short of gold (its
// goblin reaches the castle before an archer stops it); no star gate stands
// before the second world, so its first mission's button leads straight to
// its briefing, although the packs ask for all nine stars of the forest. The
// player then goes back to the forest and wins the third mission once more,
// from its own button, with gold this time.
//
// The levels are the shipped ones with one goblin a mission, that goblins
// hit the castle harder, a castle tower that reaches nothing and spells that
// stay closed, so that the whole campaign runs in seconds.
#include "support/ProgramData.h"
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// The shipped data with the campaign made short; empty when a file was not
// as expected.
std::string shortCampaign(const zdtest::cProgramRunner& run)
{
    const std::string data = zdtest::copyBuiltData(run);
    const struct {
        const char* level;
        int path;
    } goblins[] = {{"forest_1", 1}, {"forest_2", 1}, {"forest_3", 2}};
    for (const auto& goblin : goblins)
        if (!zdtest::replaceWaves(data + "/game/worlds/" + goblin.level + ".xml",
                                  "<wave01><enemies><group00 enemy_id=\"goblin\" path_id=\"" +
                                      std::to_string(goblin.path) +
                                      "\" start_time=\"0\" count=\"1\" delta_time=\"1\""
                                      " factor_health=\"0.01\"/></enemies></wave01>"))
            return {};
    // "$01" is the first group: goblins take 10 from the castle at each hit.
    if (!zdtest::replaceInFile(data + "/game/units.xml", "(<goblin [^>]*damage_to_base=')[0-9]+'",
                               "$0110'"))
        return {};
    // The castle's own tower reaches nothing: the goblins meet only the
    // towers the player builds.
    if (!zdtest::replaceInFile(data + "/game/towers_hierarchy.xml",
                               "(<tower tower_name=\"castle_tower\"[^>]*attack_radius=\")[^\"]*",
                               "$011 1 1"))
        return {};
    const std::string settings = data + "/common/app_settings.xml";
    if (!zdtest::replaceInFile(settings, "stars_to_finish_pack_of_missions=\"[^\"]*\"",
                               "stars_to_finish_pack_of_missions=\"9 9\""))
        return {};
    // No spell opens in the forest, so no spell lesson stands before the
    // towers' lessons.
    for (const char* spell : {"meteor", "resurrection", "freeze", "repair"}) {
        const std::string key = std::string("mission_to_open_") + spell;
        if (!zdtest::replaceInFile(settings, key + "=\"[^\"]*\"", key + "=\"1000\""))
            return {};
    }
    return data;
}

// The screen positions: the camera shows the forest maps from field (32,
// 64). A buy menu's buttons stand 34 left or right of and 38 above (archer)
// or 30 below (balista, mage) their place; a second click on the chosen
// tower's button buys it.
const std::string kCampaign =
    std::string(battletest::kToBattle) +
    "# forest_1: the archer lesson on place 0 (250, 230), then play\n"
    "100 click 218 166\n130 click 184 128\n150 click 184 128\n200 click 764 35\n" +
    battletest::clickContinue(800) + battletest::clickCloseRewards(850) +
    "# forest_2 from the map and its briefing: the balista lesson on place 1 (400, 250)\n"
    "890 click 440 380\n920 click 480 452\n"
    "960 click 368 186\n990 click 334 216\n1010 click 334 216\n1060 click 764 35\n" +
    battletest::clickContinue(1895) + battletest::clickCloseRewards(1924) +
    "# forest_3: the mage lesson on place 1 (420, 330), out of reach of the goblin's\n"
    "# path; once it hits the castle, an archer on place 7 (780, 480) beside it\n"
    "1940 click 740 470\n1970 click 480 452\n"
    "2010 click 388 266\n2040 click 422 296\n2060 click 422 296\n2100 click 764 35\n"
    "4050 click 748 416\n4080 click 714 378\n4100 click 714 378\n" +
    battletest::clickContinue(4360) + battletest::clickCloseRewards(4400) +
    "# the map dragged to the second world: its first mission's briefing, closed,\n"
    "# and the map dragged back to the forest\n"
    "4440 move 800 300\n4441 down\n4443 move 700 300\n4445 move 550 300\n"
    "4447 move 400 300\n4449 move 300 300\n4451 up\n"
    "4500 click 240 470\n4540 click 736 132\n"
    "4580 move 300 300\n4581 down\n4583 move 400 300\n4585 move 550 300\n"
    "4587 move 700 300\n4589 move 800 300\n4591 up\n"
    "# forest_3 from its button and briefing once more\n"
    "4640 click 740 470\n4680 click 480 452\n"
    "# archers on place 4 (300, 450) at the path's start and on place 5 (620, 590)\n"
    "# further along it (the goblin's side of the road is drawn at random), then play\n"
    "4720 click 268 386\n4750 click 234 348\n4770 click 234 348\n"
    "4790 click 588 526\n4810 click 554 488\n4830 click 554 488\n4850 click 764 35\n"
    "wait dialog shown mission_over\n" +
    battletest::clickContinue(156) + battletest::clickCloseRewards(201) + "260 quit\n";

TEST(ProgramCampaign, TheForestWonInOrderOpensTheSecondWorldWhateverItsStars)
{
    zdtest::cProgramRunner run;
    const std::string data = shortCampaign(run);
    ASSERT_FALSE(data.empty());
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(
        run.run({"--headless", "--frames", "7000", "--fixed-dt", "0.016", "--seed", "5", "--data",
                 data, "--input", run.writeFile("input.txt", kCampaign), "--trace", trace}),
        0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;

    // The battles, their results and the player's way between them.
    std::vector<std::string> way;
    for (const std::string& event :
         zdtest::traceEvents(lines, {"battle", "mission", "dialog", "analytics"})) {
        const bool result = event.find("_result level=") != std::string::npos &&
                            event.find("level_result") == std::string::npos;
        const bool shown = event.rfind("dialog\tshown ", 0) == 0;
        if (event.rfind("battle", 0) == 0 || event.rfind("mission", 0) == 0 || result || shown)
            way.push_back(event);
    }
    const std::vector<std::string> expected = {"battle\tstart forest_1",
                                               "battle\tvictory",
                                               "dialog\tshown mission_over",
                                               "analytics\tlevel_gold_result level=forest_1",
                                               "dialog\tshown uncollected_achievements",
                                               "mission\tclick forest_2",
                                               "dialog\tshown briefing",
                                               "battle\tstart forest_2",
                                               "battle\tvictory",
                                               "dialog\tshown mission_over",
                                               "analytics\tlevel_gold_result level=forest_2",
                                               "dialog\tshown uncollected_achievements",
                                               "mission\tclick forest_3",
                                               "dialog\tshown briefing",
                                               "battle\tstart forest_3",
                                               "battle\tvictory",
                                               "dialog\tshown mission_over",
                                               "analytics\tlevel_not_gold_result level=forest_3",
                                               "dialog\tshown uncollected_achievements",
                                               "mission\tclick winter_1",
                                               "dialog\tshown briefing",
                                               "mission\tclick forest_3",
                                               "dialog\tshown briefing",
                                               "battle\tstart forest_3",
                                               "battle\tvictory",
                                               "dialog\tshown mission_over",
                                               "analytics\tlevel_gold_result level=forest_3",
                                               "dialog\tshown uncollected_achievements"};
    EXPECT_EQ(way, expected) << lines;

    // Each mission's lesson was taken on the way (the archer's completes at
    // its third step and stays for the next wave, which this mission lacks).
    for (const char* step :
         {"deploy_archer step_name=wait_next_wave", "deploy_balista step_name=complited",
          "deploy_mage step_name=complited"})
        EXPECT_NE(lines.find(std::string("tutorial_step name=") + step), std::string::npos) << step;

    // What the profile keeps: the forest won with gold, the second world open.
    const std::string profile =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    for (const char* mission : {"forest_1", "forest_2", "forest_3"})
        EXPECT_EQ(battletest::profileValue(profile, "mission_" + std::string(mission) + "_state"),
                  "6")
            << mission;
    EXPECT_EQ(battletest::profileValue(profile, "mission_winter_1_state"), "2");
    EXPECT_EQ(battletest::profileValue(profile, "finish_missions_count"), "3");
}

} // namespace
