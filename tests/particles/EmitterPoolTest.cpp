// Reusing emitters: an emitter given back to its file serves the next one of
// its prototype exactly as a new one would, sub-emitters and their lists come
// back to pools as their particles die, so that a running effect settles to
// no allocation at all, and a spent emitter is told apart from one that may
// still emit.
#include "particles/EmitterPool.h"
#include "particles/Emitter.h"
#include "particles/ParticleTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#if defined(ZD_HAVE_EFFECTGEN)

using namespace BlazeParticles;
using particletest::blazeBytes;

namespace
{

// Sparks that carry a puff and leave a burst when they die, a flash burst,
// and a layer that follows the emitter (drawn where the emitter is now).
const char* const kPooledSparks = R"(
effect sparks
picture dot
  image dot 4
end
emitter sparks
  shape filled_ellipse
  shape_width 30
  shape_height 10
  spread 6.283
  velocity 20 -10
  layer sparks
    picture 1
    additive 1
    rate 40
    life 30
    velocity 60
    motion 200
    spin 2
    random_spin_sign 1
    inheritance 1
    gradient 0:1,0,0,1 1:0,0,1,1
    emitter trail
      layer trail
        picture 1
        burst 2
        life 10
        velocity 5
      end
    end
    emitter dying
      spawn_time 1
      layer dying
        picture 1
        burst 3
        life 15
        velocity 20
      end
    end
  end
  layer flash
    picture 1
    burst 12
    life 20
    velocity 40
    follow 1
  end
end
)";

// A 3D emitter whose layers turn with the emitter's orientation.
const char* const kPooledTurning = R"(
effect turning
picture dot
  image dot 4
end
emitter turning
  3d 1
  layer turning
    picture 1
    rate 30
    life 25
    velocity 50
    orientation 1
    local_angles 0.3 0.2 0.1
  end
  layer still
    picture 1
    burst 5
    life 40
    velocity 30
  end
end
)";

// Everything an owner may set on an emitter, set to values no new one has.
void setEverything(IBlazeParticleEmitter& emitter)
{
    const float orientation[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float transform[12] = {0.5f, 0, 0, 40, 0, 0.5f, 0, -30, 0, 0, 1, 0};
    emitter.SetOrientationMatrix(orientation);
    emitter.SetTransform(transform);
    emitter.SetVelocity(90.0f, 70.0f, 5.0f);
    emitter.SetColor(0.1f, 0.9f, 0.3f, 0.4f);
    emitter.SetTint(0.2f, 0.4f, 0.6f, 0.8f);
    emitter.SetOffset(7.0f, -9.0f, 1.0f);
    emitter.SetScale(2.5f);
    emitter.SetAngle(1.2f);
    emitter.SetUserData(1234);
}

// What a run shows: the particle count, the quads drawn and their vertices,
// step by step.
std::vector<uint8_t> poolTrace(particletest::sKit& kit, IBlazeParticleEmitter& emitter)
{
    std::vector<uint8_t> trace;
    for (int k = 0; k < 60; ++k) {
        emitter.Move(float(k) * 0.02f, 0.02f, 100.0f + float(k), 200.0f, 0.0f, true);
        const int count = emitter.GetNumParticles();
        const auto* bytes = reinterpret_cast<const uint8_t*>(&count);
        trace.insert(trace.end(), bytes, bytes + sizeof count);
        kit.gpu->clearRecords();
        emitter.Render();
        kit.library->Flush();
        for (const auto& draw : kit.gpu->draws())
            trace.insert(trace.end(), draw.vertices.begin(), draw.vertices.end());
    }
    return trace;
}

struct sPoolGetters {
    float color[4], tint[4], velocity[3], offset[3], scale;
    intptr_t userData;
    bool operator==(const sPoolGetters&) const = default;
};

sPoolGetters poolGetters(IBlazeParticleEmitter& emitter)
{
    sPoolGetters g{};
    emitter.GetColor(&g.color[0], &g.color[1], &g.color[2], &g.color[3]);
    emitter.GetTint(&g.tint[0], &g.tint[1], &g.tint[2], &g.tint[3]);
    emitter.GetVelocity(&g.velocity[0], &g.velocity[1], &g.velocity[2]);
    emitter.GetOffset(&g.offset[0], &g.offset[1], &g.offset[2]);
    g.scale = emitter.GetScale();
    g.userData = emitter.GetUserData();
    return g;
}

} // namespace

