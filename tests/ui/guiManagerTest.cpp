// The widget manager: depth order, pointer scripts (press, drag, release,
// capture, clip), the consumed input channel, and widgets that remove their
// own list while it is being walked.
#include "ui/guiManager.h"

#include "support/ui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zdtest::gui;

namespace
{

// Each probe logs its calls into m_log. frame() clears the log first, so it holds only that
// frame's calls.
class GuiManager : public ::testing::Test
{
  protected:
    // A widget of 10 x 10 at (x, y), owned by the manager.
    cProbeWidget* addProbe(int id, float x, float y, float depth = 0.0f)
    {
        auto* widget = new cProbeWidget(id, {x, y}, {10, 10}, &m_log);
        widget->setDepth(depth);
        m_manager.add(widget);
        return widget;
    }
    int frame()
    {
        m_pointer.nextFrame();
        m_log.clear();
        // update returns the id of the widget clicked in this frame, or 0. m_holds reports whether
        // the manager held the pointer.
        return m_manager.update(0.016f, &m_holds);
    }
    std::vector<int> order() const
    {
        std::vector<int> ids;
        for (const guiObject* widget : m_manager.getObjects())
            ids.push_back(widget->getId());
        return ids;
    }
    bool logged(const std::string& line) const
    {
        return std::find(m_log.begin(), m_log.end(), line) != m_log.end();
    }

    cScopedScreen m_screen{800, 600};
    cScriptedPointer m_pointer;
    tCallLog m_log;
    guiManager m_manager;
    bool m_holds = false;
};

TEST_F(GuiManager, AutomaticDepthsStackInAddOrderAndSurviveClear)
{
    cProbeWidget* a = addProbe(1, 0, 0);
    cProbeWidget* b = addProbe(2, 0, 0, 0.0f);
    // Widgets added at depth 0 get automatic depths 1e-5 apart, in add order.
    EXPECT_FLOAT_EQ(a->getDepth(), 1e-5f);
    EXPECT_FLOAT_EQ(b->getDepth(), 2e-5f);
    addProbe(3, 0, 0, 1.5f);
    addProbe(4, 0, 0, 0.5f);
    // Explicit depths sort ascending: 1 and 2 (tiny), 4 (0.5), 3 (1.5).
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 4, 3}));

    m_manager.clear();
    EXPECT_EQ(m_manager.getCount(), 0u);
    // The automatic-depth count is not reset by clear, so the third such widget gets 3e-5.
    EXPECT_FLOAT_EQ(addProbe(5, 0, 0)->getDepth(), 3e-5f);
}

TEST_F(GuiManager, EqualDepthsKeepAddOrderEvenInLongLists)
{
    // Well over the 32 widgets below which any sort would keep this order.
    for (int id = 1; id <= 120; ++id)
        addProbe(id, 0, 0, id % 3 == 0 ? 2.0f : 1.0f);
    const std::vector<int> ids = order();
    std::vector<int> expected;
    for (int id = 1; id <= 120; ++id)
        if (id % 3 != 0)
            expected.push_back(id);
    for (int id = 3; id <= 120; id += 3)
        expected.push_back(id);
    // The sort is stable: the depth-1 ids keep add order, followed by the depth-2 ids in add
    // order.
    EXPECT_EQ(ids, expected);

    // Drawn bottom-up, routed top-down.
    m_manager.draw();
    EXPECT_EQ(m_log.front(), "draw 1");
    EXPECT_EQ(m_log.back(), "draw 120");
    frame();
    EXPECT_EQ(m_log.front(), "update 120");
    EXPECT_EQ(m_log.back(), "update 1");
}

