// The vertex-shader resource on the recording device: the device shader made
// from the file's tokens, dropped by unload and made again by load; a
// function the device refuses leaves a resource without one; an unreadable
// file fails the construction.
#include "support/graphics/BatchTestSupport.h"

#include "graphics/GraphicsDebug.h"
#include "graphics/MeshFiles.h"
#include "graphics/Shader.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::platform::gpu;
using namespace batchTest;

namespace
{

// Each test gets a fresh graphics fixture, a file reader that serves the graphicsTest::files() map
// the tests fill, and a listener that appends every graphics debug line to log. TearDown clears
// all three, so no files or hooks leak into later tests.
class ShaderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        f.create();
        setMeshFileReader(graphicsTest::readFile);
        setGraphicsDebugListener(
            [this](std::string_view line) { log += std::string(line) + "\n"; });
    }
    void TearDown() override
    {
        setGraphicsDebugListener(nullptr);
        setMeshFileReader(nullptr);
        graphicsTest::files().clear();
    }
    graphicsTest::sGraphicsFixture f;
    std::string log;
};

TEST_F(ShaderTest, TheDeviceShaderFollowsUnloadAndLoad)
{
    // The shader is built from a path, so its bytes come through the reader set in SetUp. A path
    // missing from files() makes construction throw, as the last test shows.
    graphicsTest::files()["fx/pass.vsh"] = bytesOf(passthroughShader());
    cShader shader("fx/pass.vsh");
    EXPECT_EQ(RESOURCE_SHADER, shader.getType());
    uint32_t first = shader.getHandle();
    // A handle of 0 means there is no device shader. The assertion stops the test here because
    // every later step uses this handle.
    ASSERT_NE(0u, first);
    EXPECT_EQ(bytesOf(passthroughShader()), shader.getCode());
    iDevice& device = *f.graphics->getDevice();
    EXPECT_EQ(kOk, device.setVertexShader(first));

    shader.unload();
    EXPECT_EQ(0u, shader.getHandle());
    // After unload, the device rejects the old handle with kErrInvalidCall instead of reusing it.
    EXPECT_EQ(kErrInvalidCall, device.setVertexShader(first)) << "the device shader is gone";
    EXPECT_EQ(0u, device.getVertexShader()) << "deleting the bound shader unbinds it";
    // A second unload on a shader that is already unloaded comes before load. The checks that
    // follow show it can still be rebuilt from the code it kept.
    shader.unload();
    shader.load();
    EXPECT_NE(0u, shader.getHandle());
    EXPECT_EQ(kOk, device.setVertexShader(shader.getHandle()));
}

TEST_F(ShaderTest, ARefusedFunctionLeavesAResourceWithoutDeviceShader)
{
    // These are four codes the device must refuse: an empty code, the tokens named pixelShader, a
    // program whose only move writes input 5 to an attribute output and never the position, and
    // the passthrough shader cut three bytes short at its end.
    std::vector<uint32_t> pixelShader = {0xFFFF0101u, 0x0000FFFFu};
    std::vector<uint32_t> noPosition = {tokens::versionToken(1, 1), tokens::kOpMov,
                                        dst(tokens::kRegAttributeOut, 0), src(tokens::kRegInput, 5),
                                        tokens::kEndToken};
    std::vector<uint8_t> ragged = bytesOf(passthroughShader());
    ragged.erase(ragged.end() - 3, ragged.end());
    const std::vector<std::vector<uint8_t>> refused = {
        {}, bytesOf(pixelShader), bytesOf(noPosition), ragged};
    for (const auto& code : refused) {
        // This constructor takes the code directly, so the file reader plays no part.
        cShader shader("fx/bad.vsh", code);
        EXPECT_EQ(0u, shader.getHandle());
        // The code is kept as given even when the device refuses it.
        EXPECT_EQ(code, shader.getCode());
    }
    // The log must hold both the specific reason and a refusal line naming the file.
    EXPECT_NE(std::string::npos, log.find("never writes oPos")) << log;
    EXPECT_NE(std::string::npos, log.find("'fx/bad.vsh' was refused")) << log;
}

TEST_F(ShaderTest, AnUnreadableFileFailsTheConstruction)
{
    // The failure is a thrown const char*, not a shader with handle 0. An exception of any other
    // type would escape this catch and fail the test.
    try {
        cShader shader("fx/missing.vsh");
        FAIL() << "constructed";
    } catch (const char* text) {
        EXPECT_STREQ("Unexpected end of source", text);
    }
}

} // namespace
