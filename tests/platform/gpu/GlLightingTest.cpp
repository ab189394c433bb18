// The fixed-function lighting and vertex blending of the OpenGL device: lit
// vertices read back from the frame against the lighting equation computed
// here (directional, point and spot lights, ambient, emissive, vertices
// without normals), and vertices moved by blended world matrices, with and
// without indices.
#include "support/platform/gpu/GlTestDevice.h"

#include <cmath>

using namespace Engine::platform::gpu;

namespace
{

struct sLitVertex {
    float x, y, z;
    float nx, ny, nz;
};
constexpr uint32_t kFvfLit = kFvfXyz | kFvfNormal;

using tVec = std::array<float, 4>;

float dot3(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

std::array<float, 3> normalized(std::array<float, 3> v)
{
    float l = std::sqrt(dot3(v, v));
    return {v[0] / l, v[1] / l, v[2] / l};
}

class GlLightingTest : public glTest::cGlDeviceTest
{
  protected:
    void SetUp() override
    {
        cGlDeviceTest::SetUp();
        if (!device)
            return;
        device->setRenderState(kRsLighting, 1);
        material.diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
        material.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
        device->setMaterial(material);
    }

    // A one-pixel quad over pixel (x, y) of the plane z = 0, facing the viewer.
    tVec litPixel(int x, int y)
    {
        device->clear(kClearTarget, 0xFF000000, 0.0f, 0);
        device->setVertexFormat(kFvfLit);
        float x0 = float(x), y0 = float(y);
        sLitVertex v[4] = {{x0, y0, 0, 0, 0, -1},
                           {x0 + 1, y0, 0, 0, 0, -1},
                           {x0, y0 + 1, 0, 0, 0, -1},
                           {x0 + 1, y0 + 1, 0, 0, 0, -1}};
        EXPECT_EQ(kOk, device->drawPrimitiveUp(kPrimTriangleStrip, 2, v, sizeof(sLitVertex)));
        return pixel(x, y);
    }

    // The lighting equation at one vertex of the plane, for one light.
    std::array<float, 3> diffuseAt(const sDeviceLight& l, std::array<float, 3> p)
    {
        const std::array<float, 3> n = {0, 0, -1};
        std::array<float, 3> toLight;
        float scale = 1.0f;
        if (l.type == kLightDirectional) {
            toLight = normalized({-l.direction[0], -l.direction[1], -l.direction[2]});
        } else {
            std::array<float, 3> d = {l.position[0] - p[0], l.position[1] - p[1],
                                      l.position[2] - p[2]};
            float distance = std::sqrt(dot3(d, d));
            if (distance > l.range)
                return {0, 0, 0};
            toLight = normalized(d);
            scale = 1.0f / (l.attenuation0 + l.attenuation1 * distance +
                            l.attenuation2 * distance * distance);
            if (l.type == kLightSpot) {
                float rho = -dot3(normalized(l.direction), toLight);
                float inner = std::cos(l.theta / 2), outer = std::cos(l.phi / 2);
                scale *= rho > inner    ? 1.0f
                         : rho <= outer ? 0.0f
                                        : std::pow((rho - outer) / (inner - outer), l.falloff);
            }
        }
        float lambert = std::fmax(0.0f, dot3(n, toLight)) * scale;
        return {lambert * l.diffuse[0] * material.diffuse[0],
                lambert * l.diffuse[1] * material.diffuse[1],
                lambert * l.diffuse[2] * material.diffuse[2]};
    }

    // The pixel's colour is halfway between the two vertices of the quad's
    // shared edge.
    tVec expectedAt(const sDeviceLight& l, int x, int y)
    {
        auto a = diffuseAt(l, {float(x + 1), float(y), 0});
        auto b = diffuseAt(l, {float(x), float(y + 1), 0});
        return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2, 1.0f};
    }

    sDeviceMaterial material;
};

TEST_F(GlLightingTest, DirectionalLightsShadeByTheirAngleOverAmbientAndEmissive)
{
    sDeviceLight light;
    light.type = kLightDirectional;
    light.diffuse = {1.0f, 1.0f, 0.5f, 1.0f};
    light.direction = {0.0f, 0.0f, 1.0f};
    ASSERT_EQ(kOk, device->setLight(0, light));
    ASSERT_EQ(kOk, device->lightEnable(0, true));
    device->setRenderState(kRsAmbient, 0xFF202020);
    const float ambient = 32.0f / 255.0f;
    expectColor({ambient + 0.5f, ambient + 0.25f, ambient + 0.5f, 1.0f}, litPixel(4, 4));

    // Sixty degrees off the normal: half as bright.
    light.direction = {0.0f, std::sin(float(M_PI) / 3), std::cos(float(M_PI) / 3)};
    device->setLight(0, light);
    expectColor({ambient + 0.25f, ambient + 0.125f, ambient + 0.25f, 1.0f}, litPixel(4, 4));

    // Emissive adds; the diffuse alpha is the vertex's alpha.
    material.emissive = {0.25f, 0.0f, 0.0f, 0.0f};
    material.diffuse[3] = 0.5f;
    device->setMaterial(material);
    expectColor({ambient + 0.5f, ambient + 0.125f, ambient + 0.25f, 0.5f}, litPixel(4, 4));

    // Lights off: ambient and emissive only. Lighting off: the vertex's own
    // colour, white for a vertex without one.
    device->lightEnable(0, false);
    expectColor({ambient + 0.25f, ambient, ambient, 0.5f}, litPixel(4, 4));
    device->setRenderState(kRsLighting, 0);
    expectColor({1, 1, 1, 1}, litPixel(4, 4));
}

TEST_F(GlLightingTest, PointLightsAttenuateWithDistanceAndStopAtTheirRange)
{
    sDeviceLight light;
    light.type = kLightPoint;
    light.diffuse = {1, 1, 1, 1};
    light.position = {16.0f, 16.0f, -10.0f};
    light.attenuation1 = 0.2f;
    light.range = 30.0f;
    device->setLight(3, light);
    device->lightEnable(3, true);
    for (auto [x, y] : {std::pair{16, 16}, std::pair{4, 20}, std::pair{28, 2}}) {
        SCOPED_TRACE(x * 100 + y);
        expectColor(expectedAt(light, x, y), litPixel(x, y));
    }
    light.range = 12.0f;
    device->setLight(3, light);
    expectColor({0, 0, 0, 1}, litPixel(2, 2));
    expectColor(expectedAt(light, 16, 16), litPixel(16, 16));
}

TEST_F(GlLightingTest, SpotLightsFadeBetweenTheirInnerAndOuterCones)
{
    sDeviceLight light;
    light.type = kLightSpot;
    light.diffuse = {1, 1, 1, 1};
    light.position = {16.5f, 16.5f, -10.0f};
    light.direction = {0, 0, 1};
    light.attenuation0 = 1.0f;
    light.range = 100.0f;
    light.theta = 0.2f;
    light.phi = 1.0f;
    light.falloff = 2.0f;
    device->setLight(0, light);
    device->lightEnable(0, true);
    expectColor(expectedAt(light, 16, 16), litPixel(16, 16));
    EXPECT_GT(litPixel(16, 16)[2], 0.99f) << "inside the inner cone";
    tVec between = litPixel(20, 16);
    expectColor(expectedAt(light, 20, 16), between);
    EXPECT_GT(between[2], 0.05f);
    EXPECT_LT(between[2], 0.8f);
    // Outside the outer cone.
    expectColor({0, 0, 0, 1}, litPixel(28, 16));
}

TEST_F(GlLightingTest, VerticesWithoutNormalsTakeAmbientAndTheirOwnColour)
{
    struct sVertex {
        float x, y, z;
        uint32_t color;
    };
    sDeviceLight light;
    light.diffuse = {1, 1, 1, 1};
    device->setLight(0, light);
    device->lightEnable(0, true);
    device->setRenderState(kRsAmbient, 0xFF808080);
    device->setVertexFormat(kFvfXyz | kFvfDiffuse);
    sVertex v[4] = {
        {0, 0, 0, 0x80FF0000}, {8, 0, 0, 0x80FF0000}, {0, 8, 0, 0x80FF0000}, {8, 8, 0, 0x80FF0000}};
    device->drawPrimitiveUp(kPrimTriangleStrip, 2, v, sizeof(sVertex));
    // No normal, no diffuse term: the material's ambient times the ambient
    // colour; the vertex colour's alpha is the diffuse alpha.
    expectColor({128.0f / 255, 128.0f / 255, 128.0f / 255, 128.0f / 255}, pixel(4, 4));
}

struct sBlendVertex {
    float x, y, z;
    float weight;
    uint8_t indices[4];
    uint32_t color;
};
constexpr uint32_t kFvfBlend = kFvfXyzB2 | kFvfLastBetaUbyte4 | kFvfDiffuse;

class GlBlendTest : public glTest::cGlDeviceTest
{
  protected:
    // A 4 x 4 green quad at the origin with the given weight for its first
    // matrix.
    void drawBlended(float weight, uint8_t first, uint8_t second)
    {
        device->clear(kClearTarget, 0xFF000000, 0.0f, 0);
        device->setVertexFormat(kFvfBlend);
        sBlendVertex v[4];
        const float xs[4] = {0, 4, 0, 4}, ys[4] = {0, 0, 4, 4};
        for (int i = 0; i < 4; ++i)
            v[i] = {xs[i], ys[i], 0, weight, {first, second, 0, 0}, 0xFF00FF00};
        EXPECT_EQ(kOk, device->drawPrimitiveUp(kPrimTriangleStrip, 2, v, sizeof(sBlendVertex)));
    }
    bool green(int x, int y) { return pixel(x, y)[1] > 0.9f; }
    void translate(uint32_t n, float x, float y)
    {
        float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1};
        device->setTransform(worldMatrix(n), m);
    }
};

