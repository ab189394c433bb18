// The units catalogue: names to unit ids and kinds, the first of two equal
// names kept, elements without internal_id left out, and every unit that
// could not walk, shoot or be drawn left out with a warning that names the
// file and the unit, the file refused only when no unit is left.
#include "support/ui/guiWidgetsTestSupport.h"
#include "support/xml/XMLTestSupport.h"

#include "game/units/UnitsCatalogue.h"

#include <gtest/gtest.h>

namespace
{

const char* const kUnitAnimations =
    "<base><idle rect='0 0 8 8'/><attack rect='0 0 8 8'/><death rect='0 0 8 8'/></base>";

std::string unit(const std::string& name, const std::string& attributes,
                 const std::string& children = kUnitAnimations)
{
    return "<" + name + " " + attributes + ">" + children + "</" + name + ">";
}

const std::string kGood = "internal_id='0' kind='0' speed='20' scores='1 2 3 4 5'";

} // namespace

TEST(UnitsCatalogueTest, NamesMapToIdsAndKinds)
{
    const auto doc = xmltest::parseText(
        "<units>" + unit("goblin", kGood) +
        unit("tank", "internal_id='4' kind='1' speed='8' scores='5 6 7 8 9'") +
        unit("wyvern", "internal_id='7' kind='2' speed='30' scores='1 1 1 1 1'") +
        "<decoration speed='3'/></units>");
    cUnitsCatalogue catalogue;
    ASSERT_TRUE(catalogue.load(*doc, "game/units.xml")) << catalogue.getError();
    const tUnitNames expected = {{"goblin", 0}, {"tank", 4}, {"wyvern", 7}};
    EXPECT_EQ(catalogue.getNames(), expected);
    EXPECT_EQ(catalogue.getKind(0), kUnitSoldier);
    EXPECT_EQ(catalogue.getKind(4), kUnitTechnics);
    EXPECT_EQ(catalogue.getKind(7), kUnitAir);
    // Ids outside the table are never enemies.
    EXPECT_EQ(catalogue.getKind(-1), kUnitNone);
    EXPECT_EQ(catalogue.getKind(9), kUnitNone);
    EXPECT_NE(catalogue.findUnitElement(4), nullptr);
    EXPECT_EQ(catalogue.findUnitElement(5), nullptr);
}

TEST(UnitsCatalogueTest, SharedIdsAndCarrierOfALaterUnit)
{
    // Two names may share an id; the element of the first name in name order
    // makes the enemy. A carrier may name a unit listed after it.
    const auto doc = xmltest::parseText(
        "<units>" +
        unit("zeppelin", "internal_id='3' kind='2' speed='5' scores='1 1 1 1 1'",
             std::string(kUnitAnimations) + "<troop_carrier count='2' contain_id='archer'/>") +
        unit("archer", "internal_id='3' kind='0' speed='9' scores='1 1 1 1 1'") + "</units>");
    cUnitsCatalogue catalogue;
    ASSERT_TRUE(catalogue.load(*doc, "game/units.xml")) << catalogue.getError();
    const Engine::cXML* element = catalogue.findUnitElement(3);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getAttribute("speed"), u"9");
}

