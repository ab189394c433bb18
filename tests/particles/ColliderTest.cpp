// Colliders and the particle callback of a running emitter: particles meet a
// plane and bounce or stop there, several colliders share a step as the
// simulation orders them, and the callback sees every birth once.
#include "particles/EffectRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#if defined(ZD_HAVE_EFFECTGEN)

using namespace BlazeParticles;
using particletest::layerEffect;
using particletest::sEffectRun;

namespace
{

// One particle from (100, 200) heading +x at 100 units a second: 2 units a
// step of 0.02 s.
const char* const kOneParticle = "burst 1\nlife 5000\nvelocity 100\nsize 4\ncollider 5\n";

// The plane x = 111, met by particles coming from smaller x.
const float kFacingLeft[3] = {-1.0f, 0.0f, 0.0f};

// A collider told what to answer; it keeps what it was asked.
class cScriptedCollider : public IBlazeParticleCollider
{
  public:
    struct sQuestion {
        float time, remaining, width, value;
        int index;
        float position[3];
    };
    // The answer: hit or not, and how a hit leaves the particle.
    std::function<bool(sQuestion&, float* position, float* velocity, float* direction,
                       float* hitTime)>
        answer;
    std::vector<sQuestion> questions;

    bool Collide(float time, float* position, float* velocity, float* direction, float remaining,
                 float width, float value, int index, float* hitTime, int) override
    {
        questions.push_back(
            {time, remaining, width, value, index, {position[0], position[1], position[2]}});
        return answer && answer(questions.back(), position, velocity, direction, hitTime);
    }
};

} // namespace

TEST(Colliders, AParticleBouncesOffAPlaneOrStopsOnIt)
{
    // Step k ends at 102 + 2k until the plane at 111: the step from 110
    // meets it half way.
    const struct {
        float bounce;
        float x[9];
        float direction;
    } cases[] = {
        {1.0f, {102, 104, 106, 108, 110, 110, 108, 106, 104}, -1.0f},
        {0.0f, {102, 104, 106, 108, 110, 111, 111, 111, 111}, 1.0f},
    };
    for (const auto& c : cases) {
        sEffectRun run(layerEffect("", kOneParticle));
        CBlazePlaneCollider plane(kFacingLeft, -111.0f, c.bounce);
        run.emitter->AddCollider(&plane);
        for (int k = 0; k < 9; ++k) {
            run.step(k);
            ASSERT_EQ(run.count(), 1);
            EXPECT_NEAR(run.newest().pos[0], c.x[k], 1e-3f) << c.bounce << " step " << k;
            EXPECT_NEAR(run.newest().pos[1], 200.0f, 1e-4f);
        }
        EXPECT_NEAR(run.newestMotion().dir[0], c.direction, 1e-6f) << c.bounce;
    }
    // Without the collider the particle goes through.
    sEffectRun free(layerEffect("", kOneParticle));
    for (int k = 0; k < 9; ++k)
        free.step(k);
    EXPECT_NEAR(free.newest().pos[0], 118.0f, 1e-3f);
}

TEST(Colliders, EachParticleIsAskedWithItsPlaceWidthAndValue)
{
    sEffectRun run(layerEffect("", "burst 3\nlife 5000\nvelocity 100\nsize 4\ncollider 5\n"));
    cScriptedCollider collider;
    run.emitter->AddCollider(&collider);
    run.step(0);
    run.step(1);
    ASSERT_EQ(collider.questions.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const auto& q = collider.questions[i];
        // Newest first, counted from 0 in each update.
        EXPECT_EQ(q.index, int(i % 3));
        EXPECT_FLOAT_EQ(q.time, i < 3 ? 0.0f : 0.02f);
        EXPECT_FLOAT_EQ(q.remaining, 0.02f);
        EXPECT_FLOAT_EQ(q.width, 4.0f);
        EXPECT_FLOAT_EQ(q.value, 5.0f);
        EXPECT_FLOAT_EQ(q.position[0], i < 3 ? 100.0f : 102.0f);
    }
}

TEST(Colliders, TheEarliestHitSetsTheClockTheLastHitSetsTheParticle)
{
    sEffectRun run(layerEffect("", kOneParticle));
    // Both hit in the first round: a after 0.01 s, b after 0.005 s. The
    // clock moves by 0.005 s; the particle goes on from where b, the later
    // one added, left it, and only a is asked in the next round.
    cScriptedCollider a, b;
    a.answer = [](auto& q, float* position, float*, float*, float* hitTime) {
        if (q.remaining < 0.02f)
            return false;
        position[1] = 300.0f;
        *hitTime = 0.01f;
        return true;
    };
    b.answer = [](auto&, float* position, float* velocity, float* direction, float* hitTime) {
        position[0] = 50.0f;
        velocity[0] = 0.0f;
        velocity[1] = 1000.0f;
        direction[0] = 0.0f;
        direction[1] = 1.0f;
        *hitTime = 0.005f;
        return true;
    };
    run.emitter->AddCollider(&a);
    run.emitter->AddCollider(&b);
    run.step(0);
    ASSERT_EQ(a.questions.size(), 2u);
    ASSERT_EQ(b.questions.size(), 1u);
    EXPECT_FLOAT_EQ(a.questions[1].time, 0.005f);
    EXPECT_FLOAT_EQ(a.questions[1].remaining, 0.015f);
    EXPECT_FLOAT_EQ(a.questions[1].position[0], 50.0f);
    // From (50, 200) at 1000 a second in y for the 0.015 s left.
    EXPECT_NEAR(run.newest().pos[0], 50.0f, 1e-4f);
    EXPECT_NEAR(run.newest().pos[1], 215.0f, 1e-3f);
    EXPECT_FLOAT_EQ(run.newestMotion().dir[1], 1.0f);
}

