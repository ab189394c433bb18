// 50 round avatars (the rows of a rating, the friends' places) drawn on the
// recording null device: one by one, each sets the stencil up for its mask
// and again for its picture; through a round avatars' batch the masks and the
// pictures go out together. Goal: at most 5 draws' worth of state changes.
//
// Counters per frame of 50 avatars: draws = draw calls, clears = stencil
// clears, render_states = render-state calls (each stencil step sets 5 to 8).
#include "BenchSupport.h"
#include "common/gfxRenderer.h"
#include "friends/CircledAvatarBatch.h"
#include "friends/CircledWebSprite.h"
#include "graphics/Graphics.h"
#include "graphics/Texture.h"
#include "xml/XML.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace
{

constexpr int kBenchAvatars = 50;

// The picture and its mask, each cut from a page of its own.
const char* const kBenchAvatarLayout = R"(<avatars><player rect="0 0 80 80" sprite_size="40 40">
    <mask rect="80 0 80 80"/></player></avatars>)";

// state.range(0): 1 through a batch, 0 one by one.
void BM_CircledAvatars50(benchmark::State& state)
{
    cHeadlessGraphics headless;
    auto& device =
        static_cast<Engine::platform::gpu::iRecordingDevice&>(*headless.graphics.getDevice());
    gfxRenderer& renderer = *gfxRenderer::getInstance();
    renderer.init(2000, 960, 640);
    const std::unique_ptr<Engine::cTexture> faces = whitePage();
    const std::unique_ptr<Engine::cTexture> masks = whitePage();
    Engine::cXML layout(kBenchAvatarLayout, std::strlen(kBenchAvatarLayout));
    std::vector<std::unique_ptr<cCircledWebSprite>> avatars;
    for (int i = 0; i < kBenchAvatars; ++i) {
        auto avatar = std::make_unique<cCircledWebSprite>(&layout, "player");
        faces->addRef();
        avatar->placeholder()->setTexture(faces.get());
        masks->addRef();
        avatar->mask()->setTexture(masks.get());
        avatars.push_back(std::move(avatar));
    }
    const bool batched = state.range(0) != 0;
    Engine::platform::gpu::sDeviceStats before;
    Engine::platform::gpu::sDeviceStats after;
    for (auto _ : state) {
        renderer.flush();
        before = device.stats();
        {
            std::optional<cCircledAvatarBatch> batch;
            if (batched)
                batch.emplace();
            for (int i = 0; i < kBenchAvatars; ++i)
                avatars[size_t(i)]->drawAt(float(i % 10) * 50.0f, float(i / 10) * 50.0f);
        }
        renderer.flush();
        after = device.stats();
        device.clearRecords();
    }
    state.counters["draws"] = double(after.drawCalls - before.drawCalls);
    state.counters["clears"] = double(after.clears - before.clears);
    state.counters["render_states"] = double(after.renderStateCalls - before.renderStateCalls);
    state.SetItemsProcessed(state.iterations() * kBenchAvatars);
    for (auto& avatar : avatars) {
        avatar->placeholder()->releaseTexture();
        avatar->mask()->releaseTexture();
    }
    avatars.clear();
    gfxRenderer::destroyInstance();
}
BENCHMARK(BM_CircledAvatars50)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
