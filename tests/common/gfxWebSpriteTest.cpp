// Web sprites against a server on the loopback interface: the placeholder,
// then the picture at the sprite's size; sharing one web texture; replies that
// are no picture; empty replies asked again one interval later; moving to
// another address; letting go of the picture; clones; sprites deleted
// before their picture arrives, which must never be called afterwards; and an
// address with a password, which no log or trace line shows.
#include "support/WaitUntil.h"
#include "support/common/RendererTestSupport.h"

#include "Trace.h"

#include "common/gfxWebSprite.h"
#include "graphics/ImageLoader.h"
#include "graphics/WebTexture.h"
#include "logic/EngineResources.h"
#include "net/HttpLog.h"
#include "support/file/FileTestSupport.h"
#include "support/net/LoopbackServer.h"
#include "support/resource/ResourceTestSupport.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

std::string text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The pictures and pages the server hands out, by path. "/flaky" and "/empty"
// fail once (a server error, an empty body) and give the picture afterwards;
// "/slow" never answers.
class cPictureServer
{
  public:
    cPictureServer()
        : m_avatar(text(testPictures::solidPng(200, 150, 10, 20, 30, 255))),
          m_other(text(testPictures::solidPng(40, 30, 1, 1, 1, 255))),
          m_server([this](const std::string& request) { return answer(request); })
    {
    }
    std::string url(const std::string& path) const { return m_server.url(path); }
    int count(const std::string& path) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_counts.find(path);
        return found == m_counts.end() ? 0 : found->second;
    }
    bool running() const { return m_server.running(); }

  private:
    zdtest::sLoopbackReply answer(const std::string& request)
    {
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        int seen = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            seen = ++m_counts[path];
        }
        zdtest::sLoopbackReply reply;
        if (path == "/Avatar.png" || (path == "/flaky" && seen > 1) ||
            (path == "/empty" && seen > 1))
            reply.m_body = m_avatar;
        else if (path == "/Other.png")
            reply.m_body = m_other;
        else if (path == "/page")
            reply.m_body = "<html><body>No avatar</body></html>";
        else if (path == "/flaky")
            reply.m_status = 503;
        else if (path == "/slow")
            reply.m_silent = true;
        else if (path != "/empty")
            reply.m_status = 404;
        return reply;
    }

    const std::string m_avatar;
    const std::string m_other;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_counts;
    zdtest::cLoopbackServer m_server;
};

class gfxWebSpriteTest : public ::testing::Test
{
  protected:
    gfxWebSpriteTest()
    {
        world.writeData("ui/placeholder.png", text(testPictures::solidPng(32, 32, 0, 0, 0, 255)));
        world.start();
        connectEngineResources();
        gfxSprite::setTextureSource(
            {[this](const std::string& name) { return world.resources->getTexture(name); },
             nullptr});
        // Failed downloads are part of these tests; their log lines are not.
        setHttpErrorSink([](std::string_view) {});
        loader = std::make_unique<cImageLoader>();
        doc = std::make_unique<cXML>();
        const std::string xml =
            R"(<main><s texture="ui/placeholder.png" rect="0 0 64 64" hotspot="8 8"/></main>)";
        std::string error;
        EXPECT_TRUE(doc->parse(xml.data(), xml.size(), error)) << error;
    }
    ~gfxWebSpriteTest() override
    {
        loader.reset();
        setHttpErrorSink({});
        gfxSprite::setTextureSource({});
        disconnectEngineResources();
    }

    std::unique_ptr<gfxWebSprite> sprite()
    {
        return std::make_unique<gfxWebSprite>(doc.get(), "s");
    }

    // Runs frames without letting time pass until done() holds; false if it never does.
    bool pumpUntil(const std::function<bool()>& done)
    {
        return zdtest::waitUntil([&] {
            if (done())
                return true;
            loader->update(0.0f);
            return done();
        });
    }
    // Draws the sprite and answers the texture of the quad it queued.
    cTexture* drawAndGetTexture(gfxWebSprite& s)
    {
        f.renderer->flush();
        s.draw(100, 100, 0.0f, 1.0f, 0.0f);
        return s.isShowingPlaceholder() ? s.placeholder()->quad().texture : s.quad().texture;
    }
    const gfxVertex* lastQuad() const
    {
        return f.renderer->vertices() + f.renderer->queuedVertices() - 4;
    }

    rendererTest::cRendererFixture f;
    resTest::cResourceWorld world;
    cPictureServer server;
    std::unique_ptr<cImageLoader> loader;
    std::unique_ptr<cXML> doc;
};

