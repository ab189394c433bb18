// End to end on OpenGL (SDL's offscreen driver): the battle's effects show on
// the field. The first mission's archer is bought and shoots the first
// goblins; the battle is run once with the shipped data and once with a copy
// whose soldier-hit effect file is empty (the manager refuses it and spawns
// nothing). Seeded and with a fixed frame time the two runs are the same game,
// so once the first hit spawns its effect the pictures differ, and only
// around the goblin hit. The picture with the hit on screen is kept. The same
// way, an upgrade bought from a tower's pop-up while the battle runs plays
// its upgrade effect around that tower, and the picture of it is kept; and
// the kept picture of a flame tower burning goblins that the freeze spell
// holds shows the flames on them.
#include "support/ProgramRunner.h"
#include "support/game/ProgramGlSupport.h"

#include "graphics/ImageDecoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// forest_1's place 0 (250, 230) is at (218, 166) on the screen; the buy
// menu's archer button, then its check, at (184, 128). The battle is paused
// until the key after the purchase. The first spawn of an effect loads its
// file: the script waits for that and takes pictures 1, 2 and 8 frames on.
const std::string kFirstHit = std::string(battletest::kToBattle) +
                              "100 click 218 166\n"
                              "130 click 184 128\n"
                              "150 click 184 128\n"
                              "160 key SPACE\n"
                              "wait debug [ExplodingManager] Load blaze: "
                              "particles/hit_soldier.blaze\n"
                              "1 screenshot hit1.png\n"
                              "2 screenshot hit2.png\n"
                              "8 screenshot hit8.png\n";
const char* const kShots[] = {"hit1.png", "hit2.png", "hit8.png"};

struct sPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bgra;
};

sPicture readShot(const std::string& path)
{
    sPicture picture;
    const std::vector<uint8_t> png = zdtest::gui::readPictureFile(path);
    if (!png.empty())
        Engine::decodePngFamily(png.data(), png.size(), picture.width, picture.height,
                                picture.bgra);
    return picture;
}

// Where two pictures of one size differ by more than a few colour steps.
struct sDifference {
    int pixels = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

sDifference differenceOf(const sPicture& a, const sPicture& b)
{
    sDifference d;
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < a.width; ++x) {
            const size_t at = (size_t(y) * a.width + x) * 4;
            int most = 0;
            for (size_t c = 0; c < 3; ++c)
                most = std::max(most, std::abs(int(a.bgra[at + c]) - int(b.bgra[at + c])));
            if (most <= 12)
                continue;
            ++d.pixels;
            d.left = std::min(d.left, int(x));
            d.top = std::min(d.top, int(y));
            d.right = std::max(d.right, int(x));
            d.bottom = std::max(d.bottom, int(y));
        }
    return d;
}

} // namespace

TEST(ProgramEffectsGl, AHitsEffectShowsOverTheGoblinHitFromTheFrameAfterItsSpawn)
{
    std::vector<sPicture> shots[2];
    int spawned[2] = {-1, -1};
    for (const bool withEffect : {true, false}) {
        zdtest::cProgramRunner run;
        std::vector<std::string> args = {
            "--frames", "900",     "--fixed-dt", "0.016",   "--seed",
            "7",        "--input", "",           "--trace", run.path("trace.txt")};
        std::string script = kFirstHit;
        for (const char* shot : kShots)
            script.replace(script.find(shot), std::string(shot).size(), run.path(shot));
        args[7] = run.writeFile("input.txt", script);
        if (!withEffect) {
            namespace fs = std::filesystem;
            const fs::path data = run.path("data");
            fs::copy(zdtest::builtDataDir(), data, fs::copy_options::recursive);
            const fs::path effect = data / "particles" / "hit_soldier.blaze";
            ASSERT_TRUE(fs::exists(effect));
            std::ofstream(effect, std::ios::binary | std::ios::trunc);
            args.insert(args.end(), {"--data", data.string()});
        }
        const zdtest::sOffscreenRun result = zdtest::runOffscreen(run, args);
        if (result.noOpenGl)
            GTEST_SKIP() << "no OpenGL context here: " << run.output();
        ASSERT_EQ(result.code, 0) << run.output();
        const std::string trace = zdtest::readFile(run.path("trace.txt"));
        spawned[withEffect ? 0 : 1] =
            zdtest::traceFrameOf(trace, "Load blaze: particles/hit_soldier.blaze");
        EXPECT_EQ(trace.find("Particle 'particles/hit_soldier.blaze' can't be loaded") ==
                      std::string::npos,
                  withEffect)
            << trace;
        for (const char* shot : kShots) {
            shots[withEffect ? 0 : 1].push_back(readShot(run.path(shot)));
            ASSERT_EQ(shots[withEffect ? 0 : 1].back().width, 960u) << shot;
        }
        if (withEffect) {
            // On the field the sparks and the flash over the goblin.
            EXPECT_EQ(zdtest::compareScreenWithGolden(run.path("hit8.png"),
                                                      "game/battle_hit_effect.png",
                                                      {{{0, 70, 960, 370}, 0.02}}),
                      "");
        }
    }
    ASSERT_GT(spawned[0], 160);
    ASSERT_EQ(spawned[0], spawned[1]) << "the two runs are one game";
    for (size_t i = 1; i < std::size(kShots); ++i) {
        const sDifference d = differenceOf(shots[0][i], shots[1][i]);
        EXPECT_GT(d.pixels, 100) << kShots[i] << ": the effect is on screen";
        EXPECT_LT(d.right - d.left, 160) << kShots[i] << ": the effect stays by its goblin";
        EXPECT_LT(d.bottom - d.top, 160) << kShots[i] << ": the effect stays by its goblin";
    }
}