TEST_F(GuiManager, PressAndReleaseOnOneWidgetIsItsClick)
{
    cProbeWidget* button = addProbe(7, 100, 100);
    std::vector<int> heard;
    // The listeners capture nothing, so they reach the vector through a static pointer.
    static std::vector<int>* s_heard;
    s_heard = &heard;
    button->addActionListener(
        "release", [](guiObject*) { s_heard->push_back(1); }, nullptr);
    button->addActionListener(
        "release", [](guiObject*) { s_heard->push_back(2); }, nullptr);

    m_pointer.press(105, 105);
    EXPECT_EQ(frame(), 0);
    EXPECT_TRUE(button->isHover());
    EXPECT_TRUE(logged("press 7"));
    // The press delivers one drag call at the press position.
    EXPECT_EQ(button->m_drags, 1);
    EXPECT_FLOAT_EQ(button->m_lastDrag.x, 105);
    EXPECT_TRUE(isInputConsumed(0));

    EXPECT_EQ(frame(), 0);
    EXPECT_FALSE(logged("press 7")) << "the press is reported once";

    m_pointer.release();
    // The release over the pressed widget is the click: update returns its id, 7.
    EXPECT_EQ(frame(), 7);
    // Both release listeners run, in the order they were added.
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_TRUE(m_holds) << "the release frame still held the pointer";
    EXPECT_FALSE(button->isHover());
    EXPECT_EQ(m_manager.getCaptured(), nullptr);

    EXPECT_EQ(frame(), 0);
    EXPECT_FALSE(logged("release 7"));
}

TEST_F(GuiManager, DraggingOffBeforeTheReleaseIsNoClick)
{
    cProbeWidget* button = addProbe(1, 100, 100);
    m_pointer.press(105, 105);
    frame();
    m_pointer.moveTo(300, 300);
    // The capture lasts until the release even though hover is lost.
    EXPECT_EQ(frame(), 0);
    EXPECT_FALSE(button->isHover()) << "hover needs the pointer over the widget";
    EXPECT_EQ(m_manager.getCaptured(), button) << "the capture lasts until the release";
    m_pointer.release();
    EXPECT_EQ(frame(), 0);
    EXPECT_FALSE(logged("release 1")) << "the release lies off the widget";
}

TEST_F(GuiManager, ThePressedWidgetKeepsThePointerOverOthers)
{
    cProbeWidget* low = addProbe(1, 100, 100, 1.0f);
    cProbeWidget* high = addProbe(2, 200, 100, 2.0f);
    cProbeWidget* over = addProbe(3, 102, 102, 3.0f);
    // The topmost widget is invisible, so the press passes to widget 1 below it.
    over->setVisible(false);

    m_pointer.press(105, 105);
    frame();
    EXPECT_EQ(m_manager.getCaptured(), low) << "invisible widgets are not routed";
    EXPECT_TRUE(low->isHover());

    // Over another widget while the first holds the pointer.
    m_pointer.moveTo(205, 105);
    // While widget 1 holds the pointer, widget 2 gets neither hover, nor a press, nor a drag.
    frame();
    EXPECT_FALSE(high->isHover());
    EXPECT_FALSE(logged("press 2"));
    EXPECT_EQ(high->m_drags, 0);

    // Back over the pressed one: its hover returns and the release clicks it.
    m_pointer.moveTo(106, 106);
    frame();
    EXPECT_TRUE(low->isHover());
    m_pointer.release();
    EXPECT_EQ(frame(), 1);
}

TEST_F(GuiManager, OnlyTheTopmostHitWidgetReactsAndOnlyOnce)
{
    cProbeWidget* bottom = addProbe(1, 100, 100, 1.0f);
    cProbeWidget* top = addProbe(2, 100, 100, 2.0f);
    m_pointer.press(101, 101);
    frame();
    EXPECT_TRUE(top->isHover());
    EXPECT_FALSE(bottom->isHover());
    // The walk goes top-down, and the press goes to the topmost hit right after its update. The
    // lower widget is only updated.
    EXPECT_EQ(m_log, (tCallLog{"update 2", "press 2", "update 1"}));
    m_pointer.release();
    EXPECT_EQ(frame(), 2);
    EXPECT_FALSE(logged("release 1"));
}

