// The container widget and the screen layout: every element name, ids and
// names, the nine anchors inside the box, origins and offsets down a tree,
// the container keys, relayout, drawing and clicks in a tree.
#include "ui/guiUnion.h"

#include "Trace.h"
#include "common/gfxDeveloperMode.h"
#include "math/Random.h"
#include "support/common/RendererTestSupport.h"
#include "support/ui/GuiTestSupport.h"
#include "ui/guiConfigurableUnion.h"
#include "ui/guiManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace zdtest::gui;

namespace
{

// An 800 x 600 screen, a scripted pointer and a scoped log of widget calls ("draw 1", "hide 1",
// ...) shared by every container test.
class GuiUnion : public ::testing::Test
{
  protected:
    // The root container gets id 100. Each call replaces m_doc, so only the latest layout's
    // document stays alive.
    std::unique_ptr<guiUnion> load(const std::string& xml)
    {
        m_doc = parseXml(xml);
        auto container = std::make_unique<guiUnion>(100);
        container->load(m_doc.get());
        return container;
    }
    // Returns null when the child is missing or is not a probe widget.
    cProbeWidget* probe(guiUnion& container, const std::string& name)
    {
        return dynamic_cast<cProbeWidget*>(container.getChild(name));
    }
    // Counts the log lines that are exactly equal to the given line.
    size_t count(const std::string& line) const
    {
        return size_t(std::count(m_standIns.m_log.begin(), m_standIns.m_log.end(), line));
    }

    cScopedScreen m_screen{800, 600};
    cScriptedPointer m_pointer;
    cScopedStandIns m_standIns;
    std::unique_ptr<Engine::cXML> m_doc;
};

// Every element name of the format, one unknown name and one stand-in whose
// load fails for want of its required child.
const char* const kEveryElement = R"(<dialog size="400,300">
    <image tag="background"/>
    <tiled_image/>
    <button tag="ok"/>
    <button_ex/>
    <text/>
    <union tag="panel" size="100,50"><image tag="inner"/></union>
    <configurable_union tag="tools"><image/><scissors/></configurable_union>
    <list/>
    <particle_effect/>
    <progress tag="health"><progress/></progress>
    <progress tag="broken"/>
    <radial_progress/>
    <web_image/>
    <animation/>
    <checkbox/>
    <text_animated/>
    <multi_text/>
    <scissors/>
    <something_else/>
</dialog>)";

TEST_F(GuiUnion, EveryElementNameCreatesItsWidgetWithIdsInLoadOrder)
{
    // The ids follow the alphabetical order of the element names: animation gets 1 and web_image
    // 17. An element without a tag is named after its element. The failed progress and the unknown
    // element get no id.
    auto root = load(kEveryElement);
    // The layout's children come by element name, equal names in document order;
    // elements that create nothing take no id.
    const std::pair<const char*, int> expected[] = {
        {"animation", 1},
        {"ok", 2},
        {"button_ex", 3},
        {"checkbox", 4},
        {"tools", 5},
        {"background", 6},
        {"list", 7},
        {"multi_text", 8},
        {"particle_effect", 9},
        {"health", 10},
        {"radial_progress", 11},
        {"scissors", 12},
        {"text", 13},
        {"text_animated", 14},
        {"tiled_image", 15},
        {"panel", 16},
        {"web_image", 17},
    };
    for (const auto& [name, id] : expected) {
        EXPECT_TRUE(root->hasChild(name)) << name;
        EXPECT_EQ(root->getChildId(name), id) << name;
        EXPECT_EQ(root->getChildName(id), name);
    }
    // Seventeen children are created from the nineteen direct elements.
    EXPECT_EQ(root->getManager()->getCount(), std::size(expected));
    // The next free id follows the highest one given out.
    EXPECT_EQ(root->getFreeId(), 18);
    EXPECT_FALSE(root->hasChild("broken"));
    EXPECT_FALSE(root->hasChild("progress"));
    EXPECT_FALSE(root->hasChild("something_else"));
    EXPECT_FALSE(root->hasChild("inner")) << "grandchildren belong to their own container";
    EXPECT_EQ(root->getChild("nothing"), nullptr);
    EXPECT_EQ(root->getChildId("nothing"), 0);
    EXPECT_EQ(root->getChildName(99), "");

    auto* panel = dynamic_cast<guiUnion*>(root->getChild("panel"));
    ASSERT_NE(panel, nullptr);
    // The size "100,50" parses with a comma between the numbers.
    EXPECT_EQ(panel->getSize(), Engine::cPoint(100, 50));
    EXPECT_EQ(panel->getChildId("inner"), 1);

    auto* tools = dynamic_cast<cConfigurableGuiUnion*>(root->getChild("tools"));
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->hasChild("image"));
    EXPECT_FALSE(tools->hasChild("scissors")) << "panels do not know scissors";
}

