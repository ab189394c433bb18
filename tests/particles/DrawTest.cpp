// Drawing particles on the null device through the kit's GPU adapter: quads
// per layer, batching, blend modes, quad geometry and colour packing.
#include "particles/Emitter.h"
#include "particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(ZD_HAVE_EFFECTGEN)

using namespace BlazeParticles;
using namespace Engine::platform::gpu;
using particletest::blazeBytes;
using particletest::sVertex;

namespace
{

// Builds one emitter from a description on the test kit. The constructor seeds the random source,
// loads the bytes, makes the textures, creates the file's first emitter by its name, moves it once
// and clears the device records, so a test's draw list holds only what the test itself draws.
struct sDrawRun {
    explicit sDrawRun(const std::string& description)
    {
        // Seeding before the file is loaded and the emitter made gives every run the same random
        // choices.
        SeedRandom(3);
        file = kit.load(blazeBytes(description));
        file->CreateTextures();
        emitter = file->CreateEmitter(file->GetEmitter(0)->GetName());
        // One step of 0.02 s at (300, 200). Bursts appear in this step, so tests can render at
        // once without moving the emitter.
        emitter->Move(0.0f, 0.02f, 300.0f, 200.0f, 0.0f, true);
        // Whatever the set-up sent to the device is dropped here; draws() then starts empty.
        kit.gpu->clearRecords();
    }
    const std::vector<sDrawRecord>& draws() { return kit.gpu->draws(); }
    // Copies the bytes at index times the vertex size into an sVertex. The index is not checked
    // against the draw's vertex count.
    sVertex vertex(const sDrawRecord& draw, size_t index)
    {
        sVertex v;
        std::memcpy(&v, draw.vertices.data() + index * sizeof(sVertex), sizeof v);
        return v;
    }

    // Members are destroyed in reverse order, so the emitter and then the file go before the kit
    // they were made on.
    particletest::sKit kit;
    std::unique_ptr<IBlazeFile> file;
    std::unique_ptr<IBlazeParticleEmitter> emitter;
};

// Two layers share one picture but differ in blending. Their 10 + 6 particles make 16 quads in two
// draws.
const char* const kTwoLayers = R"(
effect e
picture dot
  image dot 4
end
emitter e
  layer glow
    picture 1
    additive 1
    burst 10
    life 500
  end
  layer smoke
    picture 1
    additive 0
    burst 6
    life 500
  end
end
)";

// A flat layer that turns, follows its emitter halfway, is mixed with the
// emitter's colour and has its hot spot off centre; a 3D layer whose quads
// face along the emitter's turned axes.
const char* const kFormsEffects[] = {R"(
effect flat
picture dot
  image dot 8
end
emitter flat
  colour_share 0.4
  color 0.2 0.9 0.4 1
  layer turning
    picture 1
    follow 0.5
    hot_spot 0.25 -0.5
    rotation motion
    rate 40
    life 40
    velocity 60
    spin 1
    random_spin_sign 1
    gradient 0:1,0,0,1 0.5:1,1,0,1 1:0,0,1,1 random
  end
end
)",
                                     R"(
effect space
picture dot
  image dot 8
end
emitter space
  3d 1
  spread 6.283
  layer facing
    picture 1
    rate 40
    life 40
    velocity 50
    spin 3
    local_angles 0.2 0.4 0.1
    orientation 2
    gradient 0:1,0,0,1 1:0,0,1,1
  end
end
)"};

