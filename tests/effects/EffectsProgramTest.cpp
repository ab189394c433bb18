// The effects demo on the engine: every shipped effect of the catalogue loads,
// spawns and plays in a scripted headless run, and on offscreen OpenGL the
// screen full of effects matches a picture that was checked by eye
// (tests/data/effects/effects_demo.png; ZD_WRITE_GOLDEN=1 writes it anew and
// fails).
#include "graphics/ImageDecoding.h"
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"
#include "support/ui/GoldenPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#if defined(ZD_HAVE_TOOLS)

namespace
{

const std::filesystem::path effectsGolden =
    std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / "effects" / "effects_demo.png";

std::vector<std::string> demoArgs(zdtest::cProgramRunner& run, const std::string& trace)
{
    return {"--frames",   "26",         "--fixed-dt", "0.016", "--data", zdtest::builtDataDir(),
            "--user-dir", run.folder(), "--trace",    trace};
}

// The demo's picture at frame 25 on offscreen OpenGL, decoded to BGRA;
// false (with the reason) when this machine has no OpenGL context.
bool screenOnGl(const std::vector<std::string>& extra, std::vector<uint8_t>& bgra,
                std::string& reason)
{
    zdtest::cProgramRunner run;
    const std::string shot = run.path("shot.png");
    std::vector<std::string> args = demoArgs(run, run.path("trace.txt"));
    args.insert(args.end(), {"--screenshot", "25:" + shot});
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string output = run.path("output.txt");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    const int result = zdtest::runProgram(zdtest::effectsDemo(), args, output);
    unsetenv("LSAN_OPTIONS");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (result != 0) {
        reason = zdtest::readFile(output);
        return false;
    }
    const std::string png = zdtest::readFile(shot);
    uint32_t w = 0, h = 0;
    Engine::decodePngFamily(reinterpret_cast<const uint8_t*>(png.data()), png.size(), w, h, bgra);
    return true;
}

} // namespace

TEST(EffectsProgram, EveryShippedEffectSpawnsAndPlaysHeadless)
{
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    std::vector<std::string> args = demoArgs(run, trace);
    args.push_back("--headless");
    const std::string output = run.path("output.txt");
    ASSERT_EQ(zdtest::runProgram(zdtest::effectsDemo(), args, output), 0)
        << zdtest::readFile(output);
    const std::vector<std::string> events =
        zdtest::traceEvents(zdtest::readFile(trace), {"effects"});
    ASSERT_EQ(events.size(), 2u);
    int spawned = 0, names = 0, particles = 0;
    ASSERT_EQ(std::sscanf(events[0].c_str(), "effects\tspawned %d of %d", &spawned, &names), 2);
    EXPECT_EQ(spawned, names) << "every catalogue effect made an emitter";
    EXPECT_GE(names, 40);
    ASSERT_EQ(std::sscanf(events[1].c_str(), "effects\tparticles %d", &particles), 1);
    EXPECT_GT(particles, 300);
    EXPECT_EQ(zdtest::readFile(trace).find("can't be loaded"), std::string::npos);
}

TEST(EffectsProgram, AScreenFullOfEffectsOnOffscreenOpenGlMatchesThePicture)
{
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    const std::string shot = run.path("shot.png");
    std::vector<std::string> args = demoArgs(run, trace);
    args.insert(args.end(), {"--screenshot", "25:" + shot});
    const std::string output = run.path("output.txt");
    // Mesa keeps driver state it never frees (see ProgramRunTest); the
    // headless run checks the program's own memory.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    const int result = zdtest::runProgram(zdtest::effectsDemo(), args, output);
    unsetenv("LSAN_OPTIONS");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (result != 0 && zdtest::readFile(output).find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context here: " << zdtest::readFile(output);
    ASSERT_EQ(result, 0) << zdtest::readFile(output);

    const std::string png = zdtest::readFile(shot);
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> bgra;
    ASSERT_NO_THROW(Engine::decodePngFamily(reinterpret_cast<const uint8_t*>(png.data()),
                                            png.size(), w, h, bgra));
    // Lit pixels: the background is a flat dark blue, so a blank or thinly
    // drawn frame fails here before the comparison.
    size_t lit = 0;
    for (size_t i = 0; i + 3 < bgra.size(); i += 4)
        lit += int(bgra[i]) + bgra[i + 1] + bgra[i + 2] > 0x29 + 0x1C + 0x17 + 60;
    EXPECT_GT(lit, size_t(w) * h / 20);
    // Particles cover the whole screen, and optimisation levels may move one
    // by a fraction of a pixel: every pixel lies in the moving area.
    EXPECT_EQ(zdtest::gui::compareWithGolden(bgra, w, h, {0, 0, w, h}, effectsGolden,
                                             {{{0, 0, w, h}, 0.03}}),
              "");
}

// A seeded run draws its particles from the seed: the same seed gives the
// same picture to the pixel, another seed another picture.
TEST(EffectsProgram, TheSeedChoosesTheParticlesAndRepeatsThemExactly)
{
    std::vector<uint8_t> first, again, other;
    std::string reason;
    if (!screenOnGl({"--seed", "3"}, first, reason)) {
        if (reason.find("OpenGL") != std::string::npos)
            GTEST_SKIP() << "no OpenGL context here: " << reason;
        FAIL() << reason;
    }
    ASSERT_TRUE(screenOnGl({"--seed", "3"}, again, reason)) << reason;
    ASSERT_TRUE(screenOnGl({"--seed", "4"}, other, reason)) << reason;
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == again) << "the same seed drew another picture";
    ASSERT_EQ(first.size(), other.size());
    size_t differing = 0;
    for (size_t i = 0; i < first.size(); i += 4)
        differing +=
            first[i] != other[i] || first[i + 1] != other[i + 1] || first[i + 2] != other[i + 2];
    EXPECT_GT(differing, first.size() / 4 / 100) << "another seed, yet the same particles";
}

#endif