TEST_F(GuiUnion, TwoChildrenOfOneNameAreBothKept)
{
    // The image gets id 1 and the text id 2; the name map keeps the later one.
    auto root = load(R"(<r><image tag="x"/><text tag="x"/></r>)");
    EXPECT_EQ(root->getManager()->getCount(), 2u);
    EXPECT_EQ(root->getChildId("x"), 2) << "the child added last answers to the name";
    EXPECT_EQ(root->getChildName(1), "x");
    EXPECT_EQ(root->getChildName(2), "x");
    root->draw();
    // Both children are drawn, even though only one of them can be reached by name.
    EXPECT_EQ(count("draw 1") + count("draw 2"), 2u);
}

struct sPlaced {
    const char* tag;
    float x;
    float y;
};

TEST_F(GuiUnion, ChildrenArePlacedForTheirAnchorInsideTheBox)
{
    auto root = load(R"(<r size="200,100" anchor="4">
        <image tag="a0" position="10,20" anchor="0"/>
        <image tag="a1" position="10,20" anchor="1"/>
        <image tag="a2" position="10,20" anchor="2"/>
        <image tag="a3" position="10,20" anchor="3"/>
        <image tag="a4" position="10,20" anchor="4"/>
        <image tag="a5" position="10,20" anchor="5"/>
        <image tag="a6" position="10,20" anchor="6"/>
        <image tag="a7" position="10,20" anchor="7"/>
        <image tag="a8" position="10,20" anchor="8"/>
        <image tag="a9" position="10,20" anchor="9"/>
    </r>)");
    // Inside the 200 x 100 box: 1 is top-right (200 - 10 = 190), 2 bottom-right, 3 bottom-left, 4
    // centre (100 + 10, 50 + 20), 5 top-centre, 6 right-centre, 7 bottom-centre and 8 left-centre.
    // 9 falls back to top-left.
    const sPlaced cases[] = {
        {"a0", 10, 20},  {"a1", 190, 20}, {"a2", 190, 80}, {"a3", 10, 80}, {"a4", 110, 70},
        {"a5", 110, 20}, {"a6", 190, 70}, {"a7", 110, 80}, {"a8", 10, 70}, {"a9", 10, 20},
    };
    // Centred on the 800 x 600 screen: the box's corner lies at (300, 250).
    const Engine::cVector2 origin = root->getOrigin();
    EXPECT_FLOAT_EQ(origin.x, 300);
    EXPECT_FLOAT_EQ(origin.y, 250);
    for (const sPlaced& c : cases) {
        cProbeWidget* child = probe(*root, c.tag);
        ASSERT_NE(child, nullptr) << c.tag;
        // Each child's anchor is rewritten to 0 and its position to the resolved point in the box.
        // Its screen position is then the box's corner plus that point.
        EXPECT_EQ(child->getAnchor(), 0) << c.tag;
        EXPECT_FLOAT_EQ(child->getPosition().x, c.x) << c.tag;
        EXPECT_FLOAT_EQ(child->getPosition().y, c.y) << c.tag;
        EXPECT_FLOAT_EQ(child->getScreenPosition().x, 300 + c.x) << c.tag;
        EXPECT_FLOAT_EQ(child->getScreenPosition().y, 250 + c.y) << c.tag;
    }
}

