// The nine anchors inside a box and against the screen, and the remaining-time text.
#include "ui/guiAnchoring.h"

#include "TextConversions.h"
#include "support/ui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zdtest::gui;

namespace
{

// One expected result: the point that applyAnchor makes of the position (10, 20) for the given
// anchor inside the box.
struct sAnchorCase {
    int anchor;
    float x;
    float y;
};

// A box of centre (100, 50) and size (200, 100), position (10, 20).
const sAnchorCase kBoxCases[] = {
    {0, 10, 20},  {1, 190, 20}, {2, 190, 80}, {3, 10, 80}, {4, 110, 70}, {5, 110, 20},
    {6, 190, 70}, {7, 110, 80}, {8, 10, 70},  {9, 10, 20}, {-1, 10, 20},
};

// Edges come from centre and half size: top right gives x = 100 + 100 - 10 = 190, bottom gives y =
// 50 + 50 - 20 = 80, the centre anchor adds the position to the centre for (110, 70), and anchors
// 0, 9 and -1 leave the position as it was.
TEST(GuiAnchoring, ResolvesEveryAnchorInsideABox)
{
    for (const sAnchorCase& c : kBoxCases) {
        float x = 10, y = 20;
        applyAnchor(c.anchor, {100, 50}, {200, 100}, x, y);
        EXPECT_FLOAT_EQ(x, c.x) << "anchor " << c.anchor;
        EXPECT_FLOAT_EQ(y, c.y) << "anchor " << c.anchor;
    }
}

TEST(GuiAnchoring, OddSizesAreHalvedAsFloats)
{
    float x = 0, y = 0;
    // Bottom right gives x = 50 + 101 / 2 - 0 = 100.5 and y = 25 + 51 / 2 - 0 = 50.5, so the half
    // pixel of an odd size is kept.
    applyAnchor(kGuiAnchorBottomRight, {50, 25}, {101, 51}, x, y);
    EXPECT_FLOAT_EQ(x, 100.5f);
    EXPECT_FLOAT_EQ(y, 50.5f);
}

TEST(GuiAnchoring, ResolvesAgainstTheScreen)
{
    cScopedScreen screen(1024, 768);
    float x = 10, y = 20;
    // On a 1024 x 768 screen the top-right point is 1024 - 10 = 1014, and y stays 20.
    anchorToScreen(kGuiAnchorTopRight, x, y);
    EXPECT_FLOAT_EQ(x, 1014);
    EXPECT_FLOAT_EQ(y, 20);

    x = 0, y = 0;
    anchorToScreen(kGuiAnchorCenter, x, y);
    EXPECT_FLOAT_EQ(x, 512);
    EXPECT_FLOAT_EQ(y, 384);

    x = 3, y = 4;
    anchorToScreen(9, x, y);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 4);
}

TEST(GuiTimeText, FormatsHoursMinutesAndSeconds)
{
    // Fractions of a second are dropped, so 3725.9 is 1 h 2 min 5 s, and hours are neither capped
    // at two digits nor wrapped at a day.
    const std::pair<float, const char*> cases[] = {
        {3725.9f, "01:02:05"}, {59.0f, "00:00:59"},  {360000.0f, "100:00:00"}, {0.0f, "00:00:00"},
        {0.99f, "00:00:00"},   {600.0f, "00:10:00"}, {86399.0f, "23:59:59"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(wideToUtf8(formatTimeLeft(seconds)), text) << seconds;
}

TEST(GuiTimeText, UnreasonableTimesStayDefined)
{
    EXPECT_EQ(wideToUtf8(formatTimeLeft(std::numeric_limits<float>::quiet_NaN())), "00:00:00");
    EXPECT_EQ(wideToUtf8(formatTimeLeft(-5.0f)), "00:00:00");
    const std::string huge = wideToUtf8(formatTimeLeft(std::numeric_limits<float>::max()));
    // For the largest float only the minutes and seconds are checked, because the hour count is
    // too long to state.
    EXPECT_EQ(huge.substr(huge.size() - 6), ":46:40");
}

} // namespace