// Every vertex drawn of the effect over a second, the last frame scaled,
// tinted and transformed, in the library's vertex form for a device of the
// colour order.
std::vector<uint8_t> verticesInForm(const char* description, unsigned flags, int colorFormat)
{
    // Each call builds its own 960 x 640 null device with vertex capture on, so the three forms
    // compared come from separate runs that are otherwise identical.
    Engine::platform::gpu::sPresentParameters params;
    params.width = 960;
    params.height = 640;
    auto gpu = createNullDevice(params);
    gpu->setCaptureVertices(true);
    auto adapter = CreateGraphicsDevice(*gpu, nullptr);
    // The library gets the adapter through a device that reports colorFormat as its colour order.
    particletest::cForwardingDevice device(*adapter, colorFormat);
    // The flags pick the vertex form. kLibraryShortVertices gives 24-byte vertices and 0 gives the
    // 28-byte form checked below.
    auto library = CreateParticleLibrary(kBlazeSdkVersion, flags);
    auto loader = CreateBitmapsFileLoader(&device);
    library->InitGraphics(&device, loader.get());
    // Seeding after InitGraphics and just before loading lets every call draw the same particles.
    // The byte-by-byte comparison depends on this.
    SeedRandom(17);
    auto stream = CreateMemoryFileIO(blazeBytes(description));
    auto file = library->LoadBlazeFile(*stream);
    file->CreateTextures();
    auto emitter = file->CreateEmitter(file->GetEmitter(0)->GetName());
    const float dt = 1.0f / 60.0f;
    // Sixty steps of 1/60 s move the emitter 90 units a second in x and -40 in y. At k = 59, t is
    // about 0.983, so it stands near (388.5, 160.7).
    for (int k = 0; k < 60; ++k) {
        const float t = float(k) * dt;
        emitter->Move(t, dt, 300.0f + 90.0f * t, 200.0f - 40.0f * t, 0.0f, true);
        // Set after the last Move and before the last Render, so only the final draw is
        // transformed, scaled and tinted.
        if (k == 59) {
            const float transform[12] = {0.8f, -0.6f, 0, 20, 0.6f, 0.8f, 0, -10, 0, 0, 1, 5};
            emitter->SetTransform(transform);
            emitter->SetScale(1.5f);
            emitter->SetTint(1.0f, 0.5f, 0.8f, 0.9f);
        }
        // Renders at k = 19, 39 and 59: three frames over the second.
        if (k % 20 == 19)
            emitter->Render();
    }
    // Quads still batched reach the device only on Flush. Without it the last batch would be
    // missing from the records.
    library->Flush();
    std::vector<uint8_t> vertices;
    // Concatenates the vertex bytes of every draw in the order they were sent.
    for (const sDrawRecord& draw : gpu->draws())
        vertices.insert(vertices.end(), draw.vertices.begin(), draw.vertices.end());
    library->DoneGraphics();
    return vertices;
}

} // namespace

TEST(ParticleDrawing, EachLayerDrawsItsQuadsWithItsBlendMode)
{
    sDrawRun run(kTwoLayers);
    // Render returns the particle count it drew: 10 + 6 = 16.
    EXPECT_EQ(run.emitter->Render(), 16);
    run.kit.library->Flush();
    // One picture, but additive and alpha blending cannot share a draw. The records follow layer
    // order: glow, then smoke.
    ASSERT_EQ(run.draws().size(), 2u);
    const sDrawRecord& additive = run.draws()[0];
    const sDrawRecord& alpha = run.draws()[1];
    // Two triangles per quad: 10 quads give 20 and 6 give 12.
    EXPECT_EQ(additive.primitiveCount, 20u);
    EXPECT_EQ(alpha.primitiveCount, 12u);
    for (const sDrawRecord* draw : {&additive, &alpha}) {
        EXPECT_TRUE(draw->indexed);
        EXPECT_EQ(draw->type, uint32_t(kPrimTriangleList));
        EXPECT_EQ(draw->vertexFormat, kFvfXyz | kFvfDiffuse | kFvfTex1);
        // 24 bytes: three position floats, a 4-byte colour and two texture floats.
        EXPECT_EQ(draw->stride, 24u);
        EXPECT_EQ(draw->renderStates[kRsAlphaBlendEnable], 1u);
        EXPECT_EQ(draw->renderStates[kRsSrcBlend], uint32_t(kBlendSrcAlpha));
        EXPECT_NE(draw->textures[0], nullptr);
    }
    // Both layers blend from source alpha. Only the destination factor tells additive (One) from
    // alpha (InvSrcAlpha).
    EXPECT_EQ(additive.renderStates[kRsDestBlend], uint32_t(kBlendOne));
    EXPECT_EQ(alpha.renderStates[kRsDestBlend], uint32_t(kBlendInvSrcAlpha));
}

