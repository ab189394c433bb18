// The texture resource: sizes and factors, the device's memory total, loading
// from files and from bytes, unloading and loading again.
#include "support/graphics/GraphicsTestSupport.h"
#include "support/graphics/ImageTestPictures.h"

#include "graphics/Texture.h"

#include <gtest/gtest.h>

using namespace Engine;
using graphicsTest::sGraphicsFixture;

namespace
{

class TextureTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        f.create();
        cTexture::setFileReader(graphicsTest::readFile);
    }
    void TearDown() override
    {
        cTexture::setFileReader(nullptr);
        graphicsTest::files().clear();
    }
    sGraphicsFixture f;
};

TEST_F(TextureTest, APictureFileGivesSizesFactorsAndMemory)
{
    graphicsTest::files()["ui/panel.png"] = testPictures::solidPng(100, 60, 1, 2, 3, 255);
    uint32_t before = f.graphics->getTextureMemory();
    auto* texture = new cTexture("ui/panel.png");
    EXPECT_EQ("ui/panel.png", texture->getName());
    EXPECT_EQ(RESOURCE_TEXTURE, texture->getType());
    ASSERT_NE(nullptr, texture->deviceTexture());
    EXPECT_EQ(100u, texture->surfaceWidth());
    EXPECT_EQ(60u, texture->surfaceHeight());
    EXPECT_EQ(100u, texture->imageWidth());
    EXPECT_FLOAT_EQ(1.0f, texture->uScale());
    EXPECT_FLOAT_EQ(1.0f, texture->vScale());
    EXPECT_FLOAT_EQ(0.005f, texture->halfTexelU());
    EXPECT_FLOAT_EQ(0.5f / 60.0f, texture->halfTexelV());
    EXPECT_EQ(before + 24000u, f.graphics->getTextureMemory());
    EXPECT_EQ(32768u, texture->pow2Bytes());

    // Unloading gives the memory back, so loading again counts it once.
    texture->unload();
    EXPECT_EQ(nullptr, texture->deviceTexture());
    EXPECT_EQ(100u, texture->surfaceWidth());
    EXPECT_EQ(before, f.graphics->getTextureMemory());
    texture->load();
    EXPECT_NE(nullptr, texture->deviceTexture());
    EXPECT_EQ(before + 24000u, f.graphics->getTextureMemory());
    delete texture;
    EXPECT_EQ(before, f.graphics->getTextureMemory());
}

TEST_F(TextureTest, MissingEmptyAndUndecodableFilesLeaveAnEmptyTexture)
{
    graphicsTest::files()["empty.png"] = {};
    graphicsTest::files()["junk.png"] = {1, 2, 3, 4, 5};
    for (const char* name : {"missing.png", "empty.png", "junk.png"}) {
        cTexture texture(name);
        EXPECT_EQ(nullptr, texture.deviceTexture()) << name;
        EXPECT_EQ(0u, texture.surfaceWidth()) << name;
        EXPECT_EQ(0u, f.graphics->getTextureMemory()) << name;
    }
}

TEST_F(TextureTest, ATextureFromBytesHasNoNameAndCannotLoadAgain)
{
    auto bytes =
        std::make_shared<const std::vector<uint8_t>>(testPictures::solidPng(4, 4, 9, 9, 9, 255));
    cTexture texture(bytes, int(bytes->size()));
    EXPECT_TRUE(texture.getName().empty());
    EXPECT_NE(nullptr, texture.deviceTexture());
    texture.unload();
    texture.load();
    EXPECT_EQ(nullptr, texture.deviceTexture());
}

TEST_F(TextureTest, ReferencesCountDownToRelease)
{
    graphicsTest::files()["a.png"] = testPictures::solidPng(2, 2, 0, 0, 0, 255);
    cTexture texture("a.png");
    EXPECT_TRUE(texture.isUsed());
    texture.addRef();
    EXPECT_FALSE(texture.release());
    EXPECT_TRUE(texture.release());
    EXPECT_FALSE(texture.isUsed());
}

} // namespace