TEST(EmitterPool, AnEmitterGivenBackServesTheNextOneAsANewOneWould)
{
    for (const char* description : {kPooledSparks, kPooledTurning}) {
        SCOPED_TRACE(description);
        const std::vector<uint8_t> bytes = blazeBytes(description);
        particletest::sKit kit;
        std::unique_ptr<IBlazeFile> file = kit.load(bytes);
        file->CreateTextures();
        const char* name = file->GetEmitter(0)->GetName();

        // A new emitter of a file no emitter has been given back to.
        std::unique_ptr<IBlazeFile> other = kit.load(bytes);
        other->CreateTextures();
        SeedRandom(11);
        std::unique_ptr<IBlazeParticleEmitter> fresh = other->CreateEmitter(name);
        const sPoolGetters freshValues = poolGetters(*fresh);
        const std::vector<uint8_t> expected = poolTrace(kit, *fresh);
        ASSERT_GT(expected.size(), 1000u);

        // One that ran with everything changed, given back mid-run.
        std::unique_ptr<IBlazeParticleEmitter> used = file->CreateEmitter(name);
        setEverything(*used);
        for (int k = 0; k < 25; ++k)
            used->Move(float(k) * 0.02f, 0.02f, 50.0f, 60.0f, 0.0f, true);
        used->Render();
        kit.library->Flush();
        ASSERT_GT(used->GetNumParticles(), 0);
        const IBlazeParticleEmitter* address = used.get();
        file->RecycleEmitter(std::move(used));

        SeedRandom(11);
        std::unique_ptr<IBlazeParticleEmitter> again = file->CreateEmitter(name);
        EXPECT_EQ(again.get(), address) << "the pool's emitter serves";
        EXPECT_EQ(again->GetNumParticles(), 0);
        EXPECT_TRUE(poolGetters(*again) == freshValues);
        EXPECT_EQ(poolTrace(kit, *again), expected);
    }
}

TEST(EmitterPool, EmittersOfAnotherFileOrUnknownNamesAreNotPooled)
{
    particletest::sKit kit;
    std::unique_ptr<IBlazeFile> file = kit.load(blazeBytes(kPooledSparks));
    std::unique_ptr<IBlazeFile> other = kit.load(blazeBytes(kPooledSparks));
    const CEmitterPool& pool =
        static_cast<CBlazeParticleEmitterPrototype*>(file->GetEmitter(0))->m_pool;
    std::unique_ptr<IBlazeParticleEmitter> stranger = other->CreateEmitter("sparks");
    stranger->Move(0.0f, 0.02f, 0.0f, 0.0f, 0.0f, true);
    file->RecycleEmitter(std::move(stranger));
    EXPECT_EQ(GetLiveParticleCount(), 0) << "deleted with its particles";
    EXPECT_EQ(pool.Idle(), 0u);
    file->RecycleEmitter(nullptr);
    file->RecycleEmitter(file->CreateEmitter("sparks"));
    EXPECT_EQ(pool.Idle(), 1u);
    EXPECT_THROW(file->CreateEmitter("sparks_long_name_of_nothing"), CBlazeException);
}

TEST(EmitterPool, ARunningEffectWithSubEmittersSettlesToNoAllocation)
{
    particletest::sKit kit;
    std::unique_ptr<IBlazeFile> file = kit.load(blazeBytes(kPooledSparks));
    SeedRandom(5);
    std::unique_ptr<IBlazeParticleEmitter> emitter = file->CreateEmitter("sparks");
    int k = 0;
    auto steps = [&](int n) {
        for (int i = 0; i < n; ++i, ++k)
            emitter->Move(float(k) * 0.02f, 0.02f, 10.0f, 20.0f, 0.0f, true);
    };
    steps(200);
    // Sparks are born, carry trails, die and leave bursts all the while.
    const int settled = emitter->GetNumParticles();
    EXPECT_GT(settled, 40);
    EXPECT_GT(GetPooledChildLists(), 0u);
    const zdtest::cAllocationCounter counter;
    steps(100);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_GT(emitter->GetNumParticles(), settled / 2);

    // Restarting and recycling hand everything back, and the next run of
    // the effect takes it again without the heap.
    emitter->Reset();
    EXPECT_EQ(GetLiveParticleCount(), 0);
    file->RecycleEmitter(std::move(emitter));
    const zdtest::cAllocationCounter again;
    emitter = file->CreateEmitter("sparks");
    k = 0;
    steps(60);
    EXPECT_EQ(again.count(), 0u);
}

