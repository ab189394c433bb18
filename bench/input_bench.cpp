// The input service's poll when nothing happens: the platform's devices with
// no events and a still mouse, and the handlers a running game keeps
// registered (a text box, key and button handlers, a mouse-axis handler).
#include <benchmark/benchmark.h>

#include "input/Input.h"

namespace
{

void onButton(void*) {}
void onChar(uint16_t, void*) {}
void onKeyDown(int, void*) {}
void onAxis(int, int, void*) {}

} // namespace

static void BM_InputPollIdle(benchmark::State& state)
{
    Engine::cInput input{Engine::sEngineParams{}};
    input.setPointerMapping(&Engine::graphicsPointerMapping);
    input.acquireDevices();
    for (int code : {256 + 0x01, 256 + 0x1C, 256 + 0x39, int(Engine::kInputMousePressed),
                     int(Engine::kInputMouseReleased), int(Engine::kInputAnyButton)})
        input.addKeyHandler(code, &onButton, nullptr);
    input.addCharHandler(&onChar, nullptr);
    input.addKeyDownHandler(&onKeyDown, nullptr);
    input.addMouseAxisHandler(&onAxis, nullptr);
    for (auto _ : state) {
        input.update();
        benchmark::DoNotOptimize(input.isPointerDown());
    }
}
BENCHMARK(BM_InputPollIdle);
