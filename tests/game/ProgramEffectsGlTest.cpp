// End to end on OpenGL (SDL's offscreen driver): the battle's effects show on
// the field. The first mission's archer is bought and shoots the first
// goblins; the battle is run once with the shipped data and once with a copy
// whose soldier-hit effect file is empty (the manager refuses it and spawns
// nothing). Seeded and with a fixed frame time the two runs are the same game,
// so once the first hit spawns its effect the pictures differ, and only
// around the goblin hit. The picture with the hit on screen is kept.
#include "support/game/ProgramGlSupport.h"

#include "graphics/ImageDecoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The frame of the first trace line holding text, -1 without one.
int frameOf(const std::string& trace, const std::string& text)
{
    const size_t at = trace.find(text);
    if (at == std::string::npos)
        return -1;
    const size_t line = trace.rfind('\n', at);
    return std::atoi(trace.c_str() + (line == std::string::npos ? 0 : line + 1));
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
        spawned[withEffect ? 0 : 1] = frameOf(trace, "Load blaze: particles/hit_soldier.blaze");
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