namespace
{

// A battle run: its folder, its trace (empty until the run ended well) and
// whether no OpenGL context could be had.
struct sEffectsBattle {
    zdtest::cProgramRunner run;
    std::string trace;
    bool noOpenGl = false;
};

// The saved battle resumed, every lesson learnt and these profile values
// planted, with the script after the resume question ("@" stands for the
// run's folder), on offscreen OpenGL, seeded, with a fixed frame time; `data`
// a data folder of its own (empty: the shipped one).
void playSavedBattle(sEffectsBattle& battle, const sBattleSaveData& save,
                     const std::map<std::string, int>& values, const std::string& script,
                     int frames, const std::string& data = {})
{
    zdtest::cProgramRunner& run = battle.run;
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
    ASSERT_TRUE(
        battletest::plantValues(run, {{"tutorial_complited", std::string(31, '1'), "String"}}));
    ASSERT_TRUE(battletest::plantInts(run, values));
    std::string full = std::string(battletest::kToSavedBattle) + script;
    for (size_t at = full.find("@"); at != std::string::npos; at = full.find("@"))
        full.replace(at, 1, run.path(""));
    std::vector<std::string> args = {"--frames",   std::to_string(frames),
                                     "--fixed-dt", "0.016",
                                     "--seed",     "7",
                                     "--input",    run.writeFile("second.txt", full),
                                     "--trace",    run.path("trace.txt"),
                                     "--user-dir", run.path("user")};
    if (!data.empty())
        args.insert(args.end(), {"--data", data});
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(run, args);
    battle.noOpenGl = result.noOpenGl;
    if (result.noOpenGl)
        return;
    ASSERT_EQ(result.code, 0) << run.output();
    battle.trace = zdtest::readFile(run.path("trace.txt"));
}

// A copy of the built data folder in the run's folder whose effect file
// `effect` is empty: the manager refuses it and spawns nothing.
std::string dataWithoutEffect(const zdtest::cProgramRunner& run, const std::string& effect)
{
    namespace fs = std::filesystem;
    const fs::path data = run.path("data");
    fs::copy(zdtest::builtDataDir(), data, fs::copy_options::recursive);
    const fs::path file = data / "particles" / (effect + ".blaze");
    EXPECT_TRUE(fs::exists(file)) << file;
    std::ofstream(file, std::ios::binary | std::ios::trunc);
    return data.string();
}

// The speed the battle ran at when the trace reached `frame`: its last
// "speed" line before, or at, that frame.
std::string speedAt(const std::string& trace, int frame)
{
    std::string speed;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || std::atoi(line.c_str()) > frame)
            continue;
        if (line.compare(tab + 1, 6, "speed\t") == 0)
            speed = line.substr(tab + 7);
    }
    return speed;
}

// The third mission with an experienced archer on place 0 (230, 260).
sBattleSaveData archerReadyForItsUpgrade()
{
    sBattleSaveData save = battletest::guardedThirdMission(0, 300);
    save.towers = battletest::towersOnPlaces({{0, "archer", 230, 260}}, 1000.0f);
    save.towers[0].experience = 1000.0f;
    return save;
}

// The archer's second sub-level bought in the shop: upgrades need it.
const std::map<std::string, int> kUpgradeValues = {{"tower_0_level_0_sublevel", 2}};

std::string archerUpgradeEffect();

// The upgrade battle played with the shipped data and with data whose
// upgrade effect is refused; `effect` is that effect's name.
void playUpgradeBothWays(const std::string& script, int frames, sEffectsBattle& shipped,
                         sEffectsBattle& without, std::string& effect)
{
    const sBattleSaveData save = archerReadyForItsUpgrade();
    playSavedBattle(shipped, save, kUpgradeValues, script, frames);
    if (shipped.noOpenGl)
        return;
    ASSERT_FALSE(shipped.trace.empty());
    effect = archerUpgradeEffect();
    ASSERT_FALSE(effect.empty());
    playSavedBattle(without, save, kUpgradeValues, script, frames,
                    dataWithoutEffect(without.run, effect));
}

