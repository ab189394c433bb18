// The effect matrix: the plane turn guns use, turns about an axis, and the
// translation that setRotation keeps.
#include "effects/EffectMatrix.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{

// Rows times the column vector (x, y, z, 1).
void apply(const cMatrix& m, float x, float y, float z, float out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m.at(r, 0) * x + m.at(r, 1) * y + m.at(r, 2) * z + m.at(r, 3);
}

} // namespace

TEST(EffectMatrix, TurnsVectorsAsTheGunsAndEmittersExpect)
{
    const float pi = std::numbers::pi_v<float>;
    struct sCase {
        const char* what;
        cMatrix matrix;
        float in[3];
        float out[3];
    };
    cMatrix zUp;
    zUp.setAxis(0, 0, 1);
    zUp.setRotation(pi / 2);
    cMatrix xAxis;
    xAxis.setAxis(1, 0, 0);
    xAxis.setRotation(pi / 2);
    cMatrix moved;
    moved.setTranslation(10, 20, 0);
    moved.setRotation(pi);
    const sCase cases[] = {
        {"identity", cMatrix(), {3, 4, 5}, {3, 4, 5}},
        {"plane turn by pi/2", cMatrix(pi / 2), {1, 0, 0}, {0, 1, 0}},
        {"plane turn by pi", cMatrix(pi), {1, 2, 0}, {-1, -2, 0}},
        {"about (0, 0, 1)", zUp, {1, 0, 0}, {0, 1, 0}},
        {"about (1, 0, 0)", xAxis, {0, 1, 0}, {0, 0, 1}},
        {"turn keeps the translation", moved, {1, 0, 0}, {9, 20, 0}},
    };
    for (const sCase& c : cases) {
        float out[3];
        apply(c.matrix, c.in[0], c.in[1], c.in[2], out);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], c.out[i], 1e-5f) << c.what << " component " << i;
    }
    // The default axis is (0, 0, -1): setRotation turns the other way round.
    cMatrix m;
    m.setRotation(pi / 2);
    float out[3];
    apply(m, 1, 0, 0, out);
    EXPECT_NEAR(out[1], -1.0f, 1e-5f);
}
