// The device's quad and mesh batches on the recording null device: the grid a
// quad is written as, which quads share a batch, the states each flag asks
// for, the stencil mask's two passes, the reserve as a limit, textures by
// name held until the frame is drawn, vertex shaders with their constants,
// lit meshes with their light configurations, and skinned meshes' palettes.
#include "support/graphics/BatchTestSupport.h"
#include "support/graphics/MeshTestFiles.h"

#include "graphics/Animation.h"
#include "graphics/GraphicsDebug.h"
#include "graphics/Mesh.h"
#include "graphics/Shader.h"
#include "resource/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;
using namespace Engine::platform::gpu;
using namespace batchTest;

namespace
{

// Mirrors the 24-byte quad vertex (three position floats, a packed colour, two texture
// coordinates), matching the stride the quad draws report. It does not fit mesh draws, whose
// stride is 20 or 48.
struct sVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// Shared fixture: SetUp routes graphics debug lines into log, and TearDown removes the listener so
// it never outlives the fixture it captures. Each test must call create() before touching g() or
// recorder(). Tests that change settings do so before create().
class BatchTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        setGraphicsDebugListener(
            [this](std::string_view line) { log += std::string(line) + "\n"; });
    }
    void TearDown() override { setGraphicsDebugListener(nullptr); }

    // Turns on vertex capture so each draw record carries the bytes it read. vertices() depends on
    // this.
    void create()
    {
        f.create();
        recorder().setCaptureVertices(true);
    }
    iRecordingDevice& recorder() { return f.recorder(); }
    cGraphics& g() { return *f.graphics; }

    // The vertices a draw read, in draw order.
    std::vector<sVertex> vertices(const sDrawRecord& draw)
    {
        // Whole vertices only: a byte count that is not a multiple of 24 drops its tail. memcpy
        // copies out of the byte buffer instead of casting it, so alignment does not matter.
        std::vector<sVertex> out(draw.vertices.size() / sizeof(sVertex));
        std::memcpy(out.data(), draw.vertices.data(), out.size() * sizeof(sVertex));
        return out;
    }

    std::unique_ptr<iMesh> squareMesh()
    {
        // The unique_ptr takes ownership of the raw pointer makeMesh returns. It must stay alive
        // until renderFrame, because sMeshInstance keeps only a raw pointer to it.
        return std::unique_ptr<iMesh>(makeMesh("square.mesh", meshTest::exampleMesh()));
    }

    graphicsTest::sGraphicsFixture f;
    // Collects every debug line for the whole test and is never cleared, so later finds also match
    // lines from earlier frames.
    std::string log;
};

TEST_F(BatchTest, AQuadIsWrittenAsItsGrid)
{
    create();
    struct sCase {
        int n;
        uint32_t vertices, indices, triangles;
    };
    // A grid of n x n cells has (n+1)^2 vertices, 2n^2 triangles and 6n^2 indices. For n = 3 that
    // is 16, 18 and 54; for n = 1 it is 4, 2 and 6. For an indexed draw, vertexCount holds the
    // index count.
    for (const sCase& c : {sCase{1, 4, 6, 2}, sCase{3, 16, 54, 18}}) {
        SCOPED_TRACE(c.n);
        g().beginFrame();
        g().drawQuad(quadAt(10, 20, 30, 60, 0xFFFFFFFF, c.n), nullptr, 0);
        auto batches = g().frameBatches();
        ASSERT_EQ(1u, batches.size());
        EXPECT_EQ(c.vertices, batches[0].vertexCount);
        EXPECT_EQ(c.triangles, batches[0].triangleCount);
        g().renderFrame();
        // Exactly one draw on the second pass shows the recorder keeps only the latest frame's
        // draws.
        ASSERT_EQ(1u, recorder().draws().size());
        const sDrawRecord& draw = recorder().draws()[0];
        EXPECT_TRUE(draw.indexed);
        EXPECT_EQ(c.triangles, draw.primitiveCount);
        EXPECT_EQ(c.indices, draw.vertexCount);
        EXPECT_EQ(uint32_t(kFvfQuad), draw.vertexFormat);
        EXPECT_EQ(24u, draw.stride);
    }
}

