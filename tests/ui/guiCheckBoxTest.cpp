// Check boxes: the click toggles the state, a box without both groups cannot
// toggle (and says so), and a listener may delete the box during its click.
#include "support/ui/guiWidgetsTestSupport.h"

#include "ui/guiCheckBox.h"
#include "ui/guiManager.h"
#include "ui/guiUnion.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace widgetTest;

namespace
{

// Builds one check box whose button starts in the given state, with a plain `out` look and one
// `group` element for each nonzero id; an id of 0 adds nothing, so {0} yields no groups and {0, 1}
// yields only group 1. Every look shares the same 20 x 20 rect at 10 10, which the clicks at 15 15
// are meant to hit.
std::string checkBoxLayout(const std::vector<int>& groups, int state = 0)
{
    std::string layout = "<checkbox><button state=\"" + std::to_string(state) + "\">";
    layout += R"(<out position="10 10" rect="0 0 20 20"/>)";
    for (int id : groups)
        if (id != 0)
            layout += "<group group_id=\"" + std::to_string(id) +
                      R"("><out position="10 10" rect="0 0 20 20"/></group>)";
    return layout + "</button></checkbox>";
}

// The manager is declared last, so it is destroyed first, before the parsed documents its boxes
// were built from and before the trace.
class guiCheckBoxTest : public ::testing::Test
{
  protected:
    // Press and release over the box; returns the manager's result.
    int click()
    {
        // Press and release go through separate updates, so the manager sees them in two frames;
        // the second update's result is the one the tests check.
        m_pointer.press(15, 15);
        m_manager.update(0.016f, nullptr);
        m_pointer.release();
        return m_manager.update(0.016f, nullptr);
    }
    guiCheckBox* add(const std::string& layout)
    {
        // Each parsed document stays in `m_documents` for the fixture's lifetime, because the box
        // is built from it. Every box gets id 5, which is what `click` returns when a box is hit.
        m_documents.push_back(parseXml(layout));
        auto* box = new guiCheckBox(5, m_documents.back().get());
        m_manager.add(box);
        return box;
    }

    cTrace m_trace;
    cPointer m_pointer;
    std::vector<std::unique_ptr<cXML>> m_documents;
    guiManager m_manager;
};

} // namespace

TEST_F(guiCheckBoxTest, ClickTicksAndUnticks)
{
    // Groups 0 and 1 give a box that can toggle: 0 becomes 1 and goes back to 0, and no debug line
    // names the class.
    guiCheckBox* box = add(checkBoxLayout({0, 1}));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(click(), 5);
    EXPECT_EQ(box->getState(), 1);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(click(), 5);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(m_trace.has("debug", "guiCheckBox"));
}

TEST_F(guiCheckBoxTest, ToggleFromEveryState)
{
    // (state - 1) AND 1: 0 -> 1, 1 -> 0, 2 -> 1, 3 -> 0.
    const int expected[] = {1, 0, 1, 0};
    for (int state = 0; state < 4; ++state) {
        // All four groups are present, so any starting state from 0 to 3 can be loaded.
        guiCheckBox* box = add(checkBoxLayout({0, 1, 2, 3}, state));
        ASSERT_EQ(box->getState(), state);
        click();
        EXPECT_EQ(box->getState(), expected[state]) << "from state " << state;
        // Clearing the manager drops this box before the next iteration adds a new one at the same
        // spot.
        m_manager.clear();
    }
}

TEST_F(guiCheckBoxTest, BoxWithoutGroupOneNeverChanges)
{
    // Without group 1 the box warns while it is built, and clicks later leave its state at 0.
    guiCheckBox* box = add(checkBoxLayout({0}));
    EXPECT_TRUE(m_trace.has("debug", "(WW) guiCheckBox"));
    EXPECT_EQ(click(), 5) << "still a click";
    EXPECT_EQ(box->getState(), 0);
}

TEST_F(guiCheckBoxTest, ListenerThatDeletesTheBoxStopsTheToggle)
{
    auto document = parseXml(checkBoxLayout({0, 1}));
    // The listener captures nothing, so it reaches the box through a static. The box is never
    // added to the manager and is driven directly through hover and press.
    static guiCheckBox* doomed = nullptr;
    doomed = new guiCheckBox(2, document.get());
    doomed->addActionListener(
        "release",
        [](guiObject*) {
            delete doomed;
            doomed = nullptr;
        },
        nullptr);
    doomed->setHover(true);
    doomed->handlePress(true);
    // The release still reports a click after the listener has deleted the box.
    EXPECT_TRUE(doomed->handlePress(false));
    EXPECT_EQ(doomed, nullptr);
}

TEST_F(guiCheckBoxTest, ListenersSeeTheStateBeforeTheToggle)
{
    guiCheckBox* box = add(checkBoxLayout({0, 1}));
    // Filled in by the listener; -1 shows that it never ran.
    static int seen = -1;
    box->addActionListener(
        "release", [](guiObject* sender) { seen = static_cast<guiCheckBox*>(sender)->getState(); },
        nullptr);
    click();
    // The release listener runs before the toggle, so it reads the old state 0.
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(box->getState(), 1) << "the owner sees the new state with the click's id";
}

TEST_F(guiCheckBoxTest, LayoutElementNameAndChildConstructor)
{
    // Registering makes `checkbox` a name that `guiUnion::load` can build.
    guiCheckBox::registerElements();
    auto layout = parseXml("<screen size=\"100 100\" hotspot=\"0 0\">" + checkBoxLayout({0, 1}) +
                           "</screen>");
    guiUnion screen(1);
    screen.load(layout.get());
    auto* box = dynamic_cast<guiCheckBox*>(screen.getChild("checkbox"));
    ASSERT_NE(box, nullptr);
    // The by-name constructor finds the `checkbox` child under the screen root and reads its group
    // 1.
    guiCheckBox child(3, layout.get(), "checkbox");
    EXPECT_TRUE(child.hasLayerGroup(1));
}
