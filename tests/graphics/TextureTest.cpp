// The texture resource: sizes and factors, the device's memory total, loading
// from files and from bytes, unloading and loading again.
#include "support/graphics/GraphicsTestSupport.h"
#include "support/graphics/ImageTestPictures.h"

#include "graphics/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Engine;
using graphicsTest::sGraphicsFixture;

namespace
{

// Every texture loads through the file reader set here, so tests supply pictures by filling
// graphicsTest::files(). TearDown clears the reader and the map.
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
    // The half texel is 0.5 divided by the side: 0.5 / 100 = 0.005 across and 0.5 / 60 down.
    EXPECT_FLOAT_EQ(0.005f, texture->halfTexelU());
    EXPECT_FLOAT_EQ(0.5f / 60.0f, texture->halfTexelV());
    // The device counts 100 * 60 * 4 = 24000 bytes for the texture. Measuring against before keeps
    // the check independent of anything the fixture allocated first.
    EXPECT_EQ(before + 24000u, f.graphics->getTextureMemory());
    // 32768 is 128 * 64 * 4, the size with each side rounded up to the next power of two: 100
    // becomes 128 and 60 becomes 64.
    EXPECT_EQ(32768u, texture->pow2Bytes());

    // Unloading gives the memory back, so loading again counts it once.
    texture->unload();
    EXPECT_EQ(nullptr, texture->deviceTexture());
    // The sizes survive unload; only the device texture and its memory are dropped.
    EXPECT_EQ(100u, texture->surfaceWidth());
    EXPECT_EQ(before, f.graphics->getTextureMemory());
    texture->load();
    EXPECT_NE(nullptr, texture->deviceTexture());
    EXPECT_EQ(before + 24000u, f.graphics->getTextureMemory());
    delete texture;
    // Deleting the texture returns its memory as well.
    EXPECT_EQ(before, f.graphics->getTextureMemory());
}

TEST_F(TextureTest, MissingEmptyAndUndecodableFilesLeaveAnEmptyTexture)
{
    graphicsTest::files()["empty.png"] = {};
    graphicsTest::files()["junk.png"] = {1, 2, 3, 4, 5};
    // None of these three cases throws. Each leaves zero sizes and no device memory, and the zero
    // total also shows that the fixture starts from nothing.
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
    // A texture built from shared bytes has no name. Its first load works, but after unload there
    // is no file to read again, so load leaves deviceTexture null.
    cTexture texture(bytes, int(bytes->size()));
    EXPECT_TRUE(texture.getName().empty());
    EXPECT_NE(nullptr, texture.deviceTexture());
    texture.unload();
    texture.load();
    EXPECT_EQ(nullptr, texture.deviceTexture());
}

// While decoding is deferred a PNG file gives its sizes at once and its
// picture at the first use; other kinds decode at once, and a PNG whose data
// fails behind a sound header ends like one refused at once.
TEST_F(TextureTest, DeferredPngsDecodeAtTheirFirstUse)
{
    graphicsTest::files()["late.png"] = testPictures::solidPng(10, 6, 1, 2, 3, 255);
    graphicsTest::files()["raw.raw"] = testPictures::raw(0, 1, 1, {1, 2, 3, 4});
    auto damaged = testPictures::solidPng(10, 6, 1, 2, 3, 255);
    // Every byte from offset 41 to the end is overwritten and the start is kept. This is the
    // damaged file that the test comment says fails behind a sound header.
    std::fill(damaged.begin() + 41, damaged.end(), uint8_t(0x5A));
    graphicsTest::files()["damaged.png"] = damaged;

    std::vector<std::unique_ptr<cTexture>> made;
    {
        // Both guards are alive while the three textures are made, so the PNGs among them wait.
        // made[3] is built after both guards are gone and decodes at once.
        const cTexture::cDeferDecoding outer;
        const cTexture::cDeferDecoding nested;
        for (const char* name : {"late.png", "raw.raw", "damaged.png"})
            made.push_back(std::make_unique<cTexture>(name));
    }
    made.push_back(std::make_unique<cTexture>("late.png"));
    cTexture& late = *made[0];
    cTexture& raw = *made[1];
    cTexture& broken = *made[2];
    EXPECT_FALSE(made[3]->isDecodePending()) << "the scope has ended";
    const uint32_t onlyTheUndeferred = f.graphics->getTextureMemory();
    // 244 = 240 for made[3] (10 * 6 * 4) plus 4 for the 1 x 1 raw picture. The two waiting PNGs
    // count nothing yet.
    EXPECT_EQ(10u * 6 * 4 + 4, onlyTheUndeferred);

    EXPECT_TRUE(late.isDecodePending());
    // Sizes and the derived half texel (0.5 / 10 = 0.05) are available while decoding is still
    // pending.
    EXPECT_EQ(10u, late.imageWidth());
    EXPECT_EQ(6u, late.surfaceHeight());
    EXPECT_FLOAT_EQ(0.05f, late.halfTexelU());
    // The first call to deviceTexture() runs the deferred decode. This adds the 240 bytes and
    // clears the pending flag.
    ASSERT_NE(nullptr, late.deviceTexture());
    EXPECT_FALSE(late.isDecodePending());
    EXPECT_EQ(10u, late.deviceTexture()->width());
    EXPECT_EQ(onlyTheUndeferred + 240u, f.graphics->getTextureMemory());

    EXPECT_FALSE(raw.isDecodePending());
    EXPECT_NE(nullptr, raw.deviceTexture());

    EXPECT_TRUE(broken.isDecodePending());
    EXPECT_EQ(10u, broken.imageWidth());
    // For the damaged file, the first use fails the decode. The texture then ends with zero sizes
    // and nothing pending, like a file refused at once.
    EXPECT_EQ(nullptr, broken.deviceTexture());
    EXPECT_FALSE(broken.isDecodePending());
    EXPECT_EQ(0u, broken.imageWidth());
    EXPECT_EQ(0u, broken.surfaceWidth());

    // Unloading before the first use drops the waiting picture; loading
    // outside the scope decodes at once.
    graphicsTest::files()["late.png"] = testPictures::solidPng(3, 3, 1, 2, 3, 255);
    {
        const cTexture::cDeferDecoding deferred;
        // A load inside a deferral scope leaves the picture waiting. The unload below drops it
        // without decoding, and the load outside the scope reads the new file at once.
        late.load();
    }
    EXPECT_TRUE(late.isDecodePending());
    late.unload();
    EXPECT_EQ(nullptr, late.deviceTexture());
    late.load();
    EXPECT_FALSE(late.isDecodePending());
    EXPECT_EQ(3u, late.imageWidth());
}

TEST_F(TextureTest, ReferencesCountDownToRelease)
{
    graphicsTest::files()["a.png"] = testPictures::solidPng(2, 2, 0, 0, 0, 255);
    // A new texture starts with one reference. After addRef the count is two, the first release
    // returns false, and the release that reaches zero returns true.
    cTexture texture("a.png");
    EXPECT_TRUE(texture.isUsed());
    texture.addRef();
    EXPECT_FALSE(texture.release());
    EXPECT_TRUE(texture.release());
    EXPECT_FALSE(texture.isUsed());
}

} // namespace