TEST_F(BatchTest, GridVerticesInterpolatePositionColourAndTexture)
{
    create();
    auto texture = solidTexture(4, 4, 255, 255, 255);
    // The colour 0 is overwritten per corner below. The last argument asks for a 2 x 2 grid: 9
    // vertices, 8 triangles, 24 indices.
    sQuad q = quadAt(0, 0, 100, 50, 0, 2);
    // A skewed quad: P3 is not P1 + P2 - P0.
    q.corners[3].x = 120;
    q.corners[3].y = 70;
    // Corner 0 is top-left, 1 top-right (x = 100), 2 bottom-left (y = 50) and 3 the skewed
    // bottom-right.
    q.corners[0].color = 0xFF000000;
    q.corners[1].color = 0xFFFF0000;
    q.corners[2].color = 0xFF00FF00;
    q.corners[3].color = 0xFF0000FF;
    q.left = 0.25f;
    q.right = 0.75f;
    q.top = 0.0f;
    q.bottom = 0.5f;
    g().beginFrame();
    g().drawQuad(q, texture.get(), 0);
    g().renderFrame();
    ASSERT_EQ(1u, recorder().draws().size());
    // Captured vertices come in index order, so a shared vertex appears once per triangle that
    // reads it: 8 triangles × 3 = 24 entries.
    auto vs = vertices(recorder().draws()[0]);
    ASSERT_EQ(24u, vs.size());
    // Triangle order of the first cell: (0,0), (1,0), (0,1), so the second
    // vertex read is row 1, column 0, and the sixth is row 1, column 1.
    const sVertex& centre = vs[5];
    // The centre is the plain average of the four corners. Colours average the same way with
    // rounding: 255 / 4 = 63.75 becomes 0x40 per channel. u is midway between left 0.25 and right
    // 0.75; v is midway between top 0 and bottom 0.5.
    EXPECT_FLOAT_EQ(0.25f * (0 + 100 + 0 + 120), centre.x);
    EXPECT_FLOAT_EQ(0.25f * (0 + 0 + 50 + 70), centre.y);
    EXPECT_EQ(0xFF404040u, centre.color) << "the four corner colours, a quarter each";
    EXPECT_FLOAT_EQ(0.5f, centre.u);
    EXPECT_FLOAT_EQ(0.25f, centre.v);
    const sVertex& rowOne = vs[1];
    // Row 1, column 0 is the midpoint of corners 0 and 2: y = 25. Green is halfway from 0 to 0xFF,
    // 127.5 rounded to 0x80. u stays at left.
    EXPECT_FLOAT_EQ(0.0f, rowOne.x);
    EXPECT_FLOAT_EQ(25.0f, rowOne.y);
    EXPECT_EQ(0xFF008000u, rowOne.color);
    EXPECT_FLOAT_EQ(0.25f, rowOne.u);
    EXPECT_EQ(0.0f, vs[0].z);
}

TEST_F(BatchTest, InFullScreenQuadsAreMappedIntoTheFourByThreeArea)
{
    f.settings.setSetting("graphics", "fullscreen", "1");
    create();
    ASSERT_TRUE(g().isFullscreen());
    g().beginFrame();
    g().drawQuad(quadAt(0, 0, 100, 50), nullptr, 0);
    // The flag splits the two quads into separate batches, so draws[1] is the flagged one.
    g().drawQuad(quadAt(0, 0, 100, 50), nullptr, 0x001);
    g().renderFrame();
    ASSERT_LE(2u, recorder().draws().size());
    auto vs = vertices(recorder().draws()[0]);
    // The 1920 x 1080 desktop's 4:3 area is 1440 x 1080 from x = 240: 1.8
    // pixels per unit of the 800 x 600 screen.
    EXPECT_FLOAT_EQ(240.0f, vs[0].x);
    EXPECT_FLOAT_EQ(0.0f, vs[0].y);
    // Width 100 × 1.8 = 180, so the top-right vertex (index 2) sits at x = 420. Height 50 × 1.8 =
    // 90 for the bottom-left vertex (index 1).
    EXPECT_FLOAT_EQ(240.0f + 180.0f, vs[2].x);
    EXPECT_FLOAT_EQ(90.0f, vs[1].y);
    // In full screen an unflagged quad is filtered anisotropically, while flag 0x001 keeps point
    // filtering. Windowed, flag 0 gives point (see the flag table below).
    EXPECT_EQ(uint32_t(kFilterAnisotropic), recorder().draws()[0].stageStates[0][kTssMagFilter]);
    EXPECT_EQ(uint32_t(kFilterPoint), recorder().draws()[1].stageStates[0][kTssMagFilter]);
}

