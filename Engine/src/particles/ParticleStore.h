// The particles of one emitter layer, oldest first in parallel arrays. Births go to
// the end; a freed particle leaves a hole that walks skip, and the holes go
// when the array is full: the particles then close up in place (when at most
// half the array is in use) or move to an array twice the size. Leading and
// trailing holes are dropped at once, so the usual order of deaths (oldest
// first) leaves no holes at all. Arrays come from one process-wide pool by
// size class and go back to it, so a frame that emits particles does not
// touch the heap once the pool has grown; the pool returns them to the heap
// only when it is released (the last library going away) and at exit. A
// store whose last particle died gives its array back (GiveBackIfEmpty) and
// starts again from the smallest at its next birth: only stores that have
// particles hold arrays, each class as large as its particles need now, so
// the pool keeps at most the most arrays of each class that were in use at
// once, and takes from the heap only when more are.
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

// A particle lives in three records under the same slot of its store's
// three arrays, so that each walk reads no more than it needs. Drawing reads
// the first (84 bytes), the update the first two (180 bytes, against a
// single record of 248 before); the third holds what only births and rare
// passes read. The update's current values (speed, spin, ...) are worked out
// and used within the particle's own step and not kept.

// What drawing reads; the update writes it.
struct sParticle {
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
    // The turn its last flat quad was drawn at, with that turn's cosine and
    // sine: a particle whose turn did not change since (most turned ones do
    // not spin) draws again without working them out. Written by the drawing;
    // a new particle's zero never matches, as a turn of zero draws unturned.
    mutable float drawnTurn, drawnCos, drawnSin;
};

// What the update reads besides: its birth values and direction.
struct sParticleMotion {
    float birthTick, life;
    float dir[3];
    // The emitter's position at birth (the centre of orbit and attraction).
    float center[3];
    float noisePhase;
    float particleScale;
    float bVisibility, bVelocity, bSpin, bMotion, bWidth, bHeight, bWeight, bInheritance, bOrbit,
        bAttraction;
    int startFrame;
    int childCount;
    sChildEmitter* children;
};

// What only births, meshes and drawing that follows the emitter read.
struct sParticleBirth {
    // Position relative to the emitter at birth.
    float rel[3];
    float bMeshSpin, bCollider;
    float meshAxis[3];
    float meshAngle;
    float meshScale;
    const sMeshEntry* mesh;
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

    // A new particle at the newest end, all zero; returns its slot.
    int Add();
    // Frees the particle at slot; its children are the caller's business.
    void Remove(int slot);
    // Frees every particle (their children are the caller's business).
    void Clear();
    // Without particles, the arrays go back to the pool.
    void GiveBackIfEmpty()
    {
        if (m_count == 0 && m_motion != nullptr)
            Release();
    }

    int Count() const { return m_count; }
    // The used slots, holes included, are [First(), End()), oldest first; a
    // hole has its freed flag set (in its drawn record).
    int First() const { return m_first; }
    int End() const { return m_end; }
    sParticle& At(int slot) { return m_drawn[slot]; }
    const sParticle& At(int slot) const { return m_drawn[slot]; }
    sParticleMotion& Motion(int slot) { return m_motion[slot]; }
    const sParticleMotion& Motion(int slot) const { return m_motion[slot]; }
    sParticleBirth& Birth(int slot) { return m_birth[slot]; }
    const sParticleBirth& Birth(int slot) const { return m_birth[slot]; }
    int Capacity() const { return m_capacity; }

    // Calls visit with the slot of every particle, newest first.
    template <typename F> void VisitNewestFirst(F&& visit);
    template <typename F> void VisitNewestFirst(F&& visit) const;

  private:
    void MakeRoom();
    void Release();
    void Point(void* block);

    // One block from the pool holds the three arrays; the motion records
    // start it.
    sParticleMotion* m_motion = nullptr;
    sParticleBirth* m_birth = nullptr;
    sParticle* m_drawn = nullptr;
    int m_sizeClass = -1;
    int m_capacity = 0;
    int m_first = 0;
    int m_end = 0;
    int m_count = 0;
};

template <typename F> void CParticleStore::VisitNewestFirst(F&& visit)
{
    for (int i = m_end - 1; i >= m_first; --i) {
        if (!m_drawn[i].freed)
            visit(i);
    }
}

template <typename F> void CParticleStore::VisitNewestFirst(F&& visit) const
{
    for (int i = m_end - 1; i >= m_first; --i) {
        if (!m_drawn[i].freed)
            visit(i);
    }
}

} // namespace BlazeParticles
