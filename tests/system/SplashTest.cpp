// The splash screen driven as the frame drives it: how long its images stay
// and fade with and without a tap, that it never ends before every service
// of the staged creation exists, and that the sound output the engine left
// for later starts opening once it is on screen.
#include "common/FrameTestSupport.h"
#include "support/WaitUntil.h"
#include "support/common/RendererTestSupport.h"
#include "support/ui/GuiTestSupport.h"

#include "common/FrameCallbacks.h"
#include "common/GameObjects.h"
#include "common/PointerInput.h"
#include "common/gfxFont.h"
#include "common/gfxSprite.h"
#include "events/EventStorage.h"
#include "graphics/Texture.h"
#include "sound/SoundManager.h"
#include "support/BuildPaths.h"
#include "support/sound/FakeAudioDevice.h"
#include "support/tools/ContentReaders.h"
#include "system/GameHooks.h"
#include "system/Splash.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace
{

using zdtest::frame::cGameWorld;
using zdtest::gui::cScriptedPointer;

// A quarter of a second is exact in binary, so the frame counts below are too.
constexpr float kDt = 0.25f;
constexpr int kFrameLimit = 1000;

class SplashTest : public ::testing::Test
{
  protected:
    void start(const std::string& layout)
    {
        if (!layout.empty())
            world.writeData(cSplash::kLayoutPath, layout);
        world.start();
        // The services the steps create draw texts with fonts, which read
        // their pictures as engine textures.
        world.resources->registerLoader(Engine::RESOURCE_TEXTURE,
                                        {[](const std::string& name) -> Engine::iResource* {
                                             return new Engine::cTexture(name);
                                         },
                                         nullptr});
        startEngineRun();
    }
    // The start hook, then the splash of that run on the test's pictures.
    void startEngineRun()
    {
        onEngineStart(nullptr);
        // Pictures come from here; "missing.png" has none. The start hook
        // connects the sprites to the resource manager, so this follows it.
        gfxSprite::setTextureSource({[this](const std::string& name) -> Engine::cTexture* {
                                         if (name == "missing.png")
                                             return nullptr;
                                         auto& texture = textures[name];
                                         if (!texture)
                                             texture = rendererTest::makeTexture(64, 32);
                                         return texture->addRef() == nullptr ? nullptr
                                                                             : texture.get();
                                     },
                                     nullptr});
        splash = std::make_unique<cSplash>();
        splash->startLoading();
        for (int i = 0; i < 100 && !splash->prepare(); ++i) {
        }
    }
    void TearDown() override
    {
        splash.reset();
        gfxSprite::setTextureSource({});
        onEngineShutdown(nullptr);
        g_eventStorage.reset();
    }
    // One frame as the frame callbacks run it: the update, then the draw.
    bool frame()
    {
        beginInputFrame();
        const bool finished = splash->update(kDt);
        endInputFrame();
        splash->draw();
        return finished;
    }
    // The number of the frame (from 1) whose update reports finished.
    int framesToFinish()
    {
        for (int n = 1; n <= kFrameLimit; ++n) {
            if (frame())
                return n;
        }
        return -1;
    }

    // The device the test pictures are made on.
    rendererTest::cRendererFixture renderer;
    cGameWorld world;
    cScriptedPointer pointer;
    std::map<std::string, std::unique_ptr<Engine::cTexture>> textures;
    std::unique_ptr<cSplash> splash;
};

struct sTimingCase {
    const char* name;
    const char* layout;
    int finishFrame;
};

// One image: shown at once, 17 frames of creation (4.25 s, past the 3 s
// timeout), a fade-out of 9 frames at 0.5 per second (alpha below 0 at the
// ninth), then one frame until the draw has latched "finished".
const sTimingCase kTimingCases[] = {
    {"OneImageDefaults", R"(<s><image texture="a.png"/></s>)", 27},
    {"LongTimeoutWaitsOnceServicesExist", R"(<s timeout="8"><image texture="a.png"/></s>)", 42},
    {"FasterFade", R"(<s speed_normal="1"><image texture="a.png"/></s>)", 23},
    // The second image fades in over 9 frames, shows 12 (3 s), fades out in 9.
    {"SecondImageFadesIn", R"(<s><image texture="a.png"/><image texture="b.png"/></s>)", 57},
    // An image's own timeout holds for the images after it too.
    {"ImageTimeoutCarriesOver",
     R"(<s><image texture="a.png"/><image texture="b.png" timeout="0.5"/>
           <image texture="c.png"/></s>)",
     26 + 9 + 2 + 9 + 9 + 2 + 9 + 1},
    // The title and the hint are no images: the one image, after "hint" in
    // the children's order, is still the first and shows at once.
    {"TextsBesideTheImage",
     R"(<s><hint string="tap"/><image texture="a.png"/><title string="Name"/></s>)", 27},
    // A picture that does not load is skipped: the next fades in.
    {"MissingPictureSkipped",
     R"(<s><image texture="a.png"/><image texture="missing.png"/><image texture="b.png"/></s>)",
     57},
};

