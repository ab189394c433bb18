// How fast the device's own batches and the mesh resources work, on the
// recording device: a frame of quads sharing a few textures, a frame of
// skinned mesh instances, evaluating a keyframe animation, reading a mesh
// file and translating a vertex shader.
#include "BenchSupport.h"
#include "graphics/Animation.h"
#include "graphics/Graphics.h"
#include "graphics/Mesh.h"
#include "graphics/Texture.h"
#include "platform/gpu/ShaderTokens.h"
#include "platform/gpu/VertexShaderTranslator.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

using namespace Engine;

namespace
{

std::unique_ptr<cGraphics> headlessGraphics(cBenchHost& host, cGraphicsSettingsStore& settings)
{
    // The store is filled before cGraphics is constructed, which receives it through
    // setup.settings.
    settings.setSetting("graphics", "reserve_sprite_count", "16384");
    sGraphicsSetup setup;
    setup.host = &host;
    setup.settings = &settings;
    setup.headless = true;
    return std::make_unique<cGraphics>(setup);
}

std::unique_ptr<cTexture> texture()
{
    // An 8-byte header followed by 64 bytes of 0xFF. The buffer is shared into cTexture along with
    // its total size of 72.
    std::vector<uint8_t> raw = {'R', 'A', 'W', 0, 4, 0, 4, 0};
    raw.resize(8 + 64, 0xFF);
    auto bytes = std::make_shared<const std::vector<uint8_t>>(raw);
    return std::make_unique<cTexture>(bytes, int(bytes->size()));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    // Writes the lowest byte first (little-endian); for example, 0x01020304 becomes 04 03 02 01.
    for (int s = 0; s < 32; s += 8)
        out.push_back(uint8_t(v >> s));
}

void putMatrix(std::vector<uint8_t>& out, const cMatrix4& m)
{
    // Copies the matrix's raw bytes in memory order, sizeof m bytes.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&m);
    out.insert(out.end(), bytes, bytes + sizeof m);
}

// A skinned grid of side x side quads over `bones` bones.
std::vector<uint8_t> skinnedGrid(uint32_t side, uint32_t bones)
{
    std::vector<uint8_t> file;
    // For side 16 this gives 17 * 17 = 289 vertices and 16 * 16 * 6 = 1,536 indices.
    const uint32_t vertices = (side + 1) * (side + 1), indices = side * side * 6;
    put32(file, kMeshMagic);
    put32(file, kMeshSkinned);
    put32(file, vertices);
    put32(file, indices);
    put32(file, kMeshMagic);
    for (uint32_t i = 0; i < vertices; ++i) {
        // Each vertex is 48 bytes. Bytes 0–23 hold v[0..5], bytes 24–27 hold four bone indices,
        // and bytes 28–47 hold v[6..10]; v[11] is never written.
        const float v[12] = {
            float(i % (side + 1)), float(i / (side + 1)), 0, 0.5f, 0.25f, 0, 0, 0, -1, 0, 0, 0};
        std::vector<uint8_t> bytes(48);
        std::memcpy(bytes.data(), v, 24);
        for (int b = 0; b < 4; ++b)
            bytes[24 + size_t(b)] = uint8_t((i + uint32_t(b)) % bones);
        std::memcpy(bytes.data() + 28, v + 6, 20);
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    put32(file, kMeshMagic);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x) {
            uint32_t a = y * (side + 1) + x;
            // Two triangles per cell, starting from its top-left index a. With side 16, cell (0,
            // 0) gives 0, 1, 17, 17, 1, 18.
            for (uint32_t index : {a, a + 1, a + side + 1, a + side + 1, a + 1, a + side + 2}) {
                // Indices are stored as 16-bit little-endian; with side 64 the largest is 4,224.
                file.push_back(uint8_t(index));
                file.push_back(uint8_t(index >> 8));
            }
        }
    put32(file, kMeshMagic);
    put32(file, bones);
    for (uint32_t b = 0; b < bones; ++b)
        putMatrix(file, cMatrix4());
    put32(file, kMeshMagic);
    return file;
}

// One track per bone, each below the one before, with `keys` keys.
std::vector<uint8_t> animation(uint32_t bones, uint32_t keys)
{
    std::vector<uint8_t> file;
    put32(file, kMeshMagic);
    put32(file, bones);
    float duration = float(keys);
    uint32_t bits = 0;
    // The float duration is copied bit for bit into a uint32 so put32 can write it; 8 keys give
    // 8.0f.
    std::memcpy(&bits, &duration, 4);
    put32(file, bits);
    for (uint32_t b = 0; b < bones; ++b) {
        put32(file, keys);
        // The parent is b - 1, so bone 0 writes -1 as 0xFFFFFFFF and each later bone hangs from
        // the one before, forming a chain.
        put32(file, uint32_t(int32_t(b) - 1));
        for (uint32_t k = 0; k < keys; ++k) {
            cMatrix4 m;
            // Key k of bone b is a translation by (k, b, 0) at time k.
            m.setTranslation(cVector3(float(k), float(b), 0));
            putMatrix(file, m);
            float time = float(k);
            std::memcpy(&bits, &time, 4);
            put32(file, bits);
        }
        put32(file, kMeshMagic);
    }
    return file;
}

void quadsPerFrame(benchmark::State& state)
{
    cBenchHost host;
    cGraphicsSettingsStore settings;
    auto graphics = headlessGraphics(host, settings);
    std::unique_ptr<cTexture> textures[4] = {texture(), texture(), texture(), texture()};
    sQuad quad;
    for (int i = 0; i < 4; ++i)
        quad.corners[i] = {float(i % 2) * 16, float(i / 2) * 16, 0xFFFFFFFF};
    for (auto _ : state) {
        graphics->beginFrame();
        for (int64_t i = 0; i < state.range(0); ++i)
            graphics->drawQuad(quad, textures[(i / 64) % 4].get(), 0);
        graphics->renderFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(quadsPerFrame)->Arg(1000)->Arg(10000);

void skinnedMeshesPerFrame(benchmark::State& state)
{
    cBenchHost host;
    cGraphicsSettingsStore settings;
    auto graphics = headlessGraphics(host, settings);
    // A 16 x 16 grid over 32 bones paired with an animation of 32 tracks, so every bone byte
    // written has a track.
    std::unique_ptr<iMesh> mesh(makeMesh("grid.mesh", skinnedGrid(16, 32)));
    cAnimation walk("walk.anim", animation(32, 8));
    std::vector<sMeshInstance> instances(size_t(state.range(0)));
    for (size_t i = 0; i < instances.size(); ++i) {
        instances[i].mesh = mesh.get();
        instances[i].animation = &walk;
        // Instances are staggered 0.1 apart in time; with 50 instances the last is at 4.9.
        instances[i].time = float(i) * 0.1f;
    }
    for (auto _ : state) {
        graphics->beginFrame();
        for (const sMeshInstance& instance : instances)
            graphics->drawMesh(&instance, 0);
        graphics->renderFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(skinnedMeshesPerFrame)->Arg(50);

void animationEvaluate(benchmark::State& state)
{
    const uint32_t bones = uint32_t(state.range(0));
    cAnimation walk("walk.anim", animation(bones, 16));
    std::vector<cMatrix4> bind(bones);
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.01f;
        // t advances by 0.01 per iteration, so each call evaluates at a new time. bind supplies
        // `bones` default-constructed matrices.
        walk.evaluate(t, &bind);
        benchmark::DoNotOptimize(walk.getPoses().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(animationEvaluate)->Arg(32)->Arg(256);

void meshFileRead(benchmark::State& state)
{
    // Side 64 gives 4,225 vertices, 24,576 indices and 64 bones. Throughput is reported against
    // the file's byte size.
    const std::vector<uint8_t> file = skinnedGrid(uint32_t(state.range(0)), 64);
    for (auto _ : state) {
        std::unique_ptr<iMesh> mesh(makeMesh("grid.mesh", file));
        benchmark::DoNotOptimize(mesh->getVertexCount());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(file.size()));
}
BENCHMARK(meshFileRead)->Arg(64);

void vertexShaderTranslation(benchmark::State& state)
{
    using namespace platform::gpu;
    using namespace platform::gpu::shader;
    // Declares stream 0 with register 0 as float3, 5 as colour and 7 as float2, then the end
    // token.
    const uint32_t declaration[] = {declStream(0), declRegister(0, kDeclFloat3),
                                    declRegister(5, kDeclColor), declRegister(7, kDeclFloat2),
                                    kDeclEndToken};
    // Version 1.1, then m4x4 of input 0 by constant 0 into raster output 0. The loop below adds
    // 100 mad instructions accumulating into temp 1, then the end token.
    std::vector<uint32_t> function = {
        versionToken(1, 1), kOpM4x4, registerToken(kRegRasterOut, 0) | kWriteMaskAll,
        registerToken(kRegInput, 0) | kNoSwizzle, registerToken(kRegConst, 0) | kNoSwizzle};
    for (int i = 0; i < 100; ++i)
        function.insert(function.end(), {kOpMad, registerToken(kRegTemp, 1) | kWriteMaskAll,
                                         registerToken(kRegInput, 5) | kNoSwizzle,
                                         registerToken(kRegConst, 4) | kNoSwizzle,
                                         registerToken(kRegTemp, 1) | kNoSwizzle});
    function.push_back(kEndToken);
    sVertexDeclaration d;
    std::string glsl, error;
    // The declaration is parsed once outside the loop, so only the translation is timed; glsl and
    // error are reused across iterations.
    parseVertexDeclaration(declaration, std::size(declaration), d, error);
    for (auto _ : state) {
        translateVertexShader(function.data(), function.size(), d, glsl, error);
        benchmark::DoNotOptimize(glsl.data());
    }
}
BENCHMARK(vertexShaderTranslation);

} // namespace
