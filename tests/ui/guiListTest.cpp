// The scrolling list and its slider, driven by a scripted pointer: the range
// and the hidden controls, the items' axis offsets, scroll buttons with their
// repeat, dragging, a flick gliding to rest, selection only at rest, removal
// and sorting, the slider's value, track drag and tap rules, and bad layouts.
#include "support/ui/guiWidgetsTestSupport.h"

#include "support/AllocationCounter.h"
#include "support/effects/EffectsTestSupport.h"
#include "support/ui/GuiTestSupport.h"
#include "ui/FlickScroll.h"
#include "ui/guiImage.h"
#include "ui/guiList.h"
#include "ui/guiManager.h"
#include "ui/guiProgressBar.h"
#include "ui/guiSlider.h"
#include "ui/guiUnion.h"

#include <gtest/gtest.h>

using zdtest::gui::cProbeWidget;
using zdtest::gui::cScriptedPointer;
using zdtest::gui::parseXml;

namespace
{

// One 60 Hz frame. The button repeat and the glide below are timed in whole frames of this length.
constexpr float kDt = 1.0f / 60.0f;

// A horizontal window of 300 x 50 at (100, 100); items 100 apart; scroll
// buttons at (40, 100) and (420, 100), 20 x 20; held buttons repeat after
// 0.5 s, then every 0.2 s, by one item.
const char* kList = R"(<list position="100 100" extents="300 50" item_offset="100">
  <slider><button length="300" position="0 60"><out rect="0 0 10 10"/></button></slider>
  <left_btn shift="-1" time="0.5" time2="0.2"><button><out position="-60 0" rect="0 0 20 20"/></button></left_btn>
  <right_btn shift="1" time="0.5" time2="0.2"><button><out position="320 0" rect="0 0 20 20"/></button></right_btn>
</list>)";

// m_renderer and m_pointer are declared before the list. They are therefore built before it and
// destroyed after it.
class guiListTest : public ::testing::Test
{
  protected:
    guiListTest()
        : m_document(parseXml(kList)), m_list(std::make_unique<guiList>(7, m_document.get()))
    {
    }

    // Ids run 1..count and x runs 0, 100, ... on every call, so a second call repeats the ids and
    // positions of the first.
    void addItems(int count)
    {
        for (int i = 0; i < count; ++i)
            m_list->addItem(new cProbeWidget(i + 1, Engine::cVector2(float(i * 100), 0),
                                             Engine::cPoint(90, 40), nullptr));
    }
    // The pointer advances first so the list's update sees this frame's pointer state.
    void frame()
    {
        m_pointer.nextFrame();
        m_list->update(kDt);
    }
    // The list rewrites its items' positions from the slider value on each update, so this reads
    // the laid-out x.
    float itemX(int index) { return m_list->getItems()[size_t(index)]->getPosition().x; }

    rendererTest::cRendererFixture m_renderer;
    cScriptedPointer m_pointer;
    std::unique_ptr<Engine::cXML> m_document;
    std::unique_ptr<guiList> m_list;
};

} // namespace

TEST_F(guiListTest, RangeFollowsTheItemsAndControlsShowOnlyWhenTheyOverflow)
{
    // Three items 100 apart fill the 300-pixel window exactly, leaving no overflow and no visible
    // controls.
    addItems(3);
    EXPECT_FALSE(m_list->controlsVisible());
    EXPECT_EQ(m_list->getValue(), 0.0f);
    addItems(2);
    // Five items span 500 pixels: 500 - 300 = 200 pixels of overflow, which is 200 / 100 = 2 items
    // of slider range.
    EXPECT_TRUE(m_list->controlsVisible());
    EXPECT_EQ(m_list->getSlider()->getMax(), 2.0f);
    EXPECT_EQ(m_list->getSlider()->getOverflow(), 200.0f);
    // At 1.5 item 0 sits 151 pixels before its base, item 2 49 after it.
    m_list->getSlider()->setValue(1.5f);
    frame();
    EXPECT_EQ(itemX(0), -151.0f);
    EXPECT_EQ(itemX(2), 200.0f + 49.0f);
}

