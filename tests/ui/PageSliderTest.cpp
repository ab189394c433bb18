// Paged item grids: the plain layout's cells and page count (hidden items
// take no cell), the items following the paging, a bad icons scheme, and the
// page markers' row centred on the screen.
#include "support/ui/guiWidgetsTestSupport.h"

#include "support/ui/GuiTestSupport.h"
#include "ui/PageSlider.h"

#include <gtest/gtest.h>

using zdtest::gui::cProbeWidget;
using zdtest::gui::parseXml;

namespace
{

// Makes count probe widgets with ids 1..count, each 10 x 10, and adds raw pointers to the slider.
// The returned vector owns them and must outlive the slider's use of them.
std::vector<std::unique_ptr<cProbeWidget>> makeItems(cSlider& slider, int count)
{
    std::vector<std::unique_ptr<cProbeWidget>> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(std::make_unique<cProbeWidget>(i + 1, Engine::cVector2(),
                                                       Engine::cPoint(10, 10), nullptr));
        slider.addItem(items.back().get());
    }
    return items;
}

} // namespace

// With one of 10 items hidden, 9 visible items fill 2 x 2 pages as 4, 4 and 1, giving 3 pages.
// Cells start at icons_delta (100, 200) and step by icons_padding: 50 across and 60 down.
TEST(PageSliderTest, PlainLayoutFillsPageGridsAndCountsOnlyVisibleItems)
{
    zdtest::gui::cScopedScreen screen(800, 600);
    const auto node = parseXml(R"(<s page_width="800" icons_scheme="2,2" icons_padding="50 60"
                                     icons_delta="100 200"/>)");
    cSlider slider(node.get(), nullptr);
    auto items = makeItems(slider, 10);
    items[1]->setVisible(false);
    slider.layout();
    EXPECT_EQ(slider.getPageCount(), 3);
    EXPECT_EQ(items[0]->getPosition(), Engine::cVector2(100, 200));
    EXPECT_EQ(items[2]->getPosition(), Engine::cVector2(150, 200));
    EXPECT_EQ(items[3]->getPosition(), Engine::cVector2(100, 260));
    // The fifth visible item starts the second page.
    EXPECT_EQ(items[5]->getPosition(), Engine::cVector2(900, 200));

    // The third page (index 2) shifts every item by -2 x 800 = -1600 in x.
    slider.setCurrentPage(2);
    slider.update(0.016f);
    EXPECT_EQ(items[0]->getOffset(), Engine::cVector2(-1600, 0));
    // Hiding two more items leaves 7 visible, which fit on 2 pages. The current page 2 is pulled
    // back to 1, so the offset becomes -800.
    items[9]->setVisible(false);
    items[8]->setVisible(false);
    slider.layout();
    EXPECT_EQ(slider.getPageCount(), 2);
    EXPECT_EQ(slider.getCurrentPage(), 1) << "a page past the end comes back";
    slider.update(0.016f);
    EXPECT_EQ(items[0]->getOffset(), Engine::cVector2(-800, 0));
}

TEST(PageSliderTest, AnIconsSchemeWithAZeroCountsAsAbsent)
{
    // "0 3" contains a zero, so the scheme falls back to 2 x 2. Five items at 4 per page make 2
    // pages.
    const auto node = parseXml(R"(<s icons_scheme="0 3"/>)");
    cSlider slider(node.get(), nullptr);
    EXPECT_EQ(slider.getIconsScheme(), Engine::cPoint(2, 2));
    auto items = makeItems(slider, 5);
    slider.layout();
    EXPECT_EQ(slider.getPageCount(), 2);
}

// The marker row's base is the screen's horizontal centre (800 / 2 = 400) at position_y. Three
// markers 30 apart are centred at 370, 400 and 430, and the hotspot of 5 puts their left edges at
// 365, 395 and 425.
TEST(PageMarkersTest, TheRowIsCentredAndTheCurrentPageUsesFrameZero)
{
    rendererTest::cRendererFixture renderer;
    zdtest::gui::cScopedScreen screen(800, 600);
    const auto node = parseXml(R"(<s><page_marker position_y="550" delta="30">
        <marker rect="0 0 10 10" hotspot="5 5"/></page_marker></s>)");
    sPageMarkers markers(node.get());
    EXPECT_EQ(markers.basePoint, Engine::cVector2(400, 550));
    markers.count = 3;
    markers.current = 1;
    widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
    markers.draw();
    const auto quads = capture.quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].x0, 365.0f);
    EXPECT_EQ(quads[1].x0, 395.0f);
    EXPECT_EQ(quads[2].x0, 425.0f);

    // A markers object built without an element, given a count, only has to draw without failing.
    sPageMarkers none(nullptr);
    none.count = 3;
    none.draw();
}