TEST_F(gfxWebSpriteTest, ShowsThePlaceholderThenThePictureAtItsOwnSize)
{
    ASSERT_TRUE(server.running());
    auto s = sprite();
    cTexture* placeholder = s->placeholder()->texture();
    ASSERT_NE(nullptr, placeholder);
    EXPECT_TRUE(s->isShowingPlaceholder());
    EXPECT_EQ(placeholder, drawAndGetTexture(*s));
    s->setUrl("");
    EXPECT_TRUE(s->isShowingPlaceholder());

    s->setUrl(server.url("/Avatar.png"));
    ASSERT_NE(nullptr, s->pendingTexture());
    EXPECT_TRUE(s->isShowingPlaceholder());
    ASSERT_TRUE(pumpUntil([&] { return !s->isShowingPlaceholder(); }));

    EXPECT_EQ(nullptr, s->pendingTexture());
    auto* picture = dynamic_cast<cWebTexture*>(s->texture());
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(server.url("/Avatar.png"), picture->getUrl());
    // The 200 x 150 picture is decoded to the 64 x 64 it is drawn at, keeping its shape.
    EXPECT_EQ(64u, picture->imageWidth());
    EXPECT_EQ(1, server.count("/Avatar.png"));
    sSpriteRect rect;
    s->getRect(rect);
    EXPECT_FLOAT_EQ(64.0f, rect.width);
    EXPECT_FLOAT_EQ(48.0f, rect.height);
    // The picture fills the 64 x 64 the sprite had, about the same hot spot.
    EXPECT_EQ(64, s->drawnWidth());
    EXPECT_EQ(64, s->drawnHeight());
    EXPECT_EQ(cPoint(8, 8), *s->getHotspot());
    EXPECT_EQ(picture, drawAndGetTexture(*s));
    EXPECT_FLOAT_EQ(92.0f, lastQuad()[0].x);
    EXPECT_FLOAT_EQ(156.0f, lastQuad()[3].x);
    EXPECT_FLOAT_EQ(156.0f, lastQuad()[3].y);
    // The placeholder keeps its own texture for later.
    EXPECT_EQ(placeholder, s->placeholder()->texture());
}

TEST_F(gfxWebSpriteTest, OnlyHttpAndHttpsAddressesAreFetched)
{
    // Picture addresses come from records others wrote: a data file's name or
    // a local path must never be read as the picture.
    auto s = sprite();
    for (const std::string& address :
         {std::string("ui/placeholder.png"), std::string("/etc/passwd"),
          std::string("file:///ui/placeholder.png"), std::string("ftp://host/a.png"),
          std::string("http://"), std::string("https:///ui/placeholder.png"),
          std::string("javascript:x")}) {
        s->setUrl(address);
        EXPECT_EQ(nullptr, s->pendingTexture()) << address;
        EXPECT_TRUE(s->isShowingPlaceholder()) << address;
        EXPECT_EQ(s->placeholder()->texture(), drawAndGetTexture(*s)) << address;
    }
    ASSERT_TRUE(server.running());
    std::string upper = server.url("/Avatar.png");
    upper.replace(0, 4, "HTTP");
    s->setUrl(upper);
    ASSERT_NE(nullptr, s->pendingTexture()) << upper;
    ASSERT_TRUE(pumpUntil([&] { return !s->isShowingPlaceholder(); }));
}

TEST_F(gfxWebSpriteTest, SpritesOfOneAddressShareItsTexture)
{
    auto a = sprite(), b = sprite();
    a->setUrl(server.url("/Avatar.png"));
    b->setUrl(server.url("/Avatar.png"));
    EXPECT_EQ(a->pendingTexture(), b->pendingTexture());
    ASSERT_TRUE(pumpUntil([&] { return !a->isShowingPlaceholder(); }));
    EXPECT_FALSE(b->isShowingPlaceholder());
    EXPECT_EQ(a->texture(), b->texture());

    // A picture already here shows at once, at the sprite's current size.
    auto c = sprite();
    c->setSize(32, 16, false);
    c->setUrl(server.url("/Avatar.png"));
    EXPECT_FALSE(c->isShowingPlaceholder());
    EXPECT_EQ(a->texture(), c->texture());
    EXPECT_EQ(32, c->drawnWidth());
    EXPECT_EQ(16, c->drawnHeight());
    EXPECT_EQ(3, static_cast<cWebTexture*>(a->texture())->refCount());
    loader->update(30.0f);
    EXPECT_EQ(1, server.count("/Avatar.png"));
}

