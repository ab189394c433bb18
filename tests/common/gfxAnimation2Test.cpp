// Frame animations: the frame order of every mode, timing, the layout of a
// strip over several rows of its image, and bad data (no usable frame time,
// frames wider than the image, no texture, no frames) that must neither hang
// nor divide by zero.
#include "support/common/RendererTestSupport.h"

#include "common/gfxAnimation2.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using rendererTest::makeTexture;

namespace
{

// Textures are served by name from the map. Each lookup adds a reference, and an unknown name
// yields null; the "missing.png" and no-texture cases rely on that.
class gfxAnimation2Test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        graphics.create();
        sSpriteTextureSource source;
        source.getTexture = [this](const std::string& name) -> cTexture* {
            auto found = textures.find(name);
            if (found == textures.end())
                return nullptr;
            // The reference taken here is one per sprite that fetches the texture. The clone test
            // expects a count of 3 once the animation and its clone each hold one.
            found->second->addRef();
            return found->second.get();
        };
        gfxSprite::setTextureSource(source);
        // The 64 x 16 strip holds four 16 x 16 frames in one row. The 256 x 256 sheet leaves room
        // for a strip to run over several rows.
        textures["strip.png"] = makeTexture(64, 16);
        textures["sheet.png"] = makeTexture(256, 256);
    }
    // Clears the source so that no later test calls a lambda that captured this destroyed fixture.
    void TearDown() override { gfxSprite::setTextureSource({}); }

    std::unique_ptr<cXML> parse(const std::string& text)
    {
        auto doc = std::make_unique<cXML>();
        std::string error;
        // EXPECT rather than ASSERT: a parse error is reported, but the document is still returned
        // to the caller.
        EXPECT_TRUE(doc->parse(text.data(), text.size(), error)) << error;
        return doc;
    }
    // An animation of the 64 x 16 strip with 16 x 16 frames.
    std::unique_ptr<gfxAnimation2> strip(const std::string& attributes)
    {
        auto doc =
            parse("<main><a texture=\"strip.png\" rect=\"0 0 16 16\" " + attributes + "/></main>");
        return std::make_unique<gfxAnimation2>(doc.get(), "a");
    }
    static float rectX(gfxAnimation2& animation)
    {
        sSpriteRect rect;
        animation.getRect(rect);
        return rect.x;
    }

    graphicsTest::sGraphicsFixture graphics;
    std::map<std::string, std::unique_ptr<cTexture>> textures;
};

TEST_F(gfxAnimation2Test, EveryModeShowsItsFrameOrder)
{
    struct sCase {
        const char* attributes;
        std::vector<int> frames; // after each update of one frame time
        bool playingAfter;
    };
    // At fps 4, each 0.25 s update advances exactly one frame. Mode 0 loops, 4 turns at frames 3
    // and 0, 2 runs backward and wraps from 0 to 3, and 1 stops on the last frame and stops
    // playing.
    const sCase cases[] = {
        {"frames=\"4\" mode=\"0\"", {1, 2, 3, 0, 1}, true},
        {"frames=\"4\" mode=\"4\"", {1, 2, 3, 2, 1, 0, 1}, true},
        {"frames=\"4\" mode=\"2\"", {3, 2, 1, 0, 3}, true},
        {"frames=\"3\" mode=\"1\"", {1, 2, 2, 2}, false},
        // Once wins over ping-pong at the end of the strip.
        {"frames=\"3\" mode=\"5\"", {1, 2, 2}, false},
        // Ping-pong wins over backward: it turns at frame 0.
        {"frames=\"3\" mode=\"6\"", {1, 2, 1, 0, 1}, true},
    };
    for (const auto& c : cases) {
        auto animation = strip(std::string("fps=\"4\" ") + c.attributes);
        animation->setPlaying(true);
        std::vector<int> shown;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            animation->update(0.25f);
            shown.push_back(animation->getFrame());
            // The source rectangle follows the frame index on every step: frame n of the strip
            // sits at x = 16n.
            EXPECT_FLOAT_EQ(16.0f * float(animation->getFrame()), rectX(*animation))
                << c.attributes;
        }
        EXPECT_EQ(c.frames, shown) << c.attributes;
        EXPECT_EQ(c.playingAfter, animation->isPlaying()) << c.attributes;
    }
}

