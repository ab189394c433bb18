// Translated vertex shaders on OpenGL: each instruction of version 1.1 runs
// on constants and writes its result as the vertex colour, which is read back
// from the frame and compared with the value the instruction defines.
#include "support/platform/gpu/GlTestDevice.h"
#include "support/platform/gpu/ShaderTestTokens.h"

#include <cmath>
#include <functional>

using namespace Engine::platform::gpu;
using namespace Engine::platform::gpu::shader;
using namespace shaderTest;

namespace
{

// The layout is 12 bytes of position, a 4-byte colour at offset 12 and two floats at offset 16, 24
// bytes in all, the offsets and stride the engine declaration is shown to parse to elsewhere in
// these tests.
struct sShaderVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// Packs four component selectors two bits each, x lowest: swizzle(0, 1, 2, 3) = 0 | 4 | 32 | 192 =
// 0xE4, the identity default of c() and temp(), and swizzle(3, 2, 1, 0) = 0x1B; a selector above 3
// would spill into its neighbour's bits.
constexpr uint32_t swizzle(int x, int y, int z, int w)
{
    return uint32_t(x | y << 2 | z << 4 | w << 6);
}
// A constant-register source token; negate marks the source as negated, which temp() cannot ask
// for.
uint32_t c(uint32_t n, uint32_t s = 0xE4, bool negate = false)
{
    return src(kRegConst, n, s, negate);
}
uint32_t temp(uint32_t n, uint32_t s = 0xE4)
{
    return src(kRegTemp, n, s);
}

using tVec = std::array<float, 4>;

// The constants every case reads: c4..c9.
const tVec kC4 = {0.5f, 0.25f, 0.125f, 0.75f};
const tVec kC5 = {0.25f, 0.5f, 0.75f, 0.5f};
const tVec kC6 = {0.125f, 0.25f, 0.0625f, 0.5f};
// Chosen for single cases: w = 4 gives rcp 0.25, and the fractions of 1.25, 2.75, -0.25 and 4 are
// 0.25, 0.75, 0.75 and 0, as the frc case expects.
const tVec kC7 = {1.25f, 2.75f, -0.25f, 4.0f};
const tVec kC8 = {1.0f, 1.0f, 1.0f, 1.0f};
// x = 2.7 rounds down to a0.x = 2, so c[a0.x + 4] is c6; y = 16 gives rsq 0.25; z = 1.5 feeds log;
// w = -1 gives exp 0.5 and a relative index below c0.
const tVec kC9 = {2.7f, 16.0f, 1.5f, -1.0f};

class GlVertexShaderTest : public glTest::cGlDeviceTest
{
  protected:
    // Returns before loading any constant when no device was made.
    void SetUp() override
    {
        cGlDeviceTest::SetUp();
        if (!device)
            return;
        // c0-c3: the transposed projection, as the device batches load it.
        float t[16];
        // Element (r, col) of t takes projection[col * 4 + r], so t[1] = projection[4]; the m4x4
        // prefix in run() reads these four rows from c0..c3.
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
                t[r * 4 + col] = projection[size_t(col * 4 + r)];
        device->setVertexShaderConstant(0, t, 4);
        const tVec constants[] = {kC4, kC5, kC6, kC7, kC8, kC9};
        // One register per call, so constants[i] lands in c(4 + i) and the names kC4..kC9 match
        // their registers.
        for (uint32_t i = 0; i < 6; ++i)
            device->setVertexShaderConstant(4 + i, constants[i].data(), 1);
    }