// Batch adding must match five single adds in range, free id and layout at two scroll values.
TEST_F(guiListTest, ItemsAddedTogetherAreLaidOutAsItemsAddedOneByOne)
{
    addItems(5);
    guiList together(8, m_document.get());
    std::vector<guiObject*> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(new cProbeWidget(i + 1, Engine::cVector2(float(i * 100), 0),
                                         Engine::cPoint(90, 40), nullptr));
        // A null among them is passed over.
        if (i == 2)
            items.push_back(nullptr);
    }
    together.addItems(items);
    ASSERT_EQ(together.getItems().size(), 5u);
    EXPECT_TRUE(together.controlsVisible());
    EXPECT_EQ(together.getSlider()->getMax(), m_list->getSlider()->getMax());
    // The free id is one past the highest id held, 5.
    EXPECT_EQ(together.getFreeId(), 6);
    for (float value : {0.0f, 1.5f}) {
        m_list->getSlider()->setValue(value);
        together.getSlider()->setValue(value);
        // frame() updates m_list. The batch-built list is updated by hand once per value so both
        // see the same step.
        frame();
        together.update(kDt);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(together.getItems()[i]->getPosition().x, itemX(int(i))) << value << " " << i;
    }
}

TEST_F(guiListTest, ScrollButtonsStepOnPressAndRepeatWhileHeld)
{
    addItems(8);
    // The right button's out sits at 320 from the list's x of 100, covering 420..440, so (425,
    // 105) hits it.
    m_pointer.press(425, 105);
    frame();
    EXPECT_EQ(m_list->getValue(), 1.0f) << "one step at the press";
    // Repeats at 0.7 s of holding (time + time2), then every 0.2 s: two by 0.93 s.
    for (int i = 0; i < 56; ++i)
        frame();
    EXPECT_EQ(m_list->getValue(), 3.0f);
    m_pointer.release();
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(m_list->getValue(), 3.0f) << "released: no creeping";
    // The left button sits at 100 - 60 = 40, covering 40..60.
    m_pointer.press(45, 105);
    frame();
    m_pointer.release();
    frame();
    EXPECT_EQ(m_list->getValue(), 2.0f);
    // Never past the ends.
    for (int i = 0; i < 5; ++i) {
        m_pointer.press(45, 105);
        frame();
        m_pointer.release();
        frame();
    }
    EXPECT_EQ(m_list->getValue(), 0.0f);
}

TEST_F(guiListTest, DragMovesTheContentWithThePointerAndAFlickGlidesToRest)
{
    addItems(8);
    // Dragging 150 pixels to the left moves the content 1.5 items.
    m_pointer.press(350, 120);
    frame();
    for (int x = 340; x >= 200; x -= 10) {
        m_pointer.moveTo(float(x), 120);
        frame();
    }
    EXPECT_NEAR(m_list->getValue(), 1.5f, 1e-4f);
    // isClickAllowed is false while dragging or gliding. The loop below uses it as the at-rest
    // signal.
    EXPECT_FALSE(m_list->getSlider()->isClickAllowed()) << "dragging";
    // Released while moving 10 px a frame: it glides on and comes to rest.
    m_pointer.release();
    frame();
    const float afterRelease = m_list->getValue();
    // The release frame keeps the last speed of 10 px per frame, giving 1.5 + 0.1 = 1.6.
    EXPECT_NEAR(afterRelease, 1.6f, 1e-4f);
    int frames = 0;
    float previous = afterRelease;
    bool slowing = true;
    // The glide may never step more than 0.1 a frame, that is the release speed. 600 frames, or 10
    // s, bounds the wait.
    while (!m_list->getSlider()->isClickAllowed() && frames < 600) {
        frame();
        slowing = slowing && m_list->getValue() - previous <= 0.1f + 1e-5f;
        previous = m_list->getValue();
        ++frames;
    }
    EXPECT_TRUE(slowing);
    EXPECT_LT(frames, 600) << "the glide ends";
    const float rest = m_list->getValue();
    EXPECT_GT(rest, 1.9f);
    EXPECT_LT(rest, 2.2f);
    for (int i = 0; i < 10; ++i)
        frame();
    // Once at rest, further frames leave the value alone.
    EXPECT_EQ(m_list->getValue(), rest);
}

TEST_F(guiListTest, ATapSelectsAtRestButNotDuringAGlide)
{
    addItems(8);
    // (150, 120) lies inside the window (100..400 by 100..150) and over item 0's 90-pixel cell.
    m_pointer.press(150, 120);
    frame();
    m_pointer.release();
    frame();
    EXPECT_EQ(m_list->getSelected(), 0);
    // Flick, then tap while gliding.
    m_pointer.press(390, 120);
    frame();
    // Four 20-pixel moves leave a speed of 20 px per frame at release, so the list is still
    // gliding at the tap.
    for (int x = 370; x >= 290; x -= 20) {
        m_pointer.moveTo(float(x), 120);
        frame();
    }
    m_pointer.release();
    frame();
    m_pointer.press(150, 120);
    frame();
    frame();
    m_pointer.release();
    frame();
    EXPECT_EQ(m_list->getSelected(), 0) << "no selection while gliding";
}