TEST_F(BatchTest, QuadsShareABatchUntilTheirKeyChanges)
{
    create();
    auto a = solidTexture(2, 2, 255, 0, 0), b = solidTexture(2, 2, 0, 255, 0);
    g().beginFrame();
    g().drawQuad(quadAt(0, 0, 10, 10), a.get(), 0);
    g().drawQuad(quadAt(10, 0, 10, 10), a.get(), 0);
    g().drawQuad(quadAt(20, 0, 10, 10), b.get(), 0);
    auto batches = g().frameBatches();
    ASSERT_EQ(2u, batches.size());
    EXPECT_EQ(4u, batches[0].triangleCount);
    // The third quad starts a new batch after two quads: 2 × 4 = 8 vertices and 2 × 6 = 12
    // indices.
    EXPECT_EQ(8u, batches[1].firstVertex);
    EXPECT_EQ(12u, batches[1].firstIndex);
    g().renderFrame();
    ASSERT_EQ(2u, recorder().draws().size());
    EXPECT_EQ(a->deviceTexture(), recorder().draws()[0].textures[0]);
    EXPECT_EQ(b->deviceTexture(), recorder().draws()[1].textures[0]);

    // Flags, a shader's constants list and a mesh split batches too.
    std::vector<sShaderConstant> constants;
    sQuad withConstants = quadAt(0, 0, 10, 10);
    withConstants.shaderConstants = &constants;
    auto mesh = squareMesh();
    sMeshInstance instance;
    instance.mesh = mesh.get();
    g().beginFrame();
    g().drawQuad(quadAt(0, 0, 10, 10), nullptr, 0);
    g().drawQuad(quadAt(0, 0, 10, 10), nullptr, 0x20);
    g().drawQuad(withConstants, nullptr, 0x20);
    g().drawMesh(&instance, 0x20);
    g().drawQuad(withConstants, nullptr, 0x20);
    g().drawQuad(withConstants, nullptr, 0x20);
    batches = g().frameBatches();
    // Batches merge only with the one right before them. The six calls give: plain; flag 0x20;
    // 0x20 with constants; the mesh; then two constant quads that merge into one batch of 4
    // triangles. They do not rejoin batch 2 across the mesh.
    ASSERT_EQ(5u, batches.size());
    EXPECT_EQ(&instance, batches[3].mesh);
    EXPECT_EQ(0u, batches[3].triangleCount) << "a quad never joins a mesh's batch";
    EXPECT_EQ(4u, batches[4].triangleCount);
    g().renderFrame();
    EXPECT_EQ(5u, recorder().draws().size());
}