TEST_F(GuiUnion, ChildrenThatAreNotRelativeKeepTheirOwnPlacing)
{
    // With all_children_relative="0" the child keeps anchor 2 and is measured from the screen, not
    // the box: 800 - 10 = 790. Moving the container leaves it where it is.
    auto root = load(R"(<r size="200,100" position="50,60" all_children_relative="0">
        <image position="10,20" anchor="2"/></r>)");
    EXPECT_FALSE(root->areAllChildrenRelative());
    cProbeWidget* child = probe(*root, "image");
    EXPECT_EQ(child->getAnchor(), 2);
    EXPECT_FLOAT_EQ(child->getPosition().x, 10);
    EXPECT_FLOAT_EQ(child->getOffset().x, 0);
    root->setPosition({5, 5});
    EXPECT_FLOAT_EQ(child->getOffset().x, 0);
    EXPECT_FLOAT_EQ(child->getScreenPosition().x, 790);
}

TEST_F(GuiUnion, MovesAndOffsetsRunDownTheTree)
{
    auto root = load(R"(<r size="400,200" position="100,100" hotspot="0,0">
        <union tag="panel" size="100,50" position="20,30" anchor="2">
            <image tag="leaf" position="5,5"/>
        </union></r>)");
    auto* panel = dynamic_cast<guiUnion*>(root->getChild("panel"));
    ASSERT_NE(panel, nullptr);
    cProbeWidget* leaf = probe(*panel, "leaf");
    // The panel's hotspot (its centre) lies 20, 30 in from the root's bottom-right
    // corner (500, 300): its own corner is at (430, 245).
    EXPECT_FLOAT_EQ(leaf->getScreenPosition().x, 435);
    EXPECT_FLOAT_EQ(leaf->getScreenPosition().y, 250);

    // Moving the root by (-100, -100) moves the whole subtree by the same amount.
    root->setPosition({0, 0});
    EXPECT_FLOAT_EQ(leaf->getScreenPosition().x, 335);
    EXPECT_FLOAT_EQ(leaf->getScreenPosition().y, 150);
    // The root's offset is added through the panel down to the leaf.
    root->setOffset({1, 2});
    EXPECT_FLOAT_EQ(leaf->getScreenPosition().x, 336);
    EXPECT_FLOAT_EQ(leaf->getScreenPosition().y, 152);
}

TEST_F(GuiUnion, ContainerKeysAndTheirDefaults)
{
    // Without a hotspot, load takes half the size in whole pixels: 101 gives 50 and 51 gives 25.
    auto odd = load(R"(<r size="101,51" deep="2" with_optimization="1"/>)");
    EXPECT_FLOAT_EQ(odd->getHotspot().x, 50);
    EXPECT_FLOAT_EQ(odd->getHotspot().y, 25);
    EXPECT_FLOAT_EQ(odd->getDepth(), 2);
    EXPECT_TRUE(odd->isOptimized());
    EXPECT_EQ(odd->getAnchor(), 0);

    auto spotted = load(R"(<r size="100,100" hotspot="3,4" anchor="7" position="1.5,2.5"/>)");
    EXPECT_FLOAT_EQ(spotted->getHotspot().x, 3);
    EXPECT_FLOAT_EQ(spotted->getHotspot().y, 4);
    EXPECT_EQ(spotted->getAnchor(), 7);
    EXPECT_FLOAT_EQ(spotted->getPosition().x, 1.5f);

    // With 1 as the third argument, the explicit hotspot 3 is replaced by the centre of the new
    // size. The half is not rounded here: 31 / 2 = 15.5.
    spotted->setSize(31, 41, 1);
    EXPECT_EQ(spotted->getSize(), Engine::cPoint(31, 41));
    EXPECT_FLOAT_EQ(spotted->getHotspot().x, 15.5f);
}

