// Sampling of the enemy routes and the questions asked along them.
#include "game/path/SplinePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace
{

// Adds the points in order and builds, but ignores what build reports, so a route that fails to
// build comes back empty; tests that check the result of build drive cSplinePath themselves.
cSplinePath built(const std::vector<Engine::cVector2>& points)
{
    cSplinePath path(static_cast<unsigned>(points.size()));
    for (const Engine::cVector2& p : points)
        path.addBasePoint(p);
    path.build();
    return path;
}

// Every kept sample moved at least half a unit on one axis from the one before.
void expectSpacing(const cSplinePath& path)
{
    // Compares each sample only with the one before it, from index 1, so an empty or one-sample
    // path passes with nothing checked.
    const auto& s = path.getSamples();
    for (size_t i = 1; i < s.size(); ++i)
        EXPECT_TRUE(std::fabs(s[i].x - s[i - 1].x) >= 0.5f ||
                    std::fabs(s[i].y - s[i - 1].y) >= 0.5f)
            << i;
}

} // namespace

TEST(SplinePath, BuildNeedsThreeBasePointsAndEndsOnTheFirstAndLast)
{
    struct sCase {
        std::vector<Engine::cVector2> points;
        bool built;
        Engine::cVector2 first, last;
    };
    // None and two base points must fail and leave no samples. From three up, the first sample
    // must match the first base point to 1e-3, while the last sample is only held to 0.6 of the
    // last base point.
    const sCase cases[] = {
        {{}, false, {}, {}},
        {{{0, 0}, {100, 0}}, false, {}, {}},
        {{{0, 0}, {100, 0}, {200, 50}}, true, {0, 0}, {200, 50}},
        {{{0, 0}, {100, 0}, {200, 0}, {300, 0}}, true, {0, 0}, {300, 0}},
        {{{10, 10}, {400, 30}, {20, 300}, {500, 500}, {50, 40}}, true, {10, 10}, {50, 40}},
    };
    for (const sCase& c : cases) {
        // The default constructor is used here rather than built() so that the value build returns
        // is checked.
        cSplinePath path;
        for (const Engine::cVector2& p : c.points)
            path.addBasePoint(p);
        EXPECT_EQ(path.build(), c.built) << c.points.size();
        if (!c.built) {
            EXPECT_EQ(path.getSampleCount(), 0u);
            continue;
        }
        // ASSERT rather than EXPECT: front and back below are only read once there are at least
        // three samples.
        ASSERT_GT(path.getSampleCount(), 2u);
        const auto& s = path.getSamples();
        EXPECT_NEAR(s.front().x, c.first.x, 1e-3f);
        EXPECT_NEAR(s.front().y, c.first.y, 1e-3f);
        // The last kept sample lies within the half-unit rule of the end point.
        EXPECT_NEAR(s.back().x, c.last.x, 0.6f);
        EXPECT_NEAR(s.back().y, c.last.y, 0.6f);
        expectSpacing(path);
    }
}

TEST(SplinePath, StraightRouteIsSampledHalfAUnitApart)
{
    const cSplinePath path = built({{0, 0}, {100, 0}, {200, 0}, {300, 0}});
    // 300 units at just over half a unit a sample.
    EXPECT_GE(path.getSampleCount(), 540u);
    // At exactly 0.5 apart, 300 units give 600 steps and so 601 samples, the upper bound; the
    // lower bound of 540 allows steps up to about 300 / 539, near 0.557.
    EXPECT_LE(path.getSampleCount(), 601u);
    const auto& s = path.getSamples();
    for (size_t i = 1; i < s.size(); ++i) {
        // Each step is 0.5 ± 0.06 along x and the route never leaves y = 0.
        EXPECT_NEAR(s[i].x - s[i - 1].x, 0.5f, 0.06f) << i;
        EXPECT_NEAR(s[i].y, 0.0f, 1e-3f);
    }
}

TEST(SplinePath, RouteThatDoublesBackKeepsItsRepeatedSamples)
{
    // Base points repeat, so later samples pass over places already sampled; the spacing rule
    // compares neighbours only, so those repeats are kept.
    const cSplinePath path = built({{0, 0}, {200, 0}, {0, 0}, {200, 0}});
    expectSpacing(path);
    // Out to about x 133, back to 67 and out to 200: some 333 units of x
    // travel, every repeated stretch sampled again.
    EXPECT_GT(path.getSampleCount(), 600u);
}

