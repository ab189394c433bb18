// The achievement catalogue over game/achievements.xml.
#include "events/EventsTestSupport.h"

#include "common/gfxSprite.h"
#include "events/AchievementNames.h"
#include "events/AchievementSettings.h"

#include <gtest/gtest.h>

namespace
{

TEST(AchievementSettings, TargetsTextsGroupsAndIcons)
{
    eventsTest::cEventsWorld world;
    world.start();
    EXPECT_EQ(getAchievementTargets().count(64), 0u) << "no key_value";
    EXPECT_EQ(getAchievementTarget(0), 100);
    EXPECT_EQ(getAchievementTarget(64), 0);
    EXPECT_EQ(getAchievementTarget(6), 0) << "no element";
    EXPECT_EQ(getAchievementTargets().count(6), 1u) << "asked for, it holds an entry 0";

    EXPECT_EQ(getAchievementTitle(0), u"MoneyCant title");
    EXPECT_EQ(getAchievementDescription(0), u"Earn 100 coins, %d times") << "only the first %d";
    EXPECT_EQ(getAchievementTitle(6), u"");
    EXPECT_EQ(getAchievementSettings(6), nullptr);
    EXPECT_EQ(getAchievementSettings(noAchievement), nullptr);

    EXPECT_EQ(getAchievementGroup(18).groupId, "sniper");
    EXPECT_EQ(getAchievementGroup(18).priority, 2);
    EXPECT_EQ(getAchievementGroup(0).groupId, "");

    auto layout = widgetTest::parseXml(R"(<image texture="fonts/block.png" rect="0 0 20 10"/>)");
    gfxSprite placeholder(layout.get());
    placeholder.setSize(40.0f, 30.0f, false);
    placeholder.setPosition(Engine::cVector2(5.0f, 6.0f));
    placeholder.setHotspot(20, 15);
    std::unique_ptr<gfxSprite> icon(createAchievementIcon(0, &placeholder));
    EXPECT_EQ(icon->drawnWidth(), 40);
    EXPECT_EQ(icon->drawnHeight(), 30);
    EXPECT_EQ(*icon->getPosition(), Engine::cVector2(5.0f, 6.0f));
    EXPECT_EQ(icon->getHotspot()->x, 20);
}

} // namespace
