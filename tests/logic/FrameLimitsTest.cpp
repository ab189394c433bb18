// The frame limits read from the constants: good values pass, and every value
// the timer cannot divide by falls back to 15 and 200 with a warning.
#include "logic/Constants.h"
#include "logic/Timer.h"
#include "support/logic/SettingsTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(FrameLimits, UnusableValuesFallBackWithAWarning)
{
    // Each case gives the Time element's attributes, the limits expected and the number of
    // warnings.
    struct sCase {
        const char* attributes;
        float minFps;
        float maxFps;
        size_t warnings;
    };
    // Missing, empty, zero, negative, unparsable and overflowing values each fall back on their
    // own, so in the last row a good MinFps of 30 is kept and only MaxFps=0 warns.
    const sCase cases[] = {
        {"MinFps=\"20\" MaxFps=\"120\"", 20.0f, 120.0f, 0},
        {"MinFps=\"7.5\" MaxFps=\"1000\"", 7.5f, 1000.0f, 0},
        {"", 15.0f, 200.0f, 2},
        {"MaxFps=\"60\"", 15.0f, 60.0f, 1},
        {"MinFps=\"\" MaxFps=\"\"", 15.0f, 200.0f, 2},
        {"MinFps=\"0\" MaxFps=\"0\"", 15.0f, 200.0f, 2},
        {"MinFps=\"-5\" MaxFps=\"-5\"", 15.0f, 200.0f, 2},
        {"MinFps=\"fast\" MaxFps=\"1e999\"", 15.0f, 200.0f, 2},
        {"MinFps=\"30\" MaxFps=\"0\"", 30.0f, 200.0f, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        // A fresh world is made for every case, so only that case's warnings are counted.
        settingsTest::cWorld world;
        world.writeData("sys/constants.xml",
                        std::string("<constants><Time ") + c.attributes + "/></constants>");
        world.start();
        // readFrameLimits takes no argument; it runs while the constants loaded here are in scope.
        cConstants constants("sys/constants.xml");
        const sFrameLimits limits = readFrameLimits();
        EXPECT_EQ(limits.minFps, c.minFps);
        EXPECT_EQ(limits.maxFps, c.maxFps);
        const std::vector<std::string> problems = world.problems();
        EXPECT_EQ(problems.size(), c.warnings);
        for (const std::string& line : problems)
            EXPECT_EQ(line.rfind("(WW) Constant Time/", 0), 0u) << line;
    }
}

TEST(FrameLimits, WarningNamesTheValueAndTheFallback)
{
    settingsTest::cWorld world;
    world.writeData("sys/constants.xml", "<constants><Time MinFps=\"-5\"/></constants>");
    world.start();
    cConstants constants("sys/constants.xml");
    readFrameLimits();
    const std::vector<std::string> problems = world.problems();
    // Warnings come in order, MinFps before MaxFps, and a missing attribute is worded differently
    // from a bad one.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "(WW) Constant Time/MinFps is \"-5\"; 15 is used.");
    EXPECT_EQ(problems[1], "(WW) Constant Time/MaxFps is missing; 200 is used.");
}

TEST(FrameLimits, WithoutConstantsTheDefaultsServe)
{
    settingsTest::cWorld world;
    // With no constants loaded, the defaults 15 and 200 are returned and a single warning is
    // logged, not one per value.
    const sFrameLimits limits = readFrameLimits();
    EXPECT_EQ(limits.minFps, 15.0f);
    EXPECT_EQ(limits.maxFps, 200.0f);
    EXPECT_EQ(world.problems().size(), 1u);
}
