// End to end on offscreen OpenGL: the first mission resumed with strong towers
// on five of its six places, a ruined archer on the sixth and the castle at
// 85 %, won to gold with all four spells cast through the panel. The repair
// lifts the castle to the gold grade, which only a castle that rose from 85 %
// can reach; the saved profile holds the gold result, its stars and the gold
// coins. The battle with the spells at work (the meteor falling, the ruin
// raised, the frozen field, the castle healing), each spell's cooldown
// running down on its button, and the castle wearing its bought upgrades
// matches its kept picture. Towers hurt by enemy archers shake the repair
// button until the repair is cast.
#include "support/game/ArcherLessonBattle.h"
#include "support/game/CastleEmblems.h"
#include "support/game/ProgramGlSupport.h"
#include "support/game/ShippedTowers.h"

#include "game/magic/MagicDescriptionStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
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

// A first run into the first battle makes the profile, which then has every
// spell open and every lesson learnt.
::testing::AssertionResult makeProfileWithSpells(zdtest::cProgramRunner& run)
{
    const int code =
        run.run({"--headless", "--frames", "200", "--fixed-dt", "0.016", "--seed", "5", "--input",
                 run.writeFile("first.txt", std::string(battletest::kToBattle) + "100 key SPACE\n"),
                 "--user-dir", run.path("user")});
    if (code != 0)
        return ::testing::AssertionFailure() << "the first run ended with " << code << ":\n"
                                             << run.output();
    if (!unlockSpellsOnGl(run))
        return ::testing::AssertionFailure() << "the first run made no profile";
    return ::testing::AssertionSuccess();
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

// The first level of each spell in game/magic.xml: its cooldown (seconds)
// by spell id.
std::map<std::string, float> firstCooldowns()
{
    std::map<std::string, float> cooldowns;
    const std::unique_ptr<Engine::cXML> magic = zdtest::gui::shippedXml("game/magic.xml");
    const Engine::cXML* description = nullptr;
    if (!magic->getChild("description", description) || description == nullptr)
        return cooldowns;
    for (const auto& [element, spell] : description->children()) {
        const Engine::cXML* levels = nullptr;
        if (!spell->getChild("levels", levels) || levels == nullptr)
            continue;
        for (const auto& [name, level] : levels->children())
            if (level->getAttribute("number") == u"1")
                cooldowns[wideToUtf8(spell->getAttribute("id"))] =
                    std::stof(wideToUtf8(level->getAttribute("cooldown")));
    }
    return cooldowns;
}

// The spells' panel on the frame `frame`, after the casts the trace
// reports: each cast spell's cooldown fan drawn around the place its
// "<spell>_other" frame puts it (from the frame's corner), over the middle
// of the spell's button, filled with the share of its cooldown still
// to run. With the same game time per frame for all four, the time each has
// run down (its share of its first level's cooldown) follows the frames since
// its cast.
std::string coolingSpellsProblems(const zdtest::gui::sDrawnScreen& screen, const std::string& trace,
                                  int frame)
{
    const std::map<std::string, float> cooldowns = firstCooldowns();
    const std::unique_ptr<Engine::cXML> magic = zdtest::gui::shippedXml("game/magic.xml");
    const Engine::cXML* panel = nullptr;
    if (!magic->getChild("panel", panel) || panel == nullptr)
        return "no spells' panel";
    struct sCooling {
        std::string spell;
        int frames;
        double ranDown;
    };
    std::vector<sCooling> cooling;
    std::string problems;
    for (const std::string& event : zdtest::traceEvents(trace, {"magic"})) {
        if (event.rfind("magic\tcast ", 0) != 0)
            continue;
        const std::string spell = event.substr(11);
        const int cast = zdtest::traceFrameOf(trace, event);
        std::vector<int> at;
        for (const auto& [element, other] : panel->children())
            if (other->getAttribute("tag") == utf8ToWide(spell + "_other")) {
                const Engine::cXML* progress = nullptr;
                const std::vector<int> corner =
                    zdtest::gui::numbersOf(other->getAttribute("position"));
                if (other->getChild("radial_progress", progress) && progress != nullptr)
                    at = zdtest::gui::numbersOf(progress->getAttribute("position"));
                if (at.size() == 2 && corner.size() == 2)
                    at = {corner[0] + at[0], corner[1] + at[1]};
            }
        const auto pie =
            std::find_if(screen.pies.begin(), screen.pies.end(), [&](const auto& item) {
                return at.size() == 2 && item.x == at[0] && item.y == at[1];
            });
        if (pie == screen.pies.end() || cooldowns.count(spell) == 0) {
            problems += spell + " shows no cooldown; ";
            continue;
        }
        const int share = std::stoi(pie->what);
        // Over the middle of the spell's button.
        std::vector<int> button, size;
        for (const auto& [element, look] : panel->children()) {
            const Engine::cXML* states = nullptr;
            const Engine::cXML* out = nullptr;
            if (look->getAttribute("tag") == utf8ToWide(spell) &&
                look->getChild("button", states) && states != nullptr &&
                states->getChild("out", out) && out != nullptr) {
                button = zdtest::gui::numbersOf(out->getAttribute("position"));
                size = zdtest::gui::numbersOf(out->getAttribute("sprite_size"));
            }
        }
        if (button.size() != 2 || size.size() != 2 ||
            std::abs(pie->x - button[0] - size[0] / 2) > 2 ||
            std::abs(pie->y - button[1] - size[1] / 2) > 2)
            problems += spell + "'s cooldown is not over its button; ";
        if (share <= 0 || share >= 100)
            problems += spell + "'s cooldown is " + pie->what + " % full; ";
        cooling.push_back({spell, frame - cast, (1.0 - share / 100.0) * cooldowns.at(spell)});
    }
    if (cooling.size() != 4 || screen.pies.size() != 4)
        return problems + std::to_string(screen.pies.size()) + " cooldowns for " +
               std::to_string(cooling.size()) + " cast spells";
    const auto longest = std::max_element(cooling.begin(), cooling.end(),
                                          [](auto& a, auto& b) { return a.frames < b.frames; });
    const double perFrame = longest->ranDown / longest->frames;
    for (const sCooling& spell : cooling)
        if (std::abs(spell.ranDown - perFrame * spell.frames) >
            0.01 * cooldowns.at(spell.spell) + perFrame)
            problems += spell.spell + " ran down " + std::to_string(spell.ranDown) + " s in " +
                        std::to_string(spell.frames) + " frames; ";
    return problems;
}

} // namespace