TEST(ParticleDrawing, LayersOfEqualTextureAndBlendingShareOneDraw)
{
    // Same picture and default blending for both layers, so their 3 + 4 quads batch into one draw
    // of 14 triangles.
    sDrawRun run("effect e\npicture d\nimage dot 4\nend\nemitter e\n"
                 "layer a\npicture 1\nburst 3\nlife 500\nend\n"
                 "layer b\npicture 1\nburst 4\nlife 500\nend\nend\n");
    run.emitter->Render();
    // Render only queues the quads; nothing reaches the device before Flush.
    EXPECT_TRUE(run.draws().empty());
    run.kit.library->Flush();
    ASSERT_EQ(run.draws().size(), 1u);
    EXPECT_EQ(run.draws()[0].primitiveCount, 14u);
}

TEST(ParticleDrawing, AFullBufferIsDrawnAndTheRestWaitsForTheFlush)
{
    // 3000 quads overflow a buffer that holds 2048. The full buffer is drawn during Render as 4096
    // triangles, and the remaining 3000 - 2048 = 952 wait for Flush.
    sDrawRun run("effect e\npicture d\nimage dot 4\nend\nemitter e\n"
                 "layer a\npicture 1\nburst 3000\nlife 500\nend\nend\n");
    EXPECT_EQ(run.emitter->Render(), 3000);
    ASSERT_EQ(run.draws().size(), 1u);
    EXPECT_EQ(run.draws()[0].primitiveCount, 2u * 2048u);
    run.kit.library->Flush();
    ASSERT_EQ(run.draws().size(), 2u);
    EXPECT_EQ(run.draws()[1].primitiveCount, 2u * 952u);
    // A second flush has nothing left to draw.
    run.kit.library->Flush();
    EXPECT_EQ(run.draws().size(), 2u);
}

TEST(ParticleDrawing, ATransparentTintOrAFadedParticleDrawsNothing)
{
    sDrawRun run("effect e\nemitter e\nlayer a\nburst 5\nlife 500\nend\nend\n");
    // A tint with zero alpha makes Render draw no particle at all.
    run.emitter->SetTint(1, 1, 1, 0);
    EXPECT_EQ(run.emitter->Render(), 0);
    // A layer with visibility 0.01 also draws nothing, and its flush sends no draw.
    sDrawRun faded("effect e\nemitter e\nlayer a\nburst 5\nlife 500\nvisibility 0.01\nend\nend\n");
    EXPECT_EQ(faded.emitter->Render(), 0);
    faded.kit.library->Flush();
    EXPECT_TRUE(faded.draws().empty());
}

TEST(ParticleDrawing, RenderWithAMaximumDrawsTheNewestParticles)
{
    // At 50 a second and 0.02 s a step, one particle is born each step. With velocity 100, each
    // moves 2 units a step.
    sDrawRun run("effect e\nemitter e\nlayer a\nrate 50\nlife 5000\nvelocity 100\nend\nend\n");
    for (int k = 1; k <= 5; ++k)
        run.emitter->Move(0.02f * float(k), 0.02f, 300.0f, 200.0f, 0.0f, true);
    // One from the first step of the set-up, one a step since.
    ASSERT_EQ(run.emitter->GetNumParticles(), 6);
    // Render(3, false) draws only 3 of the 6 particles.
    EXPECT_EQ(run.emitter->Render(3, false), 3);
    run.kit.library->Flush();
    ASSERT_EQ(run.draws().size(), 1u);
    // Oldest of the three first: the newest ones moved least.
    const float first = run.vertex(run.draws()[0], 0).x;
    // Captured draws hold six vertices per quad, so vertex 12 is the first vertex of the third
    // quad. The oldest of the three is two steps older than the newest: 2 x 2 units = 4 units
    // further along.
    const float last = run.vertex(run.draws()[0], 12).x;
    EXPECT_GT(first, last);
    EXPECT_NEAR(first - last, 4.0f, 1e-3f);
}