// The effect game/towers.xml names for the archer's upgrade.
std::string archerUpgradeEffect()
{
    const std::unique_ptr<Engine::cXML> file = zdtest::gui::shippedXml("game/towers.xml");
    const Engine::cXML* towers = nullptr;
    const Engine::cXML* kind = nullptr;
    const Engine::cXML* archer = nullptr;
    if (!file->getChild("towers", towers) || !towers->getChild("tower_a", kind) ||
        !kind->getChild("archer", archer))
        return {};
    return wideToUtf8(archer->getAttribute("upgrade_effect"));
}

} // namespace

// The archer on the third mission's place 0 (230, 260) stands at (198, 196)
// on the screen; its pop-up's upgrade button is 92 above it. The battle runs
// at normal speed from frame 110: the upgrade is bought at frame 180 and its
// stars circle the tower a dozen frames later.
TEST(ProgramEffectsGl, AnUpgradeBoughtWhileTheBattleRunsPlaysItsEffectAroundTheTower)
{
    const std::string script = "110 key SPACE\n"
                               "150 click 198 196\n"
                               "180 click 198 104\n"
                               "192 screenshot @upgrade.png\n";
    sEffectsBattle shipped, without;
    std::string effect;
    playUpgradeBothWays(script, 200, shipped, without, effect);
    if (shipped.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here";
    ASSERT_FALSE(without.trace.empty());

    // Bought while the battle ran, the upgrade spawned its effect once.
    const int spawned = zdtest::traceFrameOf(shipped.trace, "effect\t" + effect);
    EXPECT_GT(spawned, 180) << shipped.trace;
    EXPECT_EQ(speedAt(shipped.trace, spawned), "normal") << shipped.trace;
    const std::vector<std::string> effects = zdtest::traceEvents(shipped.trace, {"effect"});
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "effect\t" + effect), 1) << shipped.trace;
    EXPECT_NE(without.trace.find("Particle 'particles/" + effect + ".blaze' can't be loaded"),
              std::string::npos)
        << without.trace;

    // Its stars show around the tower, and nowhere else.
    const sPicture with = readShot(shipped.run.path("upgrade.png"));
    const sPicture plain = readShot(without.run.path("upgrade.png"));
    ASSERT_EQ(with.width, 960u);
    ASSERT_EQ(plain.width, 960u);
    const sDifference d = differenceOf(with, plain);
    EXPECT_GT(d.pixels, 300);
    EXPECT_TRUE(d.left > 198 - 90 && d.right < 198 + 90 && d.top > 196 - 110 && d.bottom < 196 + 70)
        << d.left << " " << d.top << " " << d.right << " " << d.bottom;
    EXPECT_EQ(zdtest::compareScreenWithGolden(shipped.run.path("upgrade.png"),
                                              "game/battle_upgrade_effect.png",
                                              {{{0, 70, 960, 370}, 0.02}}),
              "");
}

// A flame tower on the third mission's place 0 and the freeze spell cast at
// frame 570 (its button at (184, 604)), as the first goblins come in reach:
// the tower's flames land on the frozen goblins and burn on them.
TEST(ProgramEffectsGl, AFlameTowerBurnsTheGoblinsTheFreezeHolds)
{
    sBattleSaveData save = battletest::guardedThirdMission(0, 300);
    save.towers = battletest::towersOnPlaces({{1, "flame", 230, 260}}, 1000.0f);
    sEffectsBattle battle;
    playSavedBattle(battle, save, {{"main_mission_opened", 10}},
                    "110 key SPACE\n570 click 184 604\n608 screenshot @burning.png\n", 610);
    if (battle.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here";
    ASSERT_FALSE(battle.trace.empty());
    const int cast = zdtest::traceFrameOf(battle.trace, "magic\tcast freeze");
    ASSERT_GT(cast, 570) << battle.trace;
    for (const char* effect : {"effect\tflame_2", "effect\tenemy_in_fire"}) {
        const int spawned = zdtest::traceFrameOf(battle.trace, effect);
        EXPECT_TRUE(spawned > cast && spawned < 608) << effect << " at " << spawned;
    }
    EXPECT_EQ(zdtest::compareScreenWithGolden(battle.run.path("burning.png"),
                                              "game/battle_burning_frozen.png",
                                              {{{0, 70, 960, 370}, 0.02}}),
              "");
}

namespace
{

// Pixels that differ between two pictures within a box around a point.
int differingAround(const sPicture& a, const sPicture& b, int x, int y, int reach)
{
    int pixels = 0;
    for (int row = std::max(0, y - reach); row < std::min(int(a.height), y + reach); ++row)
        for (int column = std::max(0, x - reach); column < std::min(int(a.width), x + reach);
             ++column) {
            const size_t at = (size_t(row) * a.width + size_t(column)) * 4;
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(int(a.bgra[at + c]) - int(b.bgra[at + c])) > 12) {
                    ++pixels;
                    break;
                }
        }
    return pixels;
}

} // namespace

