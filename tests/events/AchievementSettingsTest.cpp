// The achievement catalogue over game/achievements.xml.
#include "events/EventsTestSupport.h"

#include "common/gfxSprite.h"
#include "events/AchievementNames.h"
#include "events/AchievementSettings.h"
#include "logic/StringManager.h"
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

namespace
{

// Runs against the test world's default catalogue; the counts on getAchievementTargets() show that
// a lookup by id can add an entry to the map it reads.
TEST(AchievementSettings, TargetsTextsGroupsAndIcons)
{
    eventsTest::cEventsWorld world;
    world.start();
    // Id 64 has an element but no key_value, so before any lookup the map holds nothing for it.
    EXPECT_EQ(getAchievementTargets().count(64), 0u) << "no key_value";
    EXPECT_EQ(getAchievementTarget(0), 100);
    EXPECT_EQ(getAchievementTarget(64), 0);
    // Id 6 has no element at all; the lookup answers 0 and, as the next check shows, leaves a zero
    // entry behind.
    EXPECT_EQ(getAchievementTarget(6), 0) << "no element";
    EXPECT_EQ(getAchievementTargets().count(6), 1u) << "asked for, it holds an entry 0";

    EXPECT_EQ(getAchievementTitle(0), u"MoneyCant title");
    // Only the first %d takes the target, 100 here; a second %d stays as written.
    EXPECT_EQ(getAchievementDescription(0), u"Earn 100 coins, %d times") << "only the first %d";
    // An id without an element gives an empty title and no settings, as does noAchievement.
    EXPECT_EQ(getAchievementTitle(6), u"");
    EXPECT_EQ(getAchievementSettings(6), nullptr);
    EXPECT_EQ(getAchievementSettings(noAchievement), nullptr);

    // Id 18 belongs to the group "sniper" with priority 2; an achievement outside any group, like
    // 0, gets an empty groupId.
    EXPECT_EQ(getAchievementGroup(18).groupId, "sniper");
    EXPECT_EQ(getAchievementGroup(18).priority, 2);
    EXPECT_EQ(getAchievementGroup(0).groupId, "");

    // The placeholder's image rect is 20 by 10, but its size is set to 40 by 30, with position (5,
    // 6) and hotspot (20, 15); the icon must copy those set values, not the image's rect.
    auto layout = widgetTest::parseXml(R"(<image texture="fonts/block.png" rect="0 0 20 10"/>)");
    gfxSprite placeholder(layout.get());
    placeholder.setSize(40.0f, 30.0f, false);
    placeholder.setPosition(Engine::cVector2(5.0f, 6.0f));
    placeholder.setHotspot(20, 15);
    // The caller owns the returned sprite, hence the unique_ptr.
    std::unique_ptr<gfxSprite> icon(createAchievementIcon(0, &placeholder));
    EXPECT_EQ(icon->drawnWidth(), 40);
    EXPECT_EQ(icon->drawnHeight(), 30);
    EXPECT_EQ(*icon->getPosition(), Engine::cVector2(5.0f, 6.0f));
    EXPECT_EQ(icon->getHotspot()->x, 20);
}

TEST(AchievementSettings, MissingSettingsAreReportedOncePerFileOrAchievement)
{
    struct sCase {
        const char* file;
        const char* line;
    };
    // The empty file fails as a whole with an error line; the second file has an element, but not
    // TweetyBird's, so it warns about that one element.
    const sCase cases[] = {
        {"", "(EE) game/achievements.xml is missing or empty: no achievement has settings."},
        {R"(<achievements><MoneyCant key_value="5"/></achievements>)",
         "(WW) game/achievements.xml has no element 'TweetyBird'."},
    };
    for (const sCase& c : cases) {
        // Each case gets a fresh trace and world; the trace is made first, so it also records what
        // start() logs.
        widgetTest::cTrace trace;
        eventsTest::cEventsWorld world;
        world.setData("game/achievements.xml", c.file);
        world.start();
        // Three rounds of settings and title lookups for the same missing achievement must still
        // leave exactly one line.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(getAchievementSettings(getAchievementId("TweetyBird")), nullptr);
            getAchievementTitle(getAchievementId("TweetyBird"));
        }
        EXPECT_EQ(trace.count("debug", c.line), 1u) << trace.text();
        // For the empty file, no other line may mention the file, such as one line per
        // achievement.
        if (*c.file == 0) {
            EXPECT_EQ(trace.count("debug", "achievements.xml"), 1u)
                << "one line for the whole file, not one per achievement:\n"
                << trace.text();
        }
    }
}

// Reads a file from the source tree's data directory, so the checks below run on the shipped
// content rather than on the test defaults.
std::string shippedAchievementData(const std::string& name)
{
    const auto bytes =
        contenttest::readBytes(std::filesystem::path(zdtest::sourceDir()) / "data" / name);
    return std::string(bytes.begin(), bytes.end());
}

// The shipped catalogue read through each shipped strings table: a target of
// one takes the singular, others the plural forms of the language.
TEST(AchievementSettings, ShippedDescriptionsCountTheirTargetInEachLanguage)
{
    struct sLanguage {
        const char* table;
        const char16_t* archersOne;
        const char16_t* archersFive;
        const char16_t* commandersThree;
        const char16_t* tournamentWaves;
    };
    const sLanguage languages[] = {
        {"sys/strings.xml", u"Win 1 mission with archer towers only.",
         u"Win 3 missions with archer towers only.", u"Hire 3 commanders.",
         u"Survive 10 waves in a tournament."},
        {"lang/ru/sys/strings.xml", u"Выиграйте 1 миссию одними лучниками.",
         u"Выиграйте 3 миссии одними лучниками.", u"Наймите 3 командиров.",
         u"Продержитесь 10 волн в турнире."},
    };
    for (const sLanguage& language : languages) {
        eventsTest::cEventsWorld world;
        // Both files go in under the names the game reads, so the language's table replaces
        // sys/strings.xml whole.
        world.setData("game/achievements.xml", shippedAchievementData("game/achievements.xml"));
        world.setData("sys/strings.xml", shippedAchievementData(language.table));
        world.start();
        // Made after start(), once both data files are in place, and kept alive for the lookups
        // below.
        Engine::cStringManager strings;
        EXPECT_EQ(getAchievementDescription(getAchievementId("ArchersAgains_1")),
                  language.archersOne);
        EXPECT_EQ(getAchievementDescription(getAchievementId("ArchersAgains_2")),
                  language.archersFive);
        EXPECT_EQ(getAchievementDescription(getAchievementId("BroadFormation_2")),
                  language.commandersThree);
        // The wave rule completes at the index of the wave started: with the
        // tenth wave behind the player, not on reaching it.
        EXPECT_EQ(getAchievementDescription(getAchievementId("WillToWin1")),
                  language.tournamentWaves);
    }
}

} // namespace