TEST(ParticleDrawing, QuadGeometryFollowsFrameSizeHotSpotAndColour)
{
    // No picture: 64 units per unit of size in each direction.
    sDrawRun run("effect e\nemitter e\nlayer a\nburst 1\nlife 500\nrotation angle\n"
                 "hot_spot 0.5 0\ngradient 0:2,-1,0.5,1\nend\nend\n");
    run.emitter->Render();
    run.kit.library->Flush();
    ASSERT_EQ(run.draws().size(), 1u);
    const sDrawRecord& draw = run.draws()[0];
    EXPECT_EQ(draw.textures[0], nullptr);
    ASSERT_EQ(draw.vertices.size(), 6u * sizeof(sVertex));
    // Indices 0, 2, 3, 0, 1, 2: corners 0, 2, 3 then 0, 1, 2. The particle
    // sits at (300, 200) (it did not move); the hot spot shifts the centre
    // half a width to the left.
    const sVertex c0 = run.vertex(draw, 0), c2 = run.vertex(draw, 1), c1 = run.vertex(draw, 4);
    // The quad spans 128 units: c0.x = 204 and c2.x = 332, both shifted 32 to the left of the
    // particle.
    EXPECT_FLOAT_EQ(c0.x, 300.0f - 32.0f - 64.0f);
    EXPECT_FLOAT_EQ(c0.y, 200.0f - 64.0f);
    EXPECT_FLOAT_EQ(c2.x, 300.0f - 32.0f + 64.0f);
    EXPECT_FLOAT_EQ(c2.y, 200.0f + 64.0f);
    EXPECT_FLOAT_EQ(c0.u, 0.0f);
    EXPECT_FLOAT_EQ(c0.v, 0.0f);
    EXPECT_FLOAT_EQ(c1.u, 1.0f);
    EXPECT_FLOAT_EQ(c2.v, 1.0f);
    // Channels are clamped to 0..1 before packing: 0xAARRGGBB.
    EXPECT_EQ(c0.color, 0xFFFF0080u);
}

