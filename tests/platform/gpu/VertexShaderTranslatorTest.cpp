// Vertex declarations and vertex-shader functions as the devices read them:
// the engine's declaration, declarations and functions that must be refused
// (each with its reason), and random token streams that must never crash.
#include "platform/gpu/VertexShaderTranslator.h"
#include "GpuDevice.h"
#include "platform/gpu/ShaderTokens.h"
#include "support/platform/gpu/ShaderTestTokens.h"

#include <gtest/gtest.h>

#include <random>

using namespace Engine::platform::gpu;
using namespace Engine::platform::gpu::shader;
using namespace shaderTest;

namespace
{

// version, m4x4 oPos v0 c0, the body, end.
std::vector<uint32_t> function(std::vector<uint32_t> body, uint32_t version = versionToken(1, 1))
{
    // Every function begins with the position write, so a refusal tested through it comes from the
    // body or the version; version lets a case replace the first token.
    std::vector<uint32_t> t = {version, kOpM4x4, dst(kRegRasterOut, kRasterPosition),
                               src(kRegInput, 0), src(kRegConst, 0)};
    t.insert(t.end(), body.begin(), body.end());
    t.push_back(kEndToken);
    return t;
}

// A parse failure marks the calling test failed but still returns the declaration as far as it was
// filled.
sVertexDeclaration engineDeclaration()
{
    sVertexDeclaration d;
    std::string error;
    EXPECT_TRUE(parseVertexDeclaration(kDeclaration.data(), kDeclaration.size(), d, error));
    return d;
}

TEST(VertexShaderTranslatorTest, TheEngineDeclarationIsTheQuadVertex)
{
    sVertexDeclaration d = engineDeclaration();
    // Register 0 at offset 0, colour register 5 at 12 and register 7 at 16, with a 24-byte stride:
    // the layout the device tests draw from.
    ASSERT_EQ(3u, d.elements.size());
    EXPECT_EQ(0u, d.elements[0].reg);
    EXPECT_EQ(0u, d.elements[0].offset);
    EXPECT_EQ(5u, d.elements[1].reg);
    EXPECT_EQ(uint32_t(kDeclColor), d.elements[1].type);
    EXPECT_EQ(12u, d.elements[1].offset);
    EXPECT_EQ(7u, d.elements[2].reg);
    EXPECT_EQ(16u, d.elements[2].offset);
    EXPECT_EQ(24u, d.stride);

    // Skips move the offsets; constants come along with their values.
    const uint32_t withMore[] = {declStream(0),
                                 declSkip(2),
                                 declRegister(3, kDeclUbyte4),
                                 (kDeclConstMem << kDeclTypeShift) | (1u << kDeclConstCountShift) |
                                     9u,
                                 0x3F800000u,
                                 0,
                                 0,
                                 0x40000000u,
                                 kDeclEndToken};
    sVertexDeclaration more;
    std::string error;
    ASSERT_TRUE(parseVertexDeclaration(withMore, std::size(withMore), more, error)) << error;
    // The skip of two dwords moves register 3 to byte 8; its four-byte ubyte4 brings the stride to
    // 12. The constant token asks for one register, c9, and the four dwords after it are its
    // values, read back as 1 at x and 2 at w.
    EXPECT_EQ(8u, more.elements[0].offset);
    EXPECT_EQ(12u, more.stride);
    ASSERT_EQ(1u, more.constants.size());
    EXPECT_EQ(9u, more.constants[0].first);
    EXPECT_FLOAT_EQ(1.0f, more.constants[0].second[0]);
    EXPECT_FLOAT_EQ(2.0f, more.constants[0].second[3]);
}

TEST(VertexShaderTranslatorTest, BrokenDeclarationsAreRefused)
{
    // Among them: one with no end token, one declaring register 0 twice, one with an unknown type
    // 9, one announcing two constants but giving two dwords of values, and one placing two
    // constants at 95 with no values and no end.
    const std::vector<std::vector<uint32_t>> cases = {
        {declStream(0), declRegister(0, kDeclFloat3)},
        {declStream(1), declRegister(0, kDeclFloat3), kDeclEndToken},
        {declStream(0) | kDeclTessellatorStreamBit, kDeclEndToken},
        {declStream(0), declRegister(0, kDeclFloat3), declRegister(0, kDeclFloat2), kDeclEndToken},
        {declStream(0), declRegister(0, 9), kDeclEndToken},
        {declStream(0), (kDeclConstMem << kDeclTypeShift) | (2u << kDeclConstCountShift), 0, 0,
         kDeclEndToken},
        {declStream(0), (kDeclConstMem << kDeclTypeShift) | (2u << kDeclConstCountShift) | 95u},
        {declStream(0), kDeclTessellator << kDeclTypeShift, kDeclEndToken},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        sVertexDeclaration d;
        std::string error;
        // Only refusal and a non-empty reason are checked here, not the reason's wording.
        EXPECT_FALSE(parseVertexDeclaration(cases[i].data(), cases[i].size(), d, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(VertexShaderTranslatorTest, FunctionsOutsideVersionOneOneAreRefusedWithTheReason)
{
    const sVertexDeclaration d = engineDeclaration();
    struct sCase {
        const char* what;
        std::vector<uint32_t> tokens;
        const char* reason;
    };
    // The reason is matched as a substring, so the full message may say more. In a comment past
    // the end, the comment's size of 50 runs beyond the three tokens given; a cut instruction, mad
    // with one source of three, is reported as having no end token.
    const sCase cases[] = {
        {"empty", {}, "empty function"},
        {"a pixel shader", function({}, 0xFFFF0101u), "not a version 1.0 or 1.1"},
        {"version 2.0", function({}, versionToken(2, 0)), "not a version 1.0 or 1.1"},
        {"no end", {versionToken(1, 1)}, "no end token"},
        {"lrp", function({kOpLrp, r0, src(kRegTemp, 1), src(kRegTemp, 2), src(kRegTemp, 3)}),
         "not part of version 1.1"},
        {"an unknown opcode", function({300, r0}), "not part of version 1.1"},
        {"r12", function({kOpMov, dst(kRegTemp, 12), src(kRegInput, 0)}), "temporary register"},
        {"c96", function({kOpMov, r0, src(kRegConst, 96)}), "constant register"},
        {"v16", function({kOpMov, r0, src(kRegInput, 16)}), "input register"},
        {"oT8", function({kOpMov, dst(kRegTexCoordOut, 8), src(kRegInput, 0)}),
         "texture coordinate output"},
        {"oD2", function({kOpMov, dst(kRegAttributeOut, 2), src(kRegInput, 0)}), "colour output"},
        {"reading an output", function({kOpMov, r0, src(kRegAttributeOut, 0)}), "cannot be read"},
        {"writing an input", function({kOpMov, dst(kRegInput, 0), src(kRegInput, 0)}),
         "cannot be written"},
        {"relative temporaries", function({kOpMov, r0, src(kRegTemp, 1) | kRelativeAddress}),
         "relatively"},
        {"a bias modifier", function({kOpMov, r0, src(kRegTemp, 1) | (2u << kSourceModifierShift)}),
         "only negation"},
        {"saturation", function({kOpMov, r0 | (1u << 20), src(kRegTemp, 1)}), "result modifiers"},
        {"an empty mask", function({kOpMov, dst(kRegTemp, 0, 0), src(kRegTemp, 1)}),
         "empty write mask"},
        {"add into a0",
         function({kOpAdd, dst(kRegAddress, 0, 1), src(kRegTemp, 1), src(kRegTemp, 1)}),
         "only mov"},
        {"a0.y", function({kOpMov, dst(kRegAddress, 0, 2), src(kRegTemp, 1)}), "only a0.x"},
        {"m4x3 into w only",
         function({kOpM4x3, dst(kRegTemp, 0, 8), src(kRegInput, 0), src(kRegConst, 4)}),
         "selects nothing"},
        {"a matrix past the constants",
         function({kOpM4x4, r0, src(kRegInput, 0), src(kRegConst, 94)}),
         "past the constant registers"},
        {"no position",
         {versionToken(1, 1), kOpMov, dst(kRegAttributeOut, 0), src(kRegInput, 5), kEndToken},
         "never writes oPos"},
        {"a comment past the end",
         {versionToken(1, 1), (50u << kCommentSizeShift) | kOpComment, 0},
         "comment runs past"},
        {"a parameter for an instruction", function({src(kRegTemp, 0)}), "parameter token"},
        {"an instruction for a parameter", function({kOpMov, kOpMov, src(kRegTemp, 0)}),
         "where a destination"},
        {"a cut instruction", {versionToken(1, 1), kOpMad, r0, src(kRegTemp, 1)}, "no end token"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string glsl, error;
        EXPECT_FALSE(translateVertexShader(c.tokens.data(), c.tokens.size(), d, glsl, error));
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
    }

    // 128 movs after the position write make 129 instructions, refused for having too many.
    std::vector<uint32_t> tooLong;
    for (int i = 0; i < 128; ++i)
        tooLong.insert(tooLong.end(), {kOpMov, r0, src(kRegInput, 0)});
    std::string glsl, error;
    auto longFunction = function(tooLong);
    EXPECT_FALSE(translateVertexShader(longFunction.data(), longFunction.size(), d, glsl, error));
    EXPECT_NE(std::string::npos, error.find("more instructions")) << error;
}

TEST(VertexShaderTranslatorTest, CommentsAreSkippedAndTheGlslNamesTheRegisters)
{
    const sVertexDeclaration d = engineDeclaration();
    // The comment of size 2 is followed by its two data dwords, which must be skipped rather than
    // read as an instruction; nop adds an instruction with no parameters.
    const auto tokens =
        function({(2u << kCommentSizeShift) | kOpComment, 0x41424344u, 0, kOpMov,
                  dst(kRegTexCoordOut, 0, 3), src(kRegInput, 7), kOpMov, dst(kRegAttributeOut, 0),
                  src(kRegConst, 4) | kRelativeAddress, kOpNop});
    std::string glsl, error;
    ASSERT_TRUE(translateVertexShader(tokens.data(), tokens.size(), d, glsl, error)) << error;
    // Declared inputs become attributes named after their register, and v0 is copied from its
    // attribute before use; relative constant reads go through zdConst with a0.x plus the base.
    EXPECT_NE(std::string::npos, glsl.find("layout(location = 5) in vec4 aV5;"));
    EXPECT_NE(std::string::npos, glsl.find("oT0.xy = (v7).xy;"));
    EXPECT_NE(std::string::npos, glsl.find("zdConst(a0.x + 4)"));
    EXPECT_NE(std::string::npos, glsl.find("vec4 v0 = aV0;"));
}

TEST(VertexShaderTranslatorTest, BothDevicesRefuseWhatTheTranslatorRefuses)
{
    // The null device runs the same translation, so its accepting or refusing stands for both
    // devices.
    auto device = createNullDevice({64, 64, true, false});
    const auto good = function({});
    const auto bad = function({kOpMov, dst(kRegTemp, 12), src(kRegInput, 0)});
    uint32_t handle = 0;
    std::string why;
    EXPECT_EQ(kOk, device->createVertexShader(kDeclaration.data(), kDeclaration.size(), good.data(),
                                              good.size(), handle, &why));
    // A created shader gets a nonzero handle; a refused one leaves its output at 0 and reports the
    // translator's reason through why.
    EXPECT_NE(0u, handle);
    uint32_t other = 0;
    EXPECT_EQ(kErrInvalidCall, device->createVertexShader(kDeclaration.data(), kDeclaration.size(),
                                                          bad.data(), bad.size(), other, &why));
    EXPECT_EQ(0u, other);
    EXPECT_NE(std::string::npos, why.find("temporary register"));
    // A vertex narrower than the declaration is not drawn from.
    EXPECT_EQ(kOk, device->setVertexShader(handle));
    // Three vertices of five floats, a 20-byte stride, are narrower than the 24-byte declaration,
    // so the draw is refused before any vertex is read.
    const float vertices[3 * 5] = {};
    EXPECT_EQ(kErrInvalidCall, device->drawPrimitiveUp(kPrimTriangleList, 1, vertices, 20));
    EXPECT_EQ(kOk, device->deleteVertexShader(handle));
    // A deleted handle is refused when deleted again.
    EXPECT_EQ(kErrInvalidCall, device->deleteVertexShader(handle));
}

TEST(VertexShaderTranslatorTest, RandomTokensNeverCrash)
{
    const sVertexDeclaration d = engineDeclaration();
    const uint32_t interesting[] = {kEndToken,
                                    versionToken(1, 1),
                                    kOpMov,
                                    kOpM4x4,
                                    kOpDp4,
                                    kOpMad,
                                    kOpComment | (3u << kCommentSizeShift),
                                    dst(kRegRasterOut, 0),
                                    dst(kRegTemp, 3, 5),
                                    src(kRegConst, 95) | kRelativeAddress,
                                    src(kRegInput, 15, 0x1B),
                                    registerToken(kRegAddress, 0),
                                    kDeclEndToken};
    // A fixed seed makes every run feed the same 20000 streams.
    std::mt19937 random(3);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        // A valid start, so that the random part reaches past the first checks.
        std::vector<uint32_t> tokens = {versionToken(1, 1), kOpM4x4,
                                        dst(kRegRasterOut, kRasterPosition), src(kRegInput, 0),
                                        src(kRegConst, 0)};
        // Up to 23 tokens follow the prefix, each either from the interesting list or raw random
        // bits, so token kinds the translator tests for turn up often.
        int n = int(random() % 24);
        for (int i = 0; i < n; ++i)
            tokens.push_back(random() % 2 ? interesting[random() % std::size(interesting)]
                                          : uint32_t(random()));
        std::string glsl, error;
        if (translateVertexShader(tokens.data(), tokens.size(), d, glsl, error))
            ++accepted;
        sVertexDeclaration parsed;
        // The declaration parser gets the same junk; only the absence of a crash is checked.
        parseVertexDeclaration(tokens.data(), tokens.size(), parsed, error);
    }
    // The prefix carries no end token, so a stream is accepted only when the random part supplies
    // one; at least one must pass, or the random part never got beyond the first checks.
    EXPECT_GT(accepted, 0);
}

} // namespace