TEST(ProgramMagicGl, AllFourSpellsCastOnTheWayToAGoldVictory)
{
    zdtest::cProgramRunner run;
    ASSERT_TRUE(makeProfileWithSpells(run));
    // Every castle upgrade bought, to a level of its own, so the castle
    // wears each emblem and its stockade.
    ASSERT_TRUE(battletest::plantInts(run, {{"coins", 7},
                                            {"castle_upgrade_0_level", 3},
                                            {"castle_upgrade_1_level", 2},
                                            {"castle_upgrade_2_level", 3},
                                            {"castle_upgrade_3_level", 1},
                                            {"castle_upgrade_4_level", 2},
                                            {"castle_upgrade_5_level", 3}}));
    // The spells at rest, each with its first level's cooldown, as the game
    // saves them.
    sBattleSaveData save = strongFieldWithARuin();
    for (const auto& [spell, cooldown] : firstCooldowns()) {
        const int type = magicTypeFromString(spell);
        ASSERT_TRUE(type >= 0 && size_t(type) < save.spells.size()) << spell;
        save.spells[size_t(type)].cooldown.period = cooldown;
    }
    ASSERT_TRUE(battletest::plantSave(run, encodeBattleSave(save)));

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
    // The casts, then each spell ready again once its cooldown has run.
    std::vector<std::string> magic = zdtest::traceEvents(lines, {"magic"});
    ASSERT_EQ(magic.size(), 10u) << lines;
    EXPECT_EQ(std::vector<std::string>(magic.begin(), magic.begin() + 6),
              (std::vector<std::string>{"magic\tcast freeze", "magic\tarm resurrection",
                                        "magic\tcast resurrection", "magic\tcast repair",
                                        "magic\tarm meteor", "magic\tcast meteor"}))
        << lines;
    std::sort(magic.begin() + 6, magic.end());
    EXPECT_EQ(std::vector<std::string>(magic.begin() + 6, magic.end()),
              (std::vector<std::string>{"magic\tready freeze", "magic\tready meteor",
                                        "magic\tready repair", "magic\tready resurrection"}))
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

    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, shot);
    EXPECT_EQ(coolingSpellsProblems(screen, lines, 178), "") << lines;
    EXPECT_EQ(battletest::castleEmblemProblems(screen, "forest_1", "forest",
                                               {{0, 3}, {1, 2}, {2, 3}, {3, 1}, {4, 2}, {5, 3}}),
              "")
        << lines;
    EXPECT_EQ(zdtest::compareScreenWithGolden(shot, "game/magic/four_spells.png"), "");
}