TEST_F(BatchTest, AMeshBetweenTwoLikeQuadsMakesThreeDraws)
{
    create();
    auto mesh = squareMesh();
    sMeshInstance instance;
    instance.mesh = mesh.get();
    instance.world.setTranslation(cVector3(5, 6, 7));
    g().beginFrame();
    g().drawQuad(quadAt(0, 0, 10, 10), nullptr, 0);
    g().drawMesh(&instance, 0);
    g().drawQuad(quadAt(0, 0, 10, 10), nullptr, 0);
    ASSERT_EQ(3u, g().frameBatches().size());
    // Mesh vertices live outside the quad buffer, so the quad after the mesh continues at vertex
    // 4.
    EXPECT_EQ(4u, g().frameBatches()[2].firstVertex);
    g().renderFrame();
    const auto& draws = recorder().draws();
    ASSERT_EQ(3u, draws.size());
    // A mesh draw uses its own vertex format and a 20-byte stride. It also uses counter-clockwise
    // culling and depth testing with the greater comparison. Lighting stays off because the
    // instance is not lit.
    EXPECT_EQ(258u, draws[1].vertexFormat);
    EXPECT_EQ(20u, draws[1].stride);
    EXPECT_EQ(2u, draws[1].primitiveCount);
    EXPECT_EQ(uint32_t(kCullCcw), draws[1].renderStates[kRsCullMode]);
    EXPECT_EQ(1u, draws[1].renderStates[kRsZEnable]);
    EXPECT_EQ(1u, draws[1].renderStates[kRsZWriteEnable]);
    EXPECT_EQ(uint32_t(kCmpGreater), draws[1].renderStates[kRsZFunc]);
    EXPECT_EQ(0u, draws[1].renderStates[kRsLighting]);
    // Elements 12 to 14 of the recorded world matrix hold its translation (5, 6, 7).
    EXPECT_FLOAT_EQ(5.0f, draws[1].world[12]);
    EXPECT_FLOAT_EQ(7.0f, draws[1].world[14]);
    // The quads after the mesh are back on the quad states.
    EXPECT_EQ(uint32_t(kFvfQuad), draws[2].vertexFormat);
    // After the mesh the quad states come back: no culling, no depth, an identity world and the
    // default material.
    EXPECT_EQ(uint32_t(kCullNone), draws[2].renderStates[kRsCullMode]);
    EXPECT_EQ(0u, draws[2].renderStates[kRsZEnable]);
    EXPECT_FLOAT_EQ(0.0f, draws[2].world[12]);
    EXPECT_FLOAT_EQ(7.0f, recorder().getMaterial().power) << "the default material again";
}

TEST_F(BatchTest, EachFlagAsksForItsStates)
{
    create();
    struct sCase {
        uint32_t flags;
        uint32_t src, dst, blending, filter, address, alphaRef, stencil;
    };
    // Each row is its own frame. 0x001 and 0x040 both pick dest-colour/src-alpha blending. 0x002
    // turns alpha blending and alpha testing off together. 0x020 gives linear and 0x080
    // anisotropic filtering; combined as 0x0A0, linear wins. 0x100 sets alpha reference 160, 0x200
    // mirrors addressing, and 0x008 enables the stencil test.
    const sCase cases[] = {
        {0x000, kBlendSrcAlpha, kBlendInvSrcAlpha, 1, kFilterPoint, kTaddressClamp, 0, 0},
        {0x001, kBlendDestColor, kBlendSrcAlpha, 1, kFilterPoint, kTaddressClamp, 0, 0},
        {0x040, kBlendDestColor, kBlendSrcAlpha, 1, kFilterPoint, kTaddressClamp, 0, 0},
        {0x002, kBlendSrcAlpha, kBlendInvSrcAlpha, 0, kFilterPoint, kTaddressClamp, 0, 0},
        {0x020, kBlendSrcAlpha, kBlendInvSrcAlpha, 1, kFilterLinear, kTaddressClamp, 0, 0},
        {0x080, kBlendSrcAlpha, kBlendInvSrcAlpha, 1, kFilterAnisotropic, kTaddressClamp, 0, 0},
        {0x0A0, kBlendSrcAlpha, kBlendInvSrcAlpha, 1, kFilterLinear, kTaddressClamp, 0, 0},
        {0x100, kBlendSrcAlpha, kBlendInvSrcAlpha, 1, kFilterPoint, kTaddressClamp, 160, 0},
        {0x200, kBlendSrcAlpha, kBlendInvSrcAlpha, 1, kFilterPoint, kTaddressMirror, 0, 0},
        {0x008, kBlendSrcAlpha, kBlendInvSrcAlpha, 1, kFilterPoint, kTaddressClamp, 0, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.flags);
        g().beginFrame();
        g().drawQuad(quadAt(0, 0, 10, 10), nullptr, int(c.flags));
        g().renderFrame();
        ASSERT_EQ(1u, recorder().draws().size());
        const sDrawRecord& d = recorder().draws()[0];
        EXPECT_EQ(c.src, d.renderStates[kRsSrcBlend]);
        EXPECT_EQ(c.dst, d.renderStates[kRsDestBlend]);
        EXPECT_EQ(c.blending, d.renderStates[kRsAlphaBlendEnable]);
        EXPECT_EQ(c.blending, d.renderStates[kRsAlphaTestEnable]);
        EXPECT_EQ(c.filter, d.stageStates[0][kTssMagFilter]);
        EXPECT_EQ(c.filter, d.stageStates[0][kTssMinFilter]);
        EXPECT_EQ(c.address, d.stageStates[0][kTssAddressU]);
        EXPECT_EQ(c.address, d.stageStates[0][kTssAddressV]);
        EXPECT_EQ(c.alphaRef, d.renderStates[kRsAlphaRef]);
        EXPECT_EQ(c.stencil, d.renderStates[kRsStencilEnable]);
        if (c.stencil) {
            EXPECT_EQ(uint32_t(kCmpEqual), d.renderStates[kRsStencilFunc]);
            EXPECT_EQ(1u, d.renderStates[kRsStencilRef]);
            EXPECT_EQ(uint32_t(kStencilKeep), d.renderStates[kRsStencilPass]);
        }
    }
}

