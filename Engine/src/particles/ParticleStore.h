// The particles of one emitter layer, oldest first in one array. Births go to
// the end; a freed particle leaves a hole that walks skip, and the holes go
// when the array is full: the particles then close up in place (when at most
// half the array is in use) or move to an array twice the size. Leading and
// trailing holes are dropped at once, so the usual order of deaths (oldest
// first) leaves no holes at all. Arrays come from one process-wide pool by
// size class and go back to it, so a frame that emits particles does not
// touch the heap once the pool has grown; the pool returns them to the heap
// only when it is released (the last library going away) and at exit.
#pragma once

#include "particles/KeyLists.h"

#include <cstddef>
#include <cstdint>

namespace BlazeParticles
{

class CBlazeParticleEmitter;
struct sMeshEntry;

struct sChildEmitter {
    float spawnTime;
    CBlazeParticleEmitter* emitter;
};

struct sParticle {
    // What drawing reads comes first, in 60 bytes. (Aligning particles to
    // cache lines made drawing no faster: a stride of 256 bytes crowds the
    // particles into a quarter of the cache's sets.)
    // A hole in the store: the particle was freed.
    bool freed;
    // False from the update that ends its life; it stays (not drawn) while
    // its children still have particles.
    bool alive;
    bool colorPicked;
    int frame;
    float visibility;
    float pos[3];
    float width, height, rotation;
    sColor color;
    float colorShare;
    sColor emitterColor;
    // Position relative to the emitter at birth, and the emitter's position
    // then (the centre of orbit and attraction).
    float rel[3];
    float center[3];
    float dir[3];
    float noisePhase;
    // Current values.
    float speed, spin, meshSpin, particleScale, motion, inheritance, orbit, attraction;
    // Birth values.
    float bVisibility, birthTick, bVelocity, bSpin, bMeshSpin, bMotion, bWidth, bHeight, bWeight,
        bInheritance, bOrbit, bAttraction, bCollider, life;
    int startFrame;
    int childCount;
    sChildEmitter* children;
    const sMeshEntry* mesh;
    float meshAxis[3];
    float meshAngle;
    float meshScale;
};

// The live particles of every store.
int GetLiveParticleCount();
// Returns the pool's unused arrays to the heap.
void ReleaseParticlePool();
// Arrays the pool holds for reuse (tests).
size_t GetPooledParticleArrays();

class CParticleStore
{
  public:
    CParticleStore() = default;
    ~CParticleStore();
    CParticleStore(const CParticleStore&) = delete;
    CParticleStore& operator=(const CParticleStore&) = delete;
    CParticleStore(CParticleStore&& other) noexcept;
    CParticleStore& operator=(CParticleStore&&) = delete;

    // A new particle at the newest end, all zero.
    sParticle& Add();
    // Frees the particle at slot; its children are the caller's business.
    void Remove(int slot);
    // Frees every particle (their children are the caller's business).
    void Clear();

    int Count() const { return m_count; }
    // The used slots, holes included, are [First(), End()), oldest first; a
    // hole has its freed flag set.
    int First() const { return m_first; }
    int End() const { return m_end; }
    sParticle& At(int slot) { return m_slots[slot]; }
    const sParticle& At(int slot) const { return m_slots[slot]; }
    int Capacity() const { return m_capacity; }

    // Calls visit with every particle, newest first.
    template <typename F> void VisitNewestFirst(F&& visit);
    template <typename F> void VisitNewestFirst(F&& visit) const;

  private:
    void MakeRoom();
    void Release();

    sParticle* m_slots = nullptr;
    int m_sizeClass = -1;
    int m_capacity = 0;
    int m_first = 0;
    int m_end = 0;
    int m_count = 0;
};

template <typename F> void CParticleStore::VisitNewestFirst(F&& visit)
{
    for (int i = m_end - 1; i >= m_first; --i) {
        if (!m_slots[i].freed)
            visit(m_slots[i]);
    }
}

template <typename F> void CParticleStore::VisitNewestFirst(F&& visit) const
{
    for (int i = m_end - 1; i >= m_first; --i) {
        if (!m_slots[i].freed)
            visit(m_slots[i]);
    }
}

} // namespace BlazeParticles
