// Round avatars through a batch on the recording device: the masks and the
// pictures of many avatars each go out in one draw, at the places they have
// when drawn one by one; inside a list's mask the batch raises the stencil
// above the list's and hands masking back to it; widgets handed over come
// after the pictures; a full batch draws what it holds before it takes more.
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/gfxStencilMask.h"
#include "friends/CircledAvatarBatch.h"
#include "friends/CircledWebSprite.h"
#include "ui/guiImage.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace widgetTest;

namespace
{

const char* const kBatchAvatars = R"(<avatars><player texture="ui/face.png" rect="0 0 80 80"
    sprite_size="40 40"><mask texture="ui/round.png" rect="0 0 80 80"/></player></avatars>)";

class CircledAvatarBatchTest : public ::testing::Test
{
  protected:
    CircledAvatarBatchTest()
    {
        m_world.addFile("ui/face.png", pngBytes(80, 80, 60, 120, 220, 255));
        m_world.addFile("ui/round.png", pngBytes(80, 80, 255, 255, 255, 255));
        m_world.start();
        m_layout = parseXml(kBatchAvatars);
        for (int i = 0; i < 50; ++i)
            m_avatars.push_back(std::make_unique<cCircledWebSprite>(m_layout.get(), "player"));
    }

    // Draws every avatar in a row of 50 places 50 pixels apart; the corners
    // of the quads drawn, in draw order, and the number of draws.
    std::pair<std::vector<std::string>, size_t> drawRow(bool batched)
    {
        cDrawCapture capture(*m_world.renderer(), m_world.recorder());
        {
            std::optional<cCircledAvatarBatch> batch;
            if (batched)
                batch.emplace();
            for (size_t i = 0; i < m_avatars.size(); ++i)
                m_avatars[i]->drawAt(float(i) * 50.0f, 20.0f);
        }
        std::vector<std::string> corners;
        for (const sDrawnQuad& quad : capture.quads())
            corners.push_back(std::to_string(int(quad.x0)) + "," + std::to_string(int(quad.y0)) +
                              "-" + std::to_string(int(quad.x1)) + "," +
                              std::to_string(int(quad.y1)));
        return {corners, m_world.recorder().draws().size()};
    }

    cWidgetWorld m_world;
    std::unique_ptr<Engine::cXML> m_layout;
    std::vector<std::unique_ptr<cCircledWebSprite>> m_avatars;
};

} // namespace

TEST_F(CircledAvatarBatchTest, ManyAvatarsTakeOneDrawForTheMasksAndOneForThePictures)
{
    const auto [alone, aloneDraws] = drawRow(false);
    const auto [batched, batchedDraws] = drawRow(true);
    EXPECT_EQ(aloneDraws, 2 * m_avatars.size()) << "each avatar: its mask, then its picture";
    EXPECT_EQ(batchedDraws, 2u);
    // The same quads: one by one mask and picture alternate, batched all the
    // masks come first.
    ASSERT_EQ(alone.size(), 2 * m_avatars.size());
    ASSERT_EQ(batched.size(), alone.size());
    for (size_t i = 0; i < m_avatars.size(); ++i) {
        EXPECT_EQ(batched[i], alone[2 * i]) << "mask " << i;
        EXPECT_EQ(batched[m_avatars.size() + i], alone[2 * i + 1]) << "picture " << i;
    }
    EXPECT_EQ(cCircledAvatarBatch::current(), nullptr);
}

TEST_F(CircledAvatarBatchTest, InsideAListsMaskTheBatchMasksAboveItAndHandsItBack)
{
    using namespace Engine::platform::gpu;
    sStencilMask list(1);
    list.clear();
    list.beginWrite(false);
    list.endWrite();
    list.beginMasked();
    cDrawCapture capture(*m_world.renderer(), m_world.recorder());
    {
        cCircledAvatarBatch batch;
        m_avatars[0]->drawAt(0, 0);
        m_avatars[1]->drawAt(60, 0);
        EXPECT_EQ(batch.pending(), 2u);
    }
    EXPECT_EQ(sStencilMask::activeReference(), 1);
    const auto& draws = m_world.recorder().draws();
    ASSERT_EQ(draws.size(), 2u);
    // The masks raise the list's reference where they fall inside it...
    EXPECT_EQ(draws[0].renderStates[kRsStencilFunc], uint32_t(kCmpEqual));
    EXPECT_EQ(draws[0].renderStates[kRsStencilRef], 1u);
    // ...and the pictures show only there.
    EXPECT_EQ(draws[1].renderStates[kRsStencilRef], 2u);
    list.end();
    EXPECT_EQ(sStencilMask::activeReference(), 0);
}

TEST_F(CircledAvatarBatchTest, AFullBatchDrawsWhatItHoldsBeforeTakingMore)
{
    cDrawCapture capture(*m_world.renderer(), m_world.recorder());
    cCircledAvatarBatch batch(2);
    for (int i = 0; i < 3; ++i)
        m_avatars[size_t(i)]->drawAt(float(i) * 50.0f, 0);
    EXPECT_EQ(batch.pending(), 1u) << "the third avatar waits";
    EXPECT_EQ(capture.quads().size(), 4u) << "the first two avatars' masks and pictures";
    batch.flush();
    EXPECT_EQ(batch.pending(), 0u);
    EXPECT_EQ(capture.quads().size(), 6u);
}

TEST_F(CircledAvatarBatchTest, WidgetsHandedOverComeAfterThePictures)
{
    const auto ring = parseXml(R"(<image texture="ui/face.png" rect="0 0 80 80"
        sprite_size="44 44" position="-2 -2"/>)");
    guiImage over(1, ring.get());
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "batched" : "alone");
        cDrawCapture capture(*m_world.renderer(), m_world.recorder());
        {
            std::optional<cCircledAvatarBatch> batch;
            if (batched)
                batch.emplace();
            cCircledAvatarBatch::drawOver(over);
            m_avatars[0]->drawAt(0, 0);
            if (batched) {
                EXPECT_EQ(batch->pendingOver(), 1u);
            }
        }
        const auto quads = capture.quads();
        ASSERT_EQ(quads.size(), 3u);
        // Handed over before the avatar was drawn: with a batch it still
        // ends up over the picture, without one it was drawn at once.
        const size_t ringAt = batched ? 2 : 0;
        EXPECT_EQ(int(quads[ringAt].x1 - quads[ringAt].x0), 44);
        EXPECT_EQ(int(quads[batched ? 1 : 2].x1 - quads[batched ? 1 : 2].x0), 40);
    }
}
