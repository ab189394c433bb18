// The cost of one frame of tweens: a runner with many active tweens, each
// easing a 2D value, stepped by a 60 Hz frame time. The durations are long
// enough that nothing completes while the benchmark runs.
#include <benchmark/benchmark.h>

#include "ui/tween/Easing.h"
#include "ui/tween/TweenListener.h"
#include "ui/tween/TweenParam.h"
#include "ui/tween/TweenRunner.h"

#include <vector>

namespace
{

struct sPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class cCountingListener final : public tween::TweenListener
{
  public:
    void onStart(tween::TweenParam*) override { ++m_events; }
    void onStep(tween::TweenParam*) override { ++m_events; }
    bool onComplete(tween::TweenParam*) override
    {
        ++m_events;
        return false;
    }
    long m_events = 0;
};

void BM_TweenRunnerStep(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<sPoint> points(count);
    std::vector<tween::TweenParam> tweens;
    tweens.reserve(count);
    tween::TweenRunner runner;
    cCountingListener listener;
    runner.addListener(&listener);
    for (size_t i = 0; i < count; ++i) {
        const int transition = static_cast<int>(i % tween::kTransitionCount);
        const int equation = static_cast<int>(i % 3);
        tweens.emplace_back(1e6f, transition, equation);
        tweens.back().addProperty(&points[i].x, 0.0f, 100.0f);
        tweens.back().addProperty(&points[i].y, 50.0f, -50.0f);
        runner.addTween(&tweens.back());
    }
    for (auto _ : state) {
        runner.step(1.0f / 60.0f);
        benchmark::DoNotOptimize(points.data());
    }
    benchmark::DoNotOptimize(listener.m_events);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_TweenRunnerStep)->Arg(1000);

// Tweens that finish and start again every few frames: the removals from the
// list, the completion events and the re-adds are part of the cost.
class cRestarter final : public tween::TweenListener
{
  public:
    void onStart(tween::TweenParam*) override {}
    void onStep(tween::TweenParam*) override {}
    bool onComplete(tween::TweenParam* tween) override
    {
        m_done.push_back(tween);
        return false;
    }
    std::vector<tween::TweenParam*> m_done;
};

void BM_TweenRunnerChurn(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<float> values(count);
    std::vector<tween::TweenParam> tweens;
    tweens.reserve(count);
    tween::TweenRunner runner;
    cRestarter restarter;
    runner.addListener(&restarter);
    for (size_t i = 0; i < count; ++i) {
        tweens.emplace_back(0.05f + 0.01f * static_cast<float>(i % 5), tween::kExpo,
                            tween::kEaseOut);
        tweens.back().addProperty(&values[i], 0.0f, 1.0f);
        runner.addTween(&tweens.back());
    }
    for (auto _ : state) {
        runner.step(1.0f / 60.0f);
        for (tween::TweenParam* tween : restarter.m_done) {
            tween->m_started = false;
            tween->m_elapsed = 0.0f;
            runner.addTween(tween);
        }
        restarter.m_done.clear();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_TweenRunnerChurn)->Arg(1000);

} // namespace
