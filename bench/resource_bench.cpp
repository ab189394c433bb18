// Resource manager lookups on the paths a screen takes for every sprite: a
// cached texture by a name written with capitals (fold, texture list, cache,
// one more holder, given back), the texture list's rectangle, and deleting a
// large document, whose every node leaves the cache on its way out.
#include "FileWorldBenchSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

class cBenchTexture : public Engine::cResource
{
  public:
    explicit cBenchTexture(const std::string& name) : cResource(name) {}
    Engine::eResourceType getType() const override { return Engine::RESOURCE_TEXTURE; }
};

// A data folder with a texture list of 200 entries, the manager over it, and
// the first 100 textures cached.
class cBenchWorld : public cBenchFileWorld
{
  public:
    cBenchWorld() : cBenchFileWorld("zd-res-bench")
    {
        std::filesystem::create_directories(folder() / "data");
        std::ofstream list(folder() / "data" / "textures.xml");
        list << "<textures>\n";
        for (int i = 0; i < 200; ++i)
            list << "<t name=\"ui/icon_" << i << ".png\" texture1=\"ui/page_" << i % 4
                 << ".png\" rect1=\"" << i << " 0 32 32\"/>\n";
        list << "</textures>\n";
        list.close();

        open(folder());
        Engine::sResourceLoader loader;
        loader.make = [](const std::string& name) -> Engine::iResource* {
            return new cBenchTexture(name);
        };
        resources->registerLoader(Engine::RESOURCE_TEXTURE, loader);
        for (int i = 0; i < 100; ++i)
            resources->getResource(Engine::RESOURCE_TEXTURE,
                                   "ui/other_" + std::to_string(i) + ".png");
    }
};

void BM_CachedTextureTakenAndGivenBack(benchmark::State& state)
{
    cBenchWorld world;
    const std::string name = "UI/Icon_57.png";
    world.resources->getResource(Engine::RESOURCE_TEXTURE, name);
    for (auto _ : state) {
        Engine::iResource* texture = world.resources->getResource(Engine::RESOURCE_TEXTURE, name);
        benchmark::DoNotOptimize(texture);
        world.resources->releaseResource(name);
    }
}
BENCHMARK(BM_CachedTextureTakenAndGivenBack);

void BM_TextureRectangle(benchmark::State& state)
{
    cBenchWorld world;
    Engine::cRect rect;
    for (auto _ : state) {
        world.resources->getTextureRect("ui/icon_123.png", rect);
        benchmark::DoNotOptimize(rect);
    }
}
BENCHMARK(BM_TextureRectangle);

void BM_LargeDocumentDeleted(benchmark::State& state)
{
    cBenchWorld world;
    std::string text = "<r>";
    for (int i = 0; i < 2000; ++i)
        text += "<e id=\"" + std::to_string(i) + "\"><c/></e>";
    text += "</r>";
    for (auto _ : state) {
        state.PauseTiming();
        auto* document = new Engine::cXML(text.data(), text.size());
        state.ResumeTiming();
        delete document;
    }
    state.SetItemsProcessed(state.iterations() * 4001);
}
BENCHMARK(BM_LargeDocumentDeleted);

} // namespace
