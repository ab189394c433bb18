// Meshes through the device's mesh batches on OpenGL (SDL's offscreen
// driver): a lit mesh shows the light configuration's colour, faces wound
// the other way are culled, and a skinned mesh is drawn where its animation
// puts its bones.
#include "support/graphics/BatchTestSupport.h"
#include "support/graphics/MeshTestFiles.h"
#include "support/graphics/OffscreenGl.h"

#include "graphics/Animation.h"
#include "graphics/GraphicsDebug.h"
#include "graphics/Mesh.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;
using namespace batchTest;

namespace
{

// A square of format 274 from (x0, y0) to (x1, y1), facing the viewer.
std::vector<uint8_t> litSquare(float x0, float y0, float x1, float y1, bool reversed = false)
{
    meshTest::sBytes v;
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i)
        v.f32(xs[i]).f32(ys[i]).f32(0).f32(0).f32(0).f32(-1).f32(0).f32(0);
    std::vector<uint16_t> indices = {0, 1, 2, 2, 1, 3};
    if (reversed)
        indices = {0, 2, 1, 2, 3, 1};
    return meshTest::meshFile(274, 4, 6, v.bytes, indices);
}

class MeshPixelTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        f.oneDirectionalLight();
        if (const auto why = offscreenGl::create([&] { f.create(true); }))
            GTEST_SKIP() << "no OpenGL context: " << *why;
    }

    // Draws the instances in one frame; the frame as BGRA rows.
    void draw(const std::vector<const sMeshInstance*>& instances)
    {
        f.graphics->beginFrame();
        for (const sMeshInstance* instance : instances)
            f.graphics->drawMesh(instance, 0);
        f.graphics->renderFrame();
        uint32_t h = 0;
        ASSERT_TRUE(f.graphics->getDevice()->readBackBuffer(frame, width, h));
    }
    // 0xRRGGBB of the pixel.
    uint32_t at(int x, int y) const
    {
        const uint8_t* p = frame.data() + (size_t(y) * width + size_t(x)) * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    graphicsTest::sGraphicsFixture f;
    std::vector<uint8_t> frame;
    uint32_t width = 0;
};

TEST_F(MeshPixelTest, ALitMeshShowsItsLightConfiguration)
{
    auto mesh = std::unique_ptr<iMesh>(makeMesh("lit.mesh", litSquare(100, 100, 300, 300)));
    sMeshInstance instance;
    instance.mesh = mesh.get();
    instance.lit = true;
    instance.material.diffuse = cColor(0.5f, 1.0f, 1.0f, 1.0f);
    instance.material.ambient = cColor(1.0f, 1.0f, 1.0f, 1.0f);
    draw({&instance});
    // Ambient 0x20 plus the light's (1, 1, 0.5) times the material's
    // (0.5, 1, 1), head on.
    uint32_t lit = at(200, 200);
    EXPECT_NEAR(0x20 + 128, int(lit >> 16), 2);
    EXPECT_EQ(255, int((lit >> 8) & 0xFF)) << "clamped";
    EXPECT_NEAR(0x20 + 128, int(lit & 0xFF), 2);
    EXPECT_EQ(0u, at(50, 50));

    instance.lit = false;
    draw({&instance});
    EXPECT_EQ(0xFFFFFFu, at(200, 200)) << "unlit, untextured: white";
}

TEST_F(MeshPixelTest, FacesWoundTheOtherWayAreCulled)
{
    auto front = std::unique_ptr<iMesh>(makeMesh("front.mesh", litSquare(100, 100, 200, 200)));
    auto back = std::unique_ptr<iMesh>(makeMesh("back.mesh", litSquare(300, 100, 400, 200, true)));
    sMeshInstance a, b;
    a.mesh = front.get();
    b.mesh = back.get();
    draw({&a, &b});
    EXPECT_EQ(0xFFFFFFu, at(150, 150));
    EXPECT_EQ(0u, at(350, 150));
}

TEST_F(MeshPixelTest, ASkinnedMeshIsDrawnWhereItsBonesAre)
{
    using meshTest::sSkinnedVertex;
    std::vector<sSkinnedVertex> vertices;
    const float xs[4] = {100, 200, 100, 200}, ys[4] = {100, 100, 200, 200};
    for (int i = 0; i < 4; ++i)
        vertices.push_back({xs[i], ys[i], 0, {1, 0, 0}, {1, 0, 0, 0}, 0, 0, -1, 0, 0});
    // Bone 1 carries every vertex; its bind pose is where the square is drawn.
    auto mesh = std::unique_ptr<iMesh>(
        makeMesh("skin.mesh", meshTest::skinnedMesh(vertices, {0, 1, 2, 2, 1, 3},
                                                    {cMatrix4(), meshTest::translation(0, 0, 0)})));
    cAnimation walk("walk.anim", meshTest::animationFile(
                                     2.0f, {{-1, {}},
                                            {-1,
                                             {{meshTest::translation(0, 0, 0), 0.0f},
                                              {meshTest::translation(400, 200, 0), 2.0f}}}}));
    sMeshInstance instance;
    instance.mesh = mesh.get();
    instance.animation = &walk;
    instance.time = 1.0f;
    draw({&instance});
    EXPECT_EQ(0u, at(150, 150));
    EXPECT_EQ(0xFFFFFFu, at(350, 250)) << "halfway: moved by (200, 100)";
    instance.time = 0.0f;
    draw({&instance});
    EXPECT_EQ(0xFFFFFFu, at(150, 150));
    EXPECT_EQ(0u, at(350, 250));
}

} // namespace
