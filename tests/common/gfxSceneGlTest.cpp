// A small scene of the game's own interface pictures, drawn on OpenGL (SDL's
// offscreen driver) the way a screen draws them: sprites loaded from layout
// XML through the resource manager, tinted, turned, flipped, scaled, blended,
// clipped and masked. Drawn twice, each time on a device of its own, it must
// come out the same to the last bit, and match the pixels recorded here.
#include "support/BuildPaths.h"
#include "support/graphics/SpriteSceneGl.h"

#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "common/gfxStencilMask.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

using namespace Engine;

namespace
{

const char* kSceneLayout = R"(<scene>
  <button texture="ui/button_green_out.png" rect="0 0 220 64" position="20 20"/>
  <play texture="ui/btn_play_out.png" rect="0 0 72 72" hotspot="36 36"/>
  <star texture="ui/icon_star.png" rect="0 0 48 48" position="500 40" flip_h="1" color="FFFF8080"/>
  <panel texture="ui/panel_small.png" rect="0 0 200 120" position="20 200"/>
  <glass texture="ui/white.png" rect="0 0 100 100" position="300 250" color="800000FF"/>
  <turned texture="ui/button_small_green_out.png" rect="0 0 140 48" hotspot="70 24"/>
  <clipped texture="ui/button_blue_out.png" rect="0 0 220 64" position="300 450" flip_v="1"/>
  <mask texture="ui/white.png" rect="0 0 60 60" position="600 300"/>
  <masked texture="ui/button_red_out.png" rect="0 0 220 64" position="560 300"/>
  <corner texture="ui/icon_coin.png" rect="0 0 48 48" position="10 10" hotspot="48 48" anchor="2"/>
</scene>)";

// Everything made anew: the resource manager, the device, the textures and
// the renderer, all gone again when the frame is read.
spriteSceneGl::sFrame drawScene(const std::string& data)
{
    cXML layout;
    std::string error;
    EXPECT_TRUE(layout.parse(kSceneLayout, std::strlen(kSceneLayout), error)) << error;
    std::map<std::string, std::unique_ptr<gfxSprite>> s;
    const auto make = [&] {
        for (const char* name : {"button", "play", "star", "panel", "glass", "turned", "clipped",
                                 "mask", "masked", "corner"})
            s[name] = std::make_unique<gfxSprite>(&layout, name);
    };
    return spriteSceneGl::draw(data, make, [&] {
        gfxRenderer* r = gfxRenderer::getInstance();
        s["button"]->drawSelf();
        s["play"]->draw(420, 80, 0.5f, 1.0f, 0.0f);
        s["star"]->drawSelf();
        s["panel"]->drawSelf();
        s["glass"]->drawSelf();
        s["turned"]->draw(650, 150, 0.5f, 1.0f, 1.0f);
        const cRect clip(340, 440, 440, 540);
        r->setScissor(&clip);
        s["clipped"]->drawSelf();
        r->setScissor(nullptr);
        sStencilMask mask(1);
        mask.clear();
        mask.beginWrite(false);
        s["mask"]->drawSelf();
        mask.endWrite();
        mask.beginMasked();
        s["masked"]->drawSelf();
        mask.end();
        s["corner"]->drawSelf();
        r->flush();
        s.clear();
    });
}

TEST(gfxSceneGlTest, TheSceneComesOutTheSameOnEveryRunAndMatchesItsRecordedPixels)
{
    const std::string data = std::string(zdtest::binaryDir()) + "/data";
    if (!std::filesystem::exists(data + "/textures.xml"))
        GTEST_SKIP() << "the content tools were not run in this build";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const spriteSceneGl::sFrame first = drawScene(data);
    if (first.bgra.empty())
        GTEST_SKIP() << "no OpenGL context can be created: " << first.whyNot;
    const spriteSceneGl::sFrame second = drawScene(data);
    ASSERT_EQ(800u, first.width);
    ASSERT_EQ(600u, first.height);
    ASSERT_EQ(first.width, second.width);
    ASSERT_EQ(first.height, second.height);
    size_t differing = 0;
    for (size_t i = 0; i < first.bgra.size(); ++i)
        differing += first.bgra[i] != second.bgra[i] ? 1 : 0;
    EXPECT_EQ(0u, differing);

    // Chosen inside flat parts of the pictures, away from edges, so a driver
    // that rounds a filtered texel differently stays within the tolerance.
    struct sPoint {
        const char* what;
        int x, y;
        uint32_t rgb;
    };
    const sPoint recorded[] = {
        {"background", 700, 500, 0x3F3F3F},
        {"button face", 130, 60, 0x6AAE48},
        {"button highlight", 130, 30, 0xA4CE90},
        {"button right end", 231, 51, 0x71B250},
        {"left of the button's rounded corner", 25, 25, 0x3F3F3F},
        {"star tinted red", 524, 64, 0xED6744},
        {"turned play symbol", 420, 80, 0xFFFFFF},
        {"panel at half size", 120, 260, 0xF6EAD0},
        {"half-transparent blue over grey", 350, 300, 0x1F1F9F},
        {"turned button centre", 650, 150, 0x6FB14E},
        {"inside the unturned box only", 710, 130, 0x3F3F3F},
        {"inside the turned box only", 690, 180, 0x67AD44},
        {"clipped button, flipped: highlight below", 390, 500, 0x98C5F2},
        {"clipped button face", 390, 480, 0x5FA5EA},
        {"clipped button top rim", 390, 458, 0x497EC1},
        {"left of the clip", 335, 480, 0x3F3F3F},
        {"right of the clip", 445, 480, 0x3F3F3F},
        {"button inside the mask", 630, 340, 0xE46148},
        {"button left of the mask", 580, 340, 0x3F3F3F},
        {"button right of the mask", 700, 340, 0x3F3F3F},
        {"coin anchored bottom right", 766, 566, 0xAB750E},
    };
    for (const sPoint& point : recorded) {
        const uint32_t got = first.rgb(point.x, point.y);
        for (int shift = 0; shift <= 16; shift += 8)
            EXPECT_NEAR(int((point.rgb >> shift) & 0xFF), int((got >> shift) & 0xFF), 2)
                << point.what << " at " << point.x << "," << point.y << ": " << std::hex << got;
    }
}

} // namespace
