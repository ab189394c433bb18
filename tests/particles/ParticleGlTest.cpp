// A burst of the game's hit spark and explosion on a real OpenGL context
// (SDL's offscreen driver), through the kit's device over the GPU layer:
// additive and alpha-blended layers, textures from the embedded TGA
// pictures. The frame is compared with a committed picture that was checked
// by eye (tests/data/particles/burst.png; ZD_WRITE_GOLDEN=1 writes it anew
// and fails).
#include "particles/ParticleTestSupport.h"
#include "support/BuildPaths.h"
#include "support/platform/gpu/GlTestDevice.h"
#include "support/ui/GoldenPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#if defined(ZD_HAVE_TOOLS)

using namespace BlazeParticles;
using namespace Engine::platform::gpu;

namespace
{

constexpr uint32_t kWidth = 192;
constexpr uint32_t kHeight = 128;

const std::filesystem::path particleGolden =
    std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / "particles" / "burst.png";

} // namespace

TEST(ParticleGl, ABurstOfSparksAndAnExplosionMatchesThePicture)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    sPresentParameters params;
    params.width = kWidth;
    params.height = kHeight;
    params.vsync = false;
    std::string why;
    std::unique_ptr<iDevice> gpu = createOffscreenGlDevice(params, why);
    if (!gpu)
        GTEST_SKIP() << "no OpenGL context: " << why;
    const std::array<float, 16> projection = glTest::orthoYDown(float(kWidth), float(kHeight));
    gpu->setTransform(kTransformProjection, projection.data());
    gpu->setRenderState(kRsZEnable, 0);
    gpu->setRenderState(kRsCullMode, kCullNone);
    gpu->setRenderState(kRsLighting, 0);
    gpu->setTextureStageState(0, kTssColorOp, kTopModulate);
    gpu->setTextureStageState(0, kTssColorArg1, kTaTexture);
    gpu->setTextureStageState(0, kTssColorArg2, kTaDiffuse);
    gpu->setTextureStageState(0, kTssAlphaOp, kTopModulate);
    gpu->setTextureStageState(0, kTssAlphaArg1, kTaTexture);
    gpu->setTextureStageState(0, kTssAlphaArg2, kTaDiffuse);
    gpu->clear(kClearTarget, 0xFF202838, 0.0f, 0);

    auto device = CreateGraphicsDevice(*gpu, nullptr);
    auto library = CreateParticleLibrary(kBlazeSdkVersion, kLibraryShortVertices);
    auto loader = CreateBitmapsFileLoader(device.get());
    library->InitGraphics(device.get(), loader.get());
    SeedRandom(2024);
    const std::filesystem::path data = std::filesystem::path(zdtest::builtDataDir()) / "particles";
    auto explosion = library->LoadBlazeFile((data / "explosion.blaze").string().c_str());
    auto sparks = library->LoadBlazeFile((data / "hit_spark.blaze").string().c_str());
    explosion->CreateTextures();
    sparks->CreateTextures();
    auto boom = explosion->CreateEmitter("explosion");
    auto hit = sparks->CreateEmitter("hit_spark");
    for (int step = 0; step < 12; ++step) {
        const float t = float(step) / 60.0f;
        boom->Move(t, 1.0f / 60.0f, 64.0f, 64.0f, 0.0f, true);
        hit->Move(t, 1.0f / 60.0f, 144.0f, 64.0f, 0.0f, true);
    }
    EXPECT_GT(boom->Render(), 20);
    EXPECT_GT(hit->Render(), 10);
    library->Flush();

    std::vector<uint8_t> bgra;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(gpu->readBackBuffer(bgra, w, h));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    // Far corners keep the background; both effects lit their centres.
    EXPECT_EQ(bgra[0], 0x38);
    EXPECT_EQ(bgra[2], 0x20);
    auto brightness = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = bgra.data() + (size_t(y) * w + x) * 4;
        return int(p[0]) + p[1] + p[2];
    };
    EXPECT_GT(brightness(64, 64), 0x38 + 0x28 + 0x20 + 150);
    // The sparks have flown out from their centre in thin streaks.
    int streaks = 0;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 100; x < w; ++x)
            streaks += brightness(x, y) > 0x38 + 0x28 + 0x20 + 60 ? 1 : 0;
    }
    EXPECT_GT(streaks, 40);

    // The explosion's cloud and the sparks' fan move with the rasteriser's
    // rounding; the background around them stays still.
    const std::vector<zdtest::gui::sLooseArea> moving = {{{8, 8, 112, 112}, 0.03},
                                                         {{96, 0, 96, 128}, 0.03}};
    EXPECT_EQ(zdtest::gui::compareWithGolden(bgra, w, h, {0, 0, w, h}, particleGolden, moving), "");
}

#endif
