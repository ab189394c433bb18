// The battle camera: fitting the map, the scroll region, dragging and the
// double-click zoom, driven by a scripted pointer.
#include "game/BattleCamera.h"

#include "common/PointerInput.h"
#include "common/gfxRenderer.h"
#include "game/ZoomInFactor.h"
#include "ui/guiInput.h"

#include "support/ui/GoldenPictureScreens.h"
#include "support/ui/ScriptedPointer.h"

#include <gtest/gtest.h>

namespace
{

class BattleCameraTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        zdtest::gui::scriptedPointer = {};
        setPointerSource(zdtest::gui::readScriptedPointer);
        setInputEnabled(true);
        pointerStateCache.clear();
        g_screenWidth = 960;
        g_screenHeight = 640;
        camera.setDoubleClickZoom(true);
    }
    void TearDown() override
    {
        setPointerSource(nullptr);
        pointerStateCache.clear();
    }

    void configure(Engine::cVector2 map, float maxScale, Engine::cVector2 screenOffset = {})
    {
        camera.setMapSize(map);
        camera.setMaxScale(maxScale);
        camera.setScreenOffset(screenOffset);
        camera.fit();
    }
    // One frame of the application: input read, then both camera updates.
    void frame(bool down, Engine::cVector2 at = {}, float dt = 1.0f / 60.0f)
    {
        zdtest::gui::scriptedPointer = {down, at};
        beginInputFrame();
        hasInputChanged(0);
        camera.update();
        camera.updateDoubleClickZoom(dt);
    }
    // A frame whose pointer something above the field took first (a widget,
    // the buy menu, a tower's pop-up).
    void takenFrame(bool down, Engine::cVector2 at)
    {
        zdtest::gui::scriptedPointer = {down, at};
        beginInputFrame();
        hasInputChanged(0);
        consumeInput(0);
        camera.update();
        camera.updateDoubleClickZoom(1.0f / 60.0f);
    }
    void click(Engine::cVector2 at)
    {
        frame(true, at);
        frame(false, at);
    }

    cBattleCamera camera;
};

} // namespace

TEST_F(BattleCameraTest, FitAndMinimumZoom)
{
    struct sCase {
        Engine::cVector2 map;
        float maxScale;
        Engine::cVector2 screenOffset;
        float minScale, scale;
        Engine::cVector2 offset;
    };
    const sCase cases[] = {
        // Twice the screen: the middle of the map at zoom 1.
        {{1920, 1280}, 1.0f, {}, 0.5f, 1.0f, {480, 320}},
        // Exactly the screen.
        {{960, 640}, 1.5f, {}, 1.0f, 1.0f, {0, 0}},
        // Narrower than the screen: zoomed in to cover it, held by maxScale;
        // the region is what the minimum zoom shows, the right and bottom
        // edges win.
        {{480, 640}, 1.5f, {}, 2.0f, 1.5f, {-160.0f, 480.0f - 640.0f / 1.5f}},
        // The level's screen offset moves the fitted view, inside the map.
        {{1920, 1280}, 1.0f, {100, -1000}, 0.5f, 1.0f, {580, 0}},
    };
    for (const sCase& c : cases) {
        configure(c.map, c.maxScale, c.screenOffset);
        EXPECT_FLOAT_EQ(camera.getMinScale(), c.minScale) << c.map.x;
        EXPECT_FLOAT_EQ(camera.getScale(), c.scale) << c.map.x;
        EXPECT_NEAR(camera.getOffset().x, c.offset.x, 1e-3f) << c.map.x;
        EXPECT_NEAR(camera.getOffset().y, c.offset.y, 1e-3f) << c.map.x;
    }
}

