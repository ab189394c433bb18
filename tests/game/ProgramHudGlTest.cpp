// End to end on OpenGL (SDL's offscreen driver): a saved battle of the third
// forest mission with two hurt towers, resumed at its second wave and played
// at fast speed, shows the battle interface: the info panel with the castle's
// health, the battle money, the wave count and the result bar, and the
// towers' health bars tinted by their damage with their hearts beside them.
// The castle is saved invulnerable so that the picture does not depend on
// when it would fall. The picture is compared with the kept one
// (ZD_WRITE_GOLDEN=1 writes it anew; look at it before keeping it).
#include "support/game/ProgramBattleSupport.h"

#include "graphics/ImageDecoding.h"
#include "graphics/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

const std::filesystem::path golden =
    std::filesystem::path(ZD_SOURCE_DIR) / "tests" / "data" / "game" / "battle_hud_forest_3.png";

std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(ProgramHudGl, BarsAndInfoPanelOfABattleInProgress)
{
    zdtest::cProgramRunner run;
    // A first battle makes the profile the save belongs to.
    ASSERT_EQ(run.run({"--headless", "--frames", "120", "--fixed-dt", "0.016", "--input",
                       run.writeFile("first.txt", battletest::kToBattle), "--user-dir",
                       run.path("user")}),
              0)
        << run.output();
    sBattleSaveData save;
    save.mission = "forest_3";
    save.wave = 1;
    save.castle.health = 100.0f;
    save.castle.invulnerability = {10000.0f, 10000.0f, 0.0f};
    save.money = 300;
    // An archer at two thirds of its health and a second one badly hurt, on
    // the places beside the paths.
    const struct {
        int place;
        float x, y, health;
    } towers[] = {{1, 420.0f, 330.0f, 60.0f}, {3, 600.0f, 380.0f, 25.0f}};
    for (const auto& t : towers) {
        sSavedTower tower;
        tower.type = 0;
        tower.node = "archer";
        tower.place = t.place;
        tower.x = t.x;
        tower.y = t.y;
        tower.health = t.health;
        tower.experience = 20.0f;
        save.towers.push_back(tower);
    }
    ASSERT_TRUE(battletest::plantSave(run, encodeBattleSave(save)));

    // Key 2: out of the pause at fast speed.
    const std::string script = std::string(battletest::kToSavedBattle) + "110 key 2\n";
    const std::string shot = run.path("battle.png");
    const int code = run.runWithEnvironment(
        {"SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0"},
        {"--frames", "651", "--fixed-dt", "0.06", "--seed", "7", "--input",
         run.writeFile("second.txt", script), "--trace", run.path("trace.txt"), "--user-dir",
         run.path("user"), "--screenshot", "650:" + shot});
    if (code != 0 && run.output().find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(code, 0) << run.output();
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    EXPECT_EQ(zdtest::traceEvents(trace, {"battle", "wave"}),
              (std::vector<std::string>{"wave\t2", "battle\tstart forest_3", "wave\t3"}))
        << trace;

    const std::vector<uint8_t> png = readBytes(shot);
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bgra;
    Engine::decodePngFamily(png.data(), png.size(), width, height, bgra);
    ASSERT_EQ(width, 960u);
    ASSERT_EQ(height, 640u);
    if (const char* write = std::getenv("ZD_WRITE_GOLDEN"); write != nullptr && *write == '1') {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    const std::vector<uint8_t> kept = readBytes(golden.string());
    ASSERT_FALSE(kept.empty()) << "no picture at " << golden;
    uint32_t keptWidth = 0;
    uint32_t keptHeight = 0;
    std::vector<uint8_t> expected;
    Engine::decodePngFamily(kept.data(), kept.size(), keptWidth, keptHeight, expected);
    ASSERT_EQ(keptWidth, width);
    ASSERT_EQ(keptHeight, height);
    // Rasterisers may differ on edge pixels by a step or two.
    size_t off = 0;
    for (size_t i = 0; i < bgra.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(int(bgra[i + c]) - int(expected[i + c])) > 6) {
                ++off;
                break;
            }
        }
    }
    EXPECT_LE(off, size_t(width) * height / 100) << "pixels differing from " << golden;
}