TEST_F(gfxWebSpriteTest, AReplyThatIsNoPictureKeepsThePlaceholder)
{
    auto s = sprite();
    s->setUrl(server.url("/page"));
    cWebTexture* texture = s->pendingTexture();
    ASSERT_NE(nullptr, texture);
    ASSERT_TRUE(pumpUntil([&] { return texture->isLoaded(); }));
    EXPECT_TRUE(s->isShowingPlaceholder());
    EXPECT_EQ(0u, texture->imageWidth());
    // A later sprite of the same address waits on the same texture, without a new download.
    auto later = sprite();
    later->setUrl(server.url("/page"));
    EXPECT_TRUE(later->isShowingPlaceholder());
    EXPECT_EQ(texture, later->pendingTexture());
    loader->update(30.0f);
    EXPECT_TRUE(pumpUntil([&] { return loader->requestCount() == 0; }));
    EXPECT_EQ(1, server.count("/page"));
}

TEST_F(gfxWebSpriteTest, AnEmptyReplyIsAskedAgainOneIntervalLater)
{
    for (const char* path : {"/flaky", "/empty"}) {
        auto s = sprite();
        s->setUrl(server.url(path));
        // The failed reply puts the request back for the next round.
        ASSERT_TRUE(pumpUntil([&] {
            return server.count(path) == 1 && loader->pendingCount() == 1;
        })) << path;
        EXPECT_FALSE(s->pendingTexture()->isLoaded()) << path;
        for (int i = 0; i < 28; ++i)
            loader->update(0.5f);
        loader->update(0.75f);
        EXPECT_EQ(1, server.count(path)) << path;
        EXPECT_TRUE(s->isShowingPlaceholder()) << path;
        // Fifteen seconds after the first round.
        loader->update(0.25f);
        ASSERT_TRUE(pumpUntil([&] { return !s->isShowingPlaceholder(); })) << path;
        EXPECT_EQ(2, server.count(path)) << path;
    }
}

TEST_F(gfxWebSpriteTest, DeletingASpriteBeforeItsPictureCancelsTheDownload)
{
    auto s = sprite();
    s->setUrl(server.url("/slow"));
    ASSERT_TRUE(pumpUntil([&] { return server.count("/slow") == 1; }));
    EXPECT_EQ(1u, loader->requestCount());
    s.reset();
    // Its texture had no other holder: gone, and its download with it.
    EXPECT_EQ(nullptr, world.resources->findResource(server.url("/slow")));
    EXPECT_EQ(0u, loader->requestCount());
    for (int i = 0; i < 20; ++i)
        loader->update(1.0f);
    EXPECT_EQ(1, server.count("/slow"));
}

TEST_F(gfxWebSpriteTest, ADeletedSpriteIsNeverCalledWhenThePictureArrives)
{
    auto gone = sprite(), stays = sprite();
    gone->setUrl(server.url("/Avatar.png"));
    stays->setUrl(server.url("/Avatar.png"));
    cWebTexture* texture = stays->pendingTexture();
    EXPECT_EQ(2u, texture->loadedSignal().size());
    gone.reset();
    EXPECT_EQ(1u, texture->loadedSignal().size());
    ASSERT_TRUE(pumpUntil([&] { return !stays->isShowingPlaceholder(); }));
    EXPECT_EQ(1, texture->refCount());
}

TEST_F(gfxWebSpriteTest, MovingToAnotherAddressStopsWaitingForTheFirst)
{
    auto mover = sprite(), stays = sprite();
    mover->setUrl(server.url("/Avatar.png"));
    stays->setUrl(server.url("/Avatar.png"));
    cWebTexture* first = stays->pendingTexture();
    mover->setUrl(server.url("/Other.png"));
    EXPECT_EQ(1u, first->loadedSignal().size());
    EXPECT_EQ(1, first->refCount());
    ASSERT_TRUE(pumpUntil(
        [&] { return !mover->isShowingPlaceholder() && !stays->isShowingPlaceholder(); }));
    EXPECT_EQ(40u, static_cast<cWebTexture*>(mover->texture())->imageWidth());
    EXPECT_EQ(first, stays->texture());

    // Moving on from a picture shown keeps it until the next one arrives.
    mover->setUrl(server.url("/Avatar.png"));
    EXPECT_EQ(first, mover->texture());
    EXPECT_FALSE(mover->isShowingPlaceholder());
    EXPECT_EQ(nullptr, world.resources->findResource(server.url("/Other.png")));
}