// End to end on offscreen OpenGL: enemy archers of the third mission shoot at
// four archers that stand at 32 % of their health, so any hit leaves a tower
// heavily damaged (30 % or less), whichever towers the enemies pick. Once two
// of them are heavily damaged the repair button shakes hard; the player casts
// the repair and the button comes to rest.
TEST(ProgramMagicGl, HeavilyDamagedTowersShakeTheRepairButtonUntilItIsCast)
{
    zdtest::cProgramRunner run;
    const std::string data = battletest::archersOnTheUpperPath(run);
    ASSERT_FALSE(data.empty());
    const zdtest::cShippedTowers hierarchy;
    const cNode* archer = hierarchy.root(0);
    ASSERT_NE(archer, nullptr);
    sBattleSaveData save = battletest::guardedThirdMission(0, 0);
    const struct {
        int place;
        float x, y;
    } places[] = {{0, 230, 260}, {1, 420, 330}, {2, 440, 140}, {3, 600, 380}};
    for (const auto& place : places) {
        sSavedTower tower = battletest::archerOnPlaceTwo(archer->m_health[0] * 0.32f);
        tower.place = place.place;
        tower.x = place.x;
        tower.y = place.y;
        save.towers.push_back(tower);
    }
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
    ASSERT_TRUE(unlockSpellsOnGl(run));

    // Out of the pause at fast speed; later the repair button.
    const std::string script = std::string(battletest::kToSavedBattle) + "110 key 2\n"
                                                                         "910 click 256 604\n";
    const std::string trace = run.path("trace.txt");
    const std::string shaking = run.path("shaking.png");
    const std::string calm = run.path("calm.png");
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "941", "--fixed-dt", "0.016", "--seed", "5", "--data", data, "--input",
              run.writeFile("second.txt", script), "--trace", trace, "--screenshot",
              "905:" + shaking, "--screenshot", "940:" + calm, "--user-dir", run.path("user")});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();

    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"hint"}),
              (std::vector<std::string>{"hint\tshake repair hard", "hint\tcalm repair"}))
        << lines;
    const int shake = zdtest::traceFrameOf(lines, "hint\tshake repair");
    const int cast = zdtest::traceFrameOf(lines, "magic\tcast repair");
    EXPECT_GE(shake, 0) << lines;
    EXPECT_LT(shake, 905) << lines;
    EXPECT_EQ(zdtest::traceFrameOf(lines, "hint\tcalm repair"), cast) << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    EXPECT_EQ(zdtest::compareScreenWithGolden(shaking, "game/magic/repair_shaking.png"), "");
    EXPECT_EQ(zdtest::compareScreenWithGolden(calm, "game/magic/repair_calm.png"), "");
}