TEST_F(BattleCameraTest, ClampKeepsTheViewInsideTheRegion)
{
    configure({1920, 1280}, 1.0f);
    struct sCase {
        Engine::cVector2 offset, expected;
    };
    const sCase cases[] = {
        {{-50, -50}, {0, 0}},
        {{2000, 2000}, {960, 640}},
        {{100, 600}, {100, 600}},
    };
    for (const sCase& c : cases) {
        camera.setOffset(c.offset);
        camera.clamp();
        EXPECT_EQ(camera.getOffset(), c.expected) << c.offset.x;
    }
}

TEST_F(BattleCameraTest, ScreenSizedMapCannotScroll)
{
    configure({960, 640}, 1.0f);
    frame(true, {500, 300});
    frame(true, {100, 50});
    frame(true, {900, 600});
    EXPECT_EQ(camera.getOffset(), Engine::cVector2(0, 0));
}

TEST_F(BattleCameraTest, DragMovesTheFieldWithThePointer)
{
    configure({1920, 1280}, 2.0f);
    camera.setScale(2.0f);
    camera.setOffset({600, 400});
    frame(true, {300, 300});
    frame(true, {400, 300});
    // 100 pixels right at zoom 2: 50 field units left.
    EXPECT_NEAR(camera.getOffset().x, 550.0f, 1e-3f);
    EXPECT_NEAR(camera.getOffset().y, 400.0f, 1e-3f);
    // Far past the left edge stops at it.
    frame(true, {3000, 300});
    EXPECT_NEAR(camera.getOffset().x, 0.0f, 1e-3f);
    // Released and pressed again elsewhere: no jump.
    frame(false);
    frame(true, {10, 10});
    EXPECT_NEAR(camera.getOffset().x, 0.0f, 1e-3f);
    EXPECT_NEAR(camera.getOffset().y, 400.0f, 1e-3f);
    // A press a widget took does not drag.
    consumeInput(0);
    zdtest::gui::scriptedPointer = {true, {500, 500}};
    camera.update();
    EXPECT_NEAR(camera.getOffset().y, 400.0f, 1e-3f);
}

TEST_F(BattleCameraTest, DisabledCameraIgnoresThePointer)
{
    configure({1920, 1280}, 1.5f);
    const Engine::cVector2 before = camera.getOffset();
    camera.enabled = false;
    frame(true, {100, 100});
    frame(true, {300, 300});
    click({300, 300});
    click({300, 300});
    EXPECT_EQ(camera.getOffset(), before);
    EXPECT_EQ(camera.getZoomAnimation(), 0);
    EXPECT_EQ(camera.clicks, 0);
}

TEST_F(BattleCameraTest, DoubleClickTogglesTheZoom)
{
    struct sCase {
        const char* what;
        float gapSeconds;
        Engine::cVector2 secondAt;
        bool doubleClickSetting;
        bool zooms;
    };
    const sCase cases[] = {
        {"0.2 s apart", 0.2f, {305, 300}, true, true},
        {"0.35 s apart", 0.35f, {305, 300}, true, false},
        {"second press 50 px away", 0.1f, {350, 300}, true, false},
        {"switched off", 0.1f, {300, 300}, false, false},
    };
    for (const sCase& c : cases) {
        while (camera.isZooming())
            camera.updateDoubleClickZoom(0.1f);
        pointerStateCache.clear();
        camera.clicks = 0;
        camera.setDoubleClickZoom(c.doubleClickSetting);
        configure({1920, 1280}, 1.5f);
        camera.setScale(1.0f);
        frame(true, {300, 300});
        frame(false, {300, 300}, c.gapSeconds / 2.0f);
        frame(true, c.secondAt, c.gapSeconds / 4.0f);
        frame(false, c.secondAt, c.gapSeconds / 4.0f);
        EXPECT_EQ(camera.isZooming(), c.zooms) << c.what;
    }
}

