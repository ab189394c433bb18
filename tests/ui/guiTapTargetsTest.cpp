// The tap targets the widget managers note for the random player: one point
// that hits each visible, enabled widget of a manager's update, inside its
// clip, and nothing while nobody asks for them.
#include "ui/guiTapTargets.h"

#include "support/ui/GuiTestSupport.h"
#include "ui/guiManager.h"

#include <gtest/gtest.h>

using namespace zdtest::gui;

namespace
{

class GuiTapTargets : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::vector<Engine::cVector2> stale;
        takeTapTargets(stale);
        setTapTargetsRecorded(true);
    }
    void TearDown() override { setTapTargetsRecorded(false); }

    cProbeWidget* addProbe(int id, Engine::cVector2 at, Engine::cPoint size)
    {
        auto* widget = new cProbeWidget(id, at, size, nullptr);
        m_manager.add(widget);
        return widget;
    }
    std::vector<Engine::cVector2> frame()
    {
        m_pointer.nextFrame();
        m_manager.update(0.016f, nullptr);
        std::vector<Engine::cVector2> targets;
        takeTapTargets(targets);
        return targets;
    }
    // The widget a point hits, 0 for none.
    int widgetAt(const Engine::cVector2& point)
    {
        for (guiObject* widget : m_manager.getObjects())
            if (widget->hitTest(point))
                return widget->getId();
        return 0;
    }

    cScopedScreen m_screen{960, 640};
    cScriptedPointer m_pointer;
    guiManager m_manager;
};

TEST_F(GuiTapTargets, EachVisibleEnabledWidgetGetsOnePointWellInsideIt)
{
    // Sizes from a small icon to a panel larger than the probed area around
    // the position.
    addProbe(1, {100, 100}, {60, 30});
    addProbe(2, {300, 50}, {12, 12});
    addProbe(3, {400, 300}, {500, 300});
    addProbe(4, {700, 40}, {40, 40})->setVisible(false);
    addProbe(5, {700, 120}, {40, 40})->setEnable(false);
    // A widget no point hits (a plain text or picture).
    addProbe(6, {700, 200}, {0, 0})->m_extent = {-1, -1};

    const std::vector<Engine::cVector2> targets = frame();
    std::vector<int> hit;
    for (const Engine::cVector2& point : targets)
        hit.push_back(widgetAt(point));
    std::sort(hit.begin(), hit.end());
    EXPECT_EQ(hit, (std::vector<int>{1, 2, 3}));
    // The button of 60 x 30 is tapped away from its edges.
    for (const Engine::cVector2& point : targets)
        if (widgetAt(point) == 1) {
            EXPECT_GE(point.x, 106.0f);
            EXPECT_LE(point.x, 154.0f);
            EXPECT_GE(point.y, 103.0f);
            EXPECT_LE(point.y, 127.0f);
        }
    // Each frame notes its own points; a take empties the list.
    EXPECT_EQ(frame().size(), 3u);
    std::vector<Engine::cVector2> none;
    takeTapTargets(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(GuiTapTargets, PointsStayInsideTheManagersClip)
{
    addProbe(1, {100, 100}, {200, 40});
    addProbe(2, {500, 100}, {40, 40});
    const Engine::cRect clip(0, 0, 140, 640);
    m_manager.setClipRect(&clip);
    const std::vector<Engine::cVector2> targets = frame();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_TRUE(clip.contains(targets[0]));
    EXPECT_EQ(widgetAt(targets[0]), 1);
}

TEST_F(GuiTapTargets, NothingIsNotedUnlessAskedAndTheListIsBounded)
{
    setTapTargetsRecorded(false);
    addProbe(1, {100, 100}, {60, 30});
    EXPECT_TRUE(frame().empty());

    setTapTargetsRecorded(true);
    for (int id = 2; id < int(kMaxTapTargets) + 20; ++id)
        addProbe(id, {float(id % 90) * 10.0f, float(id / 90) * 20.0f}, {8, 8});
    EXPECT_EQ(frame().size(), kMaxTapTargets);
}

} // namespace