TEST(GpuParticleDevice, BlendTableAndQuadDrawsReachTheDevice)
{
    particletest::sKit kit;
    BlazeGraphics::IDevice& device = *kit.device;
    // The library's blend factors are translated into the device's source and destination blend
    // render states.
    device.SetBlendFunc(BlazeGraphics::kBlendSrcAlpha, BlazeGraphics::kBlendOne);
    EXPECT_EQ(kit.gpu->getRenderState(kRsSrcBlend), uint32_t(kBlendSrcAlpha));
    EXPECT_EQ(kit.gpu->getRenderState(kRsDestBlend), uint32_t(kBlendOne));
    device.SetBlendFunc(BlazeGraphics::kBlendSrcAlpha, BlazeGraphics::kBlendInvSrcAlpha);
    EXPECT_EQ(kit.gpu->getRenderState(kRsDestBlend), uint32_t(kBlendInvSrcAlpha));
    // A source factor outside the table is answered with 0, and both states keep their earlier
    // values.
    EXPECT_EQ(device.SetBlendFunc(9, 1), 0);
    EXPECT_EQ(kit.gpu->getRenderState(kRsSrcBlend), uint32_t(kBlendSrcAlpha));
    EXPECT_EQ(kit.gpu->getRenderState(kRsDestBlend), uint32_t(kBlendInvSrcAlpha));

    // Three quads from quad 10: six triangles over vertices 40 to 51.
    std::unique_ptr<BlazeGraphics::IVertexBuffer2> buffer;
    // 64 vertices of 24 bytes each. Each vertex's x equals its index, so the range of x drawn
    // shows which vertices were used.
    ASSERT_EQ(device.CreateVertexBuffer2(buffer, 64, 24, BlazeGraphics::kFormatXyzColorUv, 0), 0);
    std::vector<sVertex> vertices(64);
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {float(i), 0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
    ASSERT_EQ(buffer->SetData(vertices.data(), 0, 64 * 24, 1), 0);
    kit.gpu->clearRecords();
    // Quads take four buffer vertices each, so quad 10 starts at vertex 40 and three quads end at
    // vertex 51.
    EXPECT_EQ(device.RenderQuads2(buffer.get(), 10, 3, 0), 0);
    ASSERT_EQ(kit.gpu->draws().size(), 1u);
    const sDrawRecord& draw = kit.gpu->draws()[0];
    EXPECT_EQ(draw.primitiveCount, 6u);
    float lowest = 1e9f, highest = -1e9f;
    for (size_t i = 0; i < draw.vertices.size() / sizeof(sVertex); ++i) {
        float x;
        std::memcpy(&x, draw.vertices.data() + i * sizeof(sVertex), 4);
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_EQ(lowest, 40.0f);
    EXPECT_EQ(highest, 51.0f);
    // Zero quads returns 0 and adds no draw.
    EXPECT_EQ(device.RenderQuads2(buffer.get(), 0, 0, 0), 0);
    EXPECT_EQ(kit.gpu->draws().size(), 1u);

    // A 3 x 2 bitmap lands in the texture row by row.
    const uint8_t pixels[24] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    std::unique_ptr<BlazeGraphics::ITexture> texture;
    // 3 x 2 pixels of 4 bytes each make 24 bytes, 12 to a row.
    ASSERT_EQ(device.CreateTexture(texture, BlazeGraphics::CBitmap(pixels, 3, 2, 0), 0), 0);
    ASSERT_EQ(device.SetTexture(0, texture.get()), 0);
    iTexture* bound = kit.gpu->getTexture(0);
    ASSERT_NE(bound, nullptr);
    sLockedRect locked;
    ASSERT_EQ(bound->lock(locked, true), 0);
    const auto* bits = static_cast<const uint8_t*>(locked.bits);
    EXPECT_EQ(std::memcmp(bits, pixels, 12), 0);
    // The second row starts at locked.pitch, which may be wider than 12 bytes, so each row is
    // compared on its own.
    EXPECT_EQ(std::memcmp(bits + locked.pitch, pixels + 12, 12), 0);
    bound->unlock();
}

// Every layer sets its blending, mostly the blending the device already
// holds: that costs the device no state change; a change is sent.
TEST(GpuParticleDevice, ABlendingTheDeviceHoldsIsNotSentAgain)
{
    particletest::sKit kit;
    BlazeGraphics::IDevice& device = *kit.device;
    device.SetRenderState(BlazeGraphics::kRenderStateAlphaBlend, 1);
    device.SetBlendFunc(BlazeGraphics::kBlendSrcAlpha, BlazeGraphics::kBlendOne);
    // The count is taken after the state has been set once. Repeating the same values must leave
    // it unchanged.
    const uint64_t calls = kit.gpu->stats().renderStateCalls;
    for (int i = 0; i < 3; ++i) {
        device.SetRenderState(BlazeGraphics::kRenderStateAlphaBlend, 1);
        device.SetBlendFunc(BlazeGraphics::kBlendSrcAlpha, BlazeGraphics::kBlendOne);
    }
    EXPECT_EQ(kit.gpu->stats().renderStateCalls, calls);
    device.SetBlendFunc(BlazeGraphics::kBlendSrcAlpha, BlazeGraphics::kBlendInvSrcAlpha);
    // Only the destination factor changed, so exactly one render state call goes out.
    EXPECT_EQ(kit.gpu->stats().renderStateCalls, calls + 1);
    EXPECT_EQ(kit.gpu->getRenderState(kRsSrcBlend), uint32_t(kBlendSrcAlpha));
    EXPECT_EQ(kit.gpu->getRenderState(kRsDestBlend), uint32_t(kBlendInvSrcAlpha));
    device.SetRenderState(BlazeGraphics::kRenderStateAlphaBlend, 0);
    // Switching blending off is a change too, and costs one more call.
    EXPECT_EQ(kit.gpu->stats().renderStateCalls, calls + 2);
    EXPECT_EQ(kit.gpu->getRenderState(kRsAlphaBlendEnable), 0u);
}

TEST(GpuParticleDevice, AVertexBufferWrittenInPlaceDrawsWhatWasWritten)
{
    particletest::sKit kit;
    BlazeGraphics::IDevice& device = *kit.device;
    std::unique_ptr<BlazeGraphics::IVertexBuffer2> buffer;
    ASSERT_EQ(device.CreateVertexBuffer2(buffer, 64, 24, BlazeGraphics::kFormatXyzColorUv, 0), 0);
    // BeginWrite lends the buffer's memory until EndWrite closes the write.
    uint8_t* memory = buffer->BeginWrite();
    ASSERT_NE(memory, nullptr);
    // One writer at a time, and no copy over memory being written.
    EXPECT_EQ(buffer->BeginWrite(), nullptr);
    const sVertex zero{};
    EXPECT_LT(buffer->SetData(&zero, 0, 24, 1), 0);
    for (int i = 0; i < 64; ++i) {
        const sVertex v{float(100 + i), 0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
        std::memcpy(memory + i * 24, &v, sizeof v);
    }
    // 65 vertices exceed the buffer, so the write is refused and stays open; the next EndWrite can
    // still close it.
    EXPECT_LT(buffer->EndWrite(65 * 24), 0);
    ASSERT_EQ(buffer->EndWrite(64 * 24), 0);
    // With no write open, EndWrite fails.
    EXPECT_LT(buffer->EndWrite(0), 0);

    kit.gpu->clearRecords();
    // Quad 2 covers vertices 8 to 11, whose x values are 100 + 8 to 100 + 11.
    ASSERT_EQ(device.RenderQuads2(buffer.get(), 2, 1, 0), 0);
    ASSERT_EQ(kit.gpu->draws().size(), 1u);
    const sDrawRecord& draw = kit.gpu->draws()[0];
    std::vector<float> xs;
    for (size_t i = 0; i < draw.vertices.size() / sizeof(sVertex); ++i) {
        float x;
        std::memcpy(&x, draw.vertices.data() + i * sizeof(sVertex), 4);
        xs.push_back(x);
    }
    ASSERT_FALSE(xs.empty());
    EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), 108.0f);
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 111.0f);
    // The same memory is lent again for the next quads.
    EXPECT_EQ(buffer->BeginWrite(), memory);
    EXPECT_EQ(buffer->EndWrite(0), 0);
}

