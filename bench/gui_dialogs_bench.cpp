// The dialogs' heavier widgets per frame: a list of 500 items scrolled every
// frame, updated and drawn on the null device with its stencil mask (goal: at
// most 50 us a frame; guiListTest shows that such frames allocate nothing),
// and a stack of five open dialogs, of which the top one gets the update and
// the pointer (goal: at most 20 us a frame).
#include "BenchSupport.h"
#include "common/gfxRenderer.h"
#include "graphics/Graphics.h"
#include "ui/DialogsManager.h"
#include "ui/TemplateDialog.h"
#include "ui/guiImage.h"
#include "ui/guiInput.h"
#include "ui/guiList.h"
#include "ui/guiSlider.h"
#include "ui/guiWidgets.h"
#include "xml/XML.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr float kDt = 1.0f / 60.0f;

// A vertical window of 600 x 400 with items 60 pixels apart.
const char* const kList = R"(<list position="100 100" extents="600 400" item_offset="60"
    vertical="1"><slider><button vertical="1" length="400" position="620 0">
    <out rect="0 0 16 16"/></button></slider></list>)";

const char* const kItem = R"(<item rect="0 0 560 50"/>)";

void BM_ListOf500Scrolling(benchmark::State& state)
{
    cHeadlessRenderer screen;
    gfxRenderer* renderer = screen.renderer;
    registerGuiWidgets();
    const Engine::cXML listLayout(kList, std::char_traits<char>::length(kList));
    const Engine::cXML itemLayout(kItem, std::char_traits<char>::length(kItem));
    guiList list(1, &listLayout);
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i)
        list.addItem(new guiImage(i + 1, &itemLayout));
    guiSlider* slider = list.getSlider();
    const float top = slider->getMax();
    int frame = 0;
    for (auto _ : state) {
        // Down and back up the whole list, a tenth of an item per frame.
        ++frame;
        const float step = float(frame % 20000) * 0.1f;
        slider->setValue(step <= top ? step : 2.0f * top - step);
        renderer->beginFrame();
        benchmark::DoNotOptimize(list.update(kDt));
        list.draw();
        screen.present();
    }
    state.counters["items"] = double(count);
}
BENCHMARK(BM_ListOf500Scrolling)->Arg(500)->Unit(benchmark::kMicrosecond);

bool g_down = false;
Engine::cVector2 g_at;

bool scriptedPointer(Engine::cVector2* position)
{
    if (g_down && position != nullptr)
        *position = g_at;
    return g_down;
}

// A dialog of 24 buttons in a grid and a text.
std::string dialogLayout(int index)
{
    std::string text = "<dialog tag=\"d" + std::to_string(index) +
                       "\" size=\"600 400\" position=\"0 0\" anchor=\"4\">";
    for (int i = 0; i < 24; ++i) {
        const std::string at =
            std::to_string(20 + (i % 6) * 95) + " " + std::to_string(20 + (i / 6) * 90);
        text += "<button tag=\"b" + std::to_string(i) +
                "\"><button><out rect=\"0 0 80 40\" "
                "position=\"" +
                at + "\"/></button></button>";
    }
    return text + "</dialog>";
}

void BM_DialogStackOf5(benchmark::State& state)
{
    g_screenWidth = 960;
    g_screenHeight = 640;
    registerGuiWidgets();
    cDialogsManager manager(sDialogAppearTiming{});
    std::vector<std::unique_ptr<Engine::cXML>> layouts;
    std::vector<std::unique_ptr<cTemplateDialog>> dialogs;
    for (int i = 0; i < 5; ++i) {
        const std::string text = dialogLayout(i);
        layouts.push_back(std::make_unique<Engine::cXML>(text.c_str(), text.size()));
        dialogs.push_back(std::make_unique<cTemplateDialog>());
        dialogs.back()->load(layouts.back().get());
        dialogs.back()->show();
    }
    setPointerSource(&scriptedPointer);
    int frame = 0;
    for (auto _ : state) {
        // A drag across the top dialog with a press and a release every 30 frames.
        ++frame;
        g_down = frame % 30 != 0;
        g_at = Engine::cVector2(float(180 + frame % 600), float(120 + (frame * 3) % 400));
        clearConsumedInput();
        benchmark::DoNotOptimize(manager.update(kDt));
    }
    state.counters["open dialogs"] = double(manager.getStack().size());
    setPointerSource(nullptr);
    manager.removeAll();
}
BENCHMARK(BM_DialogStackOf5)->Unit(benchmark::kMicrosecond);

} // namespace
