// The units' animations read once per element: the same element gives the
// same animation while the catalogue keeps its document, and another document
// is read afresh.
#include "support/game/EnemyTestSupport.h"
#include "support/xml/XMLTestSupport.h"

#include "game/units/AnimationPrototypes.h"
#include "game/units/UnitsCatalogue.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

namespace
{

const Engine::cXML* animationElement(int unitId, const char* name)
{
    const Engine::cXML* unit = getUnitsCatalogueObject().findUnitElement(unitId);
    Engine::cXML* base = nullptr;
    Engine::cXML* element = nullptr;
    if (unit == nullptr || !unit->getChild("base", base) || !base->getChild(name, element))
        return nullptr;
    return element;
}

} // namespace

TEST(AnimationPrototypesTest, AnElementIsReadOnceWhileItsDocumentStays)
{
    enemytest::cUnitsFixture units;
    cAnimationPrototypes prototypes;
    const Engine::cXML* idle = animationElement(enemytest::kWalker, "idle");
    const Engine::cXML* death = animationElement(enemytest::kWalker, "death");
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(death, nullptr);
    const gfxIsometryAnimation& first = prototypes.get(idle);
    EXPECT_EQ(&prototypes.get(idle), &first);
    EXPECT_EQ(first.getDirectionCount(), 1);
    EXPECT_EQ(prototypes.get(death).getAnimation(0)->getFrameCount(), 3);
    EXPECT_EQ(prototypes.size(), 2u);

    // Another document may hold its elements where the first held its own:
    // nothing read from the first is kept.
    std::string text = enemytest::unitsText();
    text.replace(text.find("frames='2'"), 10, "frames='5'");
    const auto other = xmltest::parseText(text);
    ASSERT_TRUE(getUnitsCatalogueObject().load(*other, "game/units.xml"));
    const Engine::cXML* otherIdle = animationElement(enemytest::kWalker, "idle");
    ASSERT_NE(otherIdle, nullptr);
    EXPECT_EQ(prototypes.get(otherIdle).getAnimation(0)->getFrameCount(), 5);
    EXPECT_EQ(prototypes.size(), 1u);
}
