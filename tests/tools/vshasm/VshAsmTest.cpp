// The vertex-shader assembler: its tokens against the format's encoding
// worked out by hand, errors that name their line and write nothing, the same
// bytes on every run, and its output translated by the device and drawn on
// OpenGL like the fixed-function path, the build's own shaders included.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include "graphics/GraphicsDebug.h"
#include "graphics/Shader.h"
#include "platform/gpu/VertexShaderTranslator.h"
#include "support/graphics/BatchTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>

#if defined(ZD_HAVE_TOOLS)

// Declared by hand so that `posix_spawn` can hand the test's own environment to the assembler.
extern char** environ;

namespace
{

using namespace contenttest;

// The build's data tree, where the `passthrough.vsh` and `tint.vsh` shaders used by the pixel test
// are read from.
const std::filesystem::path shaderDataDir = zdtest::builtDataDir();

// Runs the assembler on the source; the exit code, with stderr in errors.
int assemble(const TempDir& dir, const std::string& source, std::string* errors = nullptr)
{
    // The file names are fixed, so each call needs its own `TempDir`. The error test relies on
    // this: it checks that `shader.vsh` is absent in the same directory the failing run used.
    const auto input = dir.path() / "shader.vsa";
    const auto output = dir.path() / "shader.vsh";
    const auto log = dir.path() / "stderr.txt";
    // The temporary stream is flushed and closed at the end of this statement, so the source is on
    // disk before the child starts.
    std::ofstream(input, std::ios::binary) << source;
    std::vector<std::string> args = {zdtest::vshasmProgram(), input.string(), output.string()};
    // `argv` points into the strings of `args`, so `args` must stay alive until `posix_spawn`
    // returns. `posix_spawn` needs the list to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptor 2 is opened onto the log, created or truncated. Stderr is captured
    // even when the caller passes no `errors`.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // If the spawn itself fails, `waitpid` is never called and `status` keeps this starting value.
    int status = -1;
    if (posix_spawn(&pid, zdtest::vshasmProgram(), &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (errors != nullptr) {
        auto bytes = readBytes(log);
        errors->assign(bytes.begin(), bytes.end());
    }
    // Only a normal exit yields its code. A child ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Packs little-endian 32-bit words; for example, bytes 01 01 FE FF give 0xFFFE0101. Because the
// loop needs `i + 3 < size`, a trailing 1 to 3 bytes is dropped.
std::vector<uint32_t> words(const std::vector<uint8_t>& bytes)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        out.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 |
                      uint32_t(bytes[i + 2]) << 16 | uint32_t(bytes[i + 3]) << 24);
    return out;
}

// Uses `EXPECT` rather than `ASSERT`, so a failed assembly is reported with its stderr as the
// message while the caller still gets whatever output words were read.
std::vector<uint32_t> assembled(const std::string& source)
{
    TempDir dir;
    std::string errors;
    EXPECT_EQ(0, assemble(dir, source, &errors)) << errors;
    return words(readBytes(dir.path() / "shader.vsh"));
}

TEST(VshAsm, ThePassThroughShaderIsTheDocumentedTokens)
{
    // The source mixes `;` and `//` comments and a blank line; none of them may add tokens.
    const auto tokens = assembled("; the quad vertex\n"
                                  "vs.1.1\n"
                                  "\n"
                                  "m4x4 oPos, v0, c0   // position\n"
                                  "mov oD0, v5\n"
                                  "mov oT0.xy, v7\n");
    // The stream opens with the version token. Each instruction is then an opcode token, one
    // destination token and one token per source, and 0x0000FFFF closes the stream.
    const std::vector<uint32_t> expected = {
        0xFFFE0101,                                     // version 1.1
        0x00000014, 0xC00F0000, 0x90E40000, 0xA0E40000, // m4x4 oPos, v0, c0
        0x00000001, 0xD00F0000, 0x90E40005,             // mov oD0, v5
        0x00000001, 0xE0030000, 0x90E40007,             // mov oT0.xy, v7
        0x0000FFFF,                                     // end
    };
    EXPECT_EQ(expected, tokens);
}

TEST(VshAsm, OperandsEncodeTheirSwizzlesMasksModifiersAndAddressing)
{
    struct sCase {
        const char* line;
        std::vector<uint32_t> tokens;
    };
    // Cases that should encode identically are paired on purpose. The address register may come
    // before or after the offset, as in `c[a0.x + 8]` and `c[ 8+a0.x ]`; colour letters like
    // `.bgra` and `.rg` work as swizzles; upper-case `LIT` and `R11` are accepted; `c95` is the
    // highest constant.
    const sCase cases[] = {
        {"mov oD0, -v5.bgra", {0x00000001, 0xD00F0000, 0x91C60005}},
        {"add r1.xz, c[a0.x + 8], r2.y", {0x00000002, 0x80050001, 0xA0E42008, 0x80550002}},
        {"sub r1.xz, c[ 8+a0.x ], -r2.rg", {0x00000003, 0x80050001, 0xA0E42008, 0x81540002}},
        {"mov a0.x, r0.x", {0x00000001, 0xB0010000, 0x80000000}},
        {"dp3 oT1.xy, v7.xyzz, c95", {0x00000008, 0xE0030001, 0x90A40007, 0xA0E4005F}},
        {"rcp oFog, r3.w", {0x00000006, 0xC00F0001, 0x80FF0003}},
        {"expp r0.y, c1.x", {0x0000004E, 0x80020000, 0xA0000001}},
        {"LIT oD1, R11", {0x00000010, 0xD00F0001, 0x80E4000B}},
        {"m3x2 oPts, v1, c[a0.x]", {0x00000018, 0xC00F0002, 0x90E40001, 0xA0E42000}},
        {"nop", {0x00000000}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Every case follows the version token and the four-token `m4x4`, so its tokens start at
        // index 5 and the end token comes last. Hence the size of 6 plus the case's count. The
        // header uses the `vs_1_1` spelling, which must be accepted alongside `vs.1.1`.
        auto tokens = assembled(std::string("vs_1_1\nm4x4 oPos, v0, c0\n") + c.line + "\n");
        ASSERT_EQ(6u + c.tokens.size(), tokens.size());
        EXPECT_EQ(c.tokens, std::vector<uint32_t>(tokens.begin() + 5, tokens.end() - 1));
    }
}

TEST(VshAsm, ErrorsNameTheirLineAndWriteNothing)
{
    struct sCase {
        const char* source;
        const char* message;
    };
    // Together with the earlier cases, these bound the register ranges: `r12` fails where `R11`
    // passed, and `c[96]` fails where `c95` passed. The `'opos'` message shows that register names
    // are reported in lower case. `vs.2.0` counts as a missing version.
    const sCase cases[] = {
        {"", "1: the shader is empty"},
        {"mov r0, v0\n", "1: the shader must begin with its version"},
        {"vs.2.0\n", "1: the shader must begin with its version"},
        {"vs.1.1\n\nfoo r0, v0\n", "3: unknown instruction 'foo'"},
        {"vs.1.1\nmov r12, v0\n", "2: temporary register 'r12' out of range"},
        {"vs.1.1\nmov r0, c[96]\n", "2: constant register 96 out of range"},
        {"vs.1.1\nmov r0.yx, v0\n", "2: bad write mask '.yx'"},
        {"vs.1.1\nmov r0, v0.xyzwx\n", "2: bad swizzle '.xyzwx'"},
        {"vs.1.1\nmov v0, r0\n", "2: 'v0' cannot be written"},
        {"vs.1.1\nmov r0, oPos\n", "2: 'opos' cannot be read"},
        {"vs.1.1\nadd a0.x, r0, r0\n", "2: only mov writes a0"},
        {"vs.1.1\nmov a0.y, r0\n", "2: only a0.x can be written"},
        {"vs.1.1\nmov r0\n", "2: 'mov' takes 2 operands"},
        {"vs.1.1\nmov -r0, v0\n", "2: a destination cannot be negated"},
        {"vs.1.1\nmov r0, q4\n", "2: unknown register 'q4'"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.source);
        TempDir dir;
        std::string errors;
        // Each error must exit with exactly 1. It must also leave no output file, checked in a
        // fresh directory so that no earlier file can mask a partial write.
        EXPECT_EQ(1, assemble(dir, c.source, &errors));
        EXPECT_NE(std::string::npos, errors.find(c.message)) << errors;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "shader.vsh"));
    }
}

TEST(VshAsm, EveryInstructionAssemblesAndTranslates)
{
    // Uses each opcode at least once, including relative addressing, `oFog` and a masked `oT0`.
    // The point is that the translator accepts every kind of token the assembler emits.
    const std::string source = "vs.1.1\n"
                               "m4x4 oPos, v0, c0\n"
                               "mov r0, v5\nadd r1, r0, c4\nsub r1, r1, -c5.x\nmad r2, r0, r1, c6\n"
                               "mul r3, r2, r2\nrcp r4.x, r3.y\nrsq r4.y, r3.z\ndp3 r5.x, r0, r1\n"
                               "dp4 r5.y, r0, r1\nmin r6, r0, r1\nmax r6, r6, r2\nslt r7, r0, r1\n"
                               "sge r7, r7, r0\nexp r8.x, r0.x\nlog r8.y, r0.y\nexpp r8.z, r0.z\n"
                               "logp r8.w, r0.w\nlit r9, r0\ndst r10, r0, r1\nfrc r11.xy, r0\n"
                               "m4x3 r1.xyz, r0, c8\nm3x4 r2, r0, c12\nm3x3 r3.xyz, r0, c16\n"
                               "m3x2 r4.xy, r0, c20\nmov a0.x, r0.x\nmov oD0, c[a0.x + 30]\n"
                               "mov oD1, r9\nmov oT0.xy, v7\nmov oFog, r8.x\nnop\n";
    const auto tokens = assembled(source);
    using namespace Engine::platform::gpu;
    using namespace Engine::platform::gpu::shader;
    // Declares stream 0 with registers `v0`, `v5` and `v7`, exactly the inputs the source reads.
    const uint32_t declaration[] = {declStream(0), declRegister(0, kDeclFloat3),
                                    declRegister(5, kDeclColor), declRegister(7, kDeclFloat2),
                                    kDeclEndToken};
    sVertexDeclaration d;
    std::string glsl, error;
    // An `ASSERT`, because translating against a declaration that failed to parse would only add
    // noise.
    ASSERT_TRUE(parseVertexDeclaration(declaration, std::size(declaration), d, error));
    EXPECT_TRUE(translateVertexShader(tokens.data(), tokens.size(), d, glsl, error)) << error;
}

TEST(VshAsm, SameSourceGivesSameBytes)
{
    // Each `assembled` call runs in its own temporary directory, so this compares two independent
    // runs byte for byte.
    const std::string source = "vs.1.1\nm4x4 oPos, v0, c0\nmul oD0, v5, c4\n";
    EXPECT_EQ(assembled(source), assembled(source));
}

// The build's own shaders and freshly assembled ones, drawn on OpenGL.
class VshAsmPixels : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The offscreen video driver lets a context be created without a window. The `1`
        // overwrites any value already set.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string why;
        // Collects the graphics debug lines so the skip message can say why no context was made.
        // The lambda captures `why` by reference, so the listener is removed on both paths before
        // `why` goes out of scope.
        Engine::setGraphicsDebugListener(
            [&why](std::string_view line) { why += std::string(line) + " "; });
        try {
            // `create` reports a missing OpenGL context by throwing a C string, which turns into a
            // skip.
            f.create(true);
        } catch (const char* message) {
            Engine::setGraphicsDebugListener(nullptr);
            GTEST_SKIP() << "no OpenGL context: " << message << " " << why;
        }
        Engine::setGraphicsDebugListener(nullptr);
    }

    // Draws one quad, through `shader` or through the fixed-function path when it is null, then
    // reads the back buffer as BGRA.
    std::vector<uint8_t> frame(Engine::cShader* shader, const Engine::sQuad& base,
                               Engine::cTexture* texture,
                               const std::vector<Engine::sShaderConstant>* constants = nullptr)
    {
        Engine::sQuad q = base;
        q.shader = shader;
        q.shaderConstants = constants;
        f.graphics->beginFrame();
        f.graphics->drawQuad(q, texture, 0);
        f.graphics->renderFrame();
        std::vector<uint8_t> bgra;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(f.graphics->getDevice()->readBackBuffer(bgra, w, h));
        // Kept so callers can index pixels in the returned buffer by row.
        width = w;
        return bgra;
    }

    graphicsTest::sGraphicsFixture f;
    uint32_t width = 0;
};

