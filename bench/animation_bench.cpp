// How fast frame animations advance and direction animations pick their
// direction and draw: the per-unit cost of a battle full of animated units,
// on the recording device.
#include "BenchSupport.h"
#include "common/gfxAnimation2.h"
#include "common/gfxIsometryAnimation.h"
#include "common/gfxRenderer.h"
#include "graphics/Graphics.h"
#include "graphics/Texture.h"
#include "xml/XML.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

std::unique_ptr<cXML> parse(const std::string& text)
{
    return std::make_unique<cXML>(text.data(), text.size());
}

// Frame animations of 12 frames at 30 frames per second, stepped by 60 Hz frames.
void frameAnimationUpdate(benchmark::State& state)
{
    cHeadlessGraphics headless;
    // The strip runs over three rows of the sheet, so frames are placed on later rows too.
    auto doc = parse(R"(<main><a rect="128 0 64 32" frames="12" fps="30" mode="4"/></main>)");
    auto texture = whitePage();
    std::vector<std::unique_ptr<gfxAnimation2>> units;
    for (int64_t i = 0; i < state.range(0); ++i) {
        units.push_back(std::make_unique<gfxAnimation2>(doc.get(), "a"));
        texture->addRef();
        units.back()->setTexture(texture.get());
        units.back()->setPlaying(true);
    }
    for (auto _ : state) {
        for (auto& unit : units)
            unit->update(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (auto& unit : units)
        unit->releaseTexture();
}
BENCHMARK(frameAnimationUpdate)->Arg(100)->Arg(1000);

// Units of eight directions turning a little every frame, updated and drawn.
void directionAnimationFrame(benchmark::State& state)
{
    cHeadlessGraphics headless;
    cGraphics& graphics = headless.graphics;
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->init(20000, 960, 640);
    std::string text = "<main><unit>";
    for (int k = 0; k < 5; ++k)
        text += "<d rect=\"0 " + std::to_string(32 * k) + " 32 32\" frames=\"8\" fps=\"15\"/>";
    text += "</unit></main>";
    auto doc = parse(text);
    std::vector<std::unique_ptr<gfxIsometryAnimation>> units;
    for (int64_t i = 0; i < state.range(0); ++i)
        units.push_back(std::make_unique<gfxIsometryAnimation>(doc.get(), "unit"));
    float angle = 0.0f;
    for (auto _ : state) {
        renderer->beginFrame();
        for (size_t i = 0; i < units.size(); ++i) {
            units[i]->update(1.0f / 60.0f);
            units[i]->draw(float(i % 900), float(i % 600), angle + float(i), 1.0f, 0.0f);
        }
        renderer->endFrame();
        graphics.getDevice()->present();
        angle += 0.01f;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    units.clear();
    gfxRenderer::destroyInstance();
}
BENCHMARK(directionAnimationFrame)->Arg(100)->Arg(1000);

} // namespace