// A turned quad is drawn at its particle's turn whether the turn is new or
// the one it was last drawn at: the cosine and sine kept from the last draw
// serve again only for the same turn to the bit. Each draw is compared with
// the same particles drawn for the first time.
TEST(ParticleDrawing, TurnedQuadsKeepTheirTurnsCosineAndSineForTheNextDraw)
{
    const char* const description =
        "effect e\nemitter e\nlayer a\nburst 6\nlife 500\nrotation random\nend\nend\n";
    // The next float above 0.7. The first particle in row 2 differs from row 1 by this one step
    // only.
    const float ulpUp = std::nextafter(0.7f, 1.0f);
    // One row per draw, one turn per particle.
    const float turns[][6] = {
        {0.7f, -0.7f, 2.0f, 0.0f, -0.0f, 1e-30f}, {0.7f, -0.7f, 2.0f, 0.0f, -0.0f, 1e-30f},
        {ulpUp, 0.7f, -2.0f, 0.5f, 0.0f, 1e-30f}, {0.7f, 0.0f, -2.0f, 0.5f, 3.0f, -1e-30f},
        {0.7f, -0.7f, 2.0f, 0.0f, 3.0f, 1e-30f},
    };
    // kept is drawn once per row and keeps its cached cosines and sines across rows. fresh is
    // rebuilt for every row, so it draws each row with nothing cached.
    sDrawRun kept(description);
    // The emitter is reached as CBlazeParticleEmitter so the turns can be written straight into
    // layer 0's store.
    CParticleStore& store =
        static_cast<CBlazeParticleEmitter&>(*kept.emitter).GetLayer(0).particles;
    ASSERT_EQ(store.Count(), 6);
    for (size_t row = 0; row < std::size(turns); ++row) {
        sDrawRun fresh(description);
        CParticleStore& freshStore =
            static_cast<CBlazeParticleEmitter&>(*fresh.emitter).GetLayer(0).particles;
        for (int i = 0; i < 6; ++i) {
            // Both stores get the same turns. Row 1 repeats row 0 exactly, while later rows change
            // sign, magnitude or a single bit, e.g. 0.0 to -0.0.
            store.At(store.First() + i).rotation = turns[row][i];
            freshStore.At(freshStore.First() + i).rotation = turns[row][i];
        }
        kept.kit.gpu->clearRecords();
        ASSERT_EQ(kept.emitter->Render(), 6);
        ASSERT_EQ(fresh.emitter->Render(), 6);
        kept.kit.library->Flush();
        fresh.kit.library->Flush();
        ASSERT_EQ(kept.draws().size(), 1u);
        ASSERT_EQ(fresh.draws().size(), 1u);
        const std::vector<uint8_t>& drawn = kept.draws()[0].vertices;
        ASSERT_EQ(drawn.size(), fresh.draws()[0].vertices.size());
        // The vertices must match byte for byte whether the cache was used or not.
        EXPECT_EQ(std::memcmp(drawn.data(), fresh.draws()[0].vertices.data(), drawn.size()), 0)
            << "draw " << row;
        for (int i = 0; i < 6; ++i) {
            const float turn = turns[row][i];
            // Zero turns, +0 and -0 alike (since -0.0f == 0.0f), are left out of the cache check.
            if (turn == 0.0f)
                continue;
            const sParticle& p = store.At(store.First() + i);
            // Comparing bits rather than floats tells -0 from +0 and 0.7 from ulpUp.
            EXPECT_EQ(std::bit_cast<uint32_t>(p.drawnTurn), std::bit_cast<uint32_t>(turn));
            // The cache must hold exactly what std::cos and std::sin return for that turn.
            EXPECT_EQ(p.drawnCos, std::cos(turn)) << "draw " << row << ", particle " << i;
            EXPECT_EQ(p.drawnSin, std::sin(turn)) << "draw " << row << ", particle " << i;
        }
    }
}