TEST_F(GlBlendTest, IndexedBlendingMovesVerticesByTheNamedMatrices)
{
    translate(3, 16, 0);
    translate(5, 0, 0);
    device->setRenderState(kRsVertexBlend, kVertexBlend1Weights);
    device->setRenderState(kRsIndexedVertexBlendEnable, 1);
    drawBlended(1.0f, 3, 5);
    EXPECT_TRUE(green(18, 2));
    EXPECT_FALSE(green(2, 2));
    drawBlended(0.0f, 3, 5);
    EXPECT_TRUE(green(2, 2));
    EXPECT_FALSE(green(18, 2));
    drawBlended(0.5f, 3, 5);
    EXPECT_TRUE(green(10, 2));
    EXPECT_FALSE(green(2, 2));
    EXPECT_FALSE(green(18, 2));
    // Without indices the first matrices are used in order: 0 is the world.
    device->setRenderState(kRsIndexedVertexBlendEnable, 0);
    translate(0, 0, 0);
    translate(1, 0, 16);
    drawBlended(0.25f, 3, 5);
    EXPECT_TRUE(green(2, 14));
    EXPECT_FALSE(green(2, 2));
    // Blending off: the world matrix alone.
    device->setRenderState(kRsVertexBlend, kVertexBlendDisable);
    drawBlended(0.25f, 3, 5);
    EXPECT_TRUE(green(2, 2));
}

} // namespace
