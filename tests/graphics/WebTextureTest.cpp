// Web textures: the download of their address as given, a picture becoming the
// texture and its announcement, downloaded bytes that are no picture (or a
// damaged one), reloading without a second download, cancelling on delete, and
// the resource manager making one web texture per address.
#include "support/graphics/GraphicsTestSupport.h"
#include "support/graphics/ImageLoaderTestSupport.h"
#include "support/graphics/ImageTestPictures.h"

#include "graphics/ImageData.h"
#include "graphics/ImageDecoding.h"
#include "graphics/PictureScaling.h"
#include "graphics/WebPictures.h"
#include "graphics/WebTexture.h"
#include "logic/EngineResources.h"
#include "support/resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Engine;
using imageLoaderTest::cFakeTransport;

namespace
{

// Counts the announcements of one texture.
struct sListener {
    // The listener records each texture it is told about, in order, so tests can compare both the
    // pointers and how many announcements came.
    std::vector<cWebTexture*> announced;
    void onLoaded(cWebTexture* texture) { announced.push_back(texture); }
};

// Copies the bytes one per char, because the fake transport takes replies as strings.
std::string text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The loader is built on the fake transport, and its network check always passes. Members are
// destroyed in reverse declaration order, so the loader goes before the transport it points to.
class WebTextureTest : public ::testing::Test
{
  protected:
    WebTextureTest()
    {
        graphics.create();
        sImageLoaderOptions options;
        options.transport = &transport;
        options.networkCheck = [] { return true; };
        loader = std::make_unique<cImageLoader>(options);
    }

