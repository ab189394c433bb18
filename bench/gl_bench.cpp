// Frames per second of 5,000 sprites of one atlas on OpenGL, offscreen (SDL's
// offscreen driver; on these machines Mesa's software renderer, so the figure
// is a trend to watch, not a target). Each frame is cleared, drawn, presented
// and read back: the offscreen window is never shown, so presenting waits for
// nothing, and only the read makes the time the frame's and not a queue's.
#include "BenchSupport.h"
#include "Platform.h"
#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsDebug.h"
#include "graphics/Texture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Engine;
using namespace Engine::platform::gpu;

namespace
{

constexpr int kSprites = 5000;

// A 256 x 256 atlas page: 64 cells of 32 x 32, each a disc of its own colour
// on a transparent ground, so blending and sampling do real work.
std::unique_ptr<cTexture> atlasPage()
{
    std::vector<uint8_t> raw = {'R', 'A', 'W', 0, 0, 1, 0, 1};
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int cell = y / 32 * 8 + x / 32, dx = x % 32 - 16, dy = y % 32 - 16;
            const bool inside = dx * dx + dy * dy < 15 * 15;
            raw.insert(raw.end(), {uint8_t(cell * 4), uint8_t(255 - cell * 4), uint8_t(cell * 97),
                                   uint8_t(inside ? 255 : 0)});
        }
    auto bytes = std::make_shared<const std::vector<uint8_t>>(raw);
    return std::make_unique<cTexture>(bytes, int(bytes->size()));
}

void openGlSpritesFramesPerSecond(benchmark::State& state)
{
    Engine::platform::preferOffscreenVideo();
    cBenchHost host;
    cGraphicsSettingsStore settings;
    settings.setSetting("graphics", "width", "960");
    settings.setSetting("graphics", "height", "640");
    sGraphicsSetup setup;
    setup.host = &host;
    setup.settings = &settings;
    setup.offscreen = true;
    std::unique_ptr<cGraphics> graphics;
    std::string why;
    setGraphicsDebugListener([&why](std::string_view line) { why += std::string(line) + " "; });
    try {
        graphics = std::make_unique<cGraphics>(setup);
    } catch (const char* message) {
        setGraphicsDebugListener(nullptr);
        state.SkipWithError((std::string("no OpenGL context: ") + message + " " + why).c_str());
        return;
    }
    setGraphicsDebugListener(nullptr);
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->init(20000, 960, 640);
    std::unique_ptr<cTexture> atlas = atlasPage();
    std::vector<gfxSprite> sprites(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        gfxSprite& sprite = sprites[size_t(i)];
        atlas->addRef();
        sprite.setTexture(atlas.get());
        sprite.setRect(sSpriteRect{float(i % 8) * 32, float(i / 8 % 8) * 32, 32, 32, 0});
        sprite.setHotspot(16, 16);
        sprite.setColor(0xFFFFFFFF);
    }
    iDevice* device = graphics->getDevice();
    std::vector<uint8_t> frame;
    uint32_t width = 0, height = 0;
    for (auto _ : state) {
        renderer->beginFrame();
        renderer->clear(0.2f, 0.2f, 0.2f, 1.0f);
        for (int i = 0; i < kSprites; ++i)
            sprites[size_t(i)].draw(float(i * 37 % 960), float(i * 53 % 640), 0.0f, 1.0f, 1.0f);
        renderer->endFrame();
        device->present();
        device->readBackBuffer(frame, width, height);
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * kSprites);
    for (auto& sprite : sprites)
        sprite.releaseTexture();
    gfxRenderer::destroyInstance();
}
BENCHMARK(openGlSpritesFramesPerSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
