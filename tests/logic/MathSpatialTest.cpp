/*
 * Checks cVector3 and cMatrix4 under the row-vector convention: a point is multiplied by the upper
 * three rows plus the translation row, column 3 is ignored, and there is no division by w. Vector
 * lengths and normalization go through fastSqrt and fastInvSqrt, so results are compared exactly
 * with those functions. Matrix tests cover the builders, the axes constructor (rows are the three
 * axes and the origin), the order of products, entrywise sum and scale, axis lengths, and the
 * affine inverse. That inverse forces column 3 to (0,0,0,1) and leaves a singular matrix
 * unchanged. A layout test pins a packed float layout with row-major matrix storage.
 */
#include <gtest/gtest.h>

#include "Math.h"

using namespace Engine;

namespace
{

// A tolerance of 0 demands equality of all 16 entries.
void expectMatrixNear(const cMatrix4& a, const cMatrix4& b, float tolerance)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << r << "," << c;
}

} // namespace

TEST(Vector3, UsesTheFastRoots)
{
    cVector3 v(1.0f, 1.0f, 0.0f);
    EXPECT_EQ(v.length(), fastSqrt(2.0f));
    v.normalize();
    EXPECT_EQ(v.x, fastInvSqrt(2.0f));
    cVector3 w(0.0f, 3.0f, 0.0f);
    w.setLength(2.0f);
    // setLength multiplies each component by target / fastSqrt(squared length), here 3 ×
    // 2/fastSqrt(9).
    EXPECT_EQ(w.y, 3.0f * (2.0f / fastSqrt(9.0f)));
    EXPECT_NEAR(w.y, 2.0f, 1e-3f);
}

TEST(Vector3, ZeroVectorStaysZero)
{
    cVector3 zero;
    zero.setLength(4.0f);
    EXPECT_EQ(zero, cVector3());
    zero.normalize();
    EXPECT_EQ(zero, cVector3());
    EXPECT_EQ(zero.length(), 0.0f);
}