TEST(UnitsCatalogueTest, BadUnitsAreLeftOutWithAWarningAndTheRestLoads)
{
    struct sCase {
        const char* what;
        std::string units;
        const char* reason;
    };
    const std::vector<sCase> cases = {
        {"speed 0", unit("goblin", "internal_id='0' kind='0' speed='0' scores='1 2 3 4 5'"),
         "speed"},
        {"no speed", unit("goblin", "internal_id='0' kind='0' scores='1 2 3 4 5'"), "speed"},
        {"shoot_period 0", unit("goblin", kGood + " shoot_period='0'"), "shoot_period"},
        {"four scores", unit("goblin", "internal_id='0' kind='0' speed='2' scores='1 2 3 4'"),
         "scores"},
        {"no base", unit("goblin", kGood, ""), "base"},
        {"no idle", unit("goblin", kGood, "<base><attack/><death/></base>"), "'idle'"},
        {"no attack", unit("goblin", kGood, "<base><idle/><death/></base>"), "'attack'"},
        {"no death", unit("goblin", kGood, "<base><idle/><attack/></base>"), "'death'"},
        {"id -1", unit("goblin", "internal_id='-1' kind='0' speed='2' scores='1 2 3 4 5'"),
         "internal_id"},
        {"id 9", unit("goblin", "internal_id='9' kind='0' speed='2' scores='1 2 3 4 5'"),
         "internal_id past 8"},
        {"id not a number", unit("goblin", "internal_id='x' kind='0' speed='2' scores='1 2 3 4 5'"),
         "internal_id"},
        {"no kind", unit("goblin", "internal_id='0' speed='2' scores='1 2 3 4 5'"), "kind"},
        {"unknown contain_id",
         unit("ship", kGood,
              std::string(kUnitAnimations) + "<troop_carrier count='3' contain_id='ghost'/>"),
         "'ghost'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        widgetTest::cTrace trace;
        // A good unit beside the bad one loads; so does a carrier of the bad one
        // not, which goes too.
        const auto doc = xmltest::parseText(
            "<units>" + c.units +
            unit("zz_tank", "internal_id='1' kind='1' speed='3' scores='1 2 3 4 5'") +
            unit("zz_ship", "internal_id='2' kind='0' speed='3' scores='1 2 3 4 5'",
                 std::string(kUnitAnimations) + "<troop_carrier count='1' contain_id='goblin'/>") +
            "</units>");
        cUnitsCatalogue catalogue;
        ASSERT_TRUE(catalogue.load(*doc, "game/units.xml")) << catalogue.getError();
        EXPECT_EQ(catalogue.getNames(), (tUnitNames{{"zz_tank", 1}}));
        EXPECT_EQ(catalogue.getKind(0), kUnitSoldier) << "no unit of its own";
        EXPECT_EQ(catalogue.getKind(1), kUnitTechnics);
        const std::string bad = c.units.substr(1, c.units.find(' ') - 1);
        EXPECT_EQ(trace.count("debug", "(WW) game/units.xml: unit '" + bad + "' "), 1u)
            << trace.text();
        EXPECT_EQ(trace.count("debug", c.reason), 1u) << trace.text();
        EXPECT_EQ(trace.count("debug", "(WW) game/units.xml: unit 'zz_ship' carries the unknown "
                                       "unit 'goblin'; it is left out."),
                  1u)
            << trace.text();
        // Nothing left: the file is refused.
        const auto docOnlyBad = xmltest::parseText("<units>" + c.units + "</units>");
        cUnitsCatalogue none;
        EXPECT_FALSE(none.load(*docOnlyBad, "game/units.xml"));
        EXPECT_TRUE(none.getNames().empty());
        EXPECT_NE(none.getError().find("game/units.xml"), std::string::npos) << none.getError();
    }
}

TEST(UnitsCatalogueTest, IdsPastTheTableAreNoUnits)
{
    // Not checked either (such an element never walks), but named in the log.
    const auto doc = xmltest::parseText(
        "<units>" + unit("goblin", kGood) + unit("ghost", "internal_id='9' kind='0'") +
        unit("spirit", "internal_id='12' kind='2' speed='0'") + "</units>");
    widgetTest::cTrace trace;
    cUnitsCatalogue catalogue;
    ASSERT_TRUE(catalogue.load(*doc, "game/units.xml")) << catalogue.getError();
    EXPECT_EQ(catalogue.getNames(), (tUnitNames{{"goblin", 0}}));
    EXPECT_EQ(catalogue.findUnitElement(9), nullptr);
    for (const char* name : {"ghost", "spirit"})
        EXPECT_EQ(trace.count("debug", std::string("(WW) game/units.xml: unit '") + name +
                                           "' has an internal_id past 8, which no unit of this "
                                           "game has; it is left out."),
                  1u)
            << trace.text();
}

TEST(UnitsCatalogueTest, FileWithoutUnitsIsRefused)
{
    // What the resource manager gives for a missing or unparsable file.
    const Engine::cXML empty;
    cUnitsCatalogue catalogue;
    EXPECT_FALSE(catalogue.load(empty, "game/units.xml"));
    EXPECT_NE(catalogue.getError().find("game/units.xml"), std::string::npos);
}

TEST(UnitsCatalogueTest, CarrierOfNothingNeedsNoKnownUnit)
{
    const auto doc = xmltest::parseText(
        "<units>" +
        unit("goblin", kGood,
             std::string(kUnitAnimations) + "<troop_carrier count='0' contain_id='x'/>") +
        "</units>");
    cUnitsCatalogue catalogue;
    EXPECT_TRUE(catalogue.load(*doc, "game/units.xml")) << catalogue.getError();
}
