// Throughput of the text readers: XML descriptions and profiles are read value by
// value through them, so a parse must cost tens of nanoseconds, not a stream.
#include <benchmark/benchmark.h>

#include "Conversions.h"
#include "TextConversions.h"

#include <string>
#include <vector>

namespace
{

// Converts each ASCII sample to the wide text the readers take once, before timing, so that
// conversion never counts in the loops.
std::vector<std::u16string> samples(std::initializer_list<const char*> texts)
{
    std::vector<std::u16string> out;
    for (const char* t : texts)
        out.push_back(asciiToWide(t));
    return out;
}

void BM_ParseInt(benchmark::State& state)
{
    const auto texts = samples({"12", "-4500", "2147483647", "  77", "300px", "0", "-1", "65536"});
    size_t i = 0;
    for (auto _ : state) {
        int value = 0;
        // i++ & 7 walks the eight samples in turn and wraps, so iteration 9 reads texts[1]; the
        // mask works only because the count is a power of two. DoNotOptimize keeps the parse from
        // being dropped.
        benchmark::DoNotOptimize(fromWString(value, texts[i++ & 7]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseInt);

void BM_ParseFloat(benchmark::State& state)
{
    const auto texts =
        samples({"0.5", "-12.25", "3.14159", "1e-3", "640", "0.123457", "  2.5e2", "100.0"});
    size_t i = 0;
    for (auto _ : state) {
        float value = 0.0f;
        benchmark::DoNotOptimize(fromWString(value, texts[i++ & 7]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseFloat);

void BM_ParseVector2(benchmark::State& state)
{
    const auto texts = samples({"1,2", "0.5 0.25", "-480, 320", "12.5;7"});
    size_t i = 0;
    for (auto _ : state) {
        Engine::cVector2 value;
        // Four samples here, so the mask is & 3; they mix comma, space, comma-space and semicolon
        // between the two numbers.
        benchmark::DoNotOptimize(fromWString(value, texts[i++ & 3]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseVector2);

void BM_WriteFloat(benchmark::State& state)
{
    float value = 0.123456789f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(toWString(value));
        // Stepping the value gives a different float to write each time: 0.123..., 1.123...,
        // 2.123....
        value += 1.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteFloat);

} // namespace
