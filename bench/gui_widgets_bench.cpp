// What a screen of widgets costs per frame and to load: buttons, extended
// buttons with layers and nine-piece images, updated and drawn through their
// container on the recording device, and a layout of many buttons loaded.
#include "BenchSupport.h"
#include "common/gfxRenderer.h"
#include "graphics/Graphics.h"
#include "ui/guiButton.h"
#include "ui/guiButtonEx.h"
#include "ui/guiTiledImage.h"
#include "ui/guiUnion.h"
#include "xml/XML.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Engine;

namespace
{

// count widgets of one kind spread over the screen.
std::string screenLayout(const char* kind, int64_t count)
{
    // The root's 960 x 640 size matches the renderer's init size in widgetsPerFrame.
    std::string layout = R"(<screen size="960 640" hotspot="0 0">)";
    for (int64_t i = 0; i < count; ++i) {
        // Positions step by 37 and 53 modulo 900 and 600. For example, i = 30 gives "210 390".
        const std::string position =
            std::to_string(i * 37 % 900) + " " + std::to_string(i * 53 % 600);
        // A tiled image is a single element. Every other kind wraps a button whose out state holds
        // an icon and a badge and whose pressed state has the same rectangle.
        if (std::string(kind) == "tiled_image") {
            layout +=
                R"(<tiled_image rect="0 0 30 30" tile_size="10 10" extents="100 50" position=")" +
                position + "\"/>";
            continue;
        }
        layout += std::string("<") + kind + "><button>";
        layout += R"(<out rect="0 0 60 30" position=")" + position + "\">";
        layout += R"(<icon rect="0 0 8 8" position="4 4"/><badge rect="0 0 8 8" position="48 4"/>)";
        layout += R"(</out><pressed rect="0 0 60 30" position=")" + position + "\"/>";
        layout += std::string("</button></") + kind + ">";
    }
    return layout + "</screen>";
}

// Registers the element factories for all three kinds. Each benchmark calls it before it loads a
// layout.
void registerAll()
{
    guiButton::registerElements();
    guiButtonEx::registerElements();
    guiTiledImage::registerElements();
}

void widgetsPerFrame(benchmark::State& state, const char* kind)
{
    // The headless graphics is built first and lives to the end of the function, so the renderer
    // and the device that present uses exist for every frame.
    cHeadlessGraphics headless;
    cGraphics& graphics = headless.graphics;
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->init(20000, 960, 640);
    registerAll();
    const std::string text = screenLayout(kind, state.range(0));
    const cXML layout(text.c_str(), text.size());
    guiUnion screen(1);
    screen.load(&layout);
    // Each frame is begun, updated, drawn, ended and presented in that order.
    for (auto _ : state) {
        renderer->beginFrame();
        benchmark::DoNotOptimize(screen.update(0.016f));
        screen.draw();
        renderer->endFrame();
        graphics.getDevice()->present();
    }
    // One item is one widget, so 100 buttons over 1000 iterations report 100,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The renderer singleton is destroyed before the headless graphics goes out of scope.
    gfxRenderer::destroyInstance();
}

void BM_ButtonsFrame(benchmark::State& state)
{
    widgetsPerFrame(state, "button");
}
BENCHMARK(BM_ButtonsFrame)->Arg(100);

void BM_LayeredButtonsFrame(benchmark::State& state)
{
    widgetsPerFrame(state, "button_ex");
}
BENCHMARK(BM_LayeredButtonsFrame)->Arg(100);

void BM_TiledImagesFrame(benchmark::State& state)
{
    widgetsPerFrame(state, "tiled_image");
}
BENCHMARK(BM_TiledImagesFrame)->Arg(20);

void BM_LoadButtonLayout(benchmark::State& state)
{
    registerAll();
    // Loading needs no graphics, only the registered elements.
    const std::string text = screenLayout("button_ex", state.range(0));
    const cXML layout(text.c_str(), text.size());
    for (auto _ : state) {
        guiUnion screen(1);
        screen.load(&layout);
        // The root's free id is kept so that the load cannot be optimised away.
        benchmark::DoNotOptimize(screen.getFreeId());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadButtonLayout)->Arg(50);

} // namespace
