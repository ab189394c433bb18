// The game's own data files through the settings, constants and strings
// services: they load with no diagnostic, hold every key the engine reads,
// and the Russian table works when its pack is installed.
#include "logic/Constants.h"
#include "logic/Settings.h"
#include "logic/StringManager.h"
#include "logic/Timer.h"
#include "support/BuildPaths.h"
#include "support/logic/SettingsTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(SettingsDataFiles, LoadCleanlyWithEveryKeyTheEngineReads)
{
    // The world is rooted at the source tree, so the services read the shipped data files.
    settingsTest::cWorld world(zdtest::sourceDir());
    world.start();
    {
        cConstants constants("sys/constants.xml");
        cSettings settings("sys/settings.xml");
        cStringManager strings;

        // The frame limits are expected to come out as 15 and 200 frames per second.
        const sFrameLimits limits = readFrameLimits();
        EXPECT_EQ(limits.minFps, 15.0f);
        EXPECT_EQ(limits.maxFps, 200.0f);

        std::u16string title;
        EXPECT_TRUE(constants.getWString("game", "window_title", title));
        EXPECT_FALSE(title.empty());
        std::string profiles;
        EXPECT_TRUE(constants.getString("game", "profiles", profiles));
        EXPECT_FALSE(profiles.empty());
        bool flag = true;
        // The stored false overrides the default of true passed in.
        EXPECT_TRUE(constants.getBool("game", "DumpStrings", flag, true));
        EXPECT_FALSE(flag);
        // Only presence is checked here; the returned boolean says whether the key exists, not
        // what it holds.
        for (const char* key : {"only_windowed", "show_triangles", "show_fps", "show_cursor_pos"})
            EXPECT_TRUE(constants.getBool("graphics", key, flag, true)) << key;
        cColor color;
        EXPECT_TRUE(constants.getColor("graphics", "sys_font_color", color));
        EXPECT_TRUE(constants.getColor("graphics", "back_color", color));
        int lights = 0;
        EXPECT_TRUE(constants.getInt("lightConfig", "count", lights, 0));
        EXPECT_GT(lights, 0);

        int width = 0;
        int height = 0;
        EXPECT_TRUE(settings.getInt("graphics", "width", width));
        EXPECT_TRUE(settings.getInt("graphics", "height", height));
        EXPECT_EQ(width, 960);
        EXPECT_EQ(height, 640);
        bool fullscreen = true;
        EXPECT_TRUE(settings.getBool("graphics", "fullscreen", fullscreen));
        EXPECT_FALSE(fullscreen);

        EXPECT_FALSE(strings.isDumpEnabled());
        const std::u16string question = strings.translate(u"exit_question");
        EXPECT_NE(question, u"exit_question");
        EXPECT_FALSE(question.empty());
    }
    // The services were destroyed at the end of the scope above. The world must have recorded no
    // problem, and no file diagnostic may start with "(EE)" or "(WW)".
    EXPECT_EQ(world.problems(), std::vector<std::string>());
    for (const std::string& line : world.fileDiagnostics())
        EXPECT_TRUE(line.rfind("(EE)", 0) != 0 && line.rfind("(WW)", 0) != 0) << line;
}

TEST(SettingsDataFiles, RussianTableThroughItsPack)
{
    settingsTest::cWorld world(zdtest::sourceDir());
    // Copies the source-tree Russian strings into a ru.pack archive in the user folder. The world
    // is then started with that language's pack filter.
    const std::string russian =
        fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/lang/ru/sys/strings.xml");
    fileTest::makeZip(world.userFolder() + "lang/ru.pack", {{"sys/strings.xml", russian, true}});
    world.start(languagePackFilter("ru"));
    cConstants constants("sys/constants.xml");
    cStringManager strings;
    // The Russian table is in use, so "Play" no longer translates to the English word.
    EXPECT_EQ(strings.translate(u"Play"), u"Играть");
    EXPECT_NE(strings.translate(u"exit_question"), u"exit_question");
    EXPECT_TRUE(world.problems().empty());
}
