// A tower place's bonus: its kind from the level, its value and picture from
// the slot bonus file, values that would zero or flip a tower refused, and
// the hit test that snaps a click to the place.
#include "support/game/TowersTestSupport.h"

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

} // namespace