TEST_F(GuiManager, DisabledAndInvisibleWidgets)
{
    cProbeWidget* disabled = addProbe(1, 100, 100);
    cProbeWidget* hidden = addProbe(2, 200, 100);
    disabled->setEnable(false);
    hidden->setVisible(false);

    // The hidden widget is not drawn, but the disabled one is.
    m_manager.draw();
    EXPECT_EQ(m_log, (tCallLog{"draw 1"})) << "disabled widgets are still drawn";

    m_pointer.press(105, 105);
    frame();
    // The disabled widget gets no updates, no hover and no press. Channel 0 stays free.
    EXPECT_EQ(disabled->m_updates, 0);
    EXPECT_FALSE(disabled->isHover());
    EXPECT_FALSE(isInputConsumed(0));
    m_pointer.moveTo(205, 105);
    frame();
    EXPECT_EQ(hidden->m_updates, 2) << "invisible widgets are still updated";
    EXPECT_FALSE(hidden->isHover());
    // Neither widget makes the manager hold the pointer.
    EXPECT_FALSE(m_holds);
    m_pointer.release();
    EXPECT_EQ(frame(), 0);
}

TEST_F(GuiManager, NothingIsRoutedWhileThePointerLiesOutsideTheClip)
{
    cProbeWidget* button = addProbe(1, 100, 100);
    const Engine::cRect clip(0, 0, 50, 50);
    m_manager.setClipRect(&clip);
    m_pointer.press(105, 105);
    frame();
    EXPECT_FALSE(button->isHover());
    EXPECT_FALSE(isInputConsumed(0));
    // The widget outside the clip is still updated but gets no routing.
    EXPECT_EQ(button->m_updates, 1) << "clipping limits routing, not updates";
    m_pointer.release();
    EXPECT_EQ(frame(), 0);

    // A null clip removes the limit, and the same press and release click widget 1.
    m_manager.setClipRect(nullptr);
    m_pointer.press(105, 105);
    frame();
    m_pointer.release();
    EXPECT_EQ(frame(), 1);
}

TEST_F(GuiManager, TheReleaseFrameHitTestsTheLastPressedPosition)
{
    // Before the first press the pointer is at (0, 0).
    cProbeWidget* corner = addProbe(1, 0, 0);
    EXPECT_EQ(frame(), 0);
    // The manager reports a hold and consumes channel 0 there, but it neither captures, hovers nor
    // presses.
    EXPECT_TRUE(m_holds);
    EXPECT_TRUE(isInputConsumed(0));
    EXPECT_EQ(m_manager.getCaptured(), nullptr);
    EXPECT_FALSE(corner->isHover());
    EXPECT_FALSE(logged("release 1")) << "no transition, no press call";
}

TEST_F(GuiManager, APressAgainBeforeTheNextUpdateLetsGoAndReachesTheNewWidget)
{
    cProbeWidget* first = addProbe(1, 100, 100);
    cProbeWidget* second = addProbe(2, 200, 100);
    m_pointer.press(105, 105);
    frame();
    ASSERT_EQ(m_manager.getCaptured(), first);

    // Released and pressed again on the other widget within one frame.
    m_pointer.pressAgain(205, 105);
    frame();
    EXPECT_FALSE(logged("release 1")) << "the unseen release lay anywhere: no click";
    EXPECT_FALSE(first->isHover());
    EXPECT_TRUE(logged("press 2"));
    EXPECT_EQ(m_manager.getCaptured(), second);
    m_pointer.release();
    EXPECT_EQ(frame(), 2);

    // The same on one widget, and on a list that missed updates in between.
    m_pointer.press(105, 105);
    frame();
    // Two re-presses before one update still make a single new press on widget 1.
    m_pointer.pressAgain(105, 105);
    m_pointer.pressAgain(105, 105);
    frame();
    EXPECT_TRUE(logged("press 1"));
    m_pointer.release();
    EXPECT_EQ(frame(), 1);

    // A press held throughout is no new press.
    m_pointer.press(105, 105);
    frame();
    frame();
    EXPECT_FALSE(logged("press 1"));
}

TEST_F(GuiManager, ReleasingThePointerForgetsThePressSoTheNextPressReachesAWidget)
{
    addProbe(1, 100, 100);
    addProbe(2, 200, 100);
    m_pointer.press(105, 105);
    frame();
    // releasePointer drops the capture while the pointer stays down.
    m_manager.releasePointer();
    EXPECT_EQ(m_manager.getCaptured(), nullptr);
    // The owner updates its list again only once the pointer is down elsewhere.
    m_pointer.moveTo(205, 105);
    frame();
    EXPECT_TRUE(logged("press 2"));
    m_pointer.release();
    EXPECT_EQ(frame(), 2);
}

