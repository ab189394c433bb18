// The tool tip: queue order and duplicates, hints once per profile recorded
// in the store, the minimum display time, modal and non-modal hints, dialogs
// cancelling hints, and the bubble's layout at the screen edges.
#include "support/BuildPaths.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/GameObjects.h"
#include "help/GameGuide.h"
#include "support/ui/GuiTestSupport.h"
#include "ui/DialogsManager.h"
#include "ui/TemplateDialog.h"
#include "ui/ToolTip.h"
#include "ui/ToolTipBack.h"
#include "ui/guiInput.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

using namespace widgetTest;

namespace
{

std::string style(const char* name)
{
    return std::string("<") + name + R"( arrow_delta="12">
        <left rect="0 0 8 30"/><middle rect="0 0 40 30"/><right rect="0 0 8 30"/>
        <arrow rect="0 0 10 10"/>
        <text font="fonts/block.fnt" texture="fonts/block.png" localized="0" size="100 30"/>
      </)" +
           name + ">";
}

class ToolTipTest : public ::testing::Test
{
  protected:
    ToolTipTest()
    {
        m_world.addFile("common/tooltip.xml",
                        "<tooltip required_timeout=\"1.5\"><background>" + style("background_up") +
                            style("background_dn") +
                            "</background><tips>"
                            "<a text=\"FIRST\" width=\"250\"/><b text=\"SECOND\" width=\"40\"/>"
                            "<c text=\"THIRD\" show_arrow=\"0\"/></tips></tooltip>");
        m_world.start();
        m_store["is_tip_2_shown"] = 1;
        cToolTip::setTipStore({[this](const std::string& key, int fallback) {
                                   const auto found = m_store.find(key);
                                   return found != m_store.end() ? found->second : fallback;
                               },
                               [this](const std::string& key, int value) { m_store[key] = value; },
                               [this] { ++m_saves; }});
        m_tip = std::make_unique<cToolTip>();
    }
    ~ToolTipTest() override
    {
        m_tip.reset();
        // A shown hint asks for the game's guide, which is made on first use.
        delete g_gameGuide;
        g_gameGuide = nullptr;
        cToolTip::setTipStore({});
        setBackRequested(false);
    }

    // One frame: the consumed channels are cleared as the frame step does.
    bool frame(float dt)
    {
        clearConsumedInput();
        return m_tip->update(dt);
    }
    void tap(float dt)
    {
        m_pointer.press(10, 10);
        frame(dt);
        m_pointer.release();
        frame(dt);
    }

    cWidgetWorld m_world;
    cPointer m_pointer;
    std::map<std::string, int> m_store;
    int m_saves = 0;
    std::unique_ptr<cToolTip> m_tip;
};

} // namespace

TEST_F(ToolTipTest, RequestsQueueInOrderOnceEachAndShownHintsOnlyWhenForced)
{
    EXPECT_EQ(m_tip->tipCount(), 3u);
    EXPECT_TRUE(m_tip->isTipShown(2));
    m_tip->showTip(1, {100, 100}, true, false);
    m_tip->showTip(0, {100, 100}, true, false);
    m_tip->showTip(1, {200, 200}, true, false);
    m_tip->showTip(2, {100, 100}, true, false);
    m_tip->showTip(3, {100, 100}, true, false);
    m_tip->showTip(-1, {100, 100}, true, false);
    EXPECT_EQ(m_tip->queuedCount(), 2u);
    m_tip->showTip(2, {100, 100}, true, true);
    EXPECT_EQ(m_tip->queuedCount(), 3u);

    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        frame(0.1f);
        ASSERT_TRUE(m_tip->isVisible());
        order.push_back(m_tip->getBubble()->getTipIndex());
        frame(2.0f);
        tap(0.1f);
        EXPECT_FALSE(m_tip->isVisible());
    }
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(m_store["is_tip_0_shown"], 1);
    EXPECT_EQ(m_store["is_tip_1_shown"], 1);
    // Saved when a hint became shown, not again for the forced one.
    EXPECT_EQ(m_saves, 2);
    m_tip->showTip(0, {100, 100}, true, false);
    EXPECT_EQ(m_tip->queuedCount(), 0u);
}

TEST_F(ToolTipTest, AHintClosesOnlyAfterTheRequiredTime)
{
    m_tip->showTip(0, {100, 100}, true, false);
    EXPECT_TRUE(frame(0.0f)) << "a modal hint takes the frame";
    frame(0.5f);
    tap(0.25f);
    EXPECT_TRUE(m_tip->isVisible()) << "a tap one second in is ignored";
    frame(1.0f);
    tap(0.0f);
    EXPECT_FALSE(m_tip->isVisible());
    EXPECT_EQ(m_store["is_tip_0_shown"], 1);

    // A key or the back request closes it too.
    m_tip->showTip(1, {100, 100}, true, false);
    frame(0.0f);
    frame(2.0f);
    setBackRequested(true);
    frame(0.0f);
    EXPECT_FALSE(m_tip->isVisible());
}