TEST_F(gfxAnimation2Test, OneUpdateAdvancesAsManyFramesAsItsTimeHolds)
{
    // fps 10 gives a 0.1 s frame time. An update of 0.35 s advances three frames and leaves 0.05 s
    // on the clock.
    auto animation = strip("fps=\"10\" frames=\"4\"");
    EXPECT_FLOAT_EQ(0.1f, animation->getFrameTime());
    animation->setPlaying(true);
    animation->update(0.35f);
    EXPECT_EQ(3, animation->getFrame());
    EXPECT_NEAR(0.05f, animation->getTime(), 1e-5f);

    // The whole strip in 2 seconds: half a second per frame.
    animation->setDuration(2.0f);
    // A duration spreads over the frame count: 2 s over 4 frames gives 0.5 s per frame.
    EXPECT_FLOAT_EQ(0.5f, animation->getFrameTime());
    // Without playing nothing moves.
    animation->setPlaying(false);
    animation->update(10.0f);
    EXPECT_EQ(3, animation->getFrame());
}

TEST_F(gfxAnimation2Test, FramesWrapAroundTheirCount)
{
    // setFrame wraps modulo the count, negatives included: -1 becomes 4, and 12 mod 5 gives 2,
    // whose x is 2 * 16 = 32.
    auto animation = strip("frames=\"5\"");
    animation->setFrame(-1);
    EXPECT_EQ(4, animation->getFrame());
    animation->setFrame(12);
    EXPECT_EQ(2, animation->getFrame());
    EXPECT_FLOAT_EQ(32.0f, rectX(*animation));
}

TEST_F(gfxAnimation2Test, TheStripContinuesOnTheFollowingRowsOfTheImage)
{
    // Frames 0 and 1 fit from x 128 (192 + 64 = 256). Frame 2 wraps to x 0 and y 10 + 32 = 42.
    // That row holds four frames, so frame 5 is at x 192 and frame 6 starts the next row at y 74.
    auto doc = parse(R"(<main><a texture="sheet.png" rect="128 10 64 32" frames="12"/></main>)");
    gfxAnimation2 animation(doc.get(), "a");
    struct sPlace {
        int frame;
        float x, y;
    };
    const sPlace places[] = {{0, 128, 10}, {1, 192, 10}, {2, 0, 42}, {5, 192, 42}, {6, 0, 74}};
    for (const auto& p : places) {
        animation.setFrame(p.frame);
        sSpriteRect rect;
        animation.getRect(rect);
        EXPECT_FLOAT_EQ(p.x, rect.x) << p.frame;
        EXPECT_FLOAT_EQ(p.y, rect.y) << p.frame;
        EXPECT_FLOAT_EQ(64.0f, rect.width) << p.frame;
        // The texture coordinates follow the frame.
        EXPECT_FLOAT_EQ(p.x / 256.0f, animation.quad().v[0].u) << p.frame;
    }
}

TEST_F(gfxAnimation2Test, NoUsableFrameTimeHoldsTheFrame)
{
    // A zero, negative or negative-zero fps gives no usable frame time, so a whole second of play
    // leaves frame 0.
    for (const char* fps : {"0", "-5", "-0.0"}) {
        auto animation = strip(std::string("frames=\"4\" fps=\"") + fps + "\"");
        animation->setPlaying(true);
        animation->update(1.0f);
        EXPECT_EQ(0, animation->getFrame()) << fps;
    }
    auto animation = strip("frames=\"4\"");
    animation->setPlaying(true);
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        animation->setDuration(duration);
        animation->update(1.0f);
        EXPECT_EQ(0, animation->getFrame()) << duration;
    }
    // A broken frame time step leaves the clock alone.
    animation->setDuration(1.0f);
    animation->update(std::numeric_limits<float>::quiet_NaN());
    animation->update(std::numeric_limits<float>::infinity());
    EXPECT_EQ(0.0f, animation->getTime());
    animation->update(0.25f);
    EXPECT_EQ(1, animation->getFrame());
}

TEST_F(gfxAnimation2Test, AHugeStepIsBoundedAndLeavesLessThanAFrameTime)
{
    // A frame time of 1e-9 s over 3600 s would mean about 3.6e12 frames. The loop must still end
    // with a frame in range, less than one frame time left over, and still playing.
    auto animation = strip("frames=\"4\" fps=\"1e9\"");
    animation->setPlaying(true);
    animation->update(3600.0f);
    EXPECT_GE(animation->getFrame(), 0);
    EXPECT_LT(animation->getFrame(), 4);
    EXPECT_LT(animation->getTime(), animation->getFrameTime());
    EXPECT_TRUE(animation->isPlaying());
}

