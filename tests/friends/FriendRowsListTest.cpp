// The briefing's friends' list as shipped, filled with rows and drawn on the
// recording device: the rows' round pictures go out together, so the draws
// do not grow with the rows; every frame ring comes after the picture it
// surrounds; and all of it stays inside the list's window mask.
#include "support/ContentFolders.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "friends/CircledAvatarBatch.h"
#include "friends/FriendPlaces.h"
#include "ui/guiImage.h"
#include "ui/guiList.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace widgetTest;

namespace
{

// The sizes the briefing's row gives its picture and its ring.
constexpr int kListPictureSide = 48;
constexpr int kListRingSide = 52;

struct sDrawnList {
    size_t draws = 0;
    std::vector<sDrawnQuad> quads;
};

class FriendRowsListTest : public ::testing::Test
{
  protected:
    FriendRowsListTest()
    {
        m_world.addFile("game/bots_and_player.xml",
                        contentTest::readText(contentTest::shipped / "game/bots_and_player.xml"));
        m_world.addFile("ui/avatar_player.png", pngBytes(80, 80, 60, 120, 220, 255));
        m_world.addFile("ui/avatar_mask.png", pngBytes(80, 80, 255, 255, 255, 255));
        m_world.addFile("ui/avatar_frame.png", pngBytes(80, 80, 230, 190, 60, 255));
        m_world.addFile("ui/frame_parchment.png", pngBytes(96, 96, 220, 200, 160, 255));
        m_world.addFile("ui/place_medals.png", pngBytes(144, 48, 250, 200, 40, 255));
        m_world.addFile("ui/slider_knob.png", pngBytes(36, 36, 120, 80, 40, 255));
        m_world.addFile("fonts/normal_outline.fnt", blockFontFile());
        m_world.addFile("fonts/normal_outline.png", pngBytes(8, 8, 255, 255, 255, 255));
        m_world.start();
        guiImage::registerElements();
        guiText::registerElements();
        const std::string briefing =
            contentTest::readText(contentTest::shipped / "game/briefing/briefing_dialog.xml");
        m_layout = std::make_unique<Engine::cXML>();
        std::string error;
        EXPECT_TRUE(m_layout->parse(briefing.data(), briefing.size(), error)) << error;
        for (unsigned i = 0; i < m_layout->getChildCount() && m_listElement == nullptr; ++i) {
            Engine::cXML* child = nullptr;
            std::string name;
            if (m_layout->getChildAt(i, child, &name) && name == "list" &&
                child->getAttribute("tag") == u"friend_list")
                m_listElement = child;
        }
        EXPECT_NE(m_listElement, nullptr);
        EXPECT_TRUE(m_layout->getChild("friend", m_rowElement));
    }

    // The list with that many friends' rows, drawn once.
    sDrawnList drawList(size_t rows)
    {
        guiList list(3, m_listElement);
        EXPECT_TRUE(list.isValid());
        tUserScoreRows scores;
        for (size_t i = 0; i < rows; ++i) {
            const std::string uid = "f" + std::to_string(i);
            scores.push_back(
                {sSocialUser(kSocialUserNetwork, uid, "N" + uid, "", ""), int(1000 - i)});
        }
        EXPECT_EQ(fillFriendRows(list, *m_rowElement, scores, rows), rows);
        cDrawCapture capture(*m_world.renderer(), m_world.recorder());
        list.draw();
        sDrawnList drawn;
        drawn.quads = capture.quads();
        drawn.draws = m_world.recorder().draws().size();
        return drawn;
    }

    static int side(const sDrawnQuad& quad) { return int(std::lround(quad.x1 - quad.x0)); }

    cWidgetWorld m_world;
    std::unique_ptr<Engine::cXML> m_layout;
    Engine::cXML* m_listElement = nullptr;
    Engine::cXML* m_rowElement = nullptr;
};

} // namespace

TEST_F(FriendRowsListTest, TheDrawsDoNotGrowWithTheRows)
{
    const sDrawnList few = drawList(5);
    const sDrawnList many = drawList(50);
    // Each row draws a ring, a mask and a picture at least.
    ASSERT_GT(many.quads.size(), few.quads.size() + 45 * 3);
    EXPECT_EQ(many.draws, few.draws);
    EXPECT_LT(many.draws, 12u);
    EXPECT_EQ(cCircledAvatarBatch::current(), nullptr);
}

TEST_F(FriendRowsListTest, RingsComeAfterTheirPicturesInsideTheListsMask)
{
    using namespace Engine::platform::gpu;
    const sDrawnList drawn = drawList(8);
    size_t rings = 0;
    for (size_t i = 0; i < drawn.quads.size(); ++i) {
        const sDrawnQuad& ring = drawn.quads[i];
        if (side(ring) != kListRingSide)
            continue;
        ++rings;
        // The list's window mask holds for the ring.
        EXPECT_EQ(ring.draw->renderStates[kRsStencilEnable], 1u);
        EXPECT_EQ(ring.draw->renderStates[kRsStencilRef], 1u);
        // The picture's square and its mask lie 2 pixels inside the ring:
        // both were drawn before it, the picture above the list's reference.
        size_t inside = 0;
        for (size_t j = 0; j < drawn.quads.size(); ++j) {
            const sDrawnQuad& picture = drawn.quads[j];
            if (side(picture) != kListPictureSide || std::lround(picture.x0 - ring.x0) != 2 ||
                std::lround(picture.y0 - ring.y0) != 2)
                continue;
            ++inside;
            EXPECT_LT(j, i) << "a picture drawn over its ring at " << ring.x0 << "," << ring.y0;
            EXPECT_EQ(picture.draw->renderStates[kRsStencilEnable], 1u);
        }
        EXPECT_EQ(inside, 2u) << "the mask and the picture inside the ring at " << ring.x0 << ","
                              << ring.y0;
    }
    EXPECT_EQ(rings, 8u);
}
