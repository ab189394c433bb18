// The graphics device on the recording null device: presentation modes and
// their geometry, the states it sets, the frame sequence, the mode switch,
// light configurations, coordinate conversions and screenshots.
#include "support/graphics/GraphicsTestSupport.h"

#include "TextConversions.h"
#include "graphics/ImageDecoding.h"
#include "support/AllocationCounter.h"
#include "support/graphics/OverlayTestServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace Engine;
using namespace Engine::platform::gpu;
using graphicsTest::sGraphicsFixture;

namespace
{

// Each case sets the desktop size and expects a logical height of 600 with the width following the
// desktop's aspect. Portrait desktops instead keep width 800. For 1920 x 1080 the scale is 1080 /
// 600 = 1.8 and the width is 600 * 1920 / 1080 = 1066.67, truncated to 1066. The 4:3 area is 1440
// x 1080, with (1920 - 1440) / 2 = 240 pixels to its left.
TEST(GraphicsTest, FullScreenTakesTheDesktopAspectAndKeepsTheHeight)
{
    struct sCase {
        int desktopW, desktopH;
        float scale;
        int width, height;
        int areaW, areaH;
        float offsetX, offsetY;
    };
    // 1024 x 768 is already 4:3, so the scale is 768 / 600 = 1.28, the width is 800 and there is
    // no offset. For 768 x 1024 the scale is 768 / 800 = 0.96 and the height is 800 * 1024 / 768,
    // truncated to 1066. The area is 768 x 576, offset by (1024 - 576) / 2 = 224.
    const sCase cases[] = {
        {1920, 1080, 1.8f, 1066, 600, 1440, 1080, 240.0f, 0.0f},
        {1024, 768, 1.28f, 800, 600, 1024, 768, 0.0f, 0.0f},
        // A portrait desktop keeps the width and extends the height.
        {768, 1024, 0.96f, 800, 1066, 768, 576, 0.0f, 224.0f},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, since the desktop must be set before create and a second
        // live device is refused.
        sGraphicsFixture f;
        f.host.desktopWidth = c.desktopW;
        f.host.desktopHeight = c.desktopH;
        f.settings.setSetting("graphics", "fullscreen", "1");
        f.create();
        EXPECT_TRUE(f.graphics->isFullscreen());
        EXPECT_FLOAT_EQ(c.scale, f.graphics->getScale()) << c.desktopW;
        EXPECT_EQ(c.width, f.graphics->getWidth()) << c.desktopW;
        EXPECT_EQ(c.height, f.graphics->getHeight()) << c.desktopW;
        int areaW = 0, areaH = 0;
        float ox = 0, oy = 0;
        f.graphics->areaOf(areaW, areaH, ox, oy);
        EXPECT_EQ(c.areaW, areaW);
        EXPECT_EQ(c.areaH, areaH);
        EXPECT_FLOAT_EQ(c.offsetX, ox);
        EXPECT_FLOAT_EQ(c.offsetY, oy);
        // The back buffer takes the desktop's width, not the logical width, and the device is not
        // windowed.
        EXPECT_EQ(uint32_t(c.desktopW), f.graphics->getDevice()->presentParameters().width);
        EXPECT_FALSE(f.graphics->getDevice()->presentParameters().windowed);
    }
}

TEST(GraphicsTest, AWindowThatDoesNotFitStartsInFullScreenAndSaysSo)
{
    sGraphicsFixture f;
    f.host.workWidth = 800; // the frame makes the window wider than this
    f.create();
    // The framed window exceeds the work area, so the device starts full screen and stores
    // fullscreen as "1". Its first host call reports full screen at 1920 x 1080.
    EXPECT_TRUE(f.graphics->isFullscreen());
    EXPECT_EQ("1", f.settings.setting("graphics", "fullscreen"));
    EXPECT_EQ("fullscreen 1920x1080", f.host.calls.front());
}

TEST(GraphicsTest, WindowedModeUsesTheConfiguredSizeAndTheSettingsAreWrittenBack)
{
    sGraphicsFixture f;
    f.settings.setSetting("graphics", "width", "1024");
    f.settings.setSetting("graphics", "height", "700");
    // An unrelated setting, used to check that it survives the write-back.
    f.settings.setSetting("graphics", "reserve_sprite_count", "77");
    f.create();
    EXPECT_FALSE(f.graphics->isFullscreen());
    EXPECT_EQ(1024, f.graphics->getWidth());
    EXPECT_EQ(700, f.graphics->getHeight());
    // In windowed mode the configured size is the logical size and the scale is 1.
    EXPECT_FLOAT_EQ(1.0f, f.graphics->getScale());
    EXPECT_EQ("window 1024x700", f.host.calls.front());
    // Destroying the graphics object writes the settings back: fullscreen becomes "0" and
    // reserve_sprite_count keeps 77.
    f.graphics.reset();
    EXPECT_EQ("0", f.settings.setting("graphics", "fullscreen"));
    EXPECT_EQ("77", f.settings.setting("graphics", "reserve_sprite_count"));
}

TEST(GraphicsTest, ConstructionSetsTheStatesTheEngineAssumes)
{
    sGraphicsFixture f;
    f.create();
    iDevice& d = *f.graphics->getDevice();
    // Blending uses source alpha and inverse source alpha. The alpha test passes only values above
    // 0, so fully transparent pixels are skipped.
    EXPECT_EQ(1u, d.getRenderState(kRsAlphaBlendEnable));
    EXPECT_EQ(1u, d.getRenderState(kRsAlphaTestEnable));
    EXPECT_EQ(uint32_t(kCmpGreater), d.getRenderState(kRsAlphaFunc));
    EXPECT_EQ(0u, d.getRenderState(kRsAlphaRef));
    EXPECT_EQ(uint32_t(kBlendSrcAlpha), d.getRenderState(kRsSrcBlend));
    EXPECT_EQ(uint32_t(kBlendInvSrcAlpha), d.getRenderState(kRsDestBlend));
    // Depth testing and culling are both off.
    EXPECT_EQ(0u, d.getRenderState(kRsZEnable));
    EXPECT_EQ(uint32_t(kCullNone), d.getRenderState(kRsCullMode));
    // Texture stage 0 modulates colour with the diffuse colour as its first argument. It takes the
    // texture as its second alpha argument and clamps u.
    EXPECT_EQ(uint32_t(kTopModulate), d.getTextureStageState(0, kTssColorOp));
    EXPECT_EQ(uint32_t(kTaDiffuse), d.getTextureStageState(0, kTssColorArg1));
    EXPECT_EQ(uint32_t(kTaTexture), d.getTextureStageState(0, kTssAlphaArg2));
    EXPECT_EQ(uint32_t(kTaddressClamp), d.getTextureStageState(0, kTssAddressU));
    // The projection maps the logical screen with y downward.
    const cMatrix4& p = *f.graphics->getProjectionMatrix();
    // The corners of the 800 x 600 logical screen map as follows: (800, 600) lands at (1, -1) and
    // (0, 0) at (-1, 1), so y grows downward on screen.
    cVector3 bottomRight = p.transformPoint(cVector3(800, 600, 0));
    EXPECT_FLOAT_EQ(1.0f, bottomRight.x);
    EXPECT_FLOAT_EQ(-1.0f, bottomRight.y);
    cVector3 topLeft = p.transformPoint(cVector3(0, 0, 0));
    EXPECT_FLOAT_EQ(-1.0f, topLeft.x);
    EXPECT_FLOAT_EQ(1.0f, topLeft.y);
}

TEST(GraphicsTest, RenderFrameClearsWithTheBackColourUnlessTrianglesAreShown)
{
    for (bool showTriangles : {false, true}) {
        sGraphicsFixture f;
        // Constants, not settings, drive these two switches, and each pass builds its own fixture.
        f.settings.setConstant("graphics", "back_color", "FF336699");
        f.settings.setConstant("graphics", "show_triangles", showTriangles ? "1" : "0");
        f.create();
        f.graphics->beginFrame();
        f.graphics->renderFrame();
        std::vector<uint8_t> bgra;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(f.graphics->getDevice()->readBackBuffer(bgra, w, h));
        // readBackBuffer returns blue, green, red, alpha bytes, so the first pixel is reassembled
        // as ARGB from bytes 3, 2, 1 and 0.
        uint32_t color =
            uint32_t(bgra[3]) << 24 | uint32_t(bgra[2]) << 16 | uint32_t(bgra[1]) << 8 | bgra[0];
        // With triangles shown, the frame is cleared to opaque black instead of the back colour.
        EXPECT_EQ(showTriangles ? 0xFF000000u : 0xFF336699u, color);
    }
}

// The device's frame allocates nothing, with or without the frame-rate,
// triangle and pointer overlay drawn: after the first frames have sized the buffers, a frame's
// work reuses them.
TEST(GraphicsTest, AFrameAllocatesNothingWithOrWithoutTheOverlay)
{
    {
        // A guard for the check below. One make_unique must count as exactly one allocation,
        // otherwise a later count of zero would prove nothing.
        const zdtest::cAllocationCounter counter;
        const auto held = std::make_unique<int>(1);
        ASSERT_EQ(1u, counter.count()) << "the allocation hook counts nothing";
    }
    // The pointer's lines need a logic service.
    const graphicsTest::cOverlayLogic logic(30.0f, cVector2(10.5f, 20.0f));
    for (const bool overlay : {false, true}) {
        sGraphicsFixture f;
        // All three overlays switch together: off in the first pass and on in the second.
        f.settings.setConstant("graphics", "show_fps", overlay ? "1" : "0");
        f.settings.setConstant("graphics", "show_triangles", overlay ? "1" : "0");
        f.settings.setConstant("graphics", "show_cursor_pos", overlay ? "1" : "0");
        f.create();
        // One frame is beginFrame, renderFrame and endFrame, in that order.
        const auto frame = [&f] {
            f.graphics->beginFrame();
            f.graphics->renderFrame();
            f.graphics->endFrame();
        };
        // Three unmeasured frames come first, so the buffers already have their size when counting
        // starts.
        for (int i = 0; i < 3; ++i)
            frame();
        // The counter counts from its construction, so only the ten frames below are measured.
        const zdtest::cAllocationCounter counter;
        for (int i = 0; i < 10; ++i)
            frame();
        EXPECT_EQ(0u, counter.count()) << (overlay ? "with" : "without") << " the overlay";
        // Confirms the overlay text was drawn in the second pass, so the zero count there covers
        // the overlay's work.
        EXPECT_EQ(overlay, f.graphics->hasOverlayFace()) << "the text was drawn";
    }
}

TEST(GraphicsTest, AModeSwitchResetsTheDeviceOnceAtTheFrameEnd)
{
    sGraphicsFixture f;
    f.create();
    // Resets are read after creation, so only the ones caused by the switch are compared.
    uint64_t resets = f.recorder().stats().resets;
    // The setting is changed after the request, and after the frame end the device is full screen.
    // So the value read at the switch is the one set after requesting it.
    f.graphics->requestModeSwitch(true);
    f.settings.setSetting("graphics", "fullscreen", "1");
    f.graphics->endFrame();
    EXPECT_EQ(resets + 1, f.recorder().stats().resets);
    EXPECT_FALSE(f.graphics->isModeSwitchRequested());
    EXPECT_TRUE(f.graphics->isFullscreen());
    // A second frame end adds no reset, because the request was cleared by the first.
    f.graphics->endFrame();
    EXPECT_EQ(resets + 1, f.recorder().stats().resets);
}

TEST(GraphicsTest, CoordinatesMapThroughTheFourThirdsAreaInFullScreen)
{
    sGraphicsFixture f;
    // The mappings below fit a 1440-pixel-wide area starting at window x 240, with a scale of 1440
    // / 800 = 1.8.
    f.settings.setSetting("graphics", "fullscreen", "1");
    f.create();
    cVector2 scene;
    // Window x 240 is the area's left edge and maps to scene 0. x 1680 = 240 + 1440 is its right
    // edge and maps to 800, and y 1080 maps to 600.
    f.graphics->windowToScene(cVector2(240, 0), scene);
    EXPECT_FLOAT_EQ(0.0f, scene.x);
    EXPECT_FLOAT_EQ(0.0f, scene.y);
    f.graphics->windowToScene(cVector2(1680, 1080), scene);
    EXPECT_FLOAT_EQ(800.0f, scene.x);
    EXPECT_FLOAT_EQ(600.0f, scene.y);
    // The full-screen device is destroyed before the windowed one is created, because a second
    // live device is refused.
    f.graphics.reset();

    sGraphicsFixture windowed;
    windowed.create();
    // In windowed mode window and scene coordinates are the same. sceneToScreen adds 100 to x and
    // 50 to y, so (12, 34) becomes (112, 84).
    windowed.graphics->windowToScene(cVector2(12, 34), scene);
    EXPECT_EQ(cVector2(12, 34), scene);
    cVector2 screen;
    windowed.graphics->sceneToScreen(cVector2(12, 34), screen);
    EXPECT_EQ(cVector2(112, 84), screen);
}

TEST(GraphicsTest, LightConfigurationsAreReadAndDirectionsTurnedAndNormalised)
{
    sGraphicsFixture f;
    // lightConfig's count makes two configurations. lights0 gives the first one two lights, and
    // only light 0 has keys.
    f.settings.setConstant("lightConfig", "count", "2");
    f.settings.setConstant("lights0", "count", "2");
    f.settings.setConstant("lights0", "ambient", "FF102030");
    f.settings.setConstant("lights0", "light_0_type", "3");
    f.settings.setConstant("lights0", "light_0_direction", "0 2 0");
    f.settings.setConstant("lights0", "light_0_range", "12.5");
    f.create();
    const auto& configs = f.graphics->lightConfigs();
    ASSERT_EQ(2u, configs.size());
    ASSERT_EQ(2u, configs[0].lights.size());
    EXPECT_EQ(0xFF102030u, configs[0].ambient.toArgb());
    EXPECT_EQ(3u, configs[0].lights[0].type);
    // The direction "0 2 0" comes back with y near -1: its sign is turned and its length scaled
    // from 2 to 1.
    EXPECT_NEAR(-1.0f, configs[0].lights[0].direction.y, 0.01f);
    EXPECT_FLOAT_EQ(12.5f, configs[0].lights[0].range);
    // A light whose keys are missing is type 0 with zero vectors.
    EXPECT_EQ(0u, configs[0].lights[1].type);
    EXPECT_EQ(cVector3(), configs[0].lights[1].direction);
    // There are no lights1 keys, so the second configuration has no lights.
    EXPECT_TRUE(configs[1].lights.empty());
}

TEST(GraphicsTest, ScreenshotsWriteTheBackBufferAsPng)
{
    sGraphicsFixture f;
    f.create();
    // Clears the back buffer to ARGB 0xFF204060 directly on the device.
    f.graphics->getDevice()->clear(kClearTarget, 0xFF204060, 0.0f, 0);
    auto path =
        std::filesystem::temp_directory_path() / ("zd-shot-" + std::to_string(::getpid()) + ".png");
    // cRect(10, 20, 30, 25) gives a 20 x 5 picture: 30 - 10 wide and 25 - 20 high.
    ASSERT_TRUE(f.graphics->saveScreenshot(utf8ToWide(path.string()), cRect(10, 20, 30, 25)));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    // The file is removed before any assertion that could stop the test, so it never stays behind.
    std::filesystem::remove(path);
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> pixels;
    decodePngFamily(png.data(), png.size(), w, h, pixels);
    EXPECT_EQ(20u, w);
    EXPECT_EQ(5u, h);
    ASSERT_FALSE(pixels.empty());
    // The decoded pixels are blue, green, red, so the clear colour reads 0x60, 0x40, 0x20.
    EXPECT_EQ(0x60, pixels[0]);
    EXPECT_EQ(0x40, pixels[1]);
    EXPECT_EQ(0x20, pixels[2]);
}

TEST(GraphicsTest, ASecondDeviceIsRefused)
{
    sGraphicsFixture f;
    f.create();
    // The first fixture is still alive, so creating the second throws a plain C string.
    sGraphicsFixture second;
    try {
        second.create();
        FAIL() << "two devices";
    } catch (const char* message) {
        EXPECT_STREQ("Object already exist.", message);
    }
}

} // namespace
