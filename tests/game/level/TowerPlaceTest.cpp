// A tower place's bonus: its kind from the level, its value and picture from
// the slot bonus file, values that would zero or flip a tower refused, the
// hit test that snaps a click to the place, and the ground it stands on, by
// the world's name, a name that finds nothing logged once.
#include "support/game/TowersTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/gfxSprite.h"
#include "game/level/TowerPlace.h"

#include <gtest/gtest.h>

namespace
{

TEST(TowerPlace, TheBonusComesFromTheLevelAndTheSlotBonusFile)
{
    struct sCase {
        const char* level;
        const char* value;
        int kind;
        float expected;
    };
    const sCase cases[] = {
        {"<t pos='1 2' bonus='1'/>", "1.25", 1, 1.25f},
        {"<t pos='1 2' bonus='2'/>", "1.5", 2, 1.5f},
        {"<t pos='1 2' bonus='3'/>", "2", 3, 2.0f},
        {"<t pos='1 2' bonus='9'/>", "2", 0, 1.0f},  // no such bonus
        {"<t pos='1 2' bonus='-1'/>", "2", 0, 1.0f}, // no such bonus
        {"<t pos='1 2' bonus='1'/>", "0", 1, 1.0f},  // would zero the damage
        {"<t pos='1 2' bonus='1'/>", "-3", 1, 1.0f}, // would flip it
        {"<t pos='1 2' bonus='1'/>", "nan", 1, 1.0f},
        {"<t pos='1 2' bonus='2'/>", "", 2, 1.0f}, // no value given
    };
    for (const sCase& c : cases) {
        cTowerPlace place(0, nullptr);
        place.loadBonus(*towerstest::parse(c.level));
        const std::string value =
            std::string(c.value).empty() ? std::string() : std::string(" value='") + c.value + "'";
        const std::string file = "<b><cell><damage" + value + "/><range" + value + "/><rapidity" +
                                 value + "/></cell></b>";
        place.loadBonusDescription(towerstest::parse(file).get());
        EXPECT_EQ(place.getBonusKind(), c.kind) << c.level << " " << c.value;
        EXPECT_EQ(place.getBonusValue(), c.expected) << c.level << " " << c.value;
        EXPECT_EQ(place.getPosition(), Engine::cVector2(1, 2));
    }
}

TEST(TowerPlace, AClickNearThePlaceSnapsToIt)
{
    cTowerPlace place(4, nullptr);
    place.loadBonus(*towerstest::parse("<t pos='100 100'/>"));
    place.offset(Engine::cVector2(10, 20));
    EXPECT_EQ(place.getIndex(), 4);
    Engine::cVector2 near(130, 140);
    EXPECT_TRUE(place.hitTest(near, 40.0f));
    EXPECT_EQ(near, Engine::cVector2(110, 120));
    Engine::cVector2 far(150, 120);
    EXPECT_FALSE(place.hitTest(far, 40.0f)) << "exactly at the radius is outside";
    EXPECT_EQ(far, Engine::cVector2(150, 120));
}

TEST(TowerPlace, TheGroundIsTheChildOfCellsNamedByTheWorld)
{
    const auto cells = towerstest::parse("<cells><cell texture='t.png' rect='0 0 8 8'/>"
                                         "<forest_cell texture='t.png' rect='16 0 8 8'/>"
                                         "<snow_cell texture='t.png' rect='32 0 8 8'/></cells>");
    struct sCase {
        const Engine::cXML* cells;
        const char* name;
        float x; // the rect's left of the found picture, -1 for none
    };
    const sCase cases[] = {
        {cells.get(), "forest_cell", 16},
        {cells.get(), "snow_cell", 32},
        {cells.get(), "world/forest_cell.png", -1}, // not an element name
        {cells.get(), "", -1},                      // a world without ground
        {nullptr, "forest_cell", -1},               // game.xml without "cells"
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        widgetTest::cTrace trace;
        cTowerPlace place(0, findPlaceSprite(c.cells, c.name));
        const std::string warning =
            std::string("(WW) game/game.xml: \"cells\" has no place sprite \"") + c.name + "\"";
        if (c.x < 0) {
            EXPECT_EQ(place.getSprite(), nullptr);
            EXPECT_EQ(trace.count("debug", warning), 1u) << trace.text();
            continue;
        }
        ASSERT_NE(place.getSprite(), nullptr);
        sSpriteRect rect;
        place.getSprite()->getRect(rect);
        EXPECT_EQ(rect.x, c.x);
        EXPECT_EQ(trace.count("debug", "(WW)"), 0u) << trace.text();
    }
    EXPECT_EQ(cTowerPlace(1, nullptr).getSprite(), nullptr);
}

} // namespace
