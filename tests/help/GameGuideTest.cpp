// The game guide: which arrow a hint gets, its bobbing, a repeated hint, and
// the assistant sliding in and out from either side.
#include "help/GameGuide.h"
#include "common/gfxRenderer.h"
#include "help/Tutorial.h"
#include "support/ui/guiWidgetsTestSupport.h"
#include "ui/guiWidgets.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace
{

const char* const kLayout =
    "<guide>"
    "<arrows move_amplitude='8' move_speed='2'>"
    "<image tag='left_top_arrow' texture='ui/a.png' rect='0 0 10 10' visible='0' enable='0'/>"
    "<image tag='right_top_arrow' texture='ui/a.png' rect='0 0 10 10' visible='0' enable='0'/>"
    "<image tag='left_bottom_arrow' texture='ui/a.png' rect='0 0 10 10' visible='0' enable='0'/>"
    "<image tag='right_bottom_arrow' texture='ui/a.png' rect='0 0 10 10' visible='0' enable='0'/>"
    "<text_to_location><right_bottom_arrow><a name='on_play' offset='-6 -4'/>"
    "<b name='on_play' offset='50 50'/></right_bottom_arrow></text_to_location>"
    "</arrows>"
    "<assistant move_time='0.5'>"
    "<image tag='personage_left' texture='ui/a.png' rect='0 0 100 150' position='-100 400'"
    " visible='0' enable='0'/>"
    "<image tag='personage_right' texture='ui/a.png' rect='0 0 100 150' sprite_size='-100 150'"
    " position='1124 400' visible='0' enable='0'/>"
    "<image tag='tooltip_left' texture='ui/a.png' rect='0 0 50 20' visible='0' enable='0'/>"
    "<image tag='tooltip_right' texture='ui/a.png' rect='0 0 50 20' visible='0' enable='0'/>"
    "<multi_text tag='left_texts' visible='0' enable='0'/>"
    "<multi_text tag='right_texts' visible='0' enable='0'/>"
    "</assistant></guide>";

class cFixedTarget : public iArrowPosition
{
  public:
    Engine::cVector2 at;
    Engine::cVector2 getArrowPosition() override { return at; }
};

class GameGuide : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        registerGuiWidgets();
        m_width = g_screenWidth;
        g_screenWidth = 1024;
        m_layout = std::make_unique<Engine::cXML>(kLayout, std::strlen(kLayout));
        guide = std::make_unique<cGameGuide>(m_layout.get());
    }
    void TearDown() override
    {
        guide.reset();
        g_screenWidth = m_width;
    }
    guiObject* child(const char* name) { return guide->getArrow().getChild(name); }
    void run(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            guide->update(0.05f);
    }

    std::unique_ptr<cGameGuide> guide;

  private:
    std::unique_ptr<Engine::cXML> m_layout;
    int32_t m_width = 0;
};

TEST_F(GameGuide, ArrowsByQuadrantAgainstHalfTheWidthUnlessTheHintNamesOne)
{
    struct sCase {
        Engine::cVector2 point;
        const char* hint;
        const char* arrow;
        Engine::cVector2 offset;
    };
    const sCase cases[] = {
        {{900, 600}, "x", "right_bottom_arrow", {0, 0}},
        // y is compared with half the width: 500 < 512.
        {{900, 500}, "x", "right_top_arrow", {0, 0}},
        {{100, 100}, "x", "left_top_arrow", {0, 0}},
        {{511.9f, 600}, "", "left_bottom_arrow", {0, 0}},
        // The file's entry wins over the quadrant; a name listed twice keeps
        // its first entry.
        {{100, 100}, "on_play", "right_bottom_arrow", {-6, -4}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.arrow);
        const sArrowLocation location = guide->getArrow().chooseArrow(c.point, c.hint);
        EXPECT_EQ(location.m_arrowName, c.arrow);
        EXPECT_EQ(location.m_offset.x, c.offset.x);
        EXPECT_EQ(location.m_offset.y, c.offset.y);
    }
}

TEST_F(GameGuide, TheArrowsOwnHintPlacesAreNoUnknownLayoutElement)
{
    const std::string warning = "Layout element 'text_to_location' is unknown.";
    const Engine::cXML layout(kLayout, std::strlen(kLayout));
    Engine::cXML* arrows = nullptr;
    ASSERT_TRUE(layout.getChild("arrows", arrows));
    {
        widgetTest::cTrace trace;
        cGameGuide again(&layout);
        EXPECT_EQ(trace.text().find(warning), std::string::npos) << trace.text();
        EXPECT_EQ(again.getArrow().chooseArrow({100, 100}, "on_play").m_arrowName,
                  "right_bottom_arrow")
            << "the arrows still read it";
    }
    // A plain container that does not read the element still names it.
    widgetTest::cTrace trace;
    guiUnion plain(1);
    plain.load(arrows);
    EXPECT_NE(trace.text().find(warning), std::string::npos) << trace.text();
}