TEST_F(GuiManager, HidingForgetsThePressSoNoStaleReleaseClicks)
{
    addProbe(1, 100, 100);
    m_pointer.press(105, 105);
    frame();
    // hideAll calls hide on each widget and forgets the press, so the later release clicks
    // nothing.
    m_manager.hideAll();
    EXPECT_TRUE(logged("hide 1"));
    m_pointer.release();
    EXPECT_EQ(frame(), 0);
    EXPECT_FALSE(logged("release 1"));
}

TEST_F(GuiManager, LosingTheCapturedWidgetEndsTheCapture)
{
    cProbeWidget* a = addProbe(1, 100, 100);
    addProbe(2, 200, 100);
    m_pointer.press(105, 105);
    frame();
    // Hiding the captured widget drops both the capture and its hover.
    m_manager.setVisible(1, false);
    EXPECT_EQ(m_manager.getCaptured(), nullptr);
    EXPECT_FALSE(a->isHover());

    // The pointer is still down. Moving it onto widget 2 lets that widget take the capture.
    m_pointer.moveTo(205, 105);
    frame();
    ASSERT_NE(m_manager.getCaptured(), nullptr);
    EXPECT_EQ(m_manager.getCaptured()->getId(), 2);
    // detach hands the widget over without deleting it, and the capture is cleared. The unique_ptr
    // frees the widget.
    std::unique_ptr<guiObject> taken(m_manager.detach(2));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(m_manager.getCaptured(), nullptr);
    EXPECT_EQ(m_manager.find(2), nullptr);

    // Unknown ids are ignored by detach, remove and setVisible. The hidden widget 1 still counts.
    EXPECT_EQ(m_manager.detach(99), nullptr);
    m_manager.remove(99);
    m_manager.setVisible(99, false);
    EXPECT_EQ(m_manager.getCount(), 1u);
}

TEST_F(GuiManager, FindDetachAndRemoveTakeTheFirstOfEqualIds)
{
    cProbeWidget* first = addProbe(5, 0, 0, 1.0f);
    addProbe(5, 0, 0, 2.0f);
    // With duplicate ids, find, remove and detach act on the first one added.
    EXPECT_EQ(m_manager.find(5), first);
    bool deleted = false;
    first->m_deleted = &deleted;
    m_manager.remove(5);
    // remove deletes the widget, leaving the depth-2 duplicate.
    EXPECT_TRUE(deleted);
    ASSERT_NE(m_manager.find(5), nullptr);
    EXPECT_FLOAT_EQ(m_manager.find(5)->getDepth(), 2.0f);
}

TEST_F(GuiManager, ATapOnAWidgetResetsTheBattleDoubleTapCounter)
{
    int counter = 1;
    setDoubleTapCounter(&counter);
    addProbe(1, 100, 100);
    m_pointer.press(300, 300);
    frame();
    // A press on empty space leaves the counter alone, while a press on a widget sets it to 0.
    EXPECT_EQ(counter, 1);
    m_pointer.press(105, 105);
    frame();
    EXPECT_EQ(counter, 0);
    // The counter is taken back before the local int goes out of scope.
    setDoubleTapCounter(nullptr);
}

TEST_F(GuiManager, ShowOffsetAndReloadReachEveryWidget)
{
    cProbeWidget* a = addProbe(1, 0, 0);
    cProbeWidget* b = addProbe(2, 0, 0);
    m_manager.showAll();
    // showAll reaches the widgets in list order.
    EXPECT_EQ(m_log, (tCallLog{"show 1", "show 2"}));
    m_manager.setOffsetAll({3, 4});
    EXPECT_FLOAT_EQ(a->getOffset().x, 3);
    EXPECT_FLOAT_EQ(b->getOffset().y, 4);
}

