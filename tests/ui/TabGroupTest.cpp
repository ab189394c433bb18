// Tab groups: selecting a page presses its button and activates only its
// page, name lookups, hiding a tab, a trigger naming no button, a missing page.
#include "support/ui/guiWidgetsTestSupport.h"

#include "ui/TabGroup.h"
#include "ui/guiButton.h"
#include "ui/guiUnion.h"
#include "ui/guiWidgetFactory.h"

#include <gtest/gtest.h>

using namespace widgetTest;

namespace
{

// Each tab button has a group state. Three pages name a trigger, but page_c's trigger names no
// button. "plain" has no trigger, so it becomes no tab entry.
const char* kScreen = R"(<screen>
  <button tag="tab_a"><button><out rect="0 0 10 10"/><group group_id="1"><out rect="0 0 10 10"/></group></button></button>
  <button tag="tab_b"><button><out rect="0 0 10 10"/><group group_id="1"><out rect="0 0 10 10"/></group></button></button>
  <union tag="page_a" trigger="tab_a"/>
  <union tag="page_b" trigger="tab_b"/>
  <union tag="page_c" trigger="nothing"/>
  <union tag="plain"/>
</screen>)";

} // namespace

TEST(TabGroupTest, SelectingAPageSwitchesButtonsAndPages)
{
    rendererTest::cRendererFixture renderer;
    // The button element is registered so that loading the screen builds guiButton children.
    guiButton::registerElements();
    const auto layout = parseXml(kScreen);
    guiUnion screen(1);
    screen.load(layout.get());
    sTabGroup tabs;
    // An entry is made for each page with a trigger, and page_c's entry is kept with a null
    // button.
    ASSERT_TRUE(tabs.load(&screen, layout.get()));
    ASSERT_EQ(tabs.m_entries.size(), 3u);
    EXPECT_EQ(tabs.m_entries[2].m_button, nullptr);

    // Selecting a page puts its button in state 1 and the others in state 0, and makes only that
    // page visible.
    tabs.selectPage("page_b", false);
    auto* a = dynamic_cast<guiButton*>(screen.getChild("tab_a"));
    auto* b = dynamic_cast<guiButton*>(screen.getChild("tab_b"));
    EXPECT_EQ(a->getState(), 0);
    EXPECT_EQ(b->getState(), 1);
    EXPECT_FALSE(screen.getChild("page_a")->isVisible());
    EXPECT_TRUE(screen.getChild("page_b")->isVisible());
    EXPECT_FALSE(screen.getChild("page_c")->isVisible());
    // A page without a button still becomes visible, and the button pressed before is released.
    tabs.selectPage("page_c", false);
    EXPECT_TRUE(screen.getChild("page_c")->isVisible());
    EXPECT_EQ(b->getState(), 0);

    // getPageName looks up by button name, so a page name finds nothing. getButtonName looks up by
    // page name.
    EXPECT_EQ(tabs.getPageName("tab_a"), "page_a");
    EXPECT_EQ(tabs.getPageName("page_a"), "");
    EXPECT_EQ(tabs.getButtonName("page_b"), "tab_b");
    // Hiding a tab hides and disables its button. For page_c, which has no button, the call must
    // still return normally.
    tabs.setTabVisible("page_a", false);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(a->isEnabled());
    tabs.setTabVisible("page_c", false);
    guiWidgetFactory::unregisterWidget("button");
}

TEST(TabGroupTest, AMissingPageFailsTheLoadAndIsLeftOut)
{
    // The screen holds only page_a, so page_z from the other document is not found. The load
    // returns false, page_z is left out and page_a is still entered.
    const auto layout = parseXml(R"(<s><union tag="page_a" trigger="x"/></s>)");
    const auto other =
        parseXml(R"(<s><union tag="page_z" trigger="x"/><union tag="page_a" trigger="y"/></s>)");
    guiUnion screen(1);
    screen.load(layout.get());
    sTabGroup tabs;
    EXPECT_FALSE(tabs.load(&screen, other.get()));
    ASSERT_EQ(tabs.m_entries.size(), 1u);
    EXPECT_EQ(tabs.m_entries[0].m_pageName, "page_a");
}
