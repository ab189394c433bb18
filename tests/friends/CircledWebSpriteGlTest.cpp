// Round avatars on OpenGL (SDL's offscreen driver): the player's picture of
// the shipped game/bots_and_player.xml, cut by its circle mask, drawn once on
// its own and once inside an outer rectangular mask. Pixels read back show
// the picture only inside both shapes, and what is drawn after the nested
// avatar still obeys the outer mask. The same holds when the avatars are
// drawn through a round avatars' batch.
#include "support/BuildPaths.h"
#include "support/graphics/SpriteSceneGl.h"

#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "common/gfxStencilMask.h"
#include "friends/CircledAvatarBatch.h"
#include "friends/CircledWebSprite.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using namespace Engine;

namespace
{

const char* kCircledSceneLayout = R"(<scene>
  <outer texture="ui/white.png" rect="0 0 100 40" position="100 100"/>
  <after texture="ui/button_red_out.png" rect="0 0 220 64" position="160 100"/>
  <bare texture="ui/avatar_player.png" rect="0 0 80 80"/>
</scene>)";

std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Lone avatars at 300,100 and 400,100; an avatar at 100,100 inside a 100 x 40 mask at
// the same corner; then a red button at 160,100, still inside that mask; and
// at 500,100 an avatar whose element has no mask. batched: the lone avatars
// and the nested one each drawn through a batch closed right after them.
spriteSceneGl::sFrame drawCircledScene(const std::string& data, bool batched)
{
    cXML layout;
    cXML avatars;
    std::string error;
    EXPECT_TRUE(layout.parse(kCircledSceneLayout, std::strlen(kCircledSceneLayout), error))
        << error;
    const std::string shipped = readWholeFile(data + "/game/bots_and_player.xml");
    EXPECT_TRUE(avatars.parse(shipped.data(), shipped.size(), error)) << error;
    return spriteSceneGl::draw(
        data, [] {},
        [&] {
            gfxSprite outerShape(&layout, "outer");
            gfxSprite after(&layout, "after");
            cCircledWebSprite nested(&avatars, "player");
            cCircledWebSprite alone(&avatars, "player");
            cCircledWebSprite second(&avatars, "player");
            cCircledWebSprite bare(&layout, "bare");
            EXPECT_NE(nullptr, nested.mask());
            EXPECT_EQ(nullptr, bare.mask());
            std::optional<cCircledAvatarBatch> batch;
            if (batched)
                batch.emplace();
            alone.drawAt(300, 100);
            second.drawAt(400, 100);
            bare.drawAt(500, 100);
            batch.reset();
            sStencilMask outer(1);
            outer.clear();
            outer.beginWrite(false);
            outerShape.drawSelf();
            outer.endWrite();
            outer.beginMasked();
            if (batched)
                batch.emplace();
            nested.drawAt(100, 100);
            batch.reset();
            after.drawSelf();
            outer.end();
            gfxRenderer::getInstance()->flush();
        });
}

bool isBackground(uint32_t rgb)
{
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(int((rgb >> shift) & 0xFF) - 0x3F) > 2)
            return false;
    return true;
}

bool isBlueSky(uint32_t rgb)
{
    const int red = int(rgb >> 16 & 0xFF), blue = int(rgb & 0xFF);
    return blue > 180 && blue > red + 40;
}

bool isRedButton(uint32_t rgb)
{
    const int red = int(rgb >> 16 & 0xFF), green = int(rgb >> 8 & 0xFF);
    return red > 180 && red > green + 60;
}

class CircledWebSpriteGlTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(CircledWebSpriteGlTest, ANestedAvatarIsClippedByBothMasksAndTheOuterMaskHoldsAfterIt)
{
    const std::string data = std::string(zdtest::binaryDir()) + "/data";
    if (!std::filesystem::exists(data + "/textures.xml"))
        GTEST_SKIP() << "the content tools were not run in this build";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const spriteSceneGl::sFrame frame = drawCircledScene(data, GetParam());
    if (frame.bgra.empty())
        GTEST_SKIP() << "no OpenGL context can be created: " << frame.whyNot;
    ASSERT_EQ(800u, frame.width);

    struct sProbe {
        const char* what;
        int x, y;
        bool (*test)(uint32_t);
    };
    const sProbe probes[] = {
        // The avatar alone: round, whole.
        {"lone avatar: sky inside the circle", 318, 118, isBlueSky},
        {"lone avatar: lower half shows too", 322, 150, isBlueSky},
        {"lone avatar: square corner cut off", 302, 102, isBackground},
        {"lone avatar: right of it", 385, 140, isBackground},
        {"second lone avatar: sky inside the circle", 418, 118, isBlueSky},
        {"second lone avatar: square corner cut off", 402, 102, isBackground},
        // Without a mask: the whole picture.
        {"maskless avatar: shown", 518, 118, isBlueSky},
        // The nested avatar: inside the circle and the outer rectangle only.
        {"nested avatar: inside both masks", 118, 118, isBlueSky},
        {"nested avatar: inside the circle, below the outer mask", 122, 150, isBackground},
        {"nested avatar: inside the outer mask, outside the circle", 102, 102, isBackground},
        // Drawn after the avatar: the outer mask still cuts it.
        {"after: inside the outer mask", 192, 120, isRedButton},
        {"after: below the outer mask", 192, 150, isBackground},
        {"after: right of the outer mask", 230, 120, isBackground},
    };
    for (const sProbe& probe : probes) {
        const uint32_t got = frame.rgb(probe.x, probe.y);
        EXPECT_TRUE(probe.test(got))
            << probe.what << " at " << probe.x << "," << probe.y << ": " << std::hex << got;
    }
}

INSTANTIATE_TEST_SUITE_P(Drawing, CircledWebSpriteGlTest, ::testing::Bool(),
                         [](const auto& batched) {
                             return batched.param ? "Batched" : "OneByOne";
                         });

} // namespace