TEST_F(BatchTest, AStencilMaskBatchIsDrawnIntoTheStencilThenNormally)
{
    create();
    g().beginFrame();
    g().drawQuad(quadAt(0, 0, 10, 10), nullptr, 0x004);
    g().renderFrame();
    const auto& draws = recorder().draws();
    // One masked quad yields two draws of the same batch: first into the stencil, then normally.
    ASSERT_EQ(2u, draws.size());
    const auto& mask = draws[0].renderStates;
    EXPECT_EQ(1u, mask[kRsStencilEnable]);
    EXPECT_EQ(uint32_t(kCmpAlways), mask[kRsStencilFunc]);
    EXPECT_EQ(uint32_t(kStencilReplace), mask[kRsStencilPass]);
    EXPECT_EQ(1u, mask[kRsStencilRef]);
    // The mask pass writes reference 1 into the stencil wherever the alpha test with reference 136
    // passes. Its zero/one blend leaves the colour buffer unchanged. The normal pass then runs
    // with stencil and alpha reference off.
    EXPECT_EQ(136u, mask[kRsAlphaRef]);
    EXPECT_EQ(uint32_t(kBlendZero), mask[kRsSrcBlend]);
    EXPECT_EQ(uint32_t(kBlendOne), mask[kRsDestBlend]);
    const auto& normal = draws[1].renderStates;
    EXPECT_EQ(0u, normal[kRsStencilEnable]);
    EXPECT_EQ(0u, normal[kRsAlphaRef]);
    EXPECT_EQ(uint32_t(kBlendSrcAlpha), normal[kRsSrcBlend]);
}

TEST_F(BatchTest, WireframeQuadsDrawWithoutTexture)
{
    create();
    auto texture = solidTexture(2, 2, 9, 9, 9);
    auto mesh = squareMesh();
    sMeshInstance instance;
    instance.mesh = mesh.get();
    instance.texture = texture.get();
    g().setWireframe(true);
    g().beginFrame();
    g().drawQuad(quadAt(0, 0, 10, 10), texture.get(), 0);
    g().drawMesh(&instance, 0);
    g().renderFrame();
    ASSERT_EQ(2u, recorder().draws().size());
    // Wireframe strips the texture from quads only; the mesh keeps its texture.
    EXPECT_EQ(nullptr, recorder().draws()[0].textures[0]);
    EXPECT_EQ(texture->deviceTexture(), recorder().draws()[1].textures[0]);
    EXPECT_EQ(uint32_t(kFillWireframe), recorder().draws()[0].renderStates[kRsFillMode]);
}