// The first mission's lesson holds the battle paused while the player buys
// the archer on place 0 (at (218, 166) on the screen) at frame 150. Played
// once with the shipped data and once without the build effect's file: the
// effect shows around the new tower three frames on, and by frame 290, the
// battle still paused, it has played out: the place looks as without it,
// no flat white disc left over the tower's base.
TEST(ProgramEffectsGl, ATowerBuiltInThePausePlaysItsBuildEffectOut)
{
    const std::string effect = "appearance_star";
    const std::string script = std::string(battletest::kToBattle) + "100 click 218 166\n"
                                                                    "130 click 184 128\n"
                                                                    "150 click 184 128\n"
                                                                    "153 screenshot @built.png\n"
                                                                    "290 screenshot @later.png\n";
    sPicture built[2], later[2];
    for (const bool withEffect : {true, false}) {
        zdtest::cProgramRunner run;
        std::string full = script;
        for (size_t at = full.find("@"); at != std::string::npos; at = full.find("@"))
            full.replace(at, 1, run.path(""));
        std::vector<std::string> args = {"--frames",   "300",
                                         "--fixed-dt", "0.016",
                                         "--seed",     "5",
                                         "--input",    run.writeFile("input.txt", full),
                                         "--trace",    run.path("trace.txt")};
        if (!withEffect)
            args.insert(args.end(), {"--data", dataWithoutEffect(run, effect)});
        const zdtest::sOffscreenRun result = zdtest::runOffscreen(run, args);
        if (result.noOpenGl)
            GTEST_SKIP() << "no OpenGL context here: " << run.output();
        ASSERT_EQ(result.code, 0) << run.output();
        const std::string trace = zdtest::readFile(run.path("trace.txt"));
        if (withEffect) {
            EXPECT_EQ(zdtest::traceFrameOf(trace, "effect\t" + effect), 150) << trace;
            EXPECT_EQ(speedAt(trace, 290), "paused") << trace;
        }
        built[withEffect ? 0 : 1] = readShot(run.path("built.png"));
        later[withEffect ? 0 : 1] = readShot(run.path("later.png"));
        ASSERT_EQ(built[withEffect ? 0 : 1].width, 960u);
        ASSERT_EQ(later[withEffect ? 0 : 1].width, 960u);
    }
    EXPECT_GT(differingAround(built[0], built[1], 218, 166, 60), 300) << "the effect is on";
    EXPECT_LT(differingAround(later[0], later[1], 218, 166, 60), 20) << "and over";
}

// The archer on the third mission's place 0 (at (198, 196) on the screen) is
// upgraded from its pop-up while the resumed battle stays paused: the
// upgrade's effect shows around it a dozen frames on, and has played out by
// frame 400, the battle still paused.
TEST(ProgramEffectsGl, AnUpgradeBoughtInThePausePlaysItsEffectOut)
{
    const std::string script = "150 click 198 196\n"
                               "180 click 198 104\n"
                               "192 screenshot @upgrade.png\n"
                               "400 screenshot @later.png\n";
    sEffectsBattle shipped, without;
    std::string effect;
    playUpgradeBothWays(script, 410, shipped, without, effect);
    if (shipped.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here";
    ASSERT_FALSE(without.trace.empty());
    const int spawned = zdtest::traceFrameOf(shipped.trace, "effect\t" + effect);
    EXPECT_GT(spawned, 180) << shipped.trace;
    EXPECT_EQ(speedAt(shipped.trace, 400), "paused") << shipped.trace;

    const sPicture shots[2][2] = {
        {readShot(shipped.run.path("upgrade.png")), readShot(without.run.path("upgrade.png"))},
        {readShot(shipped.run.path("later.png")), readShot(without.run.path("later.png"))}};
    for (const auto& pair : shots)
        for (const sPicture& shot : pair)
            ASSERT_EQ(shot.width, 960u);
    EXPECT_GT(differingAround(shots[0][0], shots[0][1], 198, 170, 90), 300) << "the effect is on";
    EXPECT_LT(differingAround(shots[1][0], shots[1][1], 198, 170, 90), 20) << "and over";
}