TEST_F(BattleCameraTest, PressesAndReleasesTakenAboveTheFieldAreNoClicks)
{
    // Each case is two taps at one spot; 'P' and 'R' mark a press or a
    // release that something above the field took, 'p' and 'r' the field's.
    struct sCase {
        const char* frames;
        bool zooms;
    };
    const sCase cases[] = {
        {"prpr", true},
        // The buy menu takes the press that chooses a kind; the button is
        // gone at the release, which the field sees.
        {"Prpr", false},
        {"prPr", false},
        {"PRPR", false},
        // A release taken above the field ends no click either.
        {"pRpr", false},
        {"prpR", false},
    };
    for (const sCase& c : cases) {
        pointerStateCache.clear();
        camera.clicks = 0;
        configure({1920, 1280}, 1.5f);
        camera.setScale(1.0f);
        frame(false, {300, 300});
        for (const char* step = c.frames; *step != '\0'; ++step) {
            const bool down = *step == 'p' || *step == 'P';
            if (*step == 'P' || *step == 'R')
                takenFrame(down, {300, 300});
            else
                frame(down, {300, 300});
        }
        EXPECT_EQ(camera.isZooming(), c.zooms) << c.frames;
        while (camera.isZooming())
            camera.updateDoubleClickZoom(0.1f);
    }
}

TEST_F(BattleCameraTest, ZoomAnimationRunsToTheLimitAtTwoUnitsASecond)
{
    configure({1920, 1280}, 1.5f);
    camera.setScale(1.4f);
    click({300, 300});
    click({302, 300});
    ASSERT_EQ(camera.getZoomAnimation(), 2) << "nearer the maximum: zoom out";
    frame(false, {}, 0.1f);
    EXPECT_NEAR(camera.getScale(), 1.2f, 1e-4f);
    for (int i = 0; i < 10; ++i)
        frame(false, {}, 0.1f);
    EXPECT_FLOAT_EQ(camera.getScale(), camera.getMinScale());
    EXPECT_FALSE(camera.isZooming());
    // The view stays inside the map while zoomed out.
    EXPECT_GE(camera.getOffset().x, 0.0f);
    EXPECT_LE(camera.getOffset().x + 960.0f / camera.getScale(), 1920.0f + 1e-3f);

    click({300, 300});
    click({300, 300});
    ASSERT_EQ(camera.getZoomAnimation(), 1);
    for (int i = 0; i < 20; ++i)
        frame(false, {}, 0.1f);
    EXPECT_FLOAT_EQ(camera.getScale(), 1.5f);
}

TEST_F(BattleCameraTest, FieldAndScreenPointsConvertBothWays)
{
    camera.setScale(2.0f);
    camera.setOffset({100, 50});
    const Engine::cVector2 screen = camera.worldToScreen({150, 80});
    EXPECT_EQ(screen, Engine::cVector2(100, 60));
    EXPECT_EQ(camera.screenToWorld(screen), Engine::cVector2(150, 80));
}

// With the shipped game.xml's limit, a double click from the fitted view of
// the first forest's map (it fits at zoom 1) zooms in to 1.5, and the next one
// all the way out, to the scale at which the map just covers the screen.
TEST_F(BattleCameraTest, ADoubleClickFromTheFittedViewZoomsToTheShippedLimitAndBack)
{
    configure({1024, 768}, readZoomInFactor(*zdtest::gui::shippedXml("game/game.xml")));
    const float fitted = camera.getScale();
    click({480, 320});
    click({480, 320});
    ASSERT_EQ(camera.getZoomAnimation(), 1) << "zoom in";
    for (int i = 0; i < 20; ++i)
        frame(false, {}, 0.1f);
    EXPECT_FLOAT_EQ(camera.getScale(), 1.5f);

    pointerStateCache.clear();
    camera.clicks = 0;
    click({480, 320});
    click({480, 320});
    ASSERT_EQ(camera.getZoomAnimation(), 2) << "zoom out";
    for (int i = 0; i < 20; ++i)
        frame(false, {}, 0.1f);
    EXPECT_LE(camera.getScale(), fitted);
    EXPECT_FLOAT_EQ(camera.getScale(), 960.0f / 1024.0f);
}