class SplashTimingTest : public SplashTest, public ::testing::WithParamInterface<sTimingCase>
{
};

TEST_P(SplashTimingTest, FinishesAtThePredictedFrameAfterEveryServiceExists)
{
    start(GetParam().layout);
    ASSERT_NE(splash->getImage(), nullptr);
    EXPECT_EQ(splash->getState(), cSplash::kShowing);
    EXPECT_FLOAT_EQ(splash->getImage()->getAlpha(), 1.0f);
    for (int n = 1; n < kGameObjectSteps; ++n) {
        ASSERT_FALSE(frame());
        EXPECT_EQ(getGameObjectsStep(), n);
        EXPECT_EQ(splash->getState(), cSplash::kShowing) << n;
    }
    EXPECT_FALSE(areGameObjectsCreated());
    EXPECT_EQ(framesToFinish() + kGameObjectSteps - 1, GetParam().finishFrame);
    EXPECT_TRUE(areGameObjectsCreated());
    // Called on in its showing state after the creation, the step made nothing new.
    EXPECT_EQ(getGameObjectsStep(), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SplashTimingTest, ::testing::ValuesIn(kTimingCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SplashTest, ATapOnTheFirstFrameRunsEveryStepAndFadesOutFast)
{
    start(R"(<s><image texture="a.png"/><image texture="b.png"/></s>)");
    pointer.press(100, 100);
    EXPECT_FALSE(frame());
    EXPECT_TRUE(areGameObjectsCreated());
    EXPECT_EQ(splash->getState(), cSplash::kFadeOut);
    EXPECT_FLOAT_EQ(splash->getSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(splash->getImage()->getAlpha(), 0.25f);
    // Still held: a press while fading out changes nothing.
    EXPECT_FALSE(frame());
    // The second image fades in at the normal speed from nothing.
    EXPECT_EQ(splash->getState(), cSplash::kFadeIn);
    EXPECT_FLOAT_EQ(splash->getImage()->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(splash->getSpeed(), 0.5f);
    pointer.release();
    EXPECT_FALSE(frame());
    EXPECT_FLOAT_EQ(splash->getImage()->getAlpha(), 0.125f);
}

TEST_F(SplashTest, ATapWhileFadingOutIsIgnored)
{
    start(R"(<s><image texture="a.png"/></s>)");
    for (int n = 1; n <= kGameObjectSteps; ++n)
        frame();
    ASSERT_EQ(splash->getState(), cSplash::kFadeOut);
    pointer.press(10, 10);
    frame();
    EXPECT_FLOAT_EQ(splash->getSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(splash->getImage()->getAlpha(), 0.875f);
}

struct sNoImageCase {
    const char* name;
    const char* layout;
};

class SplashWithoutImagesTest : public SplashTest,
                                public ::testing::WithParamInterface<sNoImageCase>
{
};

// Nothing to show: the steps still run one per frame and the splash ends with
// the last one, without touching a picture.
TEST_P(SplashWithoutImagesTest, EndsWithTheLastCreationStep)
{
    start(GetParam().layout);
    EXPECT_EQ(splash->getImage(), nullptr);
    EXPECT_EQ(framesToFinish(), kGameObjectSteps);
    EXPECT_TRUE(areGameObjectsCreated());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SplashWithoutImagesTest,
    ::testing::Values(sNoImageCase{"NoFile", ""}, sNoImageCase{"NoChild", "<s/>"},
                      sNoImageCase{"NoPictureLoads", R"(<s><i texture="missing.png"/></s>)"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The shipped layout names the game and asks for a tap; both texts fade out
// with the image, and they are not images themselves.
TEST_F(SplashTest, TheShippedSplashShowsTheTitleAndTheHintFadingWithTheImage)
{
    const auto bytes = contenttest::readBytes(std::filesystem::path(zdtest::sourceDir()) / "data" /
                                              cSplash::kLayoutPath);
    start(std::string(bytes.begin(), bytes.end()));
    ASSERT_NE(splash->getImage(), nullptr);
    ASSERT_NE(splash->getTitle(), nullptr);
    ASSERT_NE(splash->getHint(), nullptr);
    EXPECT_EQ(splash->getTitle()->getText(), u"Zirudorave");
    EXPECT_EQ(splash->getHint()->getText(), u"Tap to continue");
    EXPECT_FALSE(splash->getTitle()->isLocalized()) << "the name is never translated";
    pointer.press(100, 100);
    EXPECT_FALSE(frame());
    EXPECT_FLOAT_EQ(splash->getImage()->getAlpha(), 0.25f);
    // A text's alpha is a colour byte.
    EXPECT_NEAR(splash->getTitle()->getAlpha(), 0.25f, 1.0f / 255.0f);
    EXPECT_NEAR(splash->getHint()->getAlpha(), 0.25f, 1.0f / 255.0f);
    pointer.release();
    // One image only: after its fade-out the splash ends.
    EXPECT_GT(framesToFinish(), 0);
    EXPECT_EQ(splash->getImage(), nullptr);
}

TEST_F(SplashTest, WithoutImagesATapCreatesEverythingAtOnce)
{
    start("");
    pointer.press(10, 10);
    EXPECT_TRUE(frame());
    EXPECT_TRUE(areGameObjectsCreated());
}

// An engine run that ends with the pointer held (a tap while fading out, say)
// leaves the next run's first tap counted all the same.
TEST_F(SplashTest, APressHeldWhenTheLastRunEndedDoesNotHideTheFirstTap)
{
    start(R"(<s><image texture="a.png"/></s>)");
    pointer.press(10, 10);
    frame();
    ASSERT_EQ(splash->getState(), cSplash::kFadeOut);
    splash.reset();
    onEngineShutdown(nullptr);
    g_eventStorage.reset();
    ASSERT_FALSE(areGameObjectsCreated());
    pointer.release();
    startEngineRun();
    ASSERT_EQ(splash->getState(), cSplash::kShowing);
    pointer.press(10, 10);
    EXPECT_FALSE(frame());
    EXPECT_EQ(splash->getState(), cSplash::kFadeOut);
    EXPECT_FLOAT_EQ(splash->getSpeed(), 3.0f);
    EXPECT_TRUE(areGameObjectsCreated());
}

} // namespace

namespace
{

TEST_F(SplashTest, TheSoundOutputStartsOpeningOnceTheSplashIsOnScreen)
{
    zdtest::cUseFakeAudio audio;
    zdtest::cFakeAudioDevice::s_opens = 0;
    Engine::deferAudioDeviceOpening();
    Engine::cSoundManager sounds;
    start(R"(<s><image texture="a.png"/></s>)");
    EXPECT_TRUE(sounds.isWaitingForDevice());
    EXPECT_EQ(zdtest::cFakeAudioDevice::s_opens, 0) << "loading the splash opens nothing";
    frame();
    ASSERT_TRUE(zdtest::waitUntil([] { return !Engine::audioDeviceOpening(); }));
    sounds.update();
    EXPECT_EQ(zdtest::cFakeAudioDevice::s_opens, 1);
    EXPECT_TRUE(sounds.isInitialized());
    frame();
    EXPECT_EQ(zdtest::cFakeAudioDevice::s_opens, 1) << "once";
}

} // namespace