    graphicsTest::sGraphicsFixture graphics;
    cFakeTransport transport;
    std::unique_ptr<cImageLoader> loader;
    // The address mixes upper and lower case and has a query. Tests expect it sent and named
    // exactly as written.
    const std::string url = "https://Pics.Example.org/Avatar/Big.PNG?User=Q7";
};

TEST_F(WebTextureTest, AsksForItsAddressAsGiven)
{
    cWebTexture texture(url);
    EXPECT_EQ(url, texture.getName());
    EXPECT_EQ(url, texture.getUrl());
    EXPECT_EQ(RESOURCE_TEXTURE, texture.getType());
    EXPECT_FALSE(texture.isLoaded());
    EXPECT_EQ(nullptr, texture.deviceTexture());
    EXPECT_EQ(0u, texture.imageWidth());
    // The request is checked after the loader's update has run once.
    loader->update(0.0f);
    EXPECT_EQ(std::vector<std::string>{url}, transport.sent);
}

TEST_F(WebTextureTest, APictureBecomesTheTextureAndIsAnnouncedOnce)
{
    cWebTexture texture(url);
    sListener listener;
    texture.loadedSignal().connect(&listener, &sListener::onLoaded);
    loader->update(0.0f);
    // ASSERT_TRUE requires reply to have found an open request for the address.
    ASSERT_TRUE(transport.reply(url, 200, text(testPictures::solidPng(20, 10, 1, 2, 3, 255))));
    EXPECT_EQ(std::vector<cWebTexture*>{&texture}, listener.announced);
    EXPECT_TRUE(texture.isLoaded());
    EXPECT_NE(nullptr, texture.deviceTexture());
    EXPECT_EQ(20u, texture.imageWidth());
    EXPECT_EQ(10u, texture.imageHeight());
    EXPECT_GT(graphics.graphics->getTextureMemory(), 0u);
    // Once the request is answered, none remains with the loader.
    EXPECT_EQ(0u, loader->requestCount());
}

TEST_F(WebTextureTest, BytesThatAreNoPictureEndTheDownloadWithoutOne)
{
    const std::vector<uint8_t> png = testPictures::solidPng(8, 8, 9, 9, 9, 255);
    // The four replies are an HTML page, the first 20 bytes of a real PNG, and two short byte
    // strings. Each must finish the download without a picture.
    const std::vector<std::string> replies = {
        "<html><body>Not here</body></html>",
        text(png).substr(0, 20),
        std::string("\xFF\xD8\xFF\xE0 no jpeg at all", 18),
        std::string("RAW\x01\xFF\xFF\xFF\xFF", 8),
    };
    for (const std::string& reply : replies) {
        cWebTexture texture(url);
        sListener listener;
        texture.loadedSignal().connect(&listener, &sListener::onLoaded);
        loader->update(0.0f);
        ASSERT_TRUE(transport.reply(url, 200, reply));
        // isLoaded only says the download has ended, not that a picture came out of it.
        EXPECT_TRUE(texture.isLoaded());
        EXPECT_EQ(0u, texture.imageWidth());
        EXPECT_EQ(nullptr, texture.deviceTexture());
        EXPECT_TRUE(listener.announced.empty());
    }
}

TEST_F(WebTextureTest, DamagedPicturesNeverBreakTheTexture)
{
    const std::vector<uint8_t> png = testPictures::solidPng(16, 16, 200, 100, 50, 255);
    const std::vector<uint8_t> jpeg = testPictures::solidJpeg(16, 16, 200, 100, 50);
    // A fixed seed makes every run damage the bytes the same way, so a failure repeats.
    std::mt19937 random(20240611);
    for (int i = 0; i < 300; ++i) {
        // Even rounds use the PNG and odd rounds the JPEG. Each round overwrites 1 to 8 random
        // bytes, and every third round also cuts the bytes to a random length from 0 up to one
        // short of the full size.
        std::vector<uint8_t> bytes = i % 2 == 0 ? png : jpeg;
        const int flips = 1 + int(random() % 8);
        for (int k = 0; k < flips; ++k)
            bytes[random() % bytes.size()] = uint8_t(random());
        if (i % 3 == 0)
            bytes.resize(random() % bytes.size());
        cWebTexture texture(url);
        // onImage is called directly with the bytes, so the transport and the loader are bypassed.
        cWebTexture::onImage(&bytes, &texture);
        EXPECT_TRUE(texture.isLoaded());
        // Either a picture of a size the decoders accept came out, or none at all.
        EXPECT_EQ(texture.deviceTexture() != nullptr, texture.imageWidth() > 0);
        // The width is widened to 64 bits before multiplying, so a large product cannot wrap
        // around in 32 bits.
        EXPECT_LE(uint64_t(texture.imageWidth()) * texture.imageHeight(), kMaxImagePixels);
    }
}

TEST_F(WebTextureTest, ReloadingMakesThePictureAgainWithoutADownload)
{
    cWebTexture texture(url);
    sListener listener;
    texture.loadedSignal().connect(&listener, &sListener::onLoaded);
    // Asked again before the picture came: still one open request.
    texture.load();
    loader->update(0.0f);
    EXPECT_EQ(1u, loader->requestCount());
    EXPECT_EQ(1u, transport.open.size());
    ASSERT_TRUE(transport.reply(url, 200, text(testPictures::solidPng(4, 4, 0, 0, 0, 255))));

    // This is the memory total with the picture in place, used to compare the rebuild after
    // unload.
    const uint32_t memory = graphics.graphics->getTextureMemory();
    texture.unload();
    EXPECT_FALSE(texture.isLoaded());
    EXPECT_EQ(nullptr, texture.deviceTexture());
    EXPECT_LT(graphics.graphics->getTextureMemory(), memory);
    // Loading again rebuilds the picture from what was already downloaded. Memory returns to the
    // same total, the texture is announced a second time, and a later update sends nothing new.
    texture.load();
    EXPECT_TRUE(texture.isLoaded());
    EXPECT_NE(nullptr, texture.deviceTexture());
    EXPECT_EQ(memory, graphics.graphics->getTextureMemory());
    EXPECT_EQ(2u, listener.announced.size());
    loader->update(30.0f);
    EXPECT_EQ(1u, transport.sent.size());
}

TEST_F(WebTextureTest, DeletingCancelsTheDownload)
{
    sListener listener;
    auto texture = std::make_unique<cWebTexture>(url);
    texture->loadedSignal().connect(&listener, &sListener::onLoaded);
    cWebTexture other(url);
    loader->update(0.0f);
    // Two textures of one address open two transport requests. Deleting one closes only its own
    // request.
    ASSERT_EQ(2u, transport.open.size());
    texture.reset();
    EXPECT_EQ(1u, transport.open.size());
    EXPECT_EQ(1u, loader->requestCount());
    // The other texture of the same address still gets its picture.
    ASSERT_TRUE(transport.reply(url, 200, text(testPictures::solidPng(4, 4, 0, 0, 0, 255))));
    EXPECT_EQ(4u, other.imageWidth());
    EXPECT_TRUE(listener.announced.empty());
}

TEST_F(WebTextureTest, APictureIsDecodedToTheSizeItIsDrawnAt)
{
    // Each case gives the asked drawing size, the downloaded picture's size and the size expected
    // after decoding. For example, 1024 x 512 asked at 64 x 64 keeps its aspect and becomes 64 x
    // 32.
    const struct {
        const char* what;
        int askedWidth, askedHeight;
        uint32_t width, height;
        uint32_t expectedWidth, expectedHeight;
    } cases[] = {
        {"small, nothing asked", 0, 0, 20, 10, 20, 10},
        {"drawn at 64 x 64", 64, 64, 1024, 512, 64, 32},
        {"4096 x 4096 drawn at 48 x 48", 48, 48, 4096, 4096, 48, 48},
        {"large, nothing asked: the bound", 0, 0, 1024, 1024, kMaxWebPictureSide,
         kMaxWebPictureSide},
        {"asked larger than the bound", 2000, 1000, 2048, 1024, kMaxWebPictureSide,
         kMaxWebPictureSide / 2},
        {"never enlarged", 200, 200, 40, 30, 40, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cWebTexture texture(url);
        texture.askSize(c.askedWidth, c.askedHeight);
        // The second ask is half the first, and the larger one is kept. In the cases that ask 0 x
        // 0, both asks are zero.
        texture.askSize(c.askedWidth / 2, c.askedHeight / 2); // the largest asked counts
        loader->update(0.0f);
        ASSERT_TRUE(transport.reply(
            url, 200, text(testPictures::solidPng(c.width, c.height, 200, 100, 50, 255))));
        ASSERT_NE(nullptr, texture.deviceTexture());
        EXPECT_EQ(c.expectedWidth, texture.imageWidth());
        EXPECT_EQ(c.expectedHeight, texture.imageHeight());
        // The device holds the small picture, never the download's size.
        EXPECT_LE(texture.surfaceWidth() * texture.surfaceHeight(),
                  4 * c.expectedWidth * c.expectedHeight);
    }
}

TEST(WebPictureScalingTest, AScaledPictureKeepsItsColoursAndClearTexelsLeaveNoFringe)
{
    // A RAW picture of two texels, opaque orange and clear black, halved: the
    // orange stays orange, half covered.
    const std::vector<uint8_t> raw = {'R', 'A', 'W', 0, 2, 0, 1, 0, 200, 100, 50, 255, 0, 0, 0, 0};
    // The target of 1 x 1 halves the two-texel picture described above into one texel.
    const auto halved = scaledWebPicture(raw.data(), raw.size(), 1, 1);
    ASSERT_NE(nullptr, halved);
    sDecodedImage decoded;
    ASSERT_TRUE(decodeRawImage(halved->data(), halved->size(), decoded));
    EXPECT_EQ(1u, decoded.width);
    EXPECT_EQ(1u, decoded.height);
    // Alpha 0x80 is about half of 255, and 0xC8, 0x64, 0x32 are 200, 100, 50. So the clear black
    // texel lowered the coverage but did not darken the colour.
    EXPECT_EQ(0x80C86432u, texelArgb(decoded.format, decoded.texels.data()));
    // Unscaled, every texel is kept as it was.
    const auto same = scaledWebPicture(raw.data(), raw.size(), 0, 0);
    ASSERT_NE(nullptr, same);
    EXPECT_EQ(raw, *same);
    const std::vector<uint8_t> junk = {'n', 'o', 'p', 'e'};
    EXPECT_EQ(nullptr, scaledWebPicture(junk.data(), junk.size(), 64, 64));
}

TEST_F(WebTextureTest, AnAddressFetchedOrRefusedIsNotDownloadedAgainInTheRun)
{
    // The checks after the block expect this instance to see the refusals that the textures'
    // downloads recorded.
    cWebPictures pictures;
    const std::string refused = "https://pics.example.org/error.html";
    const std::string huge = "https://pics.example.org/huge.png";
    {
        cWebTexture picture(url), page(refused), tooLarge(huge);
        loader->update(0.0f);
        ASSERT_TRUE(transport.reply(url, 200, text(testPictures::solidPng(8, 8, 1, 2, 3, 255))));
        ASSERT_TRUE(transport.reply(refused, 200, "<html>moved</html>"));
        ASSERT_TRUE(transport.replyTooLarge(huge));
        EXPECT_EQ(8u, picture.imageWidth());
    }
    EXPECT_TRUE(pictures.isRefused(refused));
    EXPECT_TRUE(pictures.isRefused(huge));
    // The rows are made again: the same addresses, no download.
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        cWebTexture picture(url), page(refused), tooLarge(huge);
        EXPECT_TRUE(picture.isLoaded());
        EXPECT_EQ(8u, picture.imageWidth());
        EXPECT_NE(nullptr, picture.deviceTexture());
        EXPECT_TRUE(page.isLoaded());
        EXPECT_EQ(0u, page.imageWidth());
        EXPECT_TRUE(tooLarge.isLoaded());
        loader->update(30.0f);
    }
    EXPECT_EQ(3u, transport.sent.size());
    EXPECT_EQ(0u, loader->requestCount());
}

TEST(WebPicturesTest, KeptPicturesAndRefusedAddressesAreBounded)
{
    cWebPictures pictures;
    // One shared picture of 1024 * 1024 bytes is kept under 20 keys, so the kept total must be
    // trimmed.
    const auto picture = std::make_shared<const std::vector<uint8_t>>(1024 * 1024, uint8_t(7));
    for (int i = 0; i < 20; ++i)
        pictures.keep("u" + std::to_string(i), picture);
    EXPECT_LE(pictures.pictureBytes(), cWebPictures::kMaxPictureBytes);
    EXPECT_EQ(nullptr, pictures.find("u0")) << "the oldest are forgotten first";
    EXPECT_NE(nullptr, pictures.find("u19"));
    // Five refusals past the bound push out r0 while the newest one stays.
    for (size_t i = 0; i < cWebPictures::kMaxRefused + 5; ++i)
        pictures.refuse("r" + std::to_string(i));
    EXPECT_FALSE(pictures.isRefused("r0"));
    EXPECT_TRUE(pictures.isRefused("r" + std::to_string(cWebPictures::kMaxRefused + 4)));
    // Refusing an address that has a kept picture drops that picture too.
    pictures.refuse("u19");
    EXPECT_EQ(nullptr, pictures.find("u19"));
}

TEST_F(WebTextureTest, WithoutALoaderNothingIsAsked)
{
    // The loader is destroyed before the texture exists, so load finds no loader and asks nothing.
    loader.reset();
    cWebTexture texture(url);
    texture.load();
    EXPECT_FALSE(texture.isLoaded());
    EXPECT_TRUE(transport.sent.empty());
}

TEST_F(WebTextureTest, TheResourceManagerMakesOneWebTexturePerAddress)
{
    resTest::cResourceWorld world;
    world.start();
    connectEngineResources();
    // The destructor disconnects the engine resources on every way out of the test, including an
    // ASSERT that returns early.
    struct sDisconnect {
        ~sDisconnect() { disconnectEngineResources(); }
    } disconnect;

    // Two requests for the same address return one object, and its reference count is 2.
    auto* first = dynamic_cast<cWebTexture*>(world.resources->getTexture(url));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, world.resources->getTexture(url));
    EXPECT_EQ(2, first->refCount());
    EXPECT_EQ(url, first->getUrl());
    // Another spelling of the address is another address.
    auto* lower = dynamic_cast<cWebTexture*>(
        world.resources->getTexture("https://pics.example.org/avatar/big.png?user=q7"));
    ASSERT_NE(nullptr, lower);
    EXPECT_NE(first, lower);
    loader->update(0.0f);
    EXPECT_EQ((std::vector<std::string>{url, "https://pics.example.org/avatar/big.png?user=q7"}),
              transport.sent);
    // Two releases match the two getTexture calls. After them the resource is gone and its
    // download is closed, which leaves only the lower-case address's request open.
    world.resources->releaseResource(url);
    world.resources->releaseResource(url);
    EXPECT_EQ(nullptr, world.resources->findResource(url));
    EXPECT_EQ(1u, transport.open.size());
}

} // namespace
