// End to end: the game itself, headless, seeded and with a fixed frame time,
// resumes a saved battle whose spells were cooling, and the player casts the
// spells through the magic panel: the meteor's cooldown goes on from where
// the save left it (a press during it does nothing), freeze and repair cast
// at once, and the meteor, once ready, is aimed and dropped on the field.
#include "support/ProgramGl.h"
#include "support/game/ProgramBattleSupport.h"
#include "support/game/ShippedRepairLevels.h"
#include "support/ui/GoldenPictureScreens.h"

#include "game/towers/TowerHealing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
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
    return battletest::plantValues(run, {{"main_mission_opened", "10"},
                                         {"tutorial_complited", std::string(31, '1'), "String"}});
}

// A new player plays into the first battle (its trace written where given),
// then the profile is given every spell as above.
::testing::AssertionResult newPlayerWithSpells(zdtest::cProgramRunner& run,
                                               const std::string& trace = "")
{
    if (run.run(zdtest::headlessArgs(run, "200", trace,
                                     std::string(battletest::kToBattle) + "100 key SPACE\n")) != 0)
        return ::testing::AssertionFailure() << run.output();
    if (!unlockSpells(run))
        return ::testing::AssertionFailure() << "the spells could not be planted";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(ProgramMagic, AResumedBattleKeepsItsCooldownsAndEverySpellCastsThroughThePanel)
{
    zdtest::cProgramRunner run;
    ASSERT_TRUE(newPlayerWithSpells(run, run.path("first.txt")));
    sBattleSaveData save;
    save.mission = "forest_1";
    save.castle.health = 100.0f;
    save.money = 100;
    // The meteor had 3 of its 40 seconds left; freeze had been reset once.
    save.spells[0].cooldown = {40.0f, 3.0f, 0.0f};
    save.spells[2].resetCount = 1;
    ASSERT_TRUE(battletest::plantSave(run, encodeBattleSave(save)));

    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "420", trace,
                                           std::string(battletest::kToSavedBattle) + kScript)),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(
        zdtest::traceEvents(lines, {"magic"}),
        (std::vector<std::string>{"magic\tcast freeze", "magic\tcast repair", "magic\tready meteor",
                                  "magic\tarm meteor", "magic\tcast meteor"}))
        << lines;
    // The ready effect plays once for each spell ready as the battle resumes
    // (not the meteor, still cooling, nor the resurrection, with no ruin to
    // raise), then once more as the meteor's cooldown ends.
    const std::vector<std::string> effects = zdtest::traceEvents(lines, {"effect"});
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "effect\tmagic_ready"), 3) << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
}

// The repair spell at each of its levels heals the towers for that level's
// "repair_time" under the healing effect named after those seconds, which the
// effects catalogue has: none is reported missing.
TEST(ProgramMagic, TheRepairSpellHealsUnderItsLevelsOwnEffect)
{
    const std::vector<zdtest::sRepairLevel> levels = zdtest::shippedRepairLevels();
    ASSERT_EQ(levels.size(), 4u);
    for (const zdtest::sRepairLevel& level : levels) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        zdtest::cProgramRunner run;
        ASSERT_TRUE(newPlayerWithSpells(run));
        ASSERT_TRUE(battletest::plantInts(run, {{"magic_3_level", level.number}}));
        sBattleSaveData save;
        save.mission = "forest_1";
        save.castle.health = 100.0f;
        save.towers = battletest::towersOnPlaces(battletest::kFirstMissionTowers, 1000.0f);
        ASSERT_TRUE(battletest::plantSave(run, encodeBattleSave(save)));
        const std::string trace = run.path("trace.txt");
        ASSERT_EQ(run.run(zdtest::headlessArgs(run, "160", trace,
                                               std::string(battletest::kToSavedBattle) +
                                                   "110 key SPACE\n120 click 256 604\n")),
                  0)
            << run.output();
        const std::string lines = zdtest::readFile(trace);
        ASSERT_EQ(zdtest::traceEvents(lines, {"magic"}),
                  std::vector<std::string>{"magic\tcast repair"})
            << lines;
        const std::vector<std::string> effects = zdtest::traceEvents(lines, {"effect"});
        EXPECT_EQ(
            static_cast<size_t>(std::count(effects.begin(), effects.end(),
                                           "effect\t" + towerHealingEffectName(level.seconds))),
            save.towers.size())
            << lines;
        EXPECT_EQ(lines.find("can't find particle"), std::string::npos) << lines;
    }
}

