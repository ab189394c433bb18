// Where a named enemy's label stands: above the unit as laid out, under its
// feet when the title would reach into the screen's top row, moved in from the
// screen's sides while the unit is on the screen; and the shipped layout's
// places, read from game/game.xml.
#include "game/units/NameLabelPlace.h"

#include "support/ContentFolders.h"

#include "xml/XML.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

sNameLabelLayout testLayout(bool canGoBelow)
{
    sNameLabelLayout layout;
    layout.nameAbove = {0, -27};
    layout.titleAbove = {0, -50};
    layout.nameBelow = {0, 54};
    layout.titleBelow = {0, 31};
    layout.canGoBelow = canGoBelow;
    return layout;
}

} // namespace

TEST(NameLabelPlace, AboveTheUnitUnderItsFeetNearTheTopAndInsideTheSides)
{
    // A name 100 wide, a title 80 wide and 18 high; the screen 960 wide, its
    // top row down to 66.
    const sLabelTexts texts{100, 80, 18};
    const sLabelView screen{0, 960, 66};
    const struct {
        const char* what;
        bool canGoBelow;
        sLabelView view;
        Engine::cVector2 feet;
        Engine::cVector2 name;
        Engine::cVector2 title;
    } cases[] = {
        {"mid-field", true, screen, {480, 300}, {480, 273}, {480, 250}},
        {"the title's top on the line", true, screen, {480, 134}, {480, 107}, {480, 84}},
        {"a pixel higher", true, screen, {480, 133}, {480, 187}, {480, 164}},
        {"along the top edge", true, screen, {480, 10}, {480, 64}, {480, 41}},
        {"no place below", false, screen, {480, 10}, {480, -17}, {480, -40}},
        {"at the left side", true, screen, {20, 300}, {50, 273}, {50, 250}},
        {"at the right side", true, screen, {950, 300}, {910, 273}, {910, 250}},
        {"in the top-left corner", true, screen, {5, 40}, {50, 94}, {50, 71}},
        {"wider than the screen", true, {0, 60, 66}, {30, 300}, {50, 273}, {50, 250}},
        {"a zoomed view", true, {200, 680, 140}, {210, 200}, {250, 254}, {250, 231}},
        // Off the screen's sides the unit takes its label with it; on the
        // edge it is on the screen.
        {"on the left edge", true, screen, {0, 300}, {50, 273}, {50, 250}},
        {"off the left side", true, screen, {-1, 300}, {-1, 273}, {-1, 250}},
        {"off the right side", true, screen, {1000, 300}, {1000, 273}, {1000, 250}},
        {"off the left along the top edge", true, screen, {-40, 40}, {-40, 94}, {-40, 71}},
        {"off a zoomed view", true, {200, 680, 140}, {190, 200}, {190, 254}, {190, 231}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const sNameLabelPlace place =
            placeNameLabel(testLayout(c.canGoBelow), c.feet, texts, c.view);
        EXPECT_EQ(place.name, c.name);
        EXPECT_EQ(place.title, c.title);
    }
}

TEST(NameLabelPlace, TheShippedLayoutPutsTheTitleOverTheNameAboveAndBelow)
{
    const std::string text = contentTest::readText(contentTest::shipped / "game" / "game.xml");
    const Engine::cXML game(text.c_str(), text.size());
    const Engine::cXML* name = nullptr;
    const Engine::cXML* title = nullptr;
    ASSERT_TRUE(game.getChild("enemy_name", name) && name != nullptr);
    ASSERT_TRUE(game.getChild("enemy_title", title) && title != nullptr);
    sNameLabelLayout layout;
    layout.load(*name, *title);
    ASSERT_TRUE(layout.canGoBelow);
    EXPECT_LT(layout.titleAbove.y, layout.nameAbove.y);
    EXPECT_LT(layout.nameAbove.y, 0.0f);
    // Under the feet the title comes first, then the name.
    EXPECT_GT(layout.titleBelow.y, 0.0f);
    EXPECT_LT(layout.titleBelow.y, layout.nameBelow.y);
    EXPECT_GT(layout.screenTop, 0.0f);
}
