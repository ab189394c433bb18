// The developer overlay: which channels show, the bounded message log, the
// size limit of a message, and the rectangles and range rings it queues on
// the renderer of the recording device.
#include "support/common/RendererTestSupport.h"

#include "common/gfxDeveloperMode.h"
#include "common/gfxSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using rendererTest::cRendererFixture;

namespace
{

class gfxDeveloperModeTest : public ::testing::Test
{
  protected:
    // Clears the source that the range-ring test installs with a lambda capturing that test's
    // locals.
    void TearDown() override { gfxSprite::setTextureSource({}); }

    // The corners of the last queued quad, in quad order.
    std::vector<cVector2> lastCorners() const
    {
        // Reads the last four queued vertices. It returns empty when fewer than four are queued,
        // so comparisons fail instead of reading before the buffer.
        std::vector<cVector2> out;
        const uint32_t n = f.renderer->queuedVertices();
        if (n < 4)
            return out;
        const gfxVertex* v = f.renderer->vertices() + n - 4;
        for (int i = 0; i < 4; ++i)
            out.emplace_back(v[i].x, v[i].y);
        return out;
    }

    cRendererFixture f;
    // Outlives the overlay, whose ring holds a reference to it.
    std::unique_ptr<cTexture> ring = rendererTest::makeTexture(512, 512);
    gfxDeveloperMode overlay;
};

TEST_F(gfxDeveloperModeTest, ChannelsShowByTheirSwitchesAndOnlyWhileEnabled)
{
    struct sCase {
        uint32_t channel;
        bool shown;
    };
    // When enabled, channels 2, 3 and 6 show and all others, 0xFFFFFFFF included, stay hidden.
    // With the master switch off, every channel is hidden.
    const sCase cases[] = {{0, false}, {1, false}, {2, true},  {3, true},          {4, false},
                           {5, false}, {6, true},  {7, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases)
        EXPECT_FALSE(overlay.isShown(c.channel)) << "master off, channel " << c.channel;
    // With the master switch off, a message on a shown channel is not logged and a frame queues no
    // vertices.
    overlay.addMessage(6, "ignored %d", 1);
    overlay.drawFrame(6, 0, 0, 10, 10, 0xFFFFFFFF, 0.0f, false);
    EXPECT_TRUE(overlay.messages().empty());
    EXPECT_EQ(0u, f.renderer->queuedVertices());

    overlay.setEnabled(true);
    for (const auto& c : cases) {
        EXPECT_EQ(c.shown, overlay.isShown(c.channel)) << c.channel;
        overlay.addMessage(c.channel, "channel %u", c.channel);
    }
    // Only the shown channels were logged, newest first: 6 came last in the loop, so it leads.
    EXPECT_EQ((std::deque<std::string>{"channel 6", "channel 3", "channel 2"}), overlay.messages());
}

TEST_F(gfxDeveloperModeTest, TheLogKeepsTheNewestMessagesFirst)
{
    overlay.setEnabled(true);
    // 102 messages go in. Keeping 102 down to 2 means the log holds 101 entries and message 1, the
    // oldest, was dropped.
    for (int i = 1; i <= 102; ++i)
        overlay.addMessage(6, "DAMAGE %f, total fire damage %d", 1.5, i);
    ASSERT_EQ(gfxDeveloperMode::kMaxMessages, overlay.messages().size());
    EXPECT_EQ("DAMAGE 1.500000, total fire damage 102", overlay.messages().front());
    EXPECT_EQ("DAMAGE 1.500000, total fire damage 2", overlay.messages().back());
}

TEST_F(gfxDeveloperModeTest, AMessageThatDoesNotFitIsDropped)
{
    overlay.setEnabled(true);
    // 255 characters fit and 256 do not. The third call formats to 255 + 1 = 256 characters, so
    // the limit applies to the formatted text, not to the format string.
    const std::string fits(255, 'a'), tooLong(256, 'b');
    overlay.addMessage(6, "%s", fits.c_str());
    overlay.addMessage(6, "%s", tooLong.c_str());
    overlay.addMessage(6, "%s%s", fits.c_str(), "c");
    ASSERT_EQ(1u, overlay.messages().size());
    EXPECT_EQ(fits, overlay.messages().front());
}

TEST_F(gfxDeveloperModeTest, FramesAreFilledRectanglesInTheirColour)
{
    overlay.setEnabled(true);
    overlay.drawFrame(4, 50, 60, 11, 7, 0x5A000064, 0.0f, true);
    EXPECT_EQ(0u, f.renderer->queuedVertices()) << "channel 4 is off";

    // With the last argument true, the rectangle is centred on 50,60 with truncated halves 11/2 =
    // 5 and 7/2 = 3. That gives x 45 to 56 and y 57 to 64.
    overlay.drawFrame(2, 50, 60, 11, 7, 0x5A000064, 0.0f, true);
    EXPECT_EQ((std::vector<cVector2>{{45, 57}, {56, 57}, {45, 64}, {56, 64}}), lastCorners());
    const gfxVertex* v = f.renderer->vertices() + f.renderer->queuedVertices() - 4;
    // Each corner carries the requested colour unchanged.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0x5A000064u, v[i].color);

    // With the last argument false, 50,60 is the top-left corner, so the rectangle runs to 61,67.
    overlay.drawFrame(6, 50, 60, 11, 7, 0x3200C800, 0.0f, false);
    EXPECT_EQ((std::vector<cVector2>{{50, 60}, {61, 60}, {50, 67}, {61, 67}}), lastCorners());
}

TEST_F(gfxDeveloperModeTest, TheRangeRingIsTwiceTheRadiusAcross)
{
    std::vector<std::string> asked;
    // Records each requested name and hands out the fixture's ring, adding a reference just as a
    // real source would.
    gfxSprite::setTextureSource({[&](const std::string& name) -> cTexture* {
                                     asked.push_back(name);
                                     ring->addRef();
                                     return ring.get();
                                 },
                                 nullptr});
    overlay.setEnabled(true);
    overlay.drawRangeCircle(0, 300, 200, 100, 0xFFFF0000, 1.0f, 0.0f);
    EXPECT_TRUE(asked.empty()) << "channel 0 is off: the ring is not even made";

    // Radius 100 around 300,200 gives a square 200 wide, from 200,100 to 400,300.
    overlay.drawRangeCircle(6, 300, 200, 100, 0xFFFF0000, 1.0f, 0.0f);
    EXPECT_EQ(std::vector<std::string>{"game/infobar/tower_range_0.png"}, asked);
    EXPECT_EQ((std::vector<cVector2>{{200, 100}, {400, 100}, {200, 300}, {400, 300}}),
              lastCorners());
    const gfxVertex* v = f.renderer->vertices() + f.renderer->queuedVertices() - 4;
    EXPECT_EQ(0xFFFF0000u, v[0].color);

    // The battle flattens the ring to an ellipse.
    overlay.drawRangeCircle(3, 300, 200, 100, 0xFFFF0000, 1.0f, 0.7f);
    const std::vector<cVector2> ellipse = lastCorners();
    const cVector2 expected[4] = {{200, 130}, {400, 130}, {200, 270}, {400, 270}};
    ASSERT_EQ(4u, ellipse.size());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(expected[i].x, ellipse[i].x, 1e-3f) << i;
        EXPECT_NEAR(expected[i].y, ellipse[i].y, 1e-3f) << i;
    }
    // The ring texture is requested once and reused on later draws.
    EXPECT_EQ(1u, asked.size()) << "the ring is made once";
}

} // namespace
