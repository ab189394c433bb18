// The lighting, world-matrix and vertex-shader state both devices keep: the
// light types the device takes, the default light of an index never set,
// the eight lights that light a draw, the world matrix as world matrix 0,
// and shader constants within their registers.
#include "GpuDevice.h"

#include <gtest/gtest.h>

using namespace Engine::platform::gpu;

namespace
{

TEST(DeviceLightsTest, LightsAreCheckedAndTheFirstEightLightADraw)
{
    auto d = createNullDevice({64, 64, true, false});
    sDeviceLight light;
    // The types 0 and 4 are both refused.
    for (uint32_t type : {0u, 4u}) {
        light.type = type;
        EXPECT_EQ(kErrInvalidCall, d->setLight(0, light)) << type;
    }
    sDeviceLight read;
    // Reading an index that was never set or enabled is an invalid call.
    EXPECT_EQ(kErrInvalidCall, d->getLight(0, read));
    // Switching off an index that was never set still succeeds.
    EXPECT_EQ(kOk, d->lightEnable(9, false)) << "switching off a light never set";
    EXPECT_FALSE(d->isLightEnabled(9));

    // Enabling an index never set gives the default light.
    EXPECT_EQ(kOk, d->lightEnable(2, true));
    // The default light is white diffuse with alpha 0, pointing along +z.
    ASSERT_EQ(kOk, d->getLight(2, read));
    EXPECT_EQ(uint32_t(kLightDirectional), read.type);
    EXPECT_EQ((std::array<float, 4>{1, 1, 1, 0}), read.diffuse);
    EXPECT_EQ((std::array<float, 3>{0, 0, 1}), read.direction);

    light.type = kLightPoint;
    light.range = 5.0f;
    // Ten point lights at indices 10 to 19 are enabled, on top of index 2, which was enabled
    // earlier.
    for (uint32_t i = 10; i < 20; ++i) {
        ASSERT_EQ(kOk, d->setLight(i, light));
        d->lightEnable(i, true);
    }
    ASSERT_EQ(kOk, d->getLight(12, read));
    EXPECT_EQ(light, read);
    d->setVertexFormat(kFvfXyz);
    const float vertices[9] = {};
    // The stride of 12 bytes is three floats; 11 lights are on, but the draw records only
    // kMaxActiveLights.
    ASSERT_EQ(kOk, d->drawPrimitiveUp(kPrimTriangleList, 1, vertices, 12));
    EXPECT_EQ(kMaxActiveLights, d->draws().back().lights);
    d->setRenderState(kRsLighting, 0);
    ASSERT_EQ(kOk, d->drawPrimitiveUp(kPrimTriangleList, 1, vertices, 12));
    EXPECT_EQ(0u, d->draws().back().lights) << "no lights while lighting is off";
}

TEST(DeviceLightsTest, TheWorldIsWorldMatrixZeroOfTheBlendPalette)
{
    auto d = createNullDevice({64, 64, true, false});
    // Uniform scale 2 with the translation 5, 6, 7 in elements 12 to 14. Reading element 12 back
    // through worldMatrix(0) shows that kTransformWorld writes the same slot.
    float m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
    ASSERT_EQ(kOk, d->setTransform(kTransformWorld, m));
    float read[16];
    ASSERT_EQ(kOk, d->getTransform(worldMatrix(0), read));
    EXPECT_FLOAT_EQ(5.0f, read[12]);
    // worldMatrix(255) is the last valid index; 256 is refused, as is an unknown transform id such
    // as 1.
    ASSERT_EQ(kOk, d->setTransform(worldMatrix(255), m));
    EXPECT_EQ(kErrInvalidCall, d->setTransform(worldMatrix(256), m));
    EXPECT_EQ(kErrInvalidCall, d->getTransform(worldMatrix(256), read));
    EXPECT_EQ(kErrInvalidCall, d->setTransform(1, m));
}

TEST(DeviceLightsTest, ShaderConstantsStayInsideTheirRegisters)
{
    auto d = createNullDevice({64, 64, true, false});
    const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Two registers from 94 fit and two from 95 do not, so 95 is the last register. A start of
    // 0xFFFFFFFF with count 1 is refused as well.
    EXPECT_EQ(kOk, d->setVertexShaderConstant(94, values, 2));
    EXPECT_EQ(kErrInvalidCall, d->setVertexShaderConstant(95, values, 2));
    EXPECT_EQ(kErrInvalidCall, d->setVertexShaderConstant(0xFFFFFFFFu, values, 1));
    // Start 96 is past the end even with a count of 0, and a null source is an invalid call.
    EXPECT_EQ(kErrInvalidCall, d->setVertexShaderConstant(96, values, 0));
    EXPECT_EQ(kErrInvalidCall, d->setVertexShaderConstant(0, nullptr, 1));
    float read[4];
    ASSERT_EQ(kOk, d->getVertexShaderConstant(95, read, 1));
    // Register 95 holds 5 to 8, the second group of four floats written at 94.
    EXPECT_FLOAT_EQ(5.0f, read[0]);
    // An unknown shader handle is refused and the current shader stays 0.
    EXPECT_EQ(kErrInvalidCall, d->setVertexShader(77)) << "no such shader";
    EXPECT_EQ(0u, d->getVertexShader());
}

} // namespace
