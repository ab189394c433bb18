// A small screen built from tests/data/ui/widgets_screen.xml, drawn on a real
// OpenGL context (SDL's offscreen driver) and read back. Instead of a golden
// picture the test checks the colour at chosen points, each in the middle of
// a flat area so that texture filtering cannot shift it:
//   image (20, 20) 100 x 60 red          -> (70, 50) red, (130, 50) black
//   tiled image at (200, 20), 100 x 50   -> corner (205, 25) blue, top edge
//     (250, 25) green, left edge (205, 45) green, centre (250, 45) yellow,
//     far corner (295, 65) blue, (305, 45) black
//   text "HELLO" at (20, 150), 8 x 8 white blocks above the pen line
//                                        -> (24, 146) and (56, 146) white, (64, 146) black
//   buttons 80 x 40 at x 20, 120, 220 (y 200): out green, pressed magenta,
//     disabled grey                      -> (60, 220) green, (160, 220) magenta, (260, 220) grey
//   the out button with its glow on at full pulse (0.5, 0.9, 0.5 added)
//                                        -> (60, 220) = (127, 255, 127)
#include "support/BuildPaths.h"
#include "support/graphics/OffscreenGl.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "graphics/GraphicsDebug.h"
#include "ui/guiButtonEx.h"
#include "ui/guiButtonGlow.h"
#include "ui/guiCheckBox.h"
#include "ui/guiImage.h"
#include "ui/guiList.h"
#include "ui/guiSlider.h"
#include "ui/guiText.h"
#include "ui/guiTiledImage.h"
#include "ui/guiUnion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>

using namespace Engine;
using namespace widgetTest;

namespace
{

// 30 x 30 in nine 10 x 10 blocks: blue corners, green edges, yellow centre.
std::string tilePng()
{
    std::vector<uint8_t> bgra;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool middleX = x >= 10 && x < 20, middleY = y >= 10 && y < 20;
            if (middleX && middleY)
                bgra.insert(bgra.end(), {0, 255, 255, 255});
            else if (middleX || middleY)
                bgra.insert(bgra.end(), {0, 255, 0, 255});
            else
                bgra.insert(bgra.end(), {255, 0, 0, 255});
        }
    const std::vector<uint8_t> png = encodePng(bgra.data(), 30, 30);
    return {png.begin(), png.end()};
}

class guiWidgetsGlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        m_oldDriver = driver != nullptr ? driver : "";
        if (const auto why =
                offscreenGl::create([&] { m_world = std::make_unique<cWidgetWorld>(true); }))
            GTEST_SKIP() << "no OpenGL context can be created: " << *why;
        m_world->addFile("ui/red.png", pngBytes(4, 4, 255, 0, 0, 255));
        m_world->addFile("ui/green.png", pngBytes(4, 4, 0, 255, 0, 255));
        m_world->addFile("ui/magenta.png", pngBytes(4, 4, 255, 0, 255, 255));
        m_world->addFile("ui/grey.png", pngBytes(4, 4, 128, 128, 128, 255));
        m_world->addFile("ui/white.png", pngBytes(4, 4, 255, 255, 255, 255));
        m_world->addFile("ui/tile.png", tilePng());
        m_world->addFile("ui/widgets_screen.xml",
                         fileTest::readBytes(std::string(zdtest::sourceDir()) +
                                             "/tests/data/ui/widgets_screen.xml"));
        m_world->start();
        for (auto registerElements : {&guiImage::registerElements, &guiTiledImage::registerElements,
                                      &guiText::registerElements, &guiButtonEx::registerElements,
                                      &guiCheckBox::registerElements})
            registerElements();
    }
    void TearDown() override
    {
        m_screen.reset();
        m_world.reset();
        if (m_oldDriver.empty())
            unsetenv("SDL_VIDEODRIVER");
        else
            setenv("SDL_VIDEODRIVER", m_oldDriver.c_str(), 1);
    }

    // Draws the screen as a frame and reads it back.
    void drawFrame()
    {
        gfxRenderer* renderer = m_world->renderer();
        renderer->beginFrame();
        renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
        m_screen->draw();
        renderer->flush();
        uint32_t height = 0;
        ASSERT_TRUE(m_world->recorder().readBackBuffer(m_frame, m_width, height));
        renderer->endFrame();
    }
    struct sProbe {
        int x, y;
        uint32_t rgb;
        const char* what;
    };
    // Each point of the drawn frame has its colour.
    template <size_t N> void expectColours(const sProbe (&probes)[N]) const
    {
        for (const sProbe& p : probes)
            EXPECT_EQ(rgb(p.x, p.y), p.rgb) << p.what << " at " << p.x << ", " << p.y;
    }
    uint32_t rgb(int x, int y) const
    {
        const uint8_t* p = m_frame.data() + (size_t(y) * m_width + size_t(x)) * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    std::string m_oldDriver;
    std::unique_ptr<cWidgetWorld> m_world;
    std::unique_ptr<guiUnion> m_screen;
    cPointer m_pointer;
    std::vector<uint8_t> m_frame;
    uint32_t m_width = 0;
};

} // namespace