TEST_F(GuiUnion, VisibilityAndEnableChangeOnlyWhenTheLayoutNamesThem)
{
    struct sCase {
        const char* xml;
        bool visible;
        bool enabled;
    };
    // The container starts hidden and disabled. load changes each flag only when its attribute is
    // present, and an empty value counts as true.
    const sCase cases[] = {
        {"<r/>", false, false},
        {R"(<r visible=""/>)", true, false},
        {R"(<r visible="1" enable="5"/>)", true, true},
        {R"(<r visible="0" enable=""/>)", false, true},
    };
    for (const sCase& c : cases) {
        auto doc = parseXml(c.xml);
        guiUnion container(1);
        container.setVisible(false);
        container.setEnable(false);
        container.load(doc.get());
        EXPECT_EQ(container.isVisible(), c.visible) << c.xml;
        EXPECT_EQ(container.isEnabled(), c.enabled) << c.xml;
    }
}

TEST_F(GuiUnion, AScreenSizeChangeRelaysTheTreeAtTheNextDraw)
{
    // A 100 x 100 box with its centre on the screen's bottom-right corner has its corner at 800 -
    // 50 = 750. The children's offset is that corner.
    auto root = load(R"(<r size="100,100" anchor="2"><image tag="i"/></r>)");
    cProbeWidget* child = probe(*root, "i");
    // The box's centre sits on the bottom-right corner of the screen.
    EXPECT_FLOAT_EQ(child->getOffset().x, 750);
    // Changing the screen size does nothing at once. The next draw relays the tree: 1000 - 50 =
    // 950 and 700 - 50 = 650.
    m_screen.set(1000, 700);
    EXPECT_FLOAT_EQ(child->getOffset().x, 750);
    root->draw();
    EXPECT_FLOAT_EQ(child->getOffset().x, 950);
    EXPECT_FLOAT_EQ(child->getOffset().y, 650);

    // After the resize the corner is still at 950 until updateLayout, which gives 1000 - 100 =
    // 900.
    root->setSize(200, 200, 1);
    EXPECT_FLOAT_EQ(child->getOffset().x, 950) << "setSize does not relay";
    root->updateLayout();
    EXPECT_FLOAT_EQ(child->getOffset().x, 900);
}

TEST_F(GuiUnion, AnOptimizedContainerOffScreenDrawsNoChildren)
{
    // Optimization drops the children of a box that lies wholly outside the screen. At -201 the
    // box ends at -1; at -199 one column remains on screen. Without optimization the children are
    // always drawn.
    const std::pair<const char*, bool> cases[] = {
        {R"(<r with_optimization="1" size="200,100" hotspot="0,0" position="-201,0"><image/></r>)",
         false},
        {R"(<r with_optimization="1" size="200,100" hotspot="0,0" position="-199,0"><image/></r>)",
         true},
        {R"(<r with_optimization="1" size="200,100" hotspot="0,0" position="10,601"><image/></r>)",
         false},
        {R"(<r size="200,100" hotspot="0,0" position="-201,0"><image/></r>)", true},
    };
    for (const auto& [xml, drawn] : cases) {
        m_standIns.m_log.clear();
        auto root = load(xml);
        root->draw();
        EXPECT_EQ(count("draw 1"), drawn ? 1u : 0u) << xml;
    }
}

TEST_F(GuiUnion, TheDeveloperOverlayGetsTheBox)
{
    struct sFrame {
        int channel = -1;
        float x = 0, y = 0, w = 0, h = 0;
        uint32_t argb = 0;
        bool centred = true;
    };
    // Static, so the captureless lambda can write it.
    static sFrame s_frame;
    guiUnion::setFrameDrawer([](int channel, float x, float y, float w, float h, uint32_t argb,
                                float,
                                bool centred) { s_frame = {channel, x, y, w, h, argb, centred}; });
    auto root = load(R"(<r size="60,40" position="100,50"/>)");
    root->draw();
    // The drawer is removed before the checks, so a failing check cannot leave it installed for
    // later tests.
    guiUnion::setFrameDrawer(nullptr);
    EXPECT_EQ(s_frame.channel, 4);
    // The default hotspot is the centre (30, 20), so the box's corner is at (100 - 30, 50 - 20).
    // The box is sent on channel 4 as a filled, uncentred frame in 0x3200C800.
    EXPECT_FLOAT_EQ(s_frame.x, 70);
    EXPECT_FLOAT_EQ(s_frame.y, 30);
    EXPECT_FLOAT_EQ(s_frame.w, 60);
    EXPECT_FLOAT_EQ(s_frame.h, 40);
    EXPECT_EQ(s_frame.argb, 0x3200C800u);
    EXPECT_FALSE(s_frame.centred);
}

