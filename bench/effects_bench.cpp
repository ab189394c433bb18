// The effect layer per frame: 30 emitters of the effects manager holding
// 3,000 live particles, advanced with the game's speed rules, staged and
// drawn on the null device (goal: at most 200 us a frame). The kit's own
// frame, with its heap count, is measured in particles_bench.cpp.
#if defined(ZD_HAVE_EFFECTGEN)

#include "EffectBenchSupport.h"
#include "support/effects/EffectsTestSupport.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_EffectsManagerFrame(benchmark::State& state)
{
    effectstest::sEffectsFixture fx(R"(<e name="glow" filename="glow.blaze" loop="-1"/>)",
                                    {{"glow.blaze", kBenchEffect}});
    effectstest::sFrameRate rate(60.0f);
    BlazeParticles::SeedRandom(1);
    for (int i = 0; i < 30; ++i) {
        const Engine::cVector2 at(40.0f + 30.0f * float(i), 320.0f);
        fx.manager->addEmitter("glow", &at);
    }
    auto frame = [&] {
        fx.manager->update(1.0f / 60.0f);
        fx.manager->draw();
        fx.manager->flushParticles();
        fx.gpu->clearRecords();
    };
    // Two seconds to reach the steady state and grow the particle pool.
    for (int i = 0; i < 120; ++i)
        frame();
    for (auto _ : state)
        frame();
    state.counters["particles"] = double(fx.manager->getLiveParticles());
    state.counters["emitters"] = double(fx.manager->getOwnedEmitters().size());
}
BENCHMARK(BM_EffectsManagerFrame)->Unit(benchmark::kMicrosecond);

} // namespace

#endif
