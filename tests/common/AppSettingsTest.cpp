// The game-wide settings: this platform's section over the root's values, a
// missing key, and the typed readers with their defaults and warnings.
#include "common/FrameTestSupport.h"

#include "common/AppSettings.h"

#include <gtest/gtest.h>

namespace
{

using zdtest::frame::cGameWorld;
using zdtest::frame::cTraceCapture;

// The settings file has root values, a linux section and a win section. The tests expect the linux
// section to be the one applied. The world is started only after the file is written.
class AppSettingsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world.writeData("common/app_settings.xml",
                        R"(<app_settings speed="1.5" count="4" music="music/menu.ogg tail"
                                         list="6 6, -3" word="abc" shared="root">
                             <linux shared="platform" only_here="12"/>
                             <win shared="other platform" only_win="1"/>
                           </app_settings>)");
        world.start();
    }

    cGameWorld world;
};

TEST_F(AppSettingsTest, ThisPlatformsSectionOverridesTheRootAndOtherPlatformsAreIgnored)
{
    EXPECT_EQ(getAppSetting("shared"), u"platform");
    EXPECT_EQ(getAppSetting("only_here"), u"12");
    EXPECT_EQ(getAppSetting("speed"), u"1.5");
    EXPECT_FALSE(hasAppSetting("only_win"));
}

// Reading a missing key adds it with an empty value, so hasAppSetting turns true after the first
// read.
TEST_F(AppSettingsTest, AMissingKeyReadsEmptyAndIsThereAfterwards)
{
    EXPECT_FALSE(hasAppSetting("absent"));
    EXPECT_EQ(getAppSetting("absent"), u"");
    EXPECT_TRUE(hasAppSetting("absent"));
    EXPECT_EQ(getAppSetting("absent"), u"");
}

TEST_F(AppSettingsTest, TypedReadersConvertTheText)
{
    EXPECT_EQ(getAppSettingInt("count"), 4);
    EXPECT_EQ(getAppSettingInt("only_here", 99), 12);
    EXPECT_FLOAT_EQ(getAppSettingFloat("speed"), 1.5f);
    // The value "music/menu.ogg tail" reads as "music/menu.ogg", so the string reader stops at the
    // first space.
    EXPECT_EQ(getAppSettingString("music"), "music/menu.ogg");
    // Spaces and commas both separate the numbers, and the repeated 6 is kept.
    EXPECT_EQ(getAppSettingIntList("list"), (std::vector<int>{6, 6, -3}));
}

TEST_F(AppSettingsTest, AnAbsentOrUnreadableKeyGivesTheDefaultWithOneWarningNamingIt)
{
    cTraceCapture trace;
    // Two rounds check that reading a key again warns no more than once. The word "abc" is read as
    // an int and as a float in each round, yet it gives a single "is not a" warning in all.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(getAppSettingInt("no_such_int", 7), 7);
        EXPECT_EQ(getAppSettingInt("word", 3), 3);
        EXPECT_FLOAT_EQ(getAppSettingFloat("no_such_float"), 0.0f);
        EXPECT_FLOAT_EQ(getAppSettingFloat("word", 2.5f), 2.5f);
        EXPECT_TRUE(getAppSettingIntList("no_such_list").empty());
        EXPECT_EQ(getAppSettingString("no_such_word"), "");
    }
    for (const char* key : {"no_such_int", "no_such_float", "no_such_list", "no_such_word"})
        EXPECT_EQ(trace.count("debug", std::string("(WW) App setting '") + key + "' is missing"),
                  1u)
            << key;
    EXPECT_EQ(trace.count("debug", "(WW) App setting 'word' is not a"), 1u);
}

TEST(AppSettingsWithoutFile, EverythingReadsEmptyOrDefault)
{
    // No settings file is written, so every key reads as empty or as the default given.
    cGameWorld world;
    world.start();
    EXPECT_EQ(getAppSetting("mainmenu_music"), u"");
    EXPECT_EQ(getAppSettingInt("mainmenu_music", 5), 5);
    EXPECT_FLOAT_EQ(getAppSettingFloat("shadow_angle"), 0.0f);
}

} // namespace