TEST_F(guiListTest, APressOutsideTheWindowFreezesTheItems)
{
    addItems(2);
    auto* first = static_cast<cProbeWidget*>(m_list->getItems()[0]);
    frame();
    const int updates = first->m_updates;
    // (600, 400) is outside the window. While it is held, the items get no updates.
    m_pointer.press(600, 400);
    frame();
    frame();
    EXPECT_EQ(first->m_updates, updates);
    m_pointer.release();
    frame();
    // After the release, the items get one update per frame again.
    EXPECT_EQ(first->m_updates, updates + 1);
}

TEST_F(guiListTest, RemovalMovesTheSelectionAndSortingKeepsTheBasePositions)
{
    addItems(3);
    m_list->setSelected(2);
    guiObject* last = m_list->getItems()[2];
    // Removing the selected last item moves the selection to the new last index, 1. removeItem
    // does not delete, so the item is freed by hand.
    m_list->removeItem(last);
    EXPECT_EQ(m_list->getSelected(), 1);
    EXPECT_EQ(m_list->findItem(3), nullptr);
    delete last;
    // A null removal is tolerated.
    m_list->removeItem(nullptr);
    m_list->sortItems([](guiObject* a, guiObject* b) { return a->getId() > b->getId(); });
    EXPECT_EQ(m_list->getItems()[0]->getId(), 2);
    // After sorting, the first slot still lies at x -1 as in the unscrolled list, whichever item
    // now occupies it.
    EXPECT_EQ(itemX(0), -1.0f);
    // The free id is one past the highest remaining id, 2.
    EXPECT_EQ(m_list->getFreeId(), 3);
    m_list->deleteItem(m_list->getItems()[0]);
    m_list->deleteItem(m_list->getItems()[0]);
    // Deleting every item leaves no selection, -1.
    EXPECT_EQ(m_list->getSelected(), -1);
}

TEST(guiListLayoutTest, ListsWithoutSliderOrItemOffsetAreRefusedOrStill)
{
    rendererTest::cRendererFixture renderer;
    guiList::registerElements();
    const auto screen = parseXml(R"(<s><list tag="bad" extents="300 50" item_offset="100"/>
        <list tag="still" extents="300 50" item_offset="0">
          <slider><button length="300"/></slider></list></s>)");
    guiUnion container(1);
    container.load(screen.get());
    EXPECT_EQ(container.getChild("bad"), nullptr);
    auto* still = dynamic_cast<guiList*>(container.getChild("still"));
    ASSERT_NE(still, nullptr);
    for (int i = 0; i < 5; ++i)
        still->addItem(
            new cProbeWidget(i + 1, Engine::cVector2(), Engine::cPoint(10, 10), nullptr));
    // Zero spacing gives no overflow however many items there are, so the controls stay hidden.
    EXPECT_FALSE(still->controlsVisible());
    // The factory entry is removed so later tests start without "list".
    guiWidgetFactory::unregisterWidget("list");
}

TEST(guiSliderTest, ValueClampsDragFollowsTheTrackAndTheBarShowsPercent)
{
    rendererTest::cRendererFixture renderer;
    guiImage::registerElements();
    cScriptedPointer pointer;
    const auto node = parseXml(R"(<slider>
        <button length="200" position="10 50" min="0" max="100"><out rect="0 0 10 10"/></button>
        <progress><image tag="progress" rect="0 0 200 8"/></progress></slider>)");
    // The track starts at x 10, y 50, is 200 pixels long and runs over a range of 0..100.
    guiSlider slider(1, node.get(), nullptr);
    ASSERT_NE(slider.getProgress(), nullptr);
    // 150 is clamped to the maximum, and the progress bar follows in percent.
    slider.setValue(150);
    EXPECT_EQ(slider.getValue(), 100.0f);
    EXPECT_EQ(slider.getProgress()->getProgress(), 100);
    slider.setValue(-5);
    EXPECT_EQ(slider.getValue(), 0.0f);
    EXPECT_EQ(slider.getProgress()->getProgress(), 0);
    // Dragging to x 60 is 50 pixels along a 200-pixel track: 50 / 200 × 100 = 25.
    slider.onDrag(Engine::cVector2(60, 50));
    EXPECT_EQ(slider.getValue(), 25.0f);
    // The track takes presses 20 pixels to either side of its line.
    EXPECT_TRUE(slider.hitTest(Engine::cVector2(100, 31)));
    EXPECT_FALSE(slider.hitTest(Engine::cVector2(100, 29)));

    const auto broken = parseXml(R"(<slider><button length="0" min="5" max="5"/></slider>)");
    // A zero-length track with min equal to max must survive a drag, setValue and draw. The value
    // is kept as given.
    guiSlider flat(2, broken.get(), nullptr);
    flat.onDrag(Engine::cVector2(60, 50));
    flat.setValue(50);
    EXPECT_EQ(flat.getValue(), 50.0f);
    flat.draw();
}