TEST_F(GuiUnion, WithoutADrawerOfItsOwnTheBoxGoesToTheRenderersOverlay)
{
    auto root = load(R"(<r size="60,40" position="100,50"/>)");
    root->draw();
    // Drawing without a frame drawer or a renderer does not create the renderer.
    EXPECT_FALSE(gfxRenderer::exists()) << "a box alone does not create the renderer";

    rendererTest::cRendererFixture renderer;
    renderer.renderer->beginFrame();
    root->draw();
    // Channel 4 starts hidden, so nothing is queued until it is shown. After that one quad of 4
    // vertices runs from (70, 30) to (130, 70).
    EXPECT_EQ(0u, renderer.renderer->queuedVertices()) << "channel 4 is off by default";
    gfxRenderer::getDeveloperMode()->setChannelShown(4, true);
    root->draw();
    ASSERT_EQ(4u, renderer.renderer->queuedVertices());
    const gfxVertex* v = renderer.renderer->vertices();
    EXPECT_FLOAT_EQ(v[0].x, 70);
    EXPECT_FLOAT_EQ(v[0].y, 30);
    EXPECT_FLOAT_EQ(v[3].x, 130);
    EXPECT_FLOAT_EQ(v[3].y, 70);
    EXPECT_EQ(v[0].color, 0x3200C800u);
}

TEST_F(GuiUnion, LoadingAgainStartsFromScratch)
{
    // s_alive counts the probe widgets still alive. Loading again deletes the old children and
    // numbers the new ones from 1, and destroying the container deletes the rest.
    const int before = cProbeWidget::s_alive;
    auto root = load(R"(<r><image/><text/></r>)");
    EXPECT_EQ(cProbeWidget::s_alive, before + 2);
    auto doc = parseXml(R"(<r><button/></r>)");
    root->load(doc.get());
    EXPECT_EQ(cProbeWidget::s_alive, before + 1);
    EXPECT_EQ(root->getChildId("button"), 1);
    EXPECT_FALSE(root->hasChild("image"));
    root.reset();
    EXPECT_EQ(cProbeWidget::s_alive, before);
}

TEST_F(GuiUnion, ChildrenAddedAndRemovedByCode)
{
    auto root = load(R"(<r size="100,100"><image/></r>)");
    // An explicit id of 50 moves the free id past it. A null widget is not added under its name.
    root->addObject(new cProbeWidget(50, {1, 2}, {5, 5}, nullptr), "fixed");
    EXPECT_EQ(root->getFreeId(), 51);
    root->addObject(nullptr, "none");
    EXPECT_FALSE(root->hasChild("none"));

    // removeObject hands the widget back to the caller and clears its name and id. An unknown id
    // returns null.
    std::unique_ptr<guiObject> fixed(root->removeObject(50));
    ASSERT_NE(fixed, nullptr);
    EXPECT_FALSE(root->hasChild("fixed"));
    EXPECT_EQ(root->getChildName(50), "");
    EXPECT_EQ(root->getManager()->find(50), nullptr);
    EXPECT_EQ(root->removeObject(77), nullptr);

    // A widget put into the manager directly still comes out by its id.
    root->getManager()->add(new cProbeWidget(60, {0, 0}, {5, 5}, nullptr));
    std::unique_ptr<guiObject> loose(root->removeObject(60));
    EXPECT_NE(loose, nullptr);

    // removeAll empties the manager and the names and starts the ids at 1 again.
    root->removeAll();
    EXPECT_EQ(root->getManager()->getCount(), 0u);
    EXPECT_FALSE(root->hasChild("image"));
    EXPECT_EQ(root->getFreeId(), 1);
}

