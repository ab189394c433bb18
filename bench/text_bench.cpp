// How fast bitmap-font text is laid out and drawn on the recording device: a
// frame of 2,000 glyphs in labels of a screen (set, measured, wrapped in
// their boxes, drawn), and one long line of growing length, whose cost must
// grow in proportion to its length.
#include "BenchSupport.h"
#include "common/gfxFont.h"
#include "common/gfxRenderer.h"
#include "file/FileManager.h"
#include "file/FileServices.h"
#include "graphics/Graphics.h"
#include "logic/EngineResources.h"
#include "resource/ResourceManager.h"
#include "xml/XML.h"

#include "TextConversions.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Engine;

namespace
{

void put32(std::ofstream& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.put(char((v >> (8 * i)) & 0xFF));
}

// A font of the printable ASCII characters, 8 to 14 pixels wide, on a white
// 256 x 256 page, in a data folder of its own.
class cTextWorld
{
  public:
    cTextWorld()
        : m_root(std::filesystem::temp_directory_path() /
                 ("zd-text-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_root / "data" / "fonts");
        std::ofstream font(m_root / "data" / "fonts" / "bench.fnt", std::ios::binary);
        put32(font, 0x666F6E74);
        put32(font, 1);
        for (uint16_t v : {uint16_t(33), uint16_t(126), uint16_t(0)}) {
            font.put(char(v & 0xFF));
            font.put(char(v >> 8));
        }
        put32(font, 126 - 33 + 1);
        for (int code = 33; code <= 126; ++code) {
            float x = float((code - 33) % 16) * 16.0f, y = float((code - 33) / 16) * 20.0f;
            float width = 8.0f + float(code % 7);
            for (float v : {x / 256.0f, 1.0f - (y + 20.0f) / 256.0f, (x + width) / 256.0f,
                            1.0f - y / 256.0f, (width + 1.0f) / 256.0f})
                put32(font, std::bit_cast<uint32_t>(v));
        }
        font.close();
        std::ofstream page(m_root / "data" / "fonts" / "bench.png", std::ios::binary);
        page.write("RAW\0\0\1\0\1", 8);
        page << std::string(256 * 256 * 4, '\xFF');
        page.close();

        sFileServices& services = fileServices();
        services.appDataFolder = [home = utf8ToWide((m_root / "home").string())] { return home; };
        services.appFolderNames = [] { return sAppFolderNames{u"bench", u""}; };
        sGraphicsSetup setup;
        setup.host = &m_host;
        setup.headless = true;
        m_graphics = std::make_unique<cGraphics>(setup);
        renderer = gfxRenderer::getInstance();
        renderer->init(20000, 960, 640);
        m_files = std::make_unique<cFileManager>(utf8ToWide(m_root.string()), "pack");
        m_resources = std::make_unique<cResourceManager>();
        connectEngineResources();
    }
    ~cTextWorld()
    {
        disconnectEngineResources();
        m_resources.reset();
        m_files.reset();
        gfxRenderer::destroyInstance();
        m_graphics.reset();
        resetFileServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::unique_ptr<gfxFont> font(const std::string& attributes)
    {
        std::string text =
            R"(<font texture="fonts/bench.png" font="fonts/bench.fnt" )" + attributes + "/>";
        cXML doc;
        std::string error;
        doc.parse(text.data(), text.size(), error);
        return std::make_unique<gfxFont>(&doc);
    }

    gfxRenderer* renderer = nullptr;
    cGraphics& graphics() { return *m_graphics; }

  private:
    std::filesystem::path m_root;
    cBenchHost m_host;
    std::unique_ptr<cGraphics> m_graphics;
    std::unique_ptr<cFileManager> m_files;
    std::unique_ptr<cResourceManager> m_resources;
};

// Words of 3 to 8 letters until the text holds `glyphs` letters.
std::u16string words(size_t glyphs)
{
    std::u16string out;
    size_t letters = 0, n = 0;
    while (letters < glyphs) {
        size_t length = std::min<size_t>(3 + n % 6, glyphs - letters);
        if (!out.empty())
            out += u' ';
        for (size_t i = 0; i < length; ++i)
            out += char16_t(u'a' + (n * 7 + i) % 26);
        letters += length;
        ++n;
    }
    return out;
}

// 40 labels of 50 letters each, wrapped and centred in their boxes: 2,000
// glyphs. Labels keep their text from frame to frame; drawing lays each one
// out again (line widths, wraps, alignment) and queues its glyphs.
class cLabels
{
  public:
    explicit cLabels(cTextWorld& world)
    {
        for (int i = 0; i < 40; ++i) {
            labels.push_back(world.font(R"(align="0" align_vertical="0" multiline="1" )"
                                        R"(size="220 80" localized="0")"));
            texts.push_back(words(50));
            labels.back()->setText(texts.back());
        }
    }
    std::vector<std::unique_ptr<gfxFont>> labels;
    std::vector<std::u16string> texts;
};

void BM_ScreenOfLabels(benchmark::State& state)
{
    cTextWorld world;
    cLabels screen(world);
    for (auto _ : state) {
        world.renderer->beginFrame();
        for (size_t i = 0; i < screen.labels.size(); ++i)
            screen.labels[i]->draw(cVector2(float(i % 4) * 240.0f, float(i / 4) * 64.0f));
        world.renderer->endFrame();
        world.graphics().getDevice()->present();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_ScreenOfLabels)->Unit(benchmark::kMicrosecond);

// The same labels given their texts again: translation, measuring, wrapping.
void BM_SetTextOfLabels(benchmark::State& state)
{
    cTextWorld world;
    cLabels screen(world);
    for (auto _ : state)
        for (size_t i = 0; i < screen.labels.size(); ++i)
            screen.labels[i]->setText(screen.texts[i]);
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_SetTextOfLabels)->Unit(benchmark::kMicrosecond);

// One line of n letters in words, in a box wide enough to hold it, so every
// space asks whether the next word still fits.
void BM_LongLine(benchmark::State& state)
{
    cTextWorld world;
    auto line = world.font(R"(align="2" multiline="1" size="100000 40" localized="0")");
    const std::u16string text = words(size_t(state.range(0)));
    for (auto _ : state) {
        world.renderer->beginFrame();
        line->setText(text);
        line->draw(cVector2(0, 100));
        world.renderer->endFrame();
        world.graphics().getDevice()->present();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LongLine)
    ->RangeMultiplier(2)
    ->Range(500, 8000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

} // namespace