// The long vertex form carries the short form's vertices with rhw 1 after the
// position, and a device that wants red in the lowest byte gets red and blue
// swapped in the colour and nothing else changed.
TEST(ParticleDrawing, LongVerticesAndTheOtherColourOrderCarryTheSameQuads)
{
    // Three runs per effect: short vertices, long vertices, and short vertices with red in the low
    // byte.
    for (const char* description : kFormsEffects) {
        const std::vector<uint8_t> shortForm =
            verticesInForm(description, kLibraryShortVertices, 0);
        const std::vector<uint8_t> longForm = verticesInForm(description, 0, 0);
        const std::vector<uint8_t> redLow = verticesInForm(description, kLibraryShortVertices, 1);
        const size_t count = shortForm.size() / 24;
        // Three frames of more than 80 particles each; the check needs over 240 vertices.
        ASSERT_GT(count, 240u) << description;
        // The long form adds 4 bytes per vertex, 28 in all.
        ASSERT_EQ(longForm.size(), count * 28);
        ASSERT_EQ(redLow.size(), shortForm.size());
        int differences = 0;
        // The loop stops after five differing vertices to keep the failure output short.
        for (size_t i = 0; i < count && differences < 5; ++i) {
            const uint8_t* s = shortForm.data() + 24 * i;
            const uint8_t* l = longForm.data() + 28 * i;
            const uint8_t* r = redLow.data() + 24 * i;
            float rhw = 0.0f;
            // In the long form, rhw sits at byte 12 and the colour moves to byte 16.
            std::memcpy(&rhw, l + 12, 4);
            uint32_t color = 0, swapped = 0;
            std::memcpy(&color, s + 12, 4);
            std::memcpy(&swapped, r + 12, 4);
            // Alpha and green stay; bits 16-23 and 0-7 trade places. For example, 0xFFFF0080
            // becomes 0xFF8000FF.
            const uint32_t expected =
                (color & 0xFF00FF00u) | (color >> 16 & 0xFFu) | (color & 0xFFu) << 16;
            // The position, the rhw of 1, the colour and texture bytes after rhw, the position of
            // the red-low form, its swapped colour and its texture coordinates must all match.
            const bool same = std::memcmp(s, l, 12) == 0 && rhw == 1.0f &&
                              std::memcmp(s + 12, l + 16, 12) == 0 && std::memcmp(s, r, 12) == 0 &&
                              swapped == expected && std::memcmp(s + 16, r + 16, 8) == 0;
            if (!same)
                ++differences;
            EXPECT_TRUE(same) << "vertex " << i << "\n" << description;
        }
    }
}

#endif
