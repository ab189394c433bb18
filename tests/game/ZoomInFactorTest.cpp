// How far the battle camera zooms in: the "zoom_in_factor" attribute of
// game.xml's "zoom" element, taken only as a factor between 1 and 8. A factor
// written where the reader does not look is reported once.
#include "game/ZoomInFactor.h"

#include "common/DataAttribute.h"

#include "support/ui/GuiTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include <gtest/gtest.h>

TEST(ZoomInFactor, OnlyAFactorAttributeBetweenOneAndEightIsTaken)
{
    struct sCase {
        const char* game;
        float factor;
        const char* warning;
        size_t times; // in two readings of the file
    };
    const sCase cases[] = {
        {R"(<game><zoom zoom_in_factor="2"/></game>)", 2.0f, "game/game.xml", 0},
        {R"(<game/>)", 1.0f, "game/game.xml", 0},
        {R"(<game><zoom/></game>)", 1.0f, "game/game.xml", 0},
        // Said once: the battle reads the file again at every mission.
        {R"(<game><zoom><zoom_in_factor>1.5</zoom_in_factor></zoom></game>)", 1.0f,
         "(WW) game/game.xml: \"zoom_in_factor\" is written as a child element", 1},
        {R"(<game><zoom zoom_in_factor="20"/></game>)", 1.0f,
         "(WW) game/game.xml: zoom_in_factor \"20\" is no factor between 1 and 8", 2},
        {R"(<game><zoom zoom_in_factor="nan"/></game>)", 1.0f, "is no factor between 1 and 8", 2},
        {R"(<game><zoom zoom_in_factor="0.5"/></game>)", 1.0f, "is no factor between 1 and 8", 2},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.game);
        clearDataAttributeReports();
        widgetTest::cTrace trace;
        const auto document = zdtest::gui::parseXml(c.game);
        EXPECT_FLOAT_EQ(readZoomInFactor(*document), c.factor);
        readZoomInFactor(*document);
        EXPECT_EQ(trace.count("debug", c.warning), c.times) << trace.text();
    }
}
