// Sprites loaded from layout XML in a running game: the resource manager over
// the data folder the content tools generated, the engine's own texture
// loader, and the recording device. A sprite name of the texture list leads
// to its atlas page and its place in it.
#include "support/BuildPaths.h"
#include "support/graphics/GraphicsTestSupport.h"
#include "support/resource/ResourceTestSupport.h"

#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "common/gfxSpriteResources.h"
#include "graphics/Texture.h"
#include "logic/EngineResources.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Engine;
using namespace Engine::platform::gpu;

namespace
{

class gfxSpriteResourcesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const std::string data = std::string(zdtest::binaryDir()) + "/data";
        if (!std::filesystem::exists(data + "/textures.xml"))
            GTEST_SKIP() << "the content tools were not run in this build";
        world.start(data);
        graphics.create();
        connectEngineResources();
        connectSpriteTextures();
        gfxRenderer::getInstance()->init(100, 960, 640);
    }
    void TearDown() override
    {
        disconnectSpriteTextures();
        disconnectEngineResources();
        gfxRenderer::destroyInstance();
    }

    std::unique_ptr<gfxSprite> load(const std::string& element)
    {
        cXML document;
        std::string error;
        EXPECT_TRUE(document.parse(element.data(), element.size(), error)) << error;
        return std::make_unique<gfxSprite>(&document, nullptr);
    }
    cResourceManager& resources() { return *world.resources; }

    resTest::cResourceWorld world;
    graphicsTest::sGraphicsFixture graphics;
};

TEST_F(gfxSpriteResourcesTest, ASpriteNameGivesItsAtlasPageAndItsPlaceInIt)
{
    const sSpriteInfo& placed = resources().getSpriteInfo("ui/button_green_out.png");
    auto sprite = load(R"(<image texture="ui/button_green_out.png" rect="0 0 220 64"/>)");
    cTexture* atlas = sprite->texture();
    ASSERT_NE(nullptr, atlas);
    EXPECT_EQ(atlas, resources().findResource("ui/ui_0.png"));
    ASSERT_TRUE(sprite->hasDeviceTexture());

    // The place comes from the texture list and agrees with the atlas map.
    sSpriteRect rect;
    sprite->getRect(rect);
    EXPECT_EQ(placed.pos.x, rect.x);
    EXPECT_EQ(placed.pos.y, rect.y);
    EXPECT_EQ(220.0f, rect.width);
    EXPECT_EQ(64.0f, rect.height);
    EXPECT_EQ(220, sprite->drawnWidth());
    EXPECT_EQ(64, sprite->drawnHeight());

    auto& recorder = graphics.recorder();
    recorder.setCaptureVertices(true);
    gfxRenderer::getInstance()->beginFrame();
    sprite->draw(100, 50, 0.0f, 1.0f, 1.0f);
    gfxRenderer::getInstance()->endFrame();
    ASSERT_EQ(1u, recorder.draws().size());
    const sDrawRecord& draw = recorder.draws()[0];
    EXPECT_EQ(atlas->deviceTexture(), draw.textures[0]);
    ASSERT_EQ(6 * sizeof(gfxVertex), draw.vertices.size());
    const auto* corner = reinterpret_cast<const gfxVertex*>(draw.vertices.data());
    EXPECT_FLOAT_EQ(placed.pos.x / float(atlas->surfaceWidth()), corner[0].u);
    EXPECT_FLOAT_EQ(placed.pos.y / float(atlas->surfaceHeight()), corner[0].v);
    EXPECT_FLOAT_EQ(100.0f, corner[0].x);
    EXPECT_FLOAT_EQ(50.0f, corner[0].y);

    // The sprite held the only reference: the atlas goes with it.
    sprite.reset();
    EXPECT_EQ(nullptr, resources().findResource("ui/ui_0.png"));
}

TEST_F(gfxSpriteResourcesTest, BrokenNamesGiveNothingToDrawAndDisconnectingStopsLoading)
{
    // A picture that is not there: a texture without a picture, drawn as nothing.
    auto missing = load(R"(<image texture="ui/no_such_sprite.png" rect="0 0 10 10"/>)");
    ASSERT_NE(nullptr, missing->texture());
    EXPECT_FALSE(missing->hasDeviceTexture());
    // A document is no texture: no texture, no exception.
    auto document = load(R"(<image texture="atlases.xml" rect="0 0 10 10"/>)");
    EXPECT_EQ(nullptr, document->texture());

    gfxRenderer::getInstance()->beginFrame();
    missing->draw(0, 0, 0.0f, 1.0f, 1.0f);
    gfxRenderer::getInstance()->endFrame();
    EXPECT_TRUE(graphics.recorder().draws().empty());

    disconnectSpriteTextures();
    auto unconnected = load(R"(<image texture="ui/button_green_out.png" rect="0 0 220 64"/>)");
    EXPECT_EQ(nullptr, unconnected->texture());
    sSpriteRect rect;
    unconnected->getRect(rect);
    EXPECT_EQ(0.0f, rect.x);
}

} // namespace