// The back key while the meteor is aimed opens the battle's options, not the
// exit question; the aim is kept through them: the tap on their "Continue"
// drops nothing, and the next tap on the field drops the meteor.
TEST(ProgramMagic, TheBackKeyWhileAimingOpensTheOptionsAndKeepsTheAim)
{
    zdtest::cProgramRunner run;
    ASSERT_TRUE(newPlayerWithSpells(run));
    // The meteor was cast before: its button shows no first-use tip (a tip
    // takes the back key to close itself).
    ASSERT_TRUE(battletest::plantInts(run, {{"show_tool_tip_for_magic_0", 1}}));
    sBattleSaveData save;
    save.mission = "forest_1";
    save.castle.health = 100.0f;
    save.money = 100;
    ASSERT_TRUE(battletest::plantSave(run, encodeBattleSave(save)));

    const std::string script = std::string(battletest::kToSavedBattle) +
                               "110 key SPACE\n"
                               "120 click 40 604\n"
                               "130 key ESCAPE\n"
                               "wait dialog shown options\n"
                               "20 click " +
                               battletest::kOptionsContinue +
                               "\n"
                               "wait dialog hidden options\n"
                               "30 click 480 300\n"
                               "60 quit\n";
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "600", trace, script)), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"magic", "dialog", "mode"}),
              (std::vector<std::string>{"mode\t0", "mode\t1", "dialog\tshown resume_saved_game",
                                        "mode\t3", "dialog\thidden resume_saved_game",
                                        "magic\tarm meteor", "dialog\tshown options",
                                        "dialog\thidden options", "magic\tcast meteor"}))
        << lines;
    // Dropped by the tap on the field, not by the one on "Continue".
    EXPECT_GT(zdtest::traceFrameOf(lines, "\tmagic\tcast meteor"),
              zdtest::traceFrameOf(lines, "\tdialog\thidden options") + 20)
        << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
}

// The first mission resumed with strong towers on five of its six places, a
// ruined archer on the sixth and the castle at 85 %: freeze and repair cast at
// once, the resurrection is aimed at the ruin and the meteor at the field. The
// repair lifts the castle to the gold grade (95 % and more), which only a
// castle that rose from 85 % can reach, and the won result pays it.
TEST(ProgramMagic, AllFourSpellsCastOnTheWayToAGoldVictory)
{
    zdtest::cProgramRunner run;
    ASSERT_TRUE(newPlayerWithSpells(run));
    sBattleSaveData save;
    save.mission = "forest_1";
    save.wave = 0;
    save.castle.health = 85.0f;
    save.money = 0;
    save.towers = battletest::towersOnPlaces(battletest::kFirstMissionTowers, 1000.0f);
    // The last archer lies in ruins.
    save.ruins.push_back(save.towers.back());
    save.ruins.back().health = 0.0f;
    save.towers.pop_back();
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
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "1300", trace, script, "0.05", "11")), 0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"magic"}),
              (std::vector<std::string>{"magic\tcast freeze", "magic\tcast repair",
                                        "magic\tarm resurrection", "magic\tcast resurrection",
                                        "magic\tarm meteor", "magic\tcast meteor",
                                        // Each cools for its level's period, whatever
                                        // the save held, and is ready before the win.
                                        "magic\tready freeze", "magic\tready meteor",
                                        "magic\tready repair", "magic\tready resurrection"}))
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
    EXPECT_EQ(battletest::profileValue(profile, "mission_forest_1_state"), "6") << profile;
    // "money_finish" 10 10 10: the gold result pays all three.
    EXPECT_EQ(battletest::profileValue(profile, "mission_forest_1_stars"), "30") << profile;
    EXPECT_FALSE(std::filesystem::exists(battletest::profilesFolder(run) + "00000001.save"));
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
}

// A new player's first meteor, in English and in Russian (the desktop's
// language chooses): its button at the screen's left edge shows the hint
// bubble inside the screen with its text inside the bubble (kept as a
// picture), and the cast that the hint asks for closes it at once.
// A layout element's number list ("rect", "hotspot", "position").
std::vector<int> hintNumbers(const Engine::cXML* node, const char* element, const char* list)
{
    const Engine::cXML* child = nullptr;
    if (node == nullptr || !node->getChild(element, child) || child == nullptr)
        return {};
    return zdtest::gui::numbersOf(child->getAttribute(list));
}

