// Page paging from a scripted pointer: slides past the threshold, settling
// back short of it, the clamps on the first and last pages, a drag over
// several pages, taps, and a page width of 0 from the layout.
#include "support/ui/GuiTestSupport.h"

#include "ui/SlidePage.h"

#include <gtest/gtest.h>

using zdtest::gui::cScriptedPointer;
using zdtest::gui::parseXml;

namespace
{

constexpr float kSlideDt = 1.0f / 60.0f;

class SlidePageTest : public ::testing::Test
{
  protected:
    SlidePageTest()
    {
        const auto node = parseXml(R"(<p page_width="1024" pages_count="3"/>)");
        m_pages.load(node.get());
    }
    void frame()
    {
        m_pointer.nextFrame();
        m_pages.update(kSlideDt);
    }
    // Press at x (the first frame of a press does not drag), drag to
    // x + distance over a few frames, release.
    void drag(float x, float distance)
    {
        m_pointer.press(x, 100);
        frame();
        frame();
        for (int i = 1; i <= 5; ++i) {
            m_pointer.moveTo(x + distance * float(i) / 5.0f, 100);
            frame();
        }
        m_pointer.release();
        frame();
    }

    cScriptedPointer m_pointer;
    cSlidePage m_pages;
};

} // namespace

TEST_F(SlidePageTest, ADragPastTheThresholdSlidesOnePageShortOfItSettlesBack)
{
    drag(600, -150);
    int frames = 1;
    while (m_pages.m_currentPage == 0 && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(m_pages.m_currentPage, 1);
    EXPECT_EQ(m_pages.m_offset, 0.0f);
    // 50 pixels a frame from -150 to -1024: the 18th frame.
    EXPECT_EQ(frames, 18);

    drag(600, -80);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(m_pages.m_currentPage, 1);
    EXPECT_EQ(m_pages.m_offset, 0.0f);
}

TEST_F(SlidePageTest, FirstAndLastPagesStopAtOnePageWidthAndLongDragsSkipPages)
{
    m_pointer.press(10, 100);
    frame();
    m_pointer.moveTo(11, 100);
    frame();
    m_pointer.moveTo(1500, 100);
    frame();
    EXPECT_EQ(m_pages.m_offset, 1024.0f);
    m_pointer.release();
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(m_pages.m_currentPage, 0) << "no page before the first";

    // 2.5 page widths to the left: two pages on, half a page left as offset.
    cSlidePage wide;
    const auto node = parseXml(R"(<p page_width="100" pages_count="5"/>)");
    wide.load(node.get());
    m_pointer.press(400, 100);
    m_pointer.nextFrame();
    wide.update(kSlideDt);
    m_pointer.moveTo(399, 100);
    m_pointer.nextFrame();
    wide.update(kSlideDt);
    m_pointer.moveTo(149, 100);
    m_pointer.nextFrame();
    wide.update(kSlideDt);
    EXPECT_EQ(wide.m_currentPage, 2);
    EXPECT_EQ(wide.m_offset, -50.0f);
    m_pointer.release();
}

TEST_F(SlidePageTest, ATapIsReportedForOneFrame)
{
    m_pointer.press(300, 120);
    frame();
    frame();
    m_pointer.release();
    frame();
    Engine::cVector2 at;
    EXPECT_TRUE(m_pages.getPointer(at));
    EXPECT_EQ(at, Engine::cVector2(300, 120));
    frame();
    EXPECT_FALSE(m_pages.getPointer(at));
}

TEST(SlidePageLoadTest, APageWidthOfZeroCountsAsAbsent)
{
    zdtest::gui::cScopedScreen screen(800, 600);
    cSlidePage pages;
    const auto node = parseXml(R"(<p page_width="0"/>)");
    pages.load(node.get());
    EXPECT_EQ(pages.m_pageWidth, 800);
    EXPECT_EQ(pages.m_speed, 3000.0f);
    EXPECT_EQ(pages.m_pageCount, 2);
}
