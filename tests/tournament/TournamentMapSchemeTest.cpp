// The battlefield of a tournament from missionselector/map_schemes.xml: the id
// chooses a child by remainder (as an unsigned number), and a missing or empty
// file gives no battlefield and one log line instead of a division by zero.
#include "support/ContentFolders.h"
#include "support/logic/SettingsTestSupport.h"

#include "tournament/TournamentManager.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

// Counts the log lines that report a failed battlefield lookup by searching each diagnostic for
// the fixed phrase, so a test can require exactly zero or exactly one such line.
int mapSchemeProblems(const settingsTest::cWorld& world)
{
    const auto lines = world.diagnostics();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("map_schemes.xml: no battlefield") != std::string::npos;
    }));
}

} // namespace

// With three children, the id's remainder picks the child: 3 % 3 = 0 gives forest_2 and 7 % 3 = 1
// gives winter_1. Only the first word of a level_type is expected, and a child with no level_type
// gives an empty one.
TEST(TournamentMapSchemeTest, TheIdChoosesTheChildByRemainder)
{
    settingsTest::cWorld world;
    // The XML comment between winter_1 and winter_3 must not count as a child, or id 2 could not
    // land on winter_3 as the cases below require.
    world.writeData("missionselector/map_schemes.xml",
                    "<map_schemes><forest_2 level_type=\"dangerousForest extra\"/>"
                    "<winter_1 level_type=\"winter_world\"/><!-- a note -->"
                    "<winter_3/></map_schemes>");
    world.start();
    struct sCase {
        int32_t id;
        const char* mission;
        const char* levelType;
    };
    const sCase cases[] = {
        {0, "forest_2", "dangerousForest"},
        {1, "winter_1", "winter_world"},
        {2, "winter_3", ""},
        {3, "forest_2", "dangerousForest"},
        {7, "winter_1", "winter_world"},
        // -1 is 4294967295 as an unsigned number: remainder 0.
        {-1, "forest_2", "dangerousForest"},
    };
    for (const sCase& c : cases) {
        const sMapScheme scheme = getTournamentMapScheme(c.id);
        EXPECT_EQ(scheme.missionName, c.mission) << c.id;
        EXPECT_EQ(scheme.levelType, c.levelType) << c.id;
    }
    // Lookups that found a battlefield must leave no problem line in the log.
    EXPECT_EQ(mapSchemeProblems(world), 0);
}

// The four files are missing, an empty root, a root holding only a comment, and text that does not
// parse; none of them yields a child to take a remainder over.
TEST(TournamentMapSchemeTest, AMissingOrEmptyFileGivesNoBattlefieldAndOneLogLine)
{
    const char* const files[] = {nullptr, "<map_schemes/>",
                                 "<map_schemes><!-- none --></map_schemes>", "not xml at all <"};
    for (const char* file : files) {
        // Each case gets a fresh world, so the log count starts from nothing and exactly one line
        // is expected per failed lookup.
        settingsTest::cWorld world;
        if (file != nullptr)
            world.writeData("missionselector/map_schemes.xml", file);
        world.start();
        const sMapScheme scheme = getTournamentMapScheme(5);
        EXPECT_TRUE(scheme.missionName.empty()) << (file ? file : "missing");
        EXPECT_TRUE(scheme.levelType.empty());
        EXPECT_EQ(mapSchemeProblems(world), 1) << (file ? file : "missing");
    }
}

// Checks the shipped content: each battlefield's name must be a mission in the briefing
// descriptions with the same level_type, and its world file must exist.
TEST(TournamentMapSchemeTest, TheShippedBattlefieldsAreMissionsOfTheirWorlds)
{
    const std::string schemesText =
        contentTest::readText(contentTest::shipped / "missionselector/map_schemes.xml");
    const std::string missionsText =
        contentTest::readText(contentTest::shipped / "game/briefing/mission_descriptions.xml");
    Engine::cXML schemes(schemesText.data(), schemesText.size());
    Engine::cXML descriptions(missionsText.data(), missionsText.size());
    Engine::cXML* missions = nullptr;
    ASSERT_TRUE(descriptions.getChild("missions", missions));
    // At least two children, so different ids can actually reach different battlefields.
    ASSERT_GE(schemes.getChildCount(), 2u);
    for (unsigned i = 0; i < schemes.getChildCount(); ++i) {
        Engine::cXML* scheme = nullptr;
        std::string mission;
        // getChildAt passes the child's tag name out through its third argument; that name is the
        // mission looked up below.
        ASSERT_TRUE(schemes.getChildAt(i, scheme, &mission));
        Engine::cXML* description = nullptr;
        ASSERT_TRUE(missions->getChild(mission, description)) << mission;
        EXPECT_EQ(scheme->getAttribute("level_type"), description->getAttribute("level_type"))
            << mission;
        EXPECT_TRUE(
            std::filesystem::exists(contentTest::shipped / ("game/worlds/" + mission + ".xml")))
            << mission;
    }
}
