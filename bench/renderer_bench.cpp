// How fast sprites reach the device: the CPU cost per sprite of a frame of
// 20,000 sprites cut from one atlas, drawn through the renderer onto the
// recording null device, and how many draw calls the frame took.
//
// Counters: draws = draw calls per frame; runs = runs of equal texture and
// blend per frame. Each run is one draw call as long as it fits one batch:
// a batch holds at most 16,382 quads (16-bit indices, with room kept for a
// shadow), so the single run of 20,000 sprites takes two.
#include "BenchSupport.h"
#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "graphics/Graphics.h"
#include "graphics/Texture.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Engine;
using namespace Engine::platform::gpu;

namespace
{

constexpr int kSprites = 20000;

// state.range(0): sprites per run of equal blend; the blend alternates
// between ordinary and additive from run to run, as glows between widgets do.
void spritesOfOneAtlasPerFrame(benchmark::State& state)
{
    cHeadlessGraphics headless;
    cGraphics& graphics = headless.graphics;
    auto& device = static_cast<iRecordingDevice&>(*graphics.getDevice());
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->init(20000, 960, 640);
    std::unique_ptr<cTexture> atlas = whitePage();

    const auto perRun = int(state.range(0));
    std::vector<gfxSprite> sprites(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        gfxSprite& sprite = sprites[size_t(i)];
        atlas->addRef();
        sprite.setTexture(atlas.get());
        sprite.setRect(sSpriteRect{float(i % 8) * 32, float(i / 8 % 8) * 32, 32, 32, 0});
        sprite.setHotspot(16, 16);
        sprite.setColor(0xFFFFFFFF);
        if (i / perRun % 2 == 1)
            sprite.setBlendMode(kBlendSrcAlpha, kBlendOne);
    }
    uint64_t draws = 0;
    for (auto _ : state) {
        const uint64_t before = device.stats().drawCalls;
        renderer->beginFrame();
        for (int i = 0; i < kSprites; ++i)
            sprites[size_t(i)].draw(float(i % 900), float(i % 600), 0.0f, 1.0f, 1.0f);
        renderer->endFrame();
        draws = device.stats().drawCalls - before;
        device.present();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.counters["draws"] = double(draws);
    state.counters["runs"] = double((kSprites + perRun - 1) / perRun);
    state.counters["ns_per_sprite"] =
        benchmark::Counter(double(state.iterations()) * kSprites,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (auto& sprite : sprites)
        sprite.releaseTexture();
    gfxRenderer::destroyInstance();
}
BENCHMARK(spritesOfOneAtlasPerFrame)->Arg(kSprites)->Arg(2000)->Arg(100);

// The graphics device's own frame with nothing drawn and no overlay shown
// (beginFrame, renderFrame, endFrame on the null device): the fixed cost the
// engine's default drawing pays every frame.
void BM_EmptyDeviceFrame(benchmark::State& state)
{
    cHeadlessGraphics headless;
    cGraphics& graphics = headless.graphics;
    for (auto _ : state) {
        graphics.beginFrame();
        graphics.renderFrame();
        graphics.endFrame();
    }
}
BENCHMARK(BM_EmptyDeviceFrame);

} // namespace
