// What a caller of the kit may hang on a running emitter: colliders its
// particles meet, and a callback that sees (and may change) each particle
// at birth. The game's effects use neither; an emitter with colliders takes
// the general update loop, so those without pay nothing for them.
#include "particles/Emitter.h"

#include <algorithm>

namespace BlazeParticles
{

namespace
{

// Colliders that keep catching a particle in no time (two planes meeting
// at a corner) would hold the step forever: after this many hits in one
// step the particle stays where the last one left it.
constexpr int kMaxHitsPerStep = 16;
// The capacity of a first collider.
constexpr size_t kFirstColliders = 4;

} // namespace

void CBlazeParticleEmitter::AddCollider(IBlazeParticleCollider* collider)
{
    if (collider == nullptr)
        return;
    if (m_colliders.capacity() == 0)
        m_colliders.reserve(kFirstColliders);
    m_colliders.push_back(collider);
    m_colliding = true;
}

void CBlazeParticleEmitter::SetParticleCallback(tBlazeParticleCallback callback, void* data)
{
    m_callback = callback;
    m_callbackData = data;
}

// Round by round every collider but the one hit in the round before is
// asked from where the particle is; the earliest hit time advances the
// clock, while the particle goes on as the last collider (in the order they
// were added) that reported a hit left it.
void CBlazeParticleEmitter::MoveThroughColliders(float t, float dt, float* position,
                                                 float* velocity, float* direction, float width,
                                                 float value, int index)
{
    float remaining = dt;
    float now = t;
    int skipped = -1;
    const int count = int(m_colliders.size());
    for (int round = 0; remaining > 0.0f; ++round) {
        if (round == kMaxHitsPerStep)
            return;
        float earliest = remaining;
        int hit = -1;
        float hitPosition[3], hitVelocity[3], hitDirection[3];
        for (int i = 0; i < count; ++i) {
            if (i == skipped)
                continue;
            float p[3] = {position[0], position[1], position[2]};
            float v[3] = {velocity[0], velocity[1], velocity[2]};
            float d[3] = {direction[0], direction[1], direction[2]};
            float hitTime = remaining;
            if (!m_colliders[i]->Collide(now, p, v, d, remaining, width, value, index, &hitTime, 0))
                continue;
            // A time before now (or none) counts as now, one past the step as its end.
            hitTime = hitTime > 0.0f ? std::min(hitTime, remaining) : 0.0f;
            earliest = hit < 0 ? hitTime : std::min(earliest, hitTime);
            hit = i;
            std::copy(p, p + 3, hitPosition);
            std::copy(v, v + 3, hitVelocity);
            std::copy(d, d + 3, hitDirection);
        }
        if (hit < 0)
            break;
        std::copy(hitPosition, hitPosition + 3, position);
        std::copy(hitVelocity, hitVelocity + 3, velocity);
        std::copy(hitDirection, hitDirection + 3, direction);
        remaining -= earliest;
        now += earliest;
        skipped = hit;
    }
    if (remaining > 0.0f) {
        for (int i = 0; i < 3; ++i)
            position[i] += velocity[i] * remaining;
    }
}

} // namespace BlazeParticles