// The screen below a non-modal hint runs on in the same frame: the back press
// that closes the hint is the hint's, or the main menu would also ask whether
// to quit. Pressed before the required time it closes nothing and goes no
// further either.
TEST_F(ToolTipTest, TheBackPressIsTheShownHintsAlone)
{
    // With no hint shown the press stays for the screen.
    setBackRequested(true);
    frame(0.0f);
    EXPECT_TRUE(isBackRequested());
    setBackRequested(false);

    m_tip->showTip(0, {100, 100}, false, false);
    frame(0.1f);
    frame(2.0f);
    ASSERT_TRUE(m_tip->isVisible());
    setBackRequested(true);
    EXPECT_FALSE(frame(0.0f));
    EXPECT_FALSE(m_tip->isVisible());
    EXPECT_FALSE(isBackRequested());

    m_tip->showTip(1, {100, 100}, false, false);
    frame(0.1f);
    setBackRequested(true);
    frame(0.1f);
    EXPECT_TRUE(m_tip->isVisible()) << "within the required time";
    EXPECT_FALSE(isBackRequested());
}

TEST_F(ToolTipTest, ANonModalHintLetsTheFrameGoOn)
{
    m_tip->showTip(0, {100, 100}, false, false);
    EXPECT_FALSE(frame(0.1f));
    EXPECT_TRUE(m_tip->isVisible());
}

TEST_F(ToolTipTest, AHintWhoseStepIsDoneClosesAtOnceAndCountsAsSeen)
{
    m_tip->showTip(0, {100, 100}, false, false);
    m_tip->showTip(1, {100, 100}, false, false);
    frame(0.1f);
    ASSERT_TRUE(m_tip->isVisible());
    // Another hint's step leaves the shown bubble alone.
    m_tip->closeTip(2);
    EXPECT_TRUE(m_tip->isVisible());
    // Its own step closes it before the required time, and the waiting
    // request for a done step is dropped unseen.
    m_tip->closeTip(1);
    EXPECT_EQ(m_tip->queuedCount(), 0u);
    EXPECT_TRUE(m_tip->isVisible());
    m_tip->closeTip(0);
    EXPECT_FALSE(m_tip->isVisible());
    EXPECT_EQ(m_store["is_tip_0_shown"], 1);
    frame(0.1f);
    EXPECT_FALSE(m_tip->isVisible());
}

TEST_F(ToolTipTest, ADialogEventCancelsTheHintAndTheQueueUnrecorded)
{
    zdtest::gui::cScopedStandIns standIns;
    cDialogsManager manager(sDialogAppearTiming{});
    m_tip->showTip(0, {100, 100}, true, false);
    m_tip->showTip(1, {100, 100}, true, false);
    frame(0.1f);
    ASSERT_TRUE(m_tip->isVisible());
    cTemplateDialog dialog;
    dialog.show();
    EXPECT_FALSE(m_tip->isVisible());
    EXPECT_EQ(m_tip->queuedCount(), 0u);
    EXPECT_FALSE(m_tip->isTipShown(0));
    EXPECT_EQ(m_store.count("is_tip_0_shown"), 0u);
    dialog.hide();
}

// While the game guide's arrow points at something, hints are not queued.
TEST_F(ToolTipTest, NoHintIsQueuedWhileTheGuidesArrowPoints)
{
    registerGuiWidgets();
    std::string layout = "<guide><arrows>";
    for (const char* arrow :
         {"left_top_arrow", "right_top_arrow", "left_bottom_arrow", "right_bottom_arrow"})
        layout += std::string("<image tag='") + arrow + "' rect='0 0 10 10' visible='0'/>";
    layout += "</arrows></guide>";
    const auto document = zdtest::gui::parseXml(layout);
    g_gameGuide = new cGameGuide(document.get());
    g_gameGuide->pointArrowAt({300, 300}, "on_play", false);
    ASSERT_NE(g_gameGuide->getArrow().getShownArrow(), nullptr);
    m_tip->showTip(0, {100, 100}, true, false);
    EXPECT_EQ(m_tip->queuedCount(), 0u);

    g_gameGuide->hideArrow();
    m_tip->showTip(0, {100, 100}, true, false);
    EXPECT_EQ(m_tip->queuedCount(), 1u);
}