// The hint of that number over a spell's button, as common/tooltip.xml and
// the magic panel lay them out: its text in the game's language drawn once
// inside the bubble's row, the bubble (standing over the point) inside the
// screen, and its arrow's tip over the spell's button.
std::string spellHintProblems(const zdtest::gui::sDrawnScreen& screen, size_t tip,
                              const std::string& spell, bool russian)
{
    const std::unique_ptr<Engine::cXML> tooltip = zdtest::gui::shippedXml("common/tooltip.xml");
    const Engine::cXML* tips = nullptr;
    const Engine::cXML* background = nullptr;
    const Engine::cXML* style = nullptr;
    if (!tooltip->getChild("tips", tips) || tips == nullptr || tips->children().size() <= tip ||
        !tooltip->getChild("background", background) || background == nullptr ||
        !background->getChild("background_dn", style) || style == nullptr)
        return "common/tooltip.xml has no hint " + std::to_string(tip);
    const std::string text = zdtest::gui::shownText(
        wideToUtf8(
            std::next(tips->children().begin(), std::ptrdiff_t(tip))->second->getAttribute("text")),
        russian);
    std::string problems;
    const auto shown = std::find_if(screen.texts.begin(), screen.texts.end(),
                                    [&](const auto& item) { return item.what == text; });
    if (shown == screen.texts.end())
        return "the hint \"" + text + "\" is not shown";
    const std::vector<zdtest::gui::sDrawnItem> left = screen.picturesOf("ui/tooltip_left.png");
    const std::vector<zdtest::gui::sDrawnItem> right = screen.picturesOf("ui/tooltip_right.png");
    const std::vector<zdtest::gui::sDrawnItem> arrow = screen.picturesOf("ui/tooltip_arrow_dn.png");
    const std::vector<int> rightRect = hintNumbers(style, "right", "rect");
    const std::vector<int> arrowTip = hintNumbers(style, "arrow", "hotspot");
    if (left.size() != 1 || right.size() != 1 || arrow.size() != 1 || rightRect.size() != 4 ||
        arrowTip.size() != 2)
        return "not one bubble with its arrow";
    if (left[0].x < 0 || right[0].x + rightRect[2] > 960)
        problems += "the bubble leaves the screen; ";
    if (shown->x < left[0].x || shown->x >= right[0].x || shown->y < left[0].y ||
        shown->y >= left[0].y + rightRect[3])
        problems += "the text stands outside its bubble; ";
    // The spell's button as the panel places it ("position", "sprite_size").
    const std::unique_ptr<Engine::cXML> magic = zdtest::gui::shippedXml("game/magic.xml");
    const Engine::cXML* panel = nullptr;
    std::vector<int> place, size;
    if (magic->getChild("panel", panel) && panel != nullptr)
        for (const auto& [element, button] : panel->children())
            if (element == "button" && button->getAttribute("tag") == utf8ToWide(spell)) {
                const Engine::cXML* look = nullptr;
                if (button->getChild("button", look) && look != nullptr) {
                    place = hintNumbers(look, "out", "position");
                    size = hintNumbers(look, "out", "sprite_size");
                }
            }
    if (place.size() != 2 || size.size() != 2)
        return problems + "no " + spell + " button in the magic panel";
    const int tipX = arrow[0].x + arrowTip[0];
    if (tipX < place[0] || tipX > place[0] + size[0] || arrow[0].y > place[1])
        problems += "the arrow does not point at the " + spell + " button; ";
    return problems;
}

class ProgramMeteorHint : public ::testing::TestWithParam<bool>
{
};

TEST_P(ProgramMeteorHint, StaysOnScreenInItsBubbleAndGoesWithTheCast)
{
    const bool russian = GetParam();
    zdtest::cProgramRunner run;
    ASSERT_TRUE(newPlayerWithSpells(run));
    sBattleSaveData save;
    save.mission = "forest_1";
    save.castle.health = 100.0f;
    ASSERT_TRUE(battletest::plantSave(run, encodeBattleSave(save)));
    const std::string trace = run.path("trace.txt");
    const std::string hintShot = run.path("hint.png");
    const std::string castShot = run.path("cast.png");
    const std::string script = std::string(battletest::kToSavedBattle) + "110 key SPACE\n"
                                                                         "120 click 40 604\n"
                                                                         "200 click 480 300\n";
    const int code = run.runWithEnvironment(
        {russian ? "LANG=ru_RU.UTF-8" : "LANG=C.UTF-8", "SDL_VIDEODRIVER=offscreen",
         "LSAN_OPTIONS=detect_leaks=0"},
        {"--frames", "230", "--fixed-dt", "0.016", "--seed", "5", "--input",
         run.writeFile("input.txt", script), "--trace", trace, "--screenshot", "160:" + hintShot,
         "--screenshot", "205:" + castShot});
    if (code != 0 && run.output().find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(code, 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"language"}),
              std::vector<std::string>{russian ? "language\tru" : "language\ten"});
    // Each line: frame, kind, text.
    const auto frameOf = [&lines](const std::string& event) {
        const std::size_t at = lines.find("\t" + event + "\n");
        if (at == std::string::npos)
            return -1;
        const std::size_t start = lines.rfind('\n', at);
        return std::stoi(lines.substr(start == std::string::npos ? 0 : start + 1));
    };
    ASSERT_GE(frameOf("tooltip\tshown 8"), 0) << lines;
    const int cast = frameOf("magic\tcast meteor");
    ASSERT_GE(cast, 0) << lines;
    EXPECT_EQ(frameOf("tooltip\tclosed 8"), cast) << lines;
    EXPECT_EQ(
        spellHintProblems(zdtest::gui::drawnOnScreenshot(lines, hintShot), 8, "meteor", russian),
        "")
        << zdtest::gui::drawnOnScreenshot(lines, hintShot).allTexts();
    EXPECT_EQ(zdtest::compareScreenWithGolden(hintShot, std::string("game/magic/meteor_hint") +
                                                            (russian ? "_ru" : "") + ".png"),
              "");
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramMeteorHint, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& language) {
                             return language.param ? "Russian" : "English";
                         });