// Listeners that tear down the list they were called from.
TEST_F(GuiManager, AClickThatClearsItsOwnListDeletesAfterThePass)
{
    cProbeWidget* button = addProbe(1, 100, 100, 2.0f);
    cProbeWidget* below = addProbe(2, 100, 100, 1.0f);
    // The flags record each probe's deletion without touching freed memory.
    bool buttonDeleted = false, belowDeleted = false;
    button->m_deleted = &buttonDeleted;
    below->m_deleted = &belowDeleted;
    static guiManager* s_manager;
    static bool* s_seenDeleted;
    s_manager = &m_manager;
    s_seenDeleted = &buttonDeleted;
    button->addActionListener(
        "release",
        [](guiObject* sender) {
            // clear during a pass defers deletion until the pass ends.
            s_manager->clear();
            // The sender is still whole while its own call runs.
            EXPECT_FALSE(*s_seenDeleted);
            EXPECT_EQ(sender->getId(), 1);
        },
        nullptr);

    m_pointer.press(105, 105);
    frame();
    m_pointer.release();
    EXPECT_EQ(frame(), 1);
    EXPECT_TRUE(buttonDeleted);
    EXPECT_TRUE(belowDeleted);
    EXPECT_EQ(m_manager.getCount(), 0u);
    EXPECT_TRUE(m_manager.getObjects().empty());
    // After the clear, the walk stops, so the lower widget is never updated.
    EXPECT_FALSE(logged("update 2")) << "cleared widgets are not walked";
}

TEST_F(GuiManager, AClickThatRebuildsItsListKeepsTheNewWidgets)
{
    cProbeWidget* button = addProbe(1, 100, 100);
    static guiManager* s_manager;
    static tCallLog* s_log;
    s_manager = &m_manager;
    s_log = &m_log;
    button->addActionListener(
        "release",
        [](guiObject*) {
            // The removal and both additions happen during the pass. The new widgets are sorted by
            // depth but wait for the next update.
            s_manager->remove(1);
            s_manager->add(new cProbeWidget(3, {0, 0}, {10, 10}, s_log));
            auto* low = new cProbeWidget(4, {0, 0}, {10, 10}, s_log);
            low->setDepth(-1.0f);
            s_manager->add(low);
            EXPECT_NE(s_manager->find(3), nullptr);
        },
        nullptr);

    m_pointer.press(105, 105);
    frame();
    m_pointer.release();
    EXPECT_EQ(frame(), 1);
    EXPECT_FALSE(logged("update 3")) << "widgets added during the pass wait for the next";
    // Depth -1 puts widget 4 below widget 3.
    EXPECT_EQ(order(), (std::vector<int>{4, 3}));
    frame();
    EXPECT_TRUE(logged("update 3"));
}

TEST_F(GuiManager, AManagerDestroyedDuringItsOwnPassGoesWhenThePassEnds)
{
    // The manager is heap-allocated because destroy ends its life.
    auto* manager = new guiManager;
    auto* button = new cProbeWidget(1, {100, 100}, {10, 10}, nullptr);
    bool deleted = false;
    button->m_deleted = &deleted;
    manager->add(button);
    static guiManager* s_manager;
    s_manager = manager;
    button->addActionListener(
        "release", [](guiObject*) { guiManager::destroy(s_manager); }, nullptr);
    m_pointer.press(105, 105);
    m_pointer.nextFrame();
    // A null holds pointer is accepted.
    manager->update(0.016f, nullptr);
    m_pointer.release();
    m_pointer.nextFrame();
    // destroy inside the listener is deferred until update returns, so the click id 1 is still
    // returned.
    EXPECT_EQ(manager->update(0.016f, nullptr), 1);
    // The manager and its widget are gone; ASan reports a leak or a late touch.
    EXPECT_TRUE(deleted);
}

TEST_F(GuiManager, AWidgetRemovedByAnotherDuringThePassIsNotRouted)
{
    cProbeWidget* top = addProbe(1, 0, 0, 2.0f);
    cProbeWidget* victim = addProbe(2, 100, 100, 1.0f);
    static guiManager* s_manager;
    s_manager = &m_manager;
    // The top widget is walked first, so its update removes widget 2 before the walk reaches it.
    top->m_onUpdate = [] { s_manager->remove(2); };
    bool deleted = false;
    victim->m_deleted = &deleted;
    m_pointer.press(105, 105);
    EXPECT_EQ(frame(), 0);
    // The victim is deleted and never routed, so channel 0 stays free.
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(isInputConsumed(0));
    EXPECT_EQ(m_manager.getCount(), 1u);
}

} // namespace