TEST_F(ToolTipTest, BubbleTakesWholeTilesAndPutsItsArrowOnThePoint)
{
    zdtest::gui::cScopedScreen screen(1024, 768);
    cToolTipBack* bubble = m_tip->getBubble();
    struct sCase {
        const char* name;
        Engine::cVector2 point;
        int flags;
        float boxX;
        float arrowX;
    };
    // Width 250 with 40-pixel tiles: 7 tiles, 280 pixels; arrow delta 12;
    // caps 8 pixels on each side. Near an edge the bubble stays inside the
    // screen and its arrow slides to keep pointing.
    const sCase cases[] = {
        {"upper left", {100, 100}, cToolTipBack::kStyleUp | cToolTipBack::kLeftHalf, 100 - 12, 12},
        {"lower left",
         {100, 600},
         cToolTipBack::kStyleDown | cToolTipBack::kLeftHalf,
         100 - 12,
         12},
        {"upper left edge", {15, 100}, cToolTipBack::kStyleUp | cToolTipBack::kLeftHalf, 8, 7},
        {"on the left edge", {2, 600}, cToolTipBack::kStyleDown | cToolTipBack::kLeftHalf, 8, 0},
        {"upper right",
         {1000, 10},
         cToolTipBack::kStyleUp | cToolTipBack::kRightHalf,
         1000 - (280 - 12),
         280 - 12},
        {"lower right edge",
         {1010, 767},
         cToolTipBack::kStyleDown | cToolTipBack::kRightHalf,
         1024 - 8 - 280,
         1010 - (1024 - 8 - 280)},
        {"on the right edge",
         {1023.7f, 767},
         cToolTipBack::kStyleDown | cToolTipBack::kRightHalf,
         1024 - 8 - 280,
         280},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        bubble->showVertical(c.point, 250);
        EXPECT_EQ(bubble->getMiddleCount(), 7);
        EXPECT_EQ(bubble->getWidth(), 280.0f);
        EXPECT_EQ(bubble->getStyleFlags(), c.flags);
        EXPECT_EQ(bubble->getPosition().x, c.boxX);
        EXPECT_EQ(bubble->getArrowX(), c.arrowX);
        EXPECT_EQ(bubble->getPosition().y, std::trunc(c.point.y));
    }
}

// A middle tile without width would divide the requested width by zero: it
// counts as one tile as wide as asked, and the bubble still draws whole.
TEST(ToolTipBadLayoutTest, AMiddleTileWithoutWidthGivesOneTileOfTheRequestedWidth)
{
    cWidgetWorld world;
    world.addFile("common/tooltip.xml", R"(<tooltip><background><background_up arrow_delta="12">
        <left rect="0 0 8 30"/><middle rect="0 0 0 30"/><right rect="0 0 8 30"/>
        </background_up></background><tips><a text="ONLY" width="250"/></tips></tooltip>)");
    world.start();
    zdtest::gui::cScopedScreen screen(1024, 768);
    cToolTip tip;
    cToolTipBack* bubble = tip.getBubble();
    ASSERT_NE(bubble, nullptr);
    bubble->showVertical({100, 100}, 249.5f);
    EXPECT_EQ(bubble->getMiddleCount(), 1);
    EXPECT_EQ(bubble->getWidth(), 250.0f);
    EXPECT_EQ(bubble->getPosition().x, 88.0f);

    cDrawCapture capture(*world.renderer(), world.recorder());
    bubble->setVisible(true);
    bubble->draw();
    const std::vector<sDrawnQuad> quads = capture.quads();
    EXPECT_TRUE(std::any_of(quads.begin(), quads.end(), [](const sDrawnQuad& q) {
        return q.x0 == 88.0f + 250.0f;
    })) << "the right tile closes the bubble at its width";
}

TEST(ToolTipWithoutFileTest, NoFileMeansNoHints)
{
    cWidgetWorld world;
    world.start();
    cToolTip tip;
    tip.showTip(0, {10, 10}, true, true);
    EXPECT_EQ(tip.queuedCount(), 0u);
    EXPECT_FALSE(tip.update(0.1f));
    EXPECT_EQ(getToolTip(), &tip);
}

// The shipped hints are found by their numbers: hint n is the string "tip_n",
// and the numbers without a hint of their own hold no text.
TEST(ToolTipShippedFileTest, EveryHintNumberFindsItsOwnText)
{
    std::ifstream in(std::filesystem::path(zdtest::sourceDir()) / "data" / "common" / "tooltip.xml",
                     std::ios::binary);
    ASSERT_TRUE(in) << "data/common/tooltip.xml";
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    cWidgetWorld world;
    world.addFile("common/tooltip.xml", bytes);
    world.start();
    cToolTip tip;
    ASSERT_GE(tip.tipCount(), 21u);
    int named = 0;
    for (std::size_t hint = 0; hint < tip.tipCount(); ++hint) {
        const std::u16string& text = tip.tipText(hint);
        if (text.empty())
            continue;
        ++named;
        EXPECT_EQ(std::string(text.begin(), text.end()), "tip_" + std::to_string(hint));
    }
    EXPECT_GE(named, 10) << "the meteor's, the shop's and the commanders' hints are there";
}