TEST(cFlickScrollTest, TapThresholdAndGlideDecay)
{
    cScriptedPointer pointer;
    // Press, move by distance in one frame, optionally rest a frame, then release. The release
    // frame's update result reports a tap.
    const auto drag = [&](float distance, bool moving) {
        cFlickScroll flick(1);
        pointer.press(100, 100);
        flick.update(kDt);
        pointer.moveTo(100 + distance, 100);
        pointer.nextFrame();
        flick.update(kDt);
        if (!moving) {
            // A frame at rest: speed 0.
            pointer.nextFrame();
            flick.update(kDt);
        }
        pointer.release();
        pointer.nextFrame();
        return flick.update(kDt);
    };
    // 5 pixels still counts as a tap and 6 does not.
    EXPECT_TRUE(drag(5, true));
    EXPECT_FALSE(drag(6, true));
    // Even 40 pixels counts as a tap when the pointer stood still for a frame before the release.
    EXPECT_TRUE(drag(40, false));

    cFlickScroll flick(1);
    pointer.press(300, 100);
    flick.update(kDt);
    // One 12-pixel frame leaves a speed of 12 px per frame.
    pointer.moveTo(288, 100);
    pointer.nextFrame();
    flick.update(kDt);
    pointer.release();
    std::vector<float> deltas;
    for (int i = 0; i < 3; ++i) {
        pointer.nextFrame();
        flick.update(kDt);
        deltas.push_back(flick.getDelta().x);
    }
    // Each glide frame keeps 5/6 of the last step: 12 → 10 → 8.333.
    EXPECT_NEAR(deltas[0], 12.0f, 1e-3f);
    EXPECT_NEAR(deltas[1], 10.0f, 1e-3f);
    EXPECT_NEAR(deltas[2], 8.333f, 1e-2f);

    // A frame without time gives no speed.
    cFlickScroll still(1);
    pointer.press(300, 100);
    // With dt 0, no speed is derived from the 100-pixel move.
    still.update(0.0f);
    pointer.moveTo(200, 100);
    still.update(0.0f);
    EXPECT_EQ(still.getSpeed(), 0.0f);
    pointer.release();
}

// A press outside the area starts nothing; the drag starts where the still
// pressed pointer enters the area, so a small move from there is a tap. A
// press outside during a glide stops the glide's steps rather than repeating
// the last one every frame.
TEST(cFlickScrollTest, ADragStartsWhereThePressedPointerEntersTheArea)
{
    cScriptedPointer pointer;
    cFlickScroll flick(1);
    // The area 0,0,100×50 placed at origin (100, 100) covers screen x 100..200 and y 100..150.
    flick.setArea(Engine::cRect(Engine::cPoint(0, 0), 100, 50));
    flick.setOrigin(Engine::cVector2(100, 100));
    const auto step = [&] {
        pointer.nextFrame();
        return flick.update(kDt);
    };
    // (50, 120) lies left of the area, so no drag starts.
    pointer.press(50, 120);
    EXPECT_FALSE(step());
    pointer.moveTo(60, 120);
    EXPECT_FALSE(step());
    EXPECT_FALSE(flick.isDragging());
    EXPECT_EQ(flick.getDelta().x, 0.0f);
    pointer.moveTo(150, 120);
    EXPECT_TRUE(step()) << "the drag starts on entering";
    EXPECT_TRUE(flick.isDragging());
    // The delta is measured from the entry point: 150 - 146 = 4.
    pointer.moveTo(146, 120);
    step();
    EXPECT_EQ(flick.getDelta().x, 4.0f);
    pointer.release();
    EXPECT_TRUE(step()) << "4 pixels from the entry point: a tap";
    EXPECT_GT(flick.getDelta().x, 0.0f) << "gliding on";

    // A new press outside the area during the glide zeroes the delta and starts no drag.
    pointer.press(20, 20);
    EXPECT_FALSE(step());
    EXPECT_EQ(flick.getDelta().x, 0.0f);
    EXPECT_FALSE(flick.isDragging());
}