TEST_F(BatchTest, TheReserveIsALimitAndNothingIsWrittenPastIt)
{
    create();
    // reserveSprites returns the count actually granted. The reserve carries over into the frames
    // begun afterwards.
    EXPECT_EQ(2u, g().reserveSprites(2));
    EXPECT_EQ(2u, g().getReservedSpriteCount());
    g().drawQuad(quadAt(0, 0, 10, 10), nullptr, 0);
    g().beginFrame();
    EXPECT_TRUE(g().frameBatches().empty()) << "a quad outside a frame is ignored";
    // Only two of the four quads fit, giving one batch of 4 triangles; the rest are refused with
    // the "reserved quads are full" line.
    for (int i = 0; i < 4; ++i)
        g().drawQuad(quadAt(0, 0, 10, 10), nullptr, 0);
    // A grid of 0 cells and one of a million are both refused without being written. The zero grid
    // accounts for the "fewer than one cell" line.
    g().drawQuad(quadAt(0, 0, 10, 10, 0xFFFFFFFF, 0), nullptr, 0);
    g().drawQuad(quadAt(0, 0, 10, 10, 0xFFFFFFFF, 1000000), nullptr, 0);
    ASSERT_EQ(1u, g().frameBatches().size());
    EXPECT_EQ(4u, g().frameBatches()[0].triangleCount);
    g().renderFrame();
    EXPECT_EQ(1u, recorder().draws().size());
    EXPECT_NE(std::string::npos, log.find("reserved quads are full")) << log;
    EXPECT_NE(std::string::npos, log.find("fewer than one cell")) << log;

    // One cell of a 2 x 2 grid needs 9 vertices of the 8 two quads hold.
    g().beginFrame();
    g().drawQuad(quadAt(0, 0, 10, 10, 0xFFFFFFFF, 2), nullptr, 0);
    EXPECT_TRUE(g().frameBatches().empty());
    g().renderFrame();
    // 16-bit indices cannot reach past 16384 quads.
    EXPECT_EQ(16384u, g().reserveSprites(100000));
}

TEST_F(BatchTest, ATextureByNameIsHeldUntilTheFrameIsDrawn)
{
    create();
    graphicsTest::files()["pics/red.raw"] =
        testPictures::raw(0, 2, 2, std::vector<uint8_t>(16, 0xFF));
    // The reader is reset at the end so later tests do not read this test's file map.
    cTexture::setFileReader(graphicsTest::readFile);
    {
        cResourceManager resources;
        resources.registerLoader(
            RESOURCE_TEXTURE,
            {[](const std::string& name) -> iResource* { return new cTexture(name); }, {}});
        g().beginFrame();
        // The mixed-case name finds the lower-case resource, so names are matched without regard
        // to case. An empty name gives a batch without a texture.
        g().drawQuadNamed(quadAt(0, 0, 10, 10), "Pics/Red.raw", 0);
        g().drawQuadNamed(quadAt(0, 0, 10, 10), "", 0);
        auto* texture = static_cast<cTexture*>(resources.findResource("pics/red.raw"));
        ASSERT_NE(nullptr, texture);
        auto* deviceTexture = texture->deviceTexture();
        ASSERT_NE(nullptr, deviceTexture);
        auto batches = g().frameBatches();
        ASSERT_EQ(2u, batches.size());
        EXPECT_EQ(deviceTexture, batches[0].texture);
        EXPECT_EQ(nullptr, batches[1].texture);
        g().renderFrame();
        EXPECT_EQ(deviceTexture, recorder().draws()[0].textures[0]);
        // Once renderFrame drops the frame's reference, the resource manager no longer holds the
        // texture.
        EXPECT_EQ(nullptr, resources.findResource("pics/red.raw"))
            << "the frame's reference was the only one";
    }
    cTexture::setFileReader(nullptr);
    graphicsTest::files().clear();
}