TEST_F(VshAsmPixels, AssembledShadersDrawLikeTheFixedFunctionPath)
{
    auto texture = batchTest::solidTexture(2, 2, 200, 100, 50);
    Engine::sQuad q = batchTest::quadAt(40, 40, 300, 200, 0xFF8080FF, 2);
    // Giving one corner a different colour and alpha makes the quad a gradient, so the
    // interpolation of `oD0` is compared as well as a flat colour.
    q.corners[3].color = 0x80FF0000;
    const auto fixed = frame(nullptr, q, texture.get());

    TempDir dir;
    ASSERT_EQ(0, assemble(dir, "vs.1.1\nm4x4 oPos, v0, c0\nmov oD0, v5\nmov oT0.xy, v7\n"));
    // Both the freshly assembled shader and the build's `passthrough.vsh` must match the
    // fixed-function frame.
    for (const auto& file :
         {dir.path() / "shader.vsh", shaderDataDir / "shaders" / "passthrough.vsh"}) {
        SCOPED_TRACE(file.string());
        Engine::cShader shader(file.filename().string(), readBytes(file));
        ASSERT_NE(0u, shader.getHandle());
        const auto shaded = frame(&shader, q, texture.get());
        ASSERT_EQ(fixed.size(), shaded.size());
        size_t differing = 0;
        for (size_t i = 0; i < fixed.size(); ++i)
            if (std::abs(int(fixed[i]) - int(shaded[i])) > 1)
                ++differing;
        EXPECT_EQ(0u, differing);
    }

    // The build's tint shader multiplies the vertex colour by c4.
    Engine::cShader tint("tint.vsh", readBytes(shaderDataDir / "shaders" / "tint.vsh"));
    ASSERT_NE(0u, tint.getHandle());
    const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    // One register starting at `c4`, holding half intensity with full alpha.
    std::vector<Engine::sShaderConstant> constants = {{4, half, 1}};
    const auto white = batchTest::quadAt(0, 0, 100, 100);
    const auto tinted = frame(&tint, white, nullptr, &constants);
    // Pixel (50, 50) of the 100 by 100 quad, at byte offset `(y * width + x) * 4`. Blue, green and
    // red should each be about 255 × 0.5 ≈ 128; alpha is not checked.
    const uint8_t* p = tinted.data() + (size_t(50) * width + 50) * 4;
    EXPECT_NEAR(128, p[0], 1);
    EXPECT_NEAR(128, p[1], 1);
    EXPECT_NEAR(128, p[2], 1);
}

} // namespace

#endif