TEST(SplinePath, PointsAtFractionalPlaces)
{
    const cSplinePath path = built({{0, 0}, {100, 0}, {200, 0}, {300, 0}});
    const unsigned n = path.getSampleCount();
    Engine::cVector2 s2, s3, last;
    ASSERT_TRUE(path.getSample(2, s2));
    ASSERT_TRUE(path.getSample(3, s3));
    ASSERT_TRUE(path.getSample(n - 1, last));
    struct sCase {
        float position;
        bool found;
        Engine::cVector2 expected;
    };
    // Position 2.25 is expected a quarter of the way from sample 2 to sample 3, a straight blend
    // of the two neighbours.
    const Engine::cVector2 quarter = s2 + (s3 - s2) * 0.25f;
    const sCase cases[] = {
        {2.25f, true, quarter},
        {2.0f, true, s2},
        {static_cast<float>(n - 1), true, last},
        {static_cast<float>(n - 1) + 0.5f, true, last},
        {static_cast<float>(n), false, {}},
        {-0.5f, false, {}},
        {std::numeric_limits<float>::quiet_NaN(), false, {}},
    };
    for (const sCase& c : cases) {
        // Seeded with -7 so a failed lookup can be shown to leave the output unwritten.
        Engine::cVector2 out{-7.0f, -7.0f};
        EXPECT_EQ(path.getPoint(c.position, out), c.found) << c.position;
        if (c.found) {
            EXPECT_NEAR(out.x, c.expected.x, 1e-4f) << c.position;
            EXPECT_NEAR(out.y, c.expected.y, 1e-4f) << c.position;
        } else {
            EXPECT_EQ(out, Engine::cVector2(-7.0f, -7.0f)) << "left untouched";
        }
    }
    Engine::cVector2 untouched{1, 2};
    // Index n is one past the last sample, so getSample fails and keeps the caller's value.
    EXPECT_FALSE(path.getSample(n, untouched));
    EXPECT_EQ(untouched, Engine::cVector2(1, 2));
}

TEST(SplinePath, DirectionOfTheStepIntoASample)
{
    const cSplinePath down = built({{0, 0}, {0, 100}, {0, 200}, {0, 300}});
    const unsigned n = down.getSampleCount();
    // Sample 0 has no step into it, so it answers with the step into sample 1; a step of (0, +y)
    // has angle pi/2.
    EXPECT_FLOAT_EQ(down.getDirection(0), down.getDirection(1));
    EXPECT_NEAR(down.getDirection(1), std::numbers::pi_v<float> / 2.0f, 1e-4f);
    // Past the end the last step answers.
    EXPECT_FLOAT_EQ(down.getDirection(n + 10), down.getDirection(n - 1));
    const cSplinePath left = built({{300, 0}, {200, 0}, {100, 0}, {0, 0}});
    // fabs because a step of (-x, 0) may give an angle of pi or -pi.
    EXPECT_NEAR(std::fabs(left.getDirection(5)), std::numbers::pi_v<float>, 1e-4f);

    // On a bending route each index answers its own step, the one into it,
    // to the last bit.
    const cSplinePath bend = built({{0, 0}, {120, 40}, {160, 200}, {60, 260}, {-40, 180}});
    const std::vector<Engine::cVector2>& samples = bend.getSamples();
    ASSERT_GT(samples.size(), 100u);
    for (unsigned j = 1; j < samples.size(); ++j)
        ASSERT_EQ(bend.getDirection(j), (samples[j] - samples[j - 1]).angle()) << j;
    EXPECT_EQ(bend.getDirection(0), (samples[1] - samples[0]).angle());

    // A route of one sample or none has no step to measure.
    cSplinePath empty;
    EXPECT_EQ(empty.getDirection(0), 0.0f);
    EXPECT_EQ(empty.getDirection(3), 0.0f);
    const cSplinePath standing = built({{50, 60}, {50, 60}, {50, 60}, {50, 60}});
    // Four equal base points collapse to a single sample.
    ASSERT_EQ(standing.getSampleCount(), 1u);
    EXPECT_EQ(standing.getDirection(0), 0.0f);
    EXPECT_EQ(standing.getDirection(1), 0.0f);
    Engine::cVector2 at;
    // With n = 1, position 0.5 lies within n - 1 + 0.5, which the earlier cases showed still
    // answers with the last sample.
    ASSERT_TRUE(standing.getPoint(0.5f, at));
    EXPECT_EQ(at, Engine::cVector2(50, 60));
}

TEST(SplinePath, RouteKeepsItsIdAndMarkerSettings)
{
    // A new route starts with id -1, a zero end marker shift and markers not reverted; each setter
    // is then read back unchanged.
    cPath path(4);
    EXPECT_EQ(path.getId(), -1);
    EXPECT_EQ(path.getEndMarkerShift(), Engine::cVector2());
    EXPECT_FALSE(path.isRevertMarkers());
    path.setId(7);
    path.setEndMarkerShift(3.0f, -4.0f);
    path.setRevertMarkers(true);
    EXPECT_EQ(path.getId(), 7);
    EXPECT_EQ(path.getEndMarkerShift(), Engine::cVector2(3.0f, -4.0f));
    EXPECT_TRUE(path.isRevertMarkers());
}