TEST_F(BatchTest, ShaderQuadsBindTheirShaderAndConstants)
{
    create();
    cShader shader("fx/pass.vsh", bytesOf(passthroughShader()));
    ASSERT_NE(0u, shader.getHandle());
    const float tint[4] = {0.5f, 0.25f, 1.0f, 1.0f};
    // One constant vector written at register 4, after the four registers the view-projection
    // takes.
    std::vector<sShaderConstant> constants = {{4, tint, 1}};
    sQuad q = quadAt(0, 0, 10, 10);
    q.shader = &shader;
    q.shaderConstants = &constants;
    g().beginFrame();
    g().drawQuad(q, nullptr, 0);
    g().drawQuad(quadAt(0, 0, 10, 10), nullptr, 0);
    ASSERT_EQ(2u, g().frameBatches().size());
    EXPECT_EQ(shader.getHandle(), g().frameBatches()[0].shader);
    g().renderFrame();
    ASSERT_EQ(2u, recorder().draws().size());
    EXPECT_EQ(shader.getHandle(), recorder().draws()[0].vertexShader);
    // The shaderless quad after it gets its own batch with no vertex shader and the fixed quad
    // format.
    EXPECT_EQ(0u, recorder().draws()[1].vertexShader);
    EXPECT_EQ(uint32_t(kFvfQuad), recorder().draws()[1].vertexFormat);
    // c0-c3 hold the transposed view-projection: column j of the projection.
    float c[16], projection[16], c4[4];
    ASSERT_EQ(kOk, recorder().getVertexShaderConstant(0, c, 4));
    recorder().getTransform(kTransformProjection, projection);
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col)
            EXPECT_FLOAT_EQ(projection[col * 4 + r], c[r * 4 + col]);
    ASSERT_EQ(kOk, recorder().getVertexShaderConstant(4, c4, 1));
    EXPECT_EQ(0, std::memcmp(tint, c4, sizeof tint));
}

class LitBatchTest : public BatchTest
{
  protected:
    // The light constants must be in place before create(). Configuration 0 has three lights:
    // light 0 directional, light 1 with a range, light 2 untyped. Configuration 1 has one
    // directional light.
    void SetUp() override
    {
        BatchTest::SetUp();
        auto& s = f.settings;
        s.setConstant("lightConfig", "count", "2");
        s.setConstant("lights0", "count", "3");
        s.setConstant("lights0", "ambient", "FF204060");
        s.setConstant("lights0", "light_0_type", "3");
        s.setConstant("lights0", "light_0_diffuse", "FFFFFFFF");
        s.setConstant("lights0", "light_0_direction", "0 0 1");
        s.setConstant("lights0", "light_1_type", "1");
        s.setConstant("lights0", "light_1_range", "100");
        // Light 2 has no type: it stays off.
        s.setConstant("lights1", "count", "1");
        s.setConstant("lights1", "light_0_type", "3");
        s.setConstant("lights1", "light_0_direction", "0 2 0");
        create();
    }
};

TEST_F(LitBatchTest, LitMeshesUseTheirLightConfiguration)
{
    auto mesh = squareMesh();
    sMeshInstance first, second, unknown;
    first.mesh = second.mesh = unknown.mesh = mesh.get();
    first.lit = second.lit = unknown.lit = true;
    second.lightConfig = 1;
    unknown.lightConfig = 7;
    first.material.emissive = cColor(0.5f, 0.0f, 0.0f, 1.0f);
    g().beginFrame();
    g().drawMesh(&first, 0);
    g().drawMesh(&second, 0);
    g().drawMesh(&unknown, 0);
    g().renderFrame();
    const auto& draws = recorder().draws();
    ASSERT_EQ(3u, draws.size());
    EXPECT_EQ(1u, draws[0].renderStates[kRsLighting]);
    EXPECT_EQ(0xFF204060u, draws[0].renderStates[kRsAmbient]);
    // Configuration 0 is the default for an instance: lights 0 and 1 are on, and untyped light 2
    // is logged and skipped.
    EXPECT_EQ(2u, draws[0].lights) << "the light without a type stays off";
    EXPECT_EQ(1u, draws[1].renderStates[kRsLighting]);
    EXPECT_EQ(1u, draws[1].lights) << "the first configuration's other lights are off again";
    // An unknown configuration index turns lighting off for that mesh and logs the index with the
    // count.
    EXPECT_EQ(0u, draws[2].renderStates[kRsLighting]);
    EXPECT_NE(std::string::npos, log.find("light configuration 7 of 2")) << log;
    EXPECT_NE(std::string::npos, log.find("no valid type")) << log;
    sDeviceLight light;
    // Light 0 as the device last holds it is configuration 1's. Its direction (0, 2, 0) becomes
    // (0, -2, 0) on the device axes, which normalises to (0, -1, 0).
    ASSERT_EQ(kOk, recorder().getLight(0, light));
    EXPECT_EQ(uint32_t(kLightDirectional), light.type);
    // The configured direction is turned into the device's axes (y negated)
    // and normalised.
    EXPECT_NEAR(-1.0f, light.direction[1], 1e-2f);
    EXPECT_EQ(0u, recorder().getRenderState(kRsLighting)) << "the quad states after the mesh";
}