TEST_F(guiWidgetsGlTest, ScreenFromItsLayoutShowsEveryWidgetAndEachButtonLook)
{
    m_screen = std::make_unique<guiUnion>(1);
    m_screen->load(m_world->resources().getXML("ui/widgets_screen.xml"));
    ASSERT_NE(m_screen->getChild("held"), nullptr);

    m_screen->getChild("off")->setEnable(false);
    m_pointer.press(160, 220);
    m_screen->update(0.016f);
    drawFrame();

    const sProbe probes[] = {
        {70, 50, 0xFF0000, "image"},
        {130, 50, 0x000000, "right of the image"},
        {205, 25, 0x0000FF, "tiled image corner"},
        {250, 25, 0x00FF00, "tiled image top edge"},
        {205, 45, 0x00FF00, "tiled image left edge"},
        {250, 45, 0xFFFF00, "tiled image centre"},
        {295, 65, 0x0000FF, "tiled image far corner"},
        {305, 45, 0x000000, "right of the tiled image"},
        {24, 146, 0xFFFFFF, "first letter"},
        {56, 146, 0xFFFFFF, "last letter"},
        {64, 146, 0x000000, "after the text"},
        {60, 220, 0x00FF00, "button out"},
        {160, 220, 0xFF00FF, "button pressed"},
        {260, 220, 0x808080, "button disabled"},
        {340, 220, 0x808080, "check box not ticked"},
    };
    expectColours(probes);
}

TEST_F(guiWidgetsGlTest, GlowLightensTheButtonAtFullPulse)
{
    m_screen = std::make_unique<guiUnion>(1);
    m_screen->load(m_world->resources().getXML("ui/widgets_screen.xml"));
    auto* normal = dynamic_cast<guiButton*>(m_screen->getChild("normal"));
    ASSERT_NE(normal, nullptr);
    normal->setGlow(true);
    normal->update(float(std::numbers::pi / 6.0)); // phase pi / 2: full strength
    drawFrame();
    const uint32_t c = rgb(60, 220);
    EXPECT_NEAR(int(c >> 16), 127, 1);
    EXPECT_EQ(int(c >> 8 & 0xFF), 255);
    EXPECT_NEAR(int(c & 0xFF), 127, 1);
    EXPECT_EQ(rgb(160, 220), 0x00FF00u) << "the glow ends with its button";
}

// A list's window clips its items on the real device: a window 200 x 50 at
// (100, 300), red items 90 x 40 every 100 pixels, scrolled by half an item
// (and the list's 1-pixel lead). Item 0 starts 51 pixels left of the window
// and item 2 runs 39 pixels past its right edge; only what lies inside the
// window shows.
TEST_F(guiWidgetsGlTest, AListShowsItsItemsOnlyInsideItsWindow)
{
    guiList::registerElements();
    const auto layout = parseXml(R"(<screen size="800 600" hotspot="0 0">
        <list tag="names" position="100 300" extents="200 50" item_offset="100">
          <slider><button length="200" position="0 60"><out texture="ui/white.png"
            rect="0 0 4 4" sprite_size="8 8"/></button></slider></list></screen>)");
    const auto item =
        parseXml(R"(<item texture="ui/red.png" rect="0 0 4 4" sprite_size="90 40"/>)");
    m_screen = std::make_unique<guiUnion>(1);
    m_screen->load(layout.get());
    auto* list = dynamic_cast<guiList*>(m_screen->getChild("names"));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 4; ++i) {
        list->addItem(new guiImage(i + 1, item.get()));
    }
    list->getSlider()->setValue(0.5f);
    list->update(0.016f);
    drawFrame();

    const sProbe probes[] = {
        {75, 320, 0x000000, "item 0 left of the window"},
        {120, 320, 0xFF0000, "item 0 inside"},
        {220, 320, 0xFF0000, "item 1"},
        {290, 320, 0xFF0000, "item 2 inside"},
        {320, 320, 0x000000, "item 2 right of the window"},
        {350, 320, 0x000000, "item 3, wholly outside"},
        {120, 345, 0x000000, "below the items"},
    };
    expectColours(probes);
}