    // Runs the body (which leaves its result in r0) and returns the colour of
    // the vertex it wrote.
    tVec run(const std::vector<uint32_t>& body)
    {
        // The position write comes first so the quad lands on screen; the epilogue then copies r0
        // to colour output 0, which is what the pixel shows.
        std::vector<uint32_t> tokens = {versionToken(1, 1), kOpM4x4,
                                        dst(kRegRasterOut, kRasterPosition), src(kRegInput, 0),
                                        src(kRegConst, 0)};
        tokens.insert(tokens.end(), body.begin(), body.end());
        tokens.insert(tokens.end(), {kOpMov, dst(kRegAttributeOut, 0), temp(0), kEndToken});
        uint32_t handle = 0;
        // Receives the translator's reason on failure and is printed with the failed expectation.
        std::string why;
        EXPECT_EQ(kOk, device->createVertexShader(kDeclaration.data(), kDeclaration.size(),
                                                  tokens.data(), tokens.size(), handle, &why))
            << why;
        device->setVertexShader(handle);
        device->clear(kClearTarget, 0xFF000000, 0.0f, 0);
        const float s = float(kSize);
        // The quad covers the whole kSize square; its colour field is zero because the shader's
        // colour output replaces it.
        sShaderVertex v[4] = {
            {0, 0, 0, 0, 0, 0}, {s, 0, 0, 0, 1, 0}, {0, s, 0, 0, 0, 1}, {s, s, 0, 0, 1, 1}};
        EXPECT_EQ(kOk, device->drawPrimitiveUp(kPrimTriangleStrip, 2, v, sizeof(sShaderVertex)));
        // Each case creates and deletes its own shader, so no body's state reaches the next.
        device->deleteVertexShader(handle);
        return pixel(int(kSize / 2), int(kSize / 2));
    }
};

// A colour read back from the frame lies in [0, 1], so the expected value is clamped the same way:
// add gives w = 0.75 + 0.5 = 1.25, compared as 1.
tVec clamped(tVec v)
{
    for (float& f : v)
        f = std::fmin(1.0f, std::fmax(0.0f, f));
    return v;
}

TEST_F(GlVertexShaderTest, EveryInstructionComputesWhatItDefines)
{
    const auto dot3 = [](const tVec& a, const tVec& b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    const auto dot4 = [&](const tVec& a, const tVec& b) { return dot3(a, b) + a[3] * b[3]; };
    const auto all = [](float f) { return tVec{f, f, f, f}; };
    const auto each = [](const tVec& a, const tVec& b,
                         const std::function<float(float, float)>& op) {
        return tVec{op(a[0], b[0]), op(a[1], b[1]), op(a[2], b[2]), op(a[3], b[3])};
    };
    // Replicating selectors: 0x00, 0x55, 0xAA and 0xFF.
    const uint32_t xxxx = swizzle(0, 0, 0, 0), yyyy = swizzle(1, 1, 1, 1),
                   zzzz = swizzle(2, 2, 2, 2), wwww = swizzle(3, 3, 3, 3);
    struct sCase {
        const char* what;
        std::vector<uint32_t> body;
        tVec expected;
    };
    // In write masks, bits 1 and 3 (0xA) take y and w from c5 while x and z keep c4. The matrix
    // cases preload r0 so the masked-off components show (1 from c8, or -1 from negated c8.x,
    // clamped to 0). The last case adds c8 into w alone, so a zero read outside the constants
    // still yields alpha 1.
    const sCase cases[] = {
        {"mov", {kOpMov, r0, c(4)}, kC4},
        {"add", {kOpAdd, r0, c(4), c(5)}, each(kC4, kC5, [](float a, float b) { return a + b; })},
        {"sub", {kOpSub, r0, c(4), c(6)}, each(kC4, kC6, [](float a, float b) { return a - b; })},
        {"mul", {kOpMul, r0, c(4), c(5)}, each(kC4, kC5, [](float a, float b) { return a * b; })},
        {"mad",
         {kOpMad, r0, c(4), c(5), c(6)},
         each(each(kC4, kC5, [](float a, float b) { return a * b; }), kC6,
              [](float a, float b) { return a + b; })},
        {"dp3", {kOpDp3, r0, c(4), c(5)}, all(dot3(kC4, kC5))},
        {"dp4", {kOpDp4, r0, c(4), c(6)}, all(dot4(kC4, kC6))},
        {"min",
         {kOpMin, r0, c(4), c(5)},
         each(kC4, kC5, [](float a, float b) { return std::fmin(a, b); })},
        {"max",
         {kOpMax, r0, c(4), c(5)},
         each(kC4, kC5, [](float a, float b) { return std::fmax(a, b); })},
        {"slt", {kOpSlt, r0, c(4), c(5)}, tVec{0, 1, 1, 0}},
        {"sge", {kOpSge, r0, c(4), c(5)}, tVec{1, 0, 0, 1}},
        {"rcp of w", {kOpRcp, r0, c(7)}, all(0.25f)},
        {"rcp of a replicated x", {kOpRcp, r0, c(9, xxxx)}, all(1.0f / 2.7f)},
        {"rsq", {kOpRsq, r0, c(9, yyyy)}, all(0.25f)},
        {"exp", {kOpExp, r0, c(9)}, all(0.5f)},
        {"expp keeps the fraction in y",
         {kOpExpp, r0, c(7, xxxx), kOpMov, r0, temp(0, yyyy)},
         all(0.25f)},
        {"log", {kOpLog, r0, c(9, zzzz)}, all(std::log2(1.5f))},
        {"logp keeps the logarithm in z",
         {kOpLogp, r0, c(9, zzzz), kOpMov, r0, temp(0, zzzz)},
         all(std::log2(1.5f))},
        {"lit",
         {kOpLit, r0, c(4, swizzle(0, 1, 2, 2))},
         tVec{1.0f, 0.5f, std::pow(0.25f, 0.125f), 1.0f}},
        {"dst", {kOpDst, r0, c(4), c(5)}, tVec{1.0f, 0.25f * 0.5f, 0.125f, 0.5f}},
        {"frc", {kOpFrc, r0, c(7)}, tVec{0.25f, 0.75f, 0.75f, 0.0f}},
        {"m3x3",
         {kOpMov, r0, c(8), kOpM3x3, dst(kRegTemp, 0, 7), c(4), c(4)},
         tVec{dot3(kC4, kC4), dot3(kC4, kC5), dot3(kC4, kC6), 1.0f}},
        {"m4x3",
         {kOpMov, r0, c(8), kOpM4x3, dst(kRegTemp, 0, 7), c(6), c(4)},
         tVec{dot4(kC6, kC4), dot4(kC6, kC5), dot4(kC6, kC6), 1.0f}},
        {"m3x2",
         {kOpMov, r0, c(8, xxxx, true), kOpM3x2, dst(kRegTemp, 0, 3), c(6), c(4)},
         tVec{dot3(kC6, kC4), dot3(kC6, kC5), -1.0f, -1.0f}},
        {"negate and swizzle",
         {kOpAdd, r0, c(4, swizzle(3, 2, 1, 0), true), c(8)},
         tVec{0.25f, 0.875f, 0.75f, 0.5f}},
        {"write masks",
         {kOpMov, r0, c(4), kOpMov, dst(kRegTemp, 0, 0xA), c(5)},
         tVec{0.5f, 0.5f, 0.125f, 0.5f}},
        {"relative addressing rounds down",
         {kOpMov, dst(kRegAddress, 0, 1), c(9, xxxx), kOpMov, r0,
          src(kRegConst, 4) | kRelativeAddress},
         kC6},
        {"relative reads outside the constants are zero",
         {kOpMov, dst(kRegAddress, 0, 1), c(9, wwww), kOpMov, r0,
          src(kRegConst, 0) | kRelativeAddress, kOpAdd, dst(kRegTemp, 0, 8), temp(0), c(8)},
         tVec{0, 0, 0, 1}},
    };
    // Each failure is traced with the case's name, since all cases share one test.
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.what);
        expectColor(clamped(k.expected), run(k.body));
    }
}

} // namespace