TEST(Matrix4, BuildersAndTransformPoint)
{
    const cMatrix4 identity;
    EXPECT_EQ(identity.transformPoint(cVector3(1.0f, 2.0f, 3.0f)), cVector3(1.0f, 2.0f, 3.0f));
    cMatrix4 m;
    m.setScaling(cVector3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(m.transformPoint(cVector3(1.0f, 1.0f, 1.0f)), cVector3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(m.m[3][3], 1.0f);
    // setTranslation replaces the scaling, so (1,1,1) goes to (6,7,8) with m[0][0] back at 1.
    m.setTranslation(cVector3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(m.transformPoint(cVector3(1.0f, 1.0f, 1.0f)), cVector3(6.0f, 7.0f, 8.0f));
    EXPECT_EQ(m.m[0][0], 1.0f);

    // Column 3 takes no part and there is no division by w.
    cMatrix4 projective;
    projective.m[0][3] = 9.0f;
    projective.m[3][3] = 5.0f;
    EXPECT_EQ(projective.transformPoint(cVector3(1.0f, 2.0f, 3.0f)), cVector3(1.0f, 2.0f, 3.0f));

    const cMatrix4 axes(cVector3(0.0f, 1.0f, 0.0f), cVector3(-1.0f, 0.0f, 0.0f),
                        cVector3(0.0f, 0.0f, 1.0f), cVector3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(axes.m[0][3], 0.0f);
    EXPECT_EQ(axes.m[3][3], 1.0f);
    cVector3 p(1.0f, 0.0f, 0.0f);
    // (1,0,0) takes the first row (0,1,0) plus the origin row (10,0,0).
    p.transform(axes);
    EXPECT_EQ(p, cVector3(10.0f, 1.0f, 0.0f));
}

TEST(Matrix4, ProductIsThisTimesOther)
{
    cMatrix4 scale;
    scale.setScaling(cVector3(2.0f, 2.0f, 2.0f));
    cMatrix4 move;
    move.setTranslation(cVector3(1.0f, 0.0f, 0.0f));
    // Row vectors: scale first, then move.
    const cVector3 one(1.0f, 1.0f, 1.0f);
    // The left factor applies first: scaled (2,2,2) then moved gives (3,2,2); moved (2,1,1) then
    // scaled gives (4,2,2).
    EXPECT_EQ((scale * move).transformPoint(one), cVector3(3.0f, 2.0f, 2.0f));
    EXPECT_EQ((move * scale).transformPoint(one), cVector3(4.0f, 2.0f, 2.0f));
    cMatrix4 accumulated = scale;
    accumulated *= move;
    expectMatrixNear(accumulated, scale * move, 0.0f);

    // Entrywise sum: m[0][0] is 2 + 1, m[3][0] is 0 + 1 and m[3][3] is 1 + 1. scale(0.5) halves
    // every entry, m[3][3] included.
    cMatrix4 sum = scale + move;
    EXPECT_EQ(sum.m[0][0], 3.0f);
    EXPECT_EQ(sum.m[3][0], 1.0f);
    EXPECT_EQ(sum.m[3][3], 2.0f);
    const cMatrix4 half = sum.scale(0.5f);
    EXPECT_EQ(half.m[0][0], 1.5f);
    EXPECT_EQ(half.m[3][3], 1.0f);
}

TEST(Matrix4, AxisLengths)
{
    cMatrix4 m(cVector3(3.0f, 0.0f, 0.0f), cVector3(0.0f, 0.0f, 0.0f), cVector3(0.0f, 4.0f, 0.0f),
               cVector3(1.0f, 2.0f, 3.0f));
    // Each of the first three rows gives its length. The zero row stays zero after setAxisLengths,
    // and the translation row is not touched.
    const cVector3 lengths = m.getAxisLengths();
    EXPECT_EQ(lengths.x, fastSqrt(9.0f));
    EXPECT_EQ(lengths.y, 0.0f);
    EXPECT_EQ(lengths.z, fastSqrt(16.0f));
    m.setAxisLengths(cVector3(1.0f, 5.0f, 2.0f));
    EXPECT_NEAR(m.m[0][0], 1.0f, 1e-3f);
    EXPECT_EQ(m.m[1][0], 0.0f);
    EXPECT_EQ(m.m[1][1], 0.0f);
    EXPECT_NEAR(m.m[2][1], 2.0f, 1e-3f);
    EXPECT_EQ(m.m[3][0], 1.0f);
}

TEST(Matrix4, AffineInverse)
{
    cMatrix4 scale;
    scale.setScaling(cVector3(2.0f, 4.0f, 0.5f));
    cMatrix4 rotate(cVector3(0.0f, 1.0f, 0.0f), cVector3(-1.0f, 0.0f, 0.0f),
                    cVector3(0.0f, 0.0f, 1.0f), cVector3());
    cMatrix4 move;
    move.setTranslation(cVector3(3.0f, -2.0f, 7.0f));
    const cMatrix4 m = scale * rotate * move;
    cMatrix4 inv = m;
    inv.inverse();
    // m combines scaling, a quarter turn and a move; m times its inverse returns identity within
    // 1e-6.
    expectMatrixNear(m * inv, cMatrix4(), 1e-6f);
    const cVector3 p(1.5f, -2.0f, 4.0f);
    const cVector3 back = inv.transformPoint(m.transformPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-5f);
    EXPECT_NEAR(back.y, p.y, 1e-5f);
    EXPECT_NEAR(back.z, p.z, 1e-5f);

    // Column 3 of the result is (0, 0, 0, 1) whatever it was.
    cMatrix4 odd = move;
    odd.m[1][3] = 4.0f;
    odd.inverse();
    EXPECT_EQ(odd.m[1][3], 0.0f);
    // Inverting a move by (3,-2,7) puts -3 in the translation row.
    EXPECT_EQ(odd.m[3][0], -3.0f);

    cMatrix4 singular;
    singular.setScaling(cVector3(1.0f, 0.0f, 1.0f));
    const cMatrix4 before = singular;
    singular.inverse();
    // A scaling with a zero axis cannot be inverted; inverse() then leaves every entry as it was.
    expectMatrixNear(singular, before, 0.0f);
}

TEST(MathLayout, MatchesTheDeviceTypes)
{
    static_assert(sizeof(cVector2) == 2 * sizeof(float));
    static_assert(sizeof(cVector3) == 3 * sizeof(float));
    static_assert(sizeof(cColor) == 4 * sizeof(float));
    static_assert(sizeof(cMatrix4) == 16 * sizeof(float));
    const cColor c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(reinterpret_cast<const float*>(&c)[3], 0.4f);
    cMatrix4 m;
    m.m[3][1] = 8.0f;
    // Row-major storage: m[3][1] is element 3 × 4 + 1 = 13.
    EXPECT_EQ(m.data()[13], 8.0f);
}