// The developer overlay hears of the masked screen once the mask is written
// and again after the items, each time as the whole screen on channel 4.
TEST_F(guiListTest, TheOverlayGetsTheMaskedScreenAroundTheItems)
{
    // The drawer lambda captures nothing, so the log it writes to is static.
    static zdtest::gui::tCallLog s_log;
    s_log.clear();
    guiUnion::setFrameDrawer(
        [](int channel, float x, float y, float w, float h, uint32_t argb, float, bool) {
            char line[80];
            std::snprintf(line, sizeof line, "frame %d %g %g %g %g %08X", channel, double(x),
                          double(y), double(w), double(h), argb);
            s_log.push_back(line);
        });
    m_list->addItem(new cProbeWidget(1, Engine::cVector2(0, 0), Engine::cPoint(90, 40), &s_log));
    m_renderer.renderer->beginFrame();
    // The 1024×768 screen is what the overlay reports as the whole-screen frame.
    zdtest::gui::cScopedScreen screen(1024, 768);
    m_list->draw();
    guiUnion::setFrameDrawer(nullptr);
    const std::string frame = "frame 4 0 0 1024 768 3200C800";
    // The mask frame comes before the item's draw and again after it, with the same values both
    // times.
    EXPECT_EQ(s_log, (zdtest::gui::tCallLog{frame, "draw 1", frame}));
}

#if defined(ZD_HAVE_EFFECTGEN)
// A slider's particle effect is carried with the thumb.
TEST(guiSliderTest, TheParticleEffectFollowsTheThumb)
{
    rendererTest::cRendererFixture renderer;
    effectstest::sEffectsFixture effects(
        R"(<e name="sparks" filename="sparks.blaze" loop="-1"/>)",
        {{"sparks.blaze", effectstest::streamEffect("sparks", 50)}});
    setExplodingManager(effects.manager.get());
    const auto node = parseXml(R"(<slider>
        <button length="300" position="0 60"><out rect="0 0 10 10"/></button>
        <particle name="sparks" delta="2 3"/></slider>)");
    {
        // The slider is destroyed inside this scope while the effects manager is still installed.
        // It is uninstalled afterwards.
        guiSlider slider(1, node.get(), nullptr);
        cEmitter* emitter = slider.getEmitter();
        ASSERT_NE(emitter, nullptr);
        slider.setOffset(Engine::cVector2(10, 20));
        slider.setValue(50);
        effects.manager->update(0.2f);
        effects.gpu->clearRecords();
        renderer.renderer->beginFrame();
        slider.draw();
        effects.manager->flushParticles();
        // x 162 = offset 10 + delta 2 + 150 along the 300-pixel track. y 83 = offset 20 + track y
        // 60 + delta 3.
        EXPECT_EQ(emitter->getTransform().at(0, 3), 162.0f);
        EXPECT_EQ(emitter->getTransform().at(1, 3), 83.0f);
        EXPECT_EQ(effects.gpu->draws().size(), 1u) << "the thumb's particles are drawn";
    }
    setExplodingManager(nullptr);
}
#endif

// Scrolling a list of pictures frame after frame (update, layout, mask and
// drawing) takes nothing from the heap.
TEST_F(guiListTest, ScrollingFramesAllocateNothing)
{
    const auto item = parseXml(R"(<item rect="0 0 90 40"/>)");
    for (int i = 0; i < 50; ++i) {
        auto* image = new guiImage(i + 1, item.get());
        image->setPosition(Engine::cVector2(float(i * 100), 0));
        m_list->addItem(image);
    }
    const auto scrollFrame = [&](int frame) {
        // frame % 40 × 0.25 walks the values 0..9.75, well inside the 50 - 3 = 47 items of range.
        m_list->getSlider()->setValue(float(frame % 40) * 0.25f);
        m_renderer.renderer->beginFrame();
        m_list->update(kDt);
        m_list->draw();
        m_renderer.renderer->endFrame();
        // The recording device keeps every draw until told otherwise.
        m_renderer.recorder().clearRecords();
    };
    // Forty warm-up frames visit every value the counted frames will use, so any one-time growth
    // happens before counting starts.
    for (int frame = 0; frame < 40; ++frame)
        scrollFrame(frame);
    const zdtest::cAllocationCounter counter;
    for (int frame = 40; frame < 100; ++frame)
        scrollFrame(frame);
    EXPECT_EQ(counter.count(), 0u);
    // Item 0 left its unscrolled position, so the counted frames really moved the items.
    EXPECT_NE(itemX(0), 0.0f) << "the list did scroll";
}
