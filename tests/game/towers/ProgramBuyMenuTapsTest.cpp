// End to end, the taps of a fast double tap on a slow machine, where a release
// and the next press land in one frame: on the place that opens the buy menu
// (while the menu opens, as it comes to stand, held past its opening, twice
// over), on the archer's button while the menu opens, on the tower beside the
// place, and the place's double tap again with three battle steps a frame.
// After each, ordinary taps still buy: a tap on the archer's button chooses
// the archer, and a tap on the check button that takes its spot buys it. A
// menu that a tap on a kind closed and opened again instead would never come
// to the purchase. On a zoomed field, a press on the archer in the frame of
// the place's release does not drag the field from the place.
#include "support/game/FlameTowerBattle.h"
#include "support/game/ShippedTowers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

struct sDoubleTap {
    const char* name;
    const char* taps;
    const char* frameTime;
};

class ProgramBuyMenuTapsTest : public ::testing::TestWithParam<sDoubleTap>
{
};

// One archer bought, for its price, and no sale asked for.
void expectOneArcherBought(const std::string& lines)
{
    const zdtest::cShippedTowers shipped;
    const cNode* archer = shipped.root(0);
    ASSERT_NE(archer, nullptr);
    battletest::expectOneArcherBoughtBesideTheFlameTower(lines, archer->m_price[0]);
}

TEST_P(ProgramBuyMenuTapsTest, OrdinaryTapsAfterwardsChooseAndBuy)
{
    // After the double tap the ordinary taps: the archer, and the check button
    // in its spot.
    const sDoubleTap& c = GetParam();
    expectOneArcherBought(battletest::playBesideTheFlameTower(
        std::string(c.taps) + "200 click 574 430\n230 click 574 430\n", "260", c.frameTime));
}

// Frames of 0.016 s (one battle step each) unless named slow: 0.05 s, three
// battle steps a frame. The menu opens over 0.25 s: at frame 146 it stands.
INSTANTIATE_TEST_SUITE_P(
    DoubleTaps, ProgramBuyMenuTapsTest,
    ::testing::Values(
        sDoubleTap{"OnThePlaceWhileTheMenuOpens",
                   "130 move 608 496\n130 down\n131 up\n131 down\n132 up\n", "0.016"},
        sDoubleTap{"OnThePlaceOnASlowMachine",
                   "130 move 608 496\n130 down\n131 up\n131 down\n132 up\n", "0.05"},
        sDoubleTap{"OnThePlaceHeldPastTheOpening",
                   "130 move 608 496\n130 down\n131 up\n131 down\n150 up\n", "0.016"},
        sDoubleTap{"OnThePlaceAsTheMenuComesToStand",
                   "130 move 608 496\n130 down\n146 up\n146 down\n147 up\n", "0.016"},
        sDoubleTap{"TwiceOnThePlace",
                   "130 move 608 496\n130 down\n131 up\n131 down\n132 up\n"
                   "133 down\n134 up\n134 down\n135 up\n",
                   "0.016"},
        sDoubleTap{"OnTheArcherWhileTheMenuOpens",
                   "130 click 608 496\n133 move 574 430\n133 down\n134 up\n134 down\n135 up\n",
                   "0.016"},
        sDoubleTap{"OnTheTowerBesideThenThePlace",
                   "100 click 548 426\n130 move 548 426\n130 down\n131 up\n131 down\n132 up\n"
                   "160 click 300 300\n170 click 608 496\n",
                   "0.016"}),
    [](const ::testing::TestParamInfo<sDoubleTap>& param) { return param.param.name; });

TEST(ProgramBuyMenuTaps, APressOnTheArcherInThePlacesReleaseFrameLeavesTheFieldWhereItIs)
{
    // Zoomed in by a double tap on the open field (the field then reaches
    // past the screen on every side), place 3 stands at 312 239 and its
    // archer's button at 278 201. The place's release and the press on the
    // archer fall in one frame while the menu opens: a fresh press, which the
    // field must not take for a drag from the place. Dragged, the field put
    // the place under the archer's spot, and every later tap there, finding no
    // button, closed the menu and opened it again.
    const std::string lines = battletest::playBesideTheFlameTower("100 click 300 300\n"
                                                                  "103 click 300 300\n"
                                                                  "150 move 312 239\n"
                                                                  "150 down\n"
                                                                  "151 up\n"
                                                                  "151 move 278 201\n"
                                                                  "151 down\n"
                                                                  "152 up\n"
                                                                  "200 click 278 201\n"
                                                                  "230 click 278 201\n",
                                                                  "260");
    EXPECT_EQ(zdtest::traceEvents(lines, {"camera"}), (std::vector<std::string>{"camera\tzoom in"}))
        << lines;
    expectOneArcherBought(lines);
}

} // namespace