TEST(EmitterPool, EmittersWhoseParticlesDiedHoldNoArraysSoTheNextRunsTakeNoneFromTheHeap)
{
    particletest::sKit kit;
    std::unique_ptr<IBlazeFile> file = kit.load(blazeBytes(R"(
effect pops
picture dot
  image dot 4
end
emitter pop
  layer pop
    picture 1
    burst 40
    life 10
    velocity 30
  end
  layer trickle
    picture 1
    rate 150
    life 8
  end
end
)"));
    ReleaseParticlePool();
    // Emitters that stay after their run, as a battle's waiting effects do.
    std::vector<std::unique_ptr<IBlazeParticleEmitter>> emitters;
    for (int i = 0; i < 4; ++i)
        emitters.push_back(file->CreateEmitter("pop"));
    auto run = [](IBlazeParticleEmitter& emitter) {
        for (int k = 0; k < 20; ++k)
            emitter.Move(float(k) * 0.02f, 0.02f, 0.0f, 0.0f, 0.0f, k < 10);
        ASSERT_EQ(emitter.GetNumParticles(), 0);
    };
    SeedRandom(3);
    run(*emitters[0]);
    auto& first = static_cast<CBlazeParticleEmitter&>(*emitters[0]);
    EXPECT_EQ(first.GetLayer(0).particles.Capacity(), 0);
    EXPECT_EQ(first.GetLayer(1).particles.Capacity(), 0);
    // One run's arrays serve every later run: the pool holds no more.
    const size_t pooled = GetPooledParticleArrays();
    EXPECT_GE(pooled, 3u);
    const zdtest::cAllocationCounter counter;
    for (size_t i = 1; i < emitters.size(); ++i)
        run(*emitters[i]);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(GetPooledParticleArrays(), pooled);
    ReleaseParticlePool();
}

TEST(EmitterPool, ChildListsComeBackByLength)
{
    ReleaseChildLists();
    EXPECT_EQ(GetPooledChildLists(), 0u);
    sChildEmitter* one = TakeChildList(1);
    sChildEmitter* three = TakeChildList(3);
    sChildEmitter* many = TakeChildList(40);
    GiveChildList(one, 1);
    GiveChildList(three, 3);
    GiveChildList(many, 40);
    GiveChildList(nullptr, 0);
    EXPECT_EQ(GetPooledChildLists(), 2u) << "a long list goes back to the heap";
    const zdtest::cAllocationCounter counter;
    EXPECT_EQ(TakeChildList(3), three);
    EXPECT_EQ(TakeChildList(1), one);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(GetPooledChildLists(), 0u);
    GiveChildList(one, 1);
    GiveChildList(three, 3);
    ReleaseChildLists();
    EXPECT_EQ(GetPooledChildLists(), 0u);
}

TEST(EmitterPool, OnlyAnEmitterWhoseBurstsFiredAndWhoseParticlesDiedIsSpent)
{
    struct sCase {
        const char* layers;
        bool spentAfterLife;
    };
    const sCase cases[] = {
        {"layer b\nburst 4\nlife 10\nend\n", true},
        {"layer b\nburst 4\nlife 10\nend\nlayer c\nburst 2\nlife 30\nend\n", true},
        {"layer r\nrate 0\nlife 10\nend\n", false},
        {"layer b\nburst 4\nlife 10\nend\nlayer r\nrate 5\nlife 10\nend\n", false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.layers);
        particletest::sKit kit;
        std::unique_ptr<IBlazeFile> file =
            kit.load(blazeBytes(std::string("effect e\nemitter e\n") + c.layers + "end\n"));
        std::unique_ptr<IBlazeParticleEmitter> emitter = file->CreateEmitter("e");
        EXPECT_FALSE(emitter->IsSpent()) << "nothing fired yet";
        emitter->Move(0.0f, 0.02f, 0.0f, 0.0f, 0.0f, true);
        EXPECT_FALSE(emitter->IsSpent()) << "particles alive";
        for (int k = 1; k < 40; ++k)
            emitter->Move(float(k) * 0.02f, 0.02f, 0.0f, 0.0f, 0.0f, true);
        EXPECT_EQ(emitter->IsSpent(), c.spentAfterLife);
        emitter->Reset();
        EXPECT_FALSE(emitter->IsSpent()) << "a reset fires the bursts again";
    }
}

#endif