TEST_F(GuiUnion, ActivationShowsAndHidesTheChildren)
{
    // Deactivating hides and disables the container and sends hide to each child; activating sends
    // show and makes it visible again.
    auto root = load(R"(<r><image/></r>)");
    root->setActive(false);
    EXPECT_FALSE(root->isVisible());
    EXPECT_FALSE(root->isEnabled());
    EXPECT_EQ(count("hide 1"), 1u);
    root->setActive(true);
    EXPECT_EQ(count("show 1"), 1u);
    EXPECT_TRUE(root->isVisible());
}

// Nested containers pass showing and hiding on to their children, except that
// an inactive page does not wake its children when its owner is shown.
TEST_F(GuiUnion, NestedContainersPassShowAndHideOnUnlessTheyAreInactive)
{
    // "page" holds two images, while "asleep" is loaded invisible with one image.
    auto root = load(R"(<r>
        <union tag="page"><image/><image/></union>
        <union tag="asleep" visible="0"><image/></union>
    </r>)");
    root->setActive(false);
    EXPECT_EQ(count("hide 1"), 2u) << "both pages' first images";
    EXPECT_EQ(count("hide 2"), 1u);
    root->setActive(true);
    EXPECT_EQ(count("show 1"), 1u) << "only the active page's";
    EXPECT_EQ(count("show 2"), 1u);
}

// Layouts of random elements with hostile values load, relay, route and draw
// without a fault (run under the sanitizers).
TEST_F(GuiUnion, RandomLayoutsNeverFault)
{
    // The empty element name becomes "x", an unknown element. The values include empty,
    // overflowing, NaN, half-written pairs and non-ASCII text.
    const char* const elements[] = {"union",    "configurable_union", "image", "button",
                                    "progress", "scissors",           "junk",  ""};
    const char* const keys[] = {"position",         "size", "hotspot",
                                "anchor",           "deep", "visible",
                                "enable",           "tag",  "all_children_relative",
                                "with_optimization"};
    const char* const values[] = {"",          "0",        "-1",     "2147483647",  "-2147483648",
                                  "1e38,1e38", "nan",      "3.5,-7", "99999999999", "0,0",
                                  "100,50",    "\xC3\xA9", "1,",     ",",           "-5,-5",
                                  "4"};
    // A fixed seed builds the same 200 layouts on every run.
    Engine::randSeed(20240611);
    const auto pick = [](int count) { return Engine::randomInt(0, count); };
    size_t built = 0;
    for (int round = 0; round < 200; ++round) {
        std::string xml = "<r";
        // Adds each key with the chance pick(3) == 0 and nests random children only down to depth
        // 3.
        std::function<void(int)> element = [&](int depth) {
            for (const char* key : keys) {
                if (pick(3) == 0)
                    xml += std::string(" ") + key + "=\"" + values[pick(16)] + "\"";
            }
            xml += ">";
            const int children = depth < 3 ? pick(5) : 0;
            for (int i = 0; i < children; ++i) {
                std::string name = elements[pick(8)];
                if (name.empty())
                    name = "x";
                xml += "<" + name;
                element(depth + 1);
                xml += "</" + name + ">";
            }
        };
        element(0);
        xml += "</r>";
        // Each round loads the layout, presses at a random point and updates, and sometimes draws
        // on a screen 1 pixel wide. It then releases, updates and restores the 800 x 600 screen
        // for the next round.
        auto root = load(xml);
        built += root->getManager()->getCount();
        m_pointer.press(float(pick(800)), float(pick(600)));
        root->update(0.016f);
        m_screen.set(pick(2) == 0 ? 800 : 1, 600);
        root->draw();
        m_pointer.release();
        root->update(0.016f);
        m_screen.set(800, 600);
    }
    // More than 200 direct children in all shows that the random layouts actually created widgets.
    EXPECT_GT(built, 200u) << "the layouts hold widgets";
}

