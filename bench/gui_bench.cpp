// The widget toolkit on a screen of 200 widgets: one frame of update and
// pointer routing (goal: at most 20 us), and building the screen from its
// layout (goal: at most 2 ms), with depths in layout order and in mixed order.
#include "common/gfxRenderer.h"
#include "ui/guiInput.h"
#include "ui/guiManager.h"
#include "ui/guiUnion.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

// A rectangle with a hover flag: what a button costs the manager, without drawing.
class cBenchWidget final : public guiObject
{
  public:
    cBenchWidget(int id, const Engine::cXML* node) : guiObject(id, node, nullptr)
    {
        m_position.x = float((id * 37) % 700);
        m_position.y = float((id * 53) % 500);
    }
    void draw() override {}
    bool hitTest(const Engine::cVector2& p) override
    {
        const Engine::cVector2 at = m_position + m_offset;
        return p.x >= at.x && p.y >= at.y && p.x < at.x + 40 && p.y < at.y + 30;
    }
    bool handlePress(bool pressed) override { return !pressed; }
    void setHover(bool over) override { m_hover = over; }
    Engine::cVector2 getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }

  private:
    Engine::cVector2 m_position;
};

guiObject* createBenchWidget(int id, const Engine::cXML* node)
{
    return new cBenchWidget(id, node);
}

// Ten panels of nineteen widgets under one root: 200 widgets in all.
std::string screenLayout(bool mixedDepths)
{
    std::string text = "<screen size=\"800,600\" hotspot=\"0,0\">";
    for (int panel = 0; panel < 10; ++panel) {
        text += "<union tag=\"panel" + std::to_string(panel) + "\" size=\"400,300\" position=\"" +
                std::to_string(panel * 40) + ",0\" anchor=\"" + std::to_string(panel % 9) + "\">";
        for (int i = 0; i < 19; ++i) {
            const char* element = i % 2 == 0 ? "button" : "image";
            text += std::string("<") + element + " tag=\"w" + std::to_string(i) + "\"";
            if (mixedDepths)
                text += " deep=\"" + std::to_string((i * 7919) % 19 + 1) + "\"";
            text += "/>";
        }
        text += "</union>";
    }
    return text + "</screen>";
}

struct sScope {
    sScope()
    {
        g_screenWidth = 800;
        g_screenHeight = 600;
        guiWidgetFactory::registerWidget("button", &createBenchWidget);
        guiWidgetFactory::registerWidget("image", &createBenchWidget);
    }
    ~sScope()
    {
        guiWidgetFactory::unregisterWidget("button");
        guiWidgetFactory::unregisterWidget("image");
        setPointerSource(nullptr);
    }
};

bool g_down = false;
Engine::cVector2 g_at;

bool scriptedPointer(Engine::cVector2* position)
{
    if (g_down && position != nullptr)
        *position = g_at;
    return g_down;
}

void BM_GuiFrame(benchmark::State& state)
{
    sScope scope;
    const std::string text = screenLayout(false);
    Engine::cXML doc(text.c_str(), text.size());
    guiUnion root(1);
    root.load(&doc);
    setPointerSource(&scriptedPointer);
    int frame = 0;
    for (auto _ : state) {
        // A drag across the screen with a press and a release every 30 frames.
        ++frame;
        g_down = frame % 30 != 0;
        g_at = Engine::cVector2(float(frame % 800), float((frame * 3) % 600));
        clearConsumedInput();
        benchmark::DoNotOptimize(root.update(0.016f));
    }
    state.counters["widgets"] = 200;
}
BENCHMARK(BM_GuiFrame)->Unit(benchmark::kMicrosecond);

void BM_GuiBuildFromLayout(benchmark::State& state)
{
    sScope scope;
    const std::string text = screenLayout(state.range(0) != 0);
    Engine::cXML doc(text.c_str(), text.size());
    for (auto _ : state) {
        auto root = std::make_unique<guiUnion>(1);
        root->load(&doc);
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(BM_GuiBuildFromLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GuiParseAndBuild(benchmark::State& state)
{
    sScope scope;
    const std::string text = screenLayout(true);
    for (auto _ : state) {
        Engine::cXML doc(text.c_str(), text.size());
        guiUnion root(1);
        root.load(&doc);
        benchmark::DoNotOptimize(&root);
    }
}
BENCHMARK(BM_GuiParseAndBuild)->Unit(benchmark::kMicrosecond);

// Adding in falling depth order: every add lands at the front of the list.
void BM_GuiManagerAddFalling(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        guiManager manager;
        for (int i = 0; i < count; ++i) {
            auto* widget = new cBenchWidget(i + 1, nullptr);
            widget->setDepth(float(count - i));
            manager.add(widget);
        }
        benchmark::DoNotOptimize(&manager);
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_GuiManagerAddFalling)->RangeMultiplier(4)->Range(64, 4096)->Complexity();

} // namespace