TEST_F(GameGuide, ArrowBobsAlongItsDiagonalAndARepeatedHintChangesNothing)
{
    guide->showAtPosition("x", {900, 600}, false);
    guiObject* arrow = child("right_bottom_arrow");
    ASSERT_EQ(guide->getArrow().getShownArrow(), arrow);
    EXPECT_TRUE(arrow->isVisible());
    guide->update(0.25f);
    const float swing = 8.0f * std::sin(2.0f * 0.25f);
    EXPECT_NEAR(arrow->getPosition().x, 900.0f + swing, 1e-3f);
    EXPECT_NEAR(arrow->getPosition().y, 600.0f + swing, 1e-3f);

    guide->showAtPosition("x", {100, 100}, false);
    EXPECT_EQ(guide->getArrow().getShownArrow(), arrow) << "the same hint stays where it was";

    // The other diagonal for the top-right arrow; a followed object moves it.
    cFixedTarget target;
    target.at = {900, 100};
    guide->showAtObject("y", &target, false);
    guiObject* topRight = child("right_top_arrow");
    EXPECT_FALSE(arrow->isVisible());
    target.at = {800, 50};
    guide->update(0.25f);
    const float later = 8.0f * std::sin(2.0f * 0.5f);
    EXPECT_NEAR(topRight->getPosition().x, 800.0f + later, 1e-3f);
    EXPECT_NEAR(topRight->getPosition().y, 50.0f - later, 1e-3f);

    guide->close();
    EXPECT_TRUE(guide->getHint().empty());
    EXPECT_FALSE(topRight->isVisible());
}

TEST_F(GameGuide, AssistantSlidesInOppositeThePointAndSwitchesSidesAtOnce)
{
    cGuideAssistant& assistant = guide->getAssistant();
    // A point on the left: the right figure slides in (mirrored: leftwards).
    guide->showAtPosition("a", {100, 300}, false);
    EXPECT_EQ(assistant.getSide(), 2);
    guiObject* right = assistant.getPersonage();
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(assistant.getBubble()->isVisible()) << "the bubble waits for the figure";
    run(0.6f);
    // It stops once past the slide time, about its width from home.
    EXPECT_NEAR(right->getPosition().x, 1124.0f - 100.0f, 3.0f);
    EXPECT_TRUE(assistant.getBubble()->isVisible());

    // A point on the right: the right figure vanishes at once, the left one
    // comes in from its home.
    guide->showAtPosition("b", {900, 300}, false);
    EXPECT_FALSE(right->isVisible());
    EXPECT_EQ(assistant.getSide(), 1);
    guiObject* left = assistant.getPersonage();
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->isVisible());
    guide->update(0.25f);
    EXPECT_NEAR(left->getPosition().x, -100.0f + 100.0f * 0.25f / 0.5f, 1e-3f);

    // Hidden during the slide-in: it slides back out from where it is.
    guide->hide();
    EXPECT_TRUE(guide->isShown());
    guide->update(0.25f);
    EXPECT_NEAR(left->getPosition().x, -50.0f - 100.0f * 0.25f / 0.5f, 1e-3f);
    run(0.4f);
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(guide->isShown());
    EXPECT_EQ(assistant.getSide(), 0);
}

// Closing and reopening a tower pop-up within the guide's move time: the hint
// of the same side comes while the figure is still sliding out. The figure
// turns and slides in again from where it is; the bubble waits for it and
// never stays on screen alone.
TEST_F(GameGuide, AHintForALeavingFigureBringsItBackBeforeTheBubbleShows)
{
    cGuideAssistant& assistant = guide->getAssistant();
    guide->showAtPosition("a", {100, 300}, false);
    run(0.6f);
    guiObject* right = assistant.getPersonage();
    ASSERT_NE(right, nullptr);
    ASSERT_NEAR(right->getPosition().x, 1024.0f, 3.0f);

    guide->hide();
    guide->update(0.1f);
    const float leftAt = right->getPosition().x;
    EXPECT_NEAR(leftAt, 1024.0f + 100.0f * 0.1f / 0.5f, 3.0f);
    guide->showAtPosition("b", {120, 300}, false);
    EXPECT_EQ(assistant.getSide(), 2);
    EXPECT_EQ(assistant.getPersonage(), right);
    EXPECT_FALSE(assistant.getBubble()->isVisible()) << "the bubble waits for the figure";
    guide->update(0.05f);
    EXPECT_LT(right->getPosition().x, leftAt) << "it slides in again from where it was";
    EXPECT_TRUE(right->isVisible());

    // Well past the leaving time: the figure stands at its place (within the
    // last frame's step) with its bubble.
    run(1.0f);
    EXPECT_TRUE(right->isVisible());
    EXPECT_TRUE(guide->isShown());
    EXPECT_NEAR(right->getPosition().x, 1024.0f, 100.0f * 0.05f / 0.5f + 1.0f);
    ASSERT_NE(assistant.getBubble(), nullptr);
    EXPECT_TRUE(assistant.getBubble()->isVisible());
    EXPECT_EQ(assistant.getSide(), 2);
}

} // namespace