TEST_F(gfxAnimation2Test, FramesThatDoNotFitTheImageStayOnOneRow)
{
    struct sCase {
        const char* xml;
        int frame;
        float x, y;
    };
    // A 100-wide frame exceeds the 64-pixel image, so frames sit at 0, 100 and 200 on one row.
    // Without an image width, frame 3 lands at 0 + 48 or 8 + 48 = 56. A width of zero or less
    // keeps x at 8.
    const sCase cases[] = {
        // Wider than its 64-pixel image.
        {R"(<a texture="strip.png" rect="0 4 100 16" frames="3"/>)", 2, 200, 4},
        // No texture at all.
        {R"(<a rect="0 4 16 16" frames="4"/>)", 3, 48, 4},
        {R"(<a texture="missing.png" rect="8 4 16 16" frames="4"/>)", 3, 56, 4},
        // No width: the rectangle never moves, the index still does.
        {R"(<a texture="strip.png" rect="8 4 0 16" frames="4"/>)", 3, 8, 4},
        {R"(<a texture="strip.png" rect="8 4 -16 16" frames="4"/>)", 3, 8, 4},
    };
    for (const auto& c : cases) {
        auto doc = parse(std::string("<main>") + c.xml + "</main>");
        gfxAnimation2 animation(doc.get(), "a");
        animation.setFrame(c.frame);
        EXPECT_EQ(c.frame, animation.getFrame()) << c.xml;
        sSpriteRect rect;
        animation.getRect(rect);
        EXPECT_FLOAT_EQ(c.x, rect.x) << c.xml;
        EXPECT_FLOAT_EQ(c.y, rect.y) << c.xml;
    }
}

TEST_F(gfxAnimation2Test, WithoutFramesNothingPlaysOrMoves)
{
    // With one frame or fewer, setPlaying is refused, and neither setFrame(2) nor five seconds of
    // updates move the frame from 0. A default-constructed animation also reports one frame.
    for (const char* frames : {"1", "0", "-3"}) {
        auto animation = strip(std::string("frames=\"") + frames + "\"");
        animation->setPlaying(true);
        EXPECT_FALSE(animation->isPlaying()) << frames;
        animation->setDuration(1.0f);
        animation->setFrame(2);
        animation->update(5.0f);
        EXPECT_EQ(0, animation->getFrame()) << frames;
        EXPECT_FLOAT_EQ(0.0f, rectX(*animation)) << frames;
    }
    gfxAnimation2 empty;
    EXPECT_EQ(1, empty.getFrameCount());
    empty.setPlaying(true);
    EXPECT_FALSE(empty.isPlaying());
}

TEST_F(gfxAnimation2Test, ACloneIsASpriteOfTheCurrentFrame)
{
    // The clone is a plain sprite fixed on frame 2, at x 32. The fixture, the animation and the
    // clone each hold one reference, giving 3.
    auto animation = strip("frames=\"4\"");
    animation->setFrame(2);
    std::unique_ptr<gfxSprite> copy(animation->clone());
    EXPECT_EQ(nullptr, dynamic_cast<gfxAnimation2*>(copy.get()));
    sSpriteRect rect;
    copy->getRect(rect);
    EXPECT_FLOAT_EQ(32.0f, rect.x);
    EXPECT_EQ(3, textures["strip.png"]->refCount());
}

TEST_F(gfxAnimation2Test, LoadingAgainRestartsAtTheNewFirstFrame)
{
    // At fps 4, 0.5 s reaches frame 2. Loading b must reset the frame to 0 and take b's count and
    // mode, even though b sets no fps.
    auto animation = strip("frames=\"4\" fps=\"4\"");
    animation->setPlaying(true);
    animation->update(0.5f);
    EXPECT_EQ(2, animation->getFrame());
    auto doc =
        parse(R"(<main><b texture="strip.png" rect="16 0 16 16" frames="2" mode="2"/></main>)");
    const cXML* b = nullptr;
    doc->getChild("b", b);
    animation->load(b);
    EXPECT_EQ(0, animation->getFrame());
    EXPECT_EQ(2, animation->getFrameCount());
    EXPECT_EQ(2u, animation->getMode());
    animation->update(1.0f / 30.0f);
    // Backward from 0 wraps to the last frame, one frame right of the new base.
    EXPECT_EQ(1, animation->getFrame());
    EXPECT_FLOAT_EQ(32.0f, rectX(*animation));
}

} // namespace