// Pointer routing through a tree of containers.
class GuiUnionClicks : public GuiUnion
{
  protected:
    void SetUp() override
    {
        // The root covers the screen from (0, 0). "direct" spans 10..30 on the screen, and the
        // panel's button spans 110..130 because the panel starts at (100, 100).
        m_root = load(R"(<r size="800,600" hotspot="0,0">
            <image tag="direct" position="10,10" size="20,20"/>
            <union tag="panel" size="200,100" position="100,100" hotspot="0,0">
                <button tag="deep" position="10,10" size="20,20"/>
            </union></r>)");
        m_panel = dynamic_cast<guiUnion*>(m_root->getChild("panel"));
        ASSERT_NE(m_panel, nullptr);
    }
    // Press and release fall in separate frames. The result is that of the release frame's update:
    // the id of the clicked direct child, or 0.
    int click(float x, float y)
    {
        m_pointer.press(x, y);
        m_pointer.nextFrame();
        m_root->update(0.016f);
        m_pointer.release();
        m_pointer.nextFrame();
        return m_root->update(0.016f);
    }

    std::unique_ptr<guiUnion> m_root;
    guiUnion* m_panel = nullptr;
};

TEST_F(GuiUnionClicks, AContainerReportsOnlyClicksOfItsDirectChildren)
{
    EXPECT_EQ(click(15, 15), m_root->getChildId("direct"));
    static int s_heard;
    s_heard = 0;
    probe(*m_panel, "deep")
        ->addActionListener(
            "release", [](guiObject*) { ++s_heard; }, nullptr);
    // The button's listener runs, yet the root returns 0 because the button belongs to the panel.
    EXPECT_EQ(click(115, 115), 0) << "a grandchild's click stays in its container";
    EXPECT_EQ(s_heard, 1);
    EXPECT_EQ(click(500, 500), 0);
}

TEST_F(GuiUnionClicks, ClicksAndUnknownElementsAreTraced)
{
    // The trace file is named by the process id and removed after it is read.
    const std::string path = "/tmp/zd-gui-" + std::to_string(getpid()) + ".trace";
    ASSERT_TRUE(Engine::traceOpen(path));
    click(15, 15);
    auto doc = parseXml("<r><gizmo/></r>");
    guiUnion other(1);
    other.load(doc.get());
    Engine::traceClose();
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::remove(path.c_str());
    // A click is traced as a tab-separated "click" line with the child's name, and an unknown
    // element name is traced with its name.
    EXPECT_NE(text.str().find("\tclick\tdirect\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("Layout element 'gizmo' is unknown."), std::string::npos);
}

TEST_F(GuiUnionClicks, OnlyAVisibleEnabledContainerRoutes)
{
    m_root->setEnable(false);
    // A disabled or hidden root routes no click; once both flags are back, "direct" (id 1) is
    // reported again.
    EXPECT_EQ(click(15, 15), 0);
    m_root->setEnable(true);
    m_root->setVisible(false);
    EXPECT_EQ(click(15, 15), 0);
    m_root->setVisible(true);
    EXPECT_EQ(click(15, 15), 1);
}

TEST_F(GuiUnionClicks, AListenerMayReloadOrEmptyItsOwnContainer)
{
    // Statics, so the captureless listeners can reach the panel and the next layout.
    static guiUnion* s_panel;
    static const Engine::cXML* s_layout;
    s_panel = m_panel;
    auto next = parseXml(R"(<p size="200,100"><text tag="after"/></p>)");
    s_layout = next.get();
    bool deleted = false;
    cProbeWidget* button = probe(*m_panel, "deep");
    // The probe sets this flag when it is destroyed, which shows that the reload inside its own
    // release listener deleted it.
    button->m_deleted = &deleted;
    button->addActionListener(
        "release", [](guiObject*) { s_panel->load(s_layout); }, nullptr);
    click(115, 115);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(m_panel->hasChild("after"));
    EXPECT_FALSE(m_panel->hasChild("deep"));

    static guiUnion* s_root;
    s_root = m_root.get();
    probe(*m_root, "direct")
        ->addActionListener(
            "release", [](guiObject*) { s_root->removeAll(); }, nullptr);
    // A listener that empties the root still lets the click report "direct"'s id 1.
    EXPECT_EQ(click(15, 15), 1);
    EXPECT_EQ(m_root->getManager()->getCount(), 0u);
}

} // namespace