TEST_F(gfxWebSpriteTest, LettingGoOfThePictureShowsThePlaceholderAndStopsListening)
{
    auto s = sprite(), other = sprite();
    s->setUrl(server.url("/Avatar.png"));
    other->setUrl(server.url("/Avatar.png"));
    ASSERT_TRUE(pumpUntil([&] { return !s->isShowingPlaceholder(); }));
    auto* texture = static_cast<cWebTexture*>(s->texture());
    EXPECT_EQ(2u, texture->loadedSignal().size());
    s->releaseTexture();
    EXPECT_TRUE(s->isShowingPlaceholder());
    EXPECT_EQ(nullptr, s->texture());
    EXPECT_EQ(1u, texture->loadedSignal().size());
    EXPECT_EQ(1, texture->refCount());
    // A reload announces the picture again; the sprite that let go stays as it is.
    texture->unload();
    texture->load();
    EXPECT_TRUE(s->isShowingPlaceholder());
    EXPECT_EQ(texture, other->texture());
}

TEST_F(gfxWebSpriteTest, AClonePicturesLikeItsOriginal)
{
    auto waiting = sprite();
    waiting->setUrl(server.url("/Avatar.png"));
    std::unique_ptr<gfxSprite> waitingClone(waiting->clone());
    auto* clone = dynamic_cast<gfxWebSprite*>(waitingClone.get());
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(waiting->pendingTexture(), clone->pendingTexture());
    ASSERT_TRUE(pumpUntil([&] { return !clone->isShowingPlaceholder(); }));
    EXPECT_FALSE(waiting->isShowingPlaceholder());
    auto* texture = static_cast<cWebTexture*>(waiting->texture());
    EXPECT_EQ(texture, clone->texture());

    std::unique_ptr<gfxSprite> shownClone(waiting->clone());
    EXPECT_EQ(3, texture->refCount());
    EXPECT_EQ(3u, texture->loadedSignal().size());
    waiting.reset();
    waitingClone.reset();
    EXPECT_EQ(1, texture->refCount());
    EXPECT_EQ(texture, static_cast<gfxWebSprite*>(shownClone.get())->quad().texture);
}

TEST_F(gfxWebSpriteTest, SettersReachThePlaceholderAsWell)
{
    auto s = sprite();
    s->setPosition(cVector2(3, 4));
    s->setColor(0x80112233);
    s->setHotspot(2, 2);
    s->setSize(32, 16, false);
    s->setBlendMode(2, 1);
    s->setFlip(false, true);
    s->setAlpha(0.25f);
    for (gfxSprite* sprite : {static_cast<gfxSprite*>(s.get()), s->placeholder()}) {
        EXPECT_EQ(cVector2(3, 4), *sprite->getPosition());
        EXPECT_EQ(0x3F112233u, *sprite->getColor());
        EXPECT_EQ(cPoint(30, 2), *sprite->getHotspot());
        EXPECT_EQ(32, sprite->drawnWidth());
        EXPECT_EQ(2u, sprite->quad().srcBlend);
        EXPECT_EQ(1u, sprite->quad().dstBlend);
    }
}

TEST_F(gfxWebSpriteTest, AnAddressWithAPasswordLoadsAndNoLineShowsThePassword)
{
    ASSERT_TRUE(server.running());
    const std::string plain = server.url("/Avatar.png");
    std::string secret = plain;
    secret.insert(secret.find("://") + 3, "ada:s3cr3t-pw@");
    const std::string trace = world.root.path() + "/trace.txt";
    ASSERT_TRUE(traceOpen(trace));
    {
        auto s = sprite();
        s->setUrl(secret);
        ASSERT_TRUE(pumpUntil([&] { return !s->isShowingPlaceholder(); }));
        auto* picture = dynamic_cast<cWebTexture*>(s->texture());
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(64u, picture->imageWidth());
        EXPECT_EQ(1, server.count("/Avatar.png"));
        // A frame described for a screenshot names the pictures drawn.
        traceSetDescribing(true);
        EXPECT_EQ(picture, drawAndGetTexture(*s));
        traceSetDescribing(false);
        // The resource manager's own lines about that name.
        world.resources->getSpriteInfo(secret);
    }
    world.resources->purgeUnused();
    traceClose();
    const std::string lines = fileTest::readBytes(trace);
    // The lines still say which picture they mean: what stands after the "@".
    const std::string shown = plain.substr(plain.find("://") + 3);
    for (const char* line : {"\tdrawn\tpicture 92 92 ", "\tUnLoaded texture '", "\t(EE) RES_MGR: "})
        EXPECT_NE(lines.find(line + shown), std::string::npos) << line << "\n" << lines;
    EXPECT_EQ(lines.find("s3cr3t"), std::string::npos) << lines;
}

} // namespace
