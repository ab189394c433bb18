// A seeded effect run for the emitter simulation's tests: one emitter of a
// described effect, moved at (100, 200) in fixed steps, with its layers'
// particles at hand.
#pragma once

#include "particles/Emitter.h"
#include "particles/ParticleTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#if defined(ZD_HAVE_EFFECTGEN)

namespace particletest
{

struct sEffectRun {
    explicit sEffectRun(const std::string& description,
                        unsigned flags = BlazeParticles::kLibraryShortVertices)
        : kit(flags)
    {
        BlazeParticles::SeedRandom(1);
        file = kit.load(blazeBytes(description));
        emitter = file->CreateEmitter(file->GetEmitter(0)->GetName());
    }
    BlazeParticles::CBlazeParticleEmitter& get()
    {
        return static_cast<BlazeParticles::CBlazeParticleEmitter&>(*emitter);
    }
    BlazeParticles::CRuntimeLayer& layer(size_t index = 0) { return get().GetLayer(index); }
    int count(size_t index = 0) { return layer(index).particles.Count(); }
    // The slots of a layer's particles, newest first.
    std::vector<int> slots(size_t index = 0)
    {
        std::vector<int> all;
        layer(index).particles.VisitNewestFirst([&all](int slot) { all.push_back(slot); });
        return all;
    }
    // Their drawn records.
    std::vector<const BlazeParticles::sParticle*> particles(size_t index = 0)
    {
        std::vector<const BlazeParticles::sParticle*> all;
        for (int slot : slots(index))
            all.push_back(&layer(index).particles.At(slot));
        return all;
    }
    const BlazeParticles::sParticle& newest() { return *particles().front(); }
    const BlazeParticles::sParticleMotion& newestMotion()
    {
        return layer().particles.Motion(slots().front());
    }
    // Step k runs at t = k dt.
    void step(int k, float dt = 0.02f, bool emit = true)
    {
        emitter->Move(float(k) * dt, dt, 100.0f, 200.0f, 0.0f, emit);
    }

    particletest::sKit kit;
    std::unique_ptr<BlazeParticles::IBlazeFile> file;
    std::unique_ptr<BlazeParticles::IBlazeParticleEmitter> emitter;
};

inline std::string layerEffect(const std::string& emitterLines, const std::string& layerLines)
{
    return "effect e\nemitter e\n" + emitterLines + "layer l\n" + layerLines + "end\nend\n";
}

} // namespace particletest

#endif