TEST(Colliders, CollidersCatchingAParticleInNoTimeEndItsStep)
{
    // Two colliders that always hit at once would take turns forever.
    sEffectRun run(layerEffect("", kOneParticle));
    cScriptedCollider a, b;
    const auto atOnce = [](auto&, float*, float*, float*, float* hitTime) {
        *hitTime = 0.0f;
        return true;
    };
    a.answer = atOnce;
    b.answer = atOnce;
    run.emitter->AddCollider(&a);
    run.emitter->AddCollider(&b);
    run.step(0);
    EXPECT_EQ(a.questions.size() + b.questions.size(), 16u + 1u);
    // It stays where it was born.
    EXPECT_FLOAT_EQ(run.newest().pos[0], 100.0f);
}

TEST(Colliders, ACollidersLoopMovesParticlesAsTheUsualLoopsDo)
{
    // A collider that never hits changes nothing, motion noise aside.
    const std::string description = layerEffect(
        "shape filled_ellipse\nshape_width 40\nshape_height 20\nspread 6.283\n",
        "rate 200\nlife 40\nlife_var 0.5\nvelocity 80\nvelocity_var 0.6\nspin 2\nweight 0.1\n"
        "size_var 0.4\nsize_life 0:1 0.5:2 1:0\ngradient 0:1,0,0,1 1:0,0,1,1\n");
    struct sPlace {
        float x, y, width, rotation;
    };
    size_t questions = 0;
    const auto record = [&](bool withCollider) {
        sEffectRun run(description);
        cScriptedCollider never;
        if (withCollider)
            run.emitter->AddCollider(&never);
        for (int k = 0; k < 60; ++k)
            run.step(k);
        questions += never.questions.size();
        std::vector<sPlace> places;
        for (const sParticle* p : run.particles())
            places.push_back({p->pos[0], p->pos[1], p->width, p->rotation});
        return places;
    };
    const std::vector<sPlace> plain = record(false);
    const std::vector<sPlace> asked = record(true);
    ASSERT_GT(plain.size(), 20u);
    ASSERT_EQ(plain.size(), asked.size());
    EXPECT_GT(questions, 0u);
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NEAR(plain[i].x, asked[i].x, 1e-3f) << i;
        EXPECT_NEAR(plain[i].y, asked[i].y, 1e-3f) << i;
        EXPECT_EQ(plain[i].width, asked[i].width) << i;
        EXPECT_EQ(plain[i].rotation, asked[i].rotation) << i;
    }
}

TEST(ParticleCallback, SeesEachBirthOnceAndMayChangeIt)
{
    struct sBirths {
        int count = 0;
    } births;
    sEffectRun run(layerEffect("", "rate 150\nlife 5000\nvelocity 100\n"));
    run.emitter->SetParticleCallback(
        [](sBlazeParticleRecord& record, void* data) {
            auto* seen = static_cast<sBirths*>(data);
            EXPECT_FLOAT_EQ(record.position[0], 100.0f);
            EXPECT_FLOAT_EQ(record.emitterPosition[1], 200.0f);
            EXPECT_FLOAT_EQ(record.direction[0], 1.0f);
            // Every particle starts at the origin heading +y, turned by 1,
            // around a centre of its own.
            record.position[0] = 0.0f;
            record.position[1] = 0.0f;
            record.direction[0] = 0.0f;
            record.direction[1] = 1.0f;
            record.rotation = 1.0f;
            record.emitterPosition[0] = float(++seen->count);
        },
        &births);
    for (int k = 0; k < 20; ++k)
        run.step(k);
    // 150 a second over 0.4 s.
    EXPECT_EQ(births.count, 60);
    EXPECT_EQ(run.count(), 60);
    const CParticleStore& store = run.layer().particles;
    std::vector<bool> centres(61, false);
    for (int slot : run.slots()) {
        const sParticle& p = store.At(slot);
        EXPECT_FLOAT_EQ(p.pos[0], 0.0f);
        EXPECT_GT(p.pos[1], 0.0f);
        EXPECT_FLOAT_EQ(p.rotation, 1.0f);
        const float centre = store.Motion(slot).center[0];
        ASSERT_GE(centre, 1.0f);
        ASSERT_LE(centre, 60.0f);
        EXPECT_FALSE(centres[size_t(centre)]) << "two particles of one birth";
        centres[size_t(centre)] = true;
    }

    // An emitter given back to its file and made again is as new: no callback.
    const int before = births.count;
    const std::string name = run.emitter->GetName();
    run.file->RecycleEmitter(std::move(run.emitter));
    run.emitter = run.file->CreateEmitter(name.c_str());
    for (int k = 0; k < 5; ++k)
        run.step(k);
    EXPECT_GT(run.count(), 0);
    EXPECT_EQ(births.count, before);
}

#endif