namespace
{

// Out of the pause at fast speed; the meteor's button (the meteor aimed),
// the freeze's and the repair's (both cast), then the field (the meteor
// cast). The pointer rests away from the panel for each shot.
const char* const kSpellLooksScript = "110 key 2\n"
                                      "111 move 480 120\n"
                                      "120 click 40 604\n"
                                      "122 move 480 120\n"
                                      "130 click 184 604\n"
                                      "132 click 256 604\n"
                                      "134 move 480 120\n"
                                      "140 click 480 300\n"
                                      "142 move 480 120\n";

// The spells' panel: the bottom-left corner of the screen.
constexpr zdtest::gui::sPictureArea kSpellPanel = {0, 560, 310, 80};

// The look each spell's button draws on the shot, by spell, from the names of
// the button pictures drawn ("ui/magic_<spell>_<look>.png").
std::map<std::string, std::string> buttonLooks(const zdtest::gui::sDrawnScreen& screen)
{
    std::map<std::string, std::string> looks;
    for (const char* spell : {"meteor", "resurrection", "freeze", "repair"}) {
        const std::string prefix = std::string("ui/magic_") + spell + "_";
        for (const zdtest::gui::sDrawnItem& item : screen.picturesOf(prefix)) {
            const size_t end = item.what.rfind(".png");
            if (end != std::string::npos && item.what.rfind(prefix, 0) == 0)
                looks[spell] += item.what.substr(prefix.size(), end - prefix.size());
        }
    }
    return looks;
}

} // namespace

// End to end on offscreen OpenGL: the resumed first mission with every spell
// open. Each spell's button shows its ready look; the meteor's button, once
// pressed, its aimed look (a gold halo) while the player aims; the freeze and
// the repair cast, and then the meteor cast on the field, each cool under a
// dimmed look while the resurrection stays ready. No button is sent to a look
// its layout lacks.
TEST(ProgramMagicGl, EachSpellButtonShowsItsReadyAimedAndCoolingLooks)
{
    zdtest::cProgramRunner run;
    ASSERT_TRUE(makeProfileWithSpells(run));
    sBattleSaveData save = strongFieldWithARuin();
    for (const auto& [spell, cooldown] : firstCooldowns())
        save.spells[size_t(magicTypeFromString(spell))].cooldown.period = cooldown;
    ASSERT_TRUE(battletest::plantSave(run, encodeBattleSave(save)));

    const std::string script = std::string(battletest::kToSavedBattle) + kSpellLooksScript;
    const std::string trace = run.path("trace.txt");
    const std::string ready = run.path("ready.png");
    const std::string aimed = run.path("aimed.png");
    const std::string cooling = run.path("cooling.png");
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "151", "--fixed-dt", "0.05", "--seed", "11", "--input",
              run.writeFile("second.txt", script), "--trace", trace, "--screenshot", "116:" + ready,
              "--screenshot", "126:" + aimed, "--screenshot", "150:" + cooling, "--user-dir",
              run.path("user")});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();

    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(zdtest::traceEvents(lines, {"magic"}),
              (std::vector<std::string>{"magic\tarm meteor", "magic\tcast freeze",
                                        "magic\tcast repair", "magic\tcast meteor"}))
        << lines;
    EXPECT_EQ(lines.find("it == m_groups.end()"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("has no state group"), std::string::npos) << lines;
    const struct {
        const std::string& shot;
        std::map<std::string, std::string> looks;
        const char* golden;
    } shots[] = {
        {ready,
         {{"meteor", "out"}, {"resurrection", "out"}, {"freeze", "out"}, {"repair", "out"}},
         "game/magic/spells_ready.png"},
        {aimed,
         {{"meteor", "armed"}, {"resurrection", "out"}, {"freeze", "out"}, {"repair", "out"}},
         "game/magic/spells_aimed.png"},
        {cooling,
         {{"meteor", "cooling"},
          {"resurrection", "out"},
          {"freeze", "cooling"},
          {"repair", "cooling"}},
         "game/magic/spells_cooling.png"},
    };
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.golden);
        EXPECT_EQ(buttonLooks(zdtest::gui::drawnOnScreenshot(lines, shot.shot)), shot.looks);
        EXPECT_EQ(zdtest::gui::compareWithGolden(shot.shot, kSpellPanel,
                                                 std::filesystem::path(zdtest::sourceDir()) /
                                                     "tests" / "data" / shot.golden),
                  "");
    }
}
