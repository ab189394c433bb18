/*
 * Checks the planar types: cVector2 length, angle, normalization, rotation and arithmetic; cPoint
 * arithmetic; cMatrix3 rotation layout and transform; and cRect's empty flag, bounds growth and
 * containment. The tests pin the edge cases: zero vectors stay zero, and a parallel pair gives
 * angle 0 rather than NaN. They also fix where the rotation and translation terms sit in the
 * matrix, and that containment includes the minimum edges but not the maximum ones.
 */
#include <gtest/gtest.h>

#include "Math.h"

#include <cmath>

using namespace Engine;

TEST(Vector2, LengthAngleAndNormalize)
{
    cVector2 v(3.0f, 4.0f);
    EXPECT_EQ(v.length(), 5.0f);
    EXPECT_FLOAT_EQ(cVector2(0.0f, 1.0f).angle(), halfPi);
    EXPECT_FLOAT_EQ(cVector2(1.0f, 0.0f).angle(cVector2(0.0f, 2.0f)), halfPi);
    // Opposite vectors give pi, the largest angle.
    EXPECT_FLOAT_EQ(cVector2(1.0f, 0.0f).angle(cVector2(-3.0f, 0.0f)), 3.14159265f);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    EXPECT_EQ(cVector2(cPoint(-2, 7)), cVector2(-2.0f, 7.0f));
}

TEST(Vector2, AngleOfParallelVectorsIsZeroNotNan)
{
    // The rounded cosine of these parallel vectors exceeds 1 before clamping.
    const cVector2 a(0.1f, 0.3f);
    const cVector2 b(0.3f, 0.9f);
    EXPECT_EQ(a.angle(b), 0.0f);
    // An angle against the zero vector is 0 as well.
    EXPECT_EQ(a.angle(cVector2()), 0.0f);
}

TEST(Vector2, SetLengthAndNormalizeLeaveZeroVectorsAlone)
{
    cVector2 zero;
    // A zero vector has no direction, so setLength and normalize leave it unchanged.
    zero.setLength(5.0f);
    EXPECT_EQ(zero, cVector2());
    zero.normalize();
    EXPECT_EQ(zero, cVector2());
    cVector2 v(0.0f, -2.0f);
    v.setLength(6.0f);
    EXPECT_EQ(v, cVector2(0.0f, -6.0f));
}

TEST(Vector2, RotatePositiveAnglesTurnClockwiseOnScreen)
{
    cVector2 v(1.0f, 0.0f);
    // 90 takes (1,0) to (0,-1) and -90 takes (2,1) to (-1,2), which fits x' = x cos a + y sin a,
    // y' = y cos a − x sin a.
    v.rotate(90.0f);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, -1.0f, 1e-6f);
    cVector2 w(2.0f, 1.0f);
    w.rotate(-90.0f);
    EXPECT_NEAR(w.x, -1.0f, 1e-6f);
    EXPECT_NEAR(w.y, 2.0f, 1e-6f);
}

TEST(Vector2, Arithmetic)
{
    // (1,2) + (6,10) − (1,1) = (6,11); then adding (1,1), subtracting (0,2) and halving gives
    // (3.5,5).
    cVector2 v = cVector2(1.0f, 2.0f) + cVector2(3.0f, 5.0f) * 2.0f - cVector2(1.0f, 1.0f);
    EXPECT_EQ(v, cVector2(6.0f, 11.0f));
    v += cVector2(1.0f, 1.0f);
    v -= cVector2(0.0f, 2.0f);
    v *= 0.5f;
    EXPECT_EQ(v, cVector2(3.5f, 5.0f));
    EXPECT_EQ(-v / 0.5f, cVector2(-7.0f, -10.0f));
    EXPECT_EQ(cPoint(1, 2) + cPoint(3, 4) - cPoint(1, 1), cPoint(3, 5));
}

// The default matrix is identity. setRotation puts cos in m[0], −sin in m[1] and sin in m[3]; m[6]
// and m[7] act as translation. So (1,0) maps to (cos a + 10, −sin a + 20).
TEST(Matrix3, RotationAndTransform)
{
    cMatrix3 m;
    EXPECT_EQ(m.transform(cVector2(3.0f, 4.0f)), cVector2(3.0f, 4.0f));
    m.setRotation(30.0f);
    const float a = 30.0f * degToRad;
    EXPECT_EQ(m.m[0], mathCos(a));
    EXPECT_EQ(m.m[1], -mathSin(a));
    EXPECT_EQ(m.m[3], mathSin(a));
    EXPECT_EQ(m.m[8], 1.0f);
    m.m[6] = 10.0f;
    m.m[7] = 20.0f;
    const cVector2 p = m.transform(cVector2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(p.x, mathCos(a) + 10.0f);
    EXPECT_FLOAT_EQ(p.y, -mathSin(a) + 20.0f);
}

TEST(Rect, ConstructionAndCopyClearTheEmptyFlag)
{
    const cRect fresh;
    EXPECT_TRUE(fresh.empty);
    const cRect copy(fresh);
    EXPECT_FALSE(copy.empty);
    // The maximum corner is the minimum plus the size, so the centre is (10 + 15, 20 + 20).
    const cRect sized(cPoint(10, 20), 30, 40);
    EXPECT_FALSE(sized.empty);
    EXPECT_EQ(sized.minX, 10.0f);
    EXPECT_EQ(sized.maxX, 40.0f);
    EXPECT_EQ(sized.maxY, 60.0f);
    EXPECT_EQ(sized.getWidth(), 30.0f);
    EXPECT_EQ(sized.getHeight(), 40.0f);
    EXPECT_EQ(sized.getCenter(), cVector2(25.0f, 40.0f));
}

TEST(Rect, AddPointStartsAtTheFirstPoint)
{
    cRect r;
    // On an empty rectangle the first point becomes both corners; later points only widen the
    // bounds.
    r.addPoint(5.0f, 7.0f);
    EXPECT_EQ(r.minX, 5.0f);
    EXPECT_EQ(r.minY, 7.0f);
    EXPECT_EQ(r.maxX, 5.0f);
    EXPECT_EQ(r.maxY, 7.0f);
    EXPECT_FALSE(r.empty);
    r.addPoint(2.0f, 9.0f);
    r.addPoint(6.0f, 1.0f);
    EXPECT_EQ(r.minX, 2.0f);
    EXPECT_EQ(r.minY, 1.0f);
    EXPECT_EQ(r.maxX, 6.0f);
    EXPECT_EQ(r.maxY, 9.0f);

    // A copy of an empty rectangle is not empty: the point widens (0,0,0,0).
    const cRect source;
    cRect copied(source);
    copied.addPoint(5.0f, 7.0f);
    EXPECT_EQ(copied.minX, 0.0f);
    EXPECT_EQ(copied.maxX, 5.0f);
}

TEST(Rect, ContainsTheMinimumEdgesOnly)
{
    // Minimum edges count as inside, maximum edges do not, and an empty rectangle contains
    // nothing.
    const cRect r(1.0f, 2.0f, 5.0f, 6.0f);
    EXPECT_TRUE(r.contains(cVector2(1.0f, 2.0f)));
    EXPECT_TRUE(r.contains(cVector2(4.99f, 5.99f)));
    EXPECT_FALSE(r.contains(cVector2(5.0f, 3.0f)));
    EXPECT_FALSE(r.contains(cVector2(3.0f, 6.0f)));
    EXPECT_FALSE(r.contains(cVector2(0.99f, 3.0f)));
    cRect emptyOne;
    EXPECT_FALSE(emptyOne.contains(cVector2()));
}
