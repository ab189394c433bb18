// How fast the renderer queues and draws quads: the per-sprite cost of a
// frame of many sprites sharing a few textures, on the recording device.
#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "graphics/Graphics.h"
#include "graphics/Texture.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Engine;

namespace {

class cBenchHost final : public iGraphicsHost {
public:
    void* nativeWindow() override { return nullptr; }
    void desktopSize(int& w, int& h) override { w = 1920, h = 1080; }
    void workArea(int& w, int& h) override { w = 1920, h = 1040; }
    void frameExtent(int& w, int& h) override { w = 0, h = 0; }
    void placeWindow(bool, int, int) override {}
    void showWindow() override {}
    bool windowRect(cRect&) override { return false; }
};

std::unique_ptr<cTexture> texture()
{
    std::vector<uint8_t> raw = {'R', 'A', 'W', 0, 4, 0, 4, 0};
    raw.resize(8 + 64, 0xFF);
    auto bytes = std::make_shared<const std::vector<uint8_t>>(raw);
    return std::make_unique<cTexture>(bytes, int(bytes->size()));
}

void spritesPerFrame(benchmark::State& state)
{
    cBenchHost host;
    sGraphicsSetup setup;
    setup.host = &host;
    setup.headless = true;
    cGraphics graphics(setup);
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->init(20000, 960, 640);
    std::unique_ptr<cTexture> textures[4] = {texture(), texture(), texture(), texture()};
    std::vector<gfxSprite> sprites(size_t(state.range(0)));
    for (size_t i = 0; i < sprites.size(); ++i) {
        textures[i % 4]->addRef();
        sprites[i].setTexture(textures[(i / 64) % 4].get());
        sprites[i].setRect(sSpriteRect{0, 0, 4, 4, 0});
        sprites[i].setColor(0xFFFFFFFF);
    }
    for (auto _ : state) {
        renderer->beginFrame();
        for (size_t i = 0; i < sprites.size(); ++i)
            sprites[i].draw(float(i % 900), float(i % 600), 0.0f, 1.0f, 1.0f);
        renderer->endFrame();
        graphics.getDevice()->present();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (auto& sprite : sprites)
        sprite.setTexture(nullptr);
    gfxRenderer::destroyInstance();
}
BENCHMARK(spritesPerFrame)->Arg(1000)->Arg(10000);

} // namespace
