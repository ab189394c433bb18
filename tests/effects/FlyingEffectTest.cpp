// The flying effect's straight and curved flights and the curves that cannot
// be made.
#include "effects/FlyingEffect.h"

#include "support/xml/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

// Builds one star_effect element naming an effect that is not loaded, so the flight runs without
// an emitter; curved sets not_straight_line and every anchor is 0.
std::string flight(const std::string& curved, const std::string& start, const std::string& middle,
                   const std::string& finish, const std::string& time)
{
    return "<dialog><star_effect name='no_such_effect' not_straight_line='" + curved +
           "' flying_time='" + time + "'><start_position anchor='0' position='" + start +
           "'/><middle_position anchor='0' position='" + middle +
           "'/><finish_position anchor='0' position='" + finish + "'/></star_effect></dialog>";
}

} // namespace

TEST(FlyingEffect, StraightFlightPassesEvenStepsAndFinishesAfterItsTime)
{
    // A straight 1 s flight from (0, 0) to (100, 50) moves a quarter of the way at each 0.25 s
    // step, e.g. (25, 12.5) after the first.
    auto document = xmltest::parseText(flight("0", "0 0", "0 0", "100 50", "1"));
    cFlyingEffect effect(document.get(), "star_effect");
    EXPECT_FALSE(effect.hasEmitter()) << "an unknown effect flies without drawing";
    effect.launch();
    const Engine::cVector2 expected[] = {{25, 12.5f}, {50, 25}, {75, 37.5f}, {100, 50}};
    for (const Engine::cVector2& at : expected) {
        effect.update(0.25f);
        // The step that reaches the finish still reports unfinished; only the following update
        // reports the flight finished.
        EXPECT_FALSE(effect.isFinished());
        EXPECT_NEAR(effect.getPosition().x, at.x, 1e-4f);
        EXPECT_NEAR(effect.getPosition().y, at.y, 1e-4f);
    }
    effect.update(0.25f);
    EXPECT_TRUE(effect.isFinished());
    EXPECT_NEAR(effect.getPosition().x, 100.0f, 1e-4f);
    effect.draw();

    // A new launch starts again from the start point.
    effect.launch();
    // Relaunching puts the effect back at the start and clears finished.
    EXPECT_FALSE(effect.isFinished());
    EXPECT_FLOAT_EQ(effect.getPosition().x, 0.0f);
}

TEST(FlyingEffect, CurvedFlightPassesTheMiddleAndEndsAtTheFinish)
{
    // Start (100, 400), middle (300, 100), finish (500, 300): one of the eight 0.125 s steps must
    // land on x 300, and there y must be the middle's 100.
    auto document = xmltest::parseText(flight("1", "100 400", "300 100", "500 300", "1"));
    cFlyingEffect effect(document.get(), "star_effect");
    ASSERT_TRUE(effect.fliesCurved());
    effect.launch();
    bool passedMiddle = false;
    for (int i = 0; i < 8; ++i) {
        effect.update(0.125f);
        const Engine::cVector2& at = effect.getPosition();
        if (std::fabs(at.x - 300.0f) < 1e-3f) {
            EXPECT_NEAR(at.y, 100.0f, 1e-2f);
            passedMiddle = true;
        }
    }
    EXPECT_TRUE(passedMiddle);
    // After the whole second the flight ends at the finish.
    EXPECT_NEAR(effect.getPosition().x, 500.0f, 1e-3f);
    EXPECT_NEAR(effect.getPosition().y, 300.0f, 1e-2f);
}

TEST(FlyingEffect, CurvesWithZeroSpansAndFlightsOfNoTimeStayFinite)
{
    struct sCase {
        const char* name;
        std::string start, middle, finish, time;
    };
    // Each case puts two points at the same x, a zero horizontal span, or gives no flying time;
    // every position must stay finite, and the flight must end within five 0.25 s steps.
    const sCase cases[] = {
        {"middle above the start", "100 100", "100 0", "300 100", "1"},
        {"finish above the start", "100 100", "200 0", "100 300", "1"},
        {"finish above the middle", "100 100", "200 0", "200 300", "1"},
        {"no flying time", "100 100", "200 0", "300 100", "0"},
    };
    for (const sCase& c : cases) {
        auto document = xmltest::parseText(flight("1", c.start, c.middle, c.finish, c.time));
        cFlyingEffect effect(document.get(), "star_effect");
        effect.launch();
        for (int i = 0; i < 5 && !effect.isFinished(); ++i) {
            effect.update(0.25f);
            EXPECT_TRUE(std::isfinite(effect.getPosition().x)) << c.name;
            EXPECT_TRUE(std::isfinite(effect.getPosition().y)) << c.name;
        }
        EXPECT_TRUE(effect.isFinished()) << c.name;
    }
    // The zero-span curves fly straight to the finish.
    auto document = xmltest::parseText(flight("1", "100 100", "100 0", "300 100", "1"));
    // With the middle directly above the start no curve can be made, so fliesCurved is false and
    // four 0.25 s steps of the 1 s flight end at the finish (300, 100).
    cFlyingEffect straight(document.get(), "star_effect");
    EXPECT_FALSE(straight.fliesCurved());
    straight.launch();
    for (int i = 0; i < 4; ++i)
        straight.update(0.25f);
    EXPECT_NEAR(straight.getPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(straight.getPosition().y, 100.0f, 1e-3f);
}

TEST(FlyingEffect, NeverLaunchedOrUndescribedReportsFinishedAtOnce)
{
    auto document = xmltest::parseText(flight("0", "0 0", "0 0", "100 50", "1"));
    // A never-launched effect is unfinished until its first update, which reports it finished at
    // once.
    cFlyingEffect idle(document.get(), "star_effect");
    EXPECT_FALSE(idle.isFinished());
    idle.update(0.01f);
    EXPECT_TRUE(idle.isFinished());

    // A name that the document lacks also finishes on the first update.
    cFlyingEffect missing(document.get(), "other_effect");
    missing.update(0.01f);
    EXPECT_TRUE(missing.isFinished());
    // With no document the flight still runs for one second: two 0.5 s steps reach the end without
    // finishing, and the third reports it.
    cFlyingEffect none(nullptr, "star_effect");
    none.launch();
    none.update(0.5f);
    none.update(0.5f);
    EXPECT_FALSE(none.isFinished()) << "one second by default";
    none.update(0.5f);
    EXPECT_TRUE(none.isFinished());
}