TEST_F(BatchTest, SkinnedMeshesSetOneWorldMatrixPerBone)
{
    create();
    using meshTest::translation;
    const std::vector<cMatrix4> bind = {translation(1, 0, 0), translation(0, 1, 0)};
    auto mesh = std::unique_ptr<iMesh>(makeMesh(
        "skin.mesh", meshTest::skinnedMesh({{0, 0, 0, {1, 0, 0}, {0, 1, 0, 0}, 0, 0, 1, 0, 0},
                                            {1, 0, 0, {1, 0, 0}, {1, 0, 0, 0}, 0, 0, 1, 0, 0},
                                            {0, 1, 0, {1, 0, 0}, {0, 0, 0, 0}, 0, 0, 1, 0, 0}},
                                           {0, 1, 2}, bind)));
    cAnimation animation(
        "walk.anim", meshTest::animationFile(
                         2.0f, {{-1, {{translation(1, 0, 0), 0.0f}, {translation(3, 0, 0), 2.0f}}},
                                {0, {{translation(0, 1, 0), 0.0f}}}}));
    sMeshInstance instance;
    instance.mesh = mesh.get();
    instance.animation = &animation;
    instance.time = 1.0f;
    instance.world.setTranslation(cVector3(100, 0, 0));
    g().beginFrame();
    g().drawMesh(&instance, 0);
    g().renderFrame();
    ASSERT_EQ(1u, recorder().draws().size());
    const auto& states = recorder().draws()[0].renderStates;
    EXPECT_EQ(1u, states[kRsIndexedVertexBlendEnable]);
    EXPECT_EQ(uint32_t(kVertexBlend3Weights), states[kRsVertexBlend]);
    EXPECT_EQ(0u, recorder().getRenderState(kRsVertexBlend)) << "blending ends with the draw";
    // Skinned vertices use a wider 48-byte stride. Vertex blending is switched off again after the
    // draw.
    EXPECT_EQ(48u, recorder().draws()[0].stride);
    // Bone 0 at t = 1 sits at x = 2; less its bind pose (x = 1), placed at
    // x = 100. Bone 1 adds its own (0, 1, 0) below bone 0, less its bind pose.
    // World matrix 0 is the world, which the quad states reset after the draw.
    EXPECT_NEAR(101.0f, recorder().draws()[0].world[12], 1e-2f);
    float m[16];
    recorder().getTransform(worldMatrix(1), m);
    // Bone 1 hangs below bone 0, which is at x = 2. Its local (0, 1, 0) puts it at (2, 1, 0).
    // Taking out its bind pose (0, 1, 0) leaves (2, 0, 0), and the world adds 100.
    EXPECT_NEAR(102.0f, m[12], 1e-2f);
    EXPECT_NEAR(0.0f, m[13], 1e-2f);

    // Halfway back to a previous pose of the identity.
    instance.previousPose = {cMatrix4(), cMatrix4()};
    instance.blend = 0.5f;
    instance.time = 1.5f;
    g().beginFrame();
    g().drawMesh(&instance, 0);
    g().renderFrame();
    // At t = 1.5 bone 0 is at x = 1 + 0.75 × 2 = 2.5. Less its bind pose that is 1.5, and halfway
    // toward the identity previous pose it is 0.75. Placed at x = 100, that gives 100.75.
    EXPECT_NEAR(100.0f + 0.5f * 1.5f, recorder().draws()[0].world[12], 1e-2f);
}

} // namespace
