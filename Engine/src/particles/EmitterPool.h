// Reuse of what an effect's particles carry. A battle starts hundreds of short
// effects, and their particles carry sub-emitters that live as long as they
// do: making each from the heap and freeing it again cost a share of every
// frame. An emitter that ends goes back to the pool of its prototype and
// serves the next one made from it as new; a particle's list of sub-emitters
// comes from a process-wide pool by length. The pools keep what the busiest
// moment needed, and give it back to the heap when the prototype goes (the
// emitters) or the last library goes (the lists).
#pragma once

#include <cstddef>
#include <vector>

namespace BlazeParticles
{

class CBlazeParticleEmitter;
struct sChildEmitter;

// The idle emitters of one prototype.
class CEmitterPool
{
  public:
    CEmitterPool() = default;
    CEmitterPool(const CEmitterPool&) = delete;
    CEmitterPool& operator=(const CEmitterPool&) = delete;
    ~CEmitterPool();

    // An idle emitter (as it was given back), or null.
    CBlazeParticleEmitter* Take();
    // Keeps an emitter with no particle for a later Take.
    void Give(CBlazeParticleEmitter* emitter);
    size_t Idle() const { return m_idle.size(); }

  private:
    std::vector<CBlazeParticleEmitter*> m_idle;
};

// A list for count sub-emitters (uninitialised); count > 0.
sChildEmitter* TakeChildList(int count);
// Gives back a list TakeChildList made for count entries; null is ignored.
void GiveChildList(sChildEmitter* list, int count);
// Returns the pool's idle lists to the heap.
void ReleaseChildLists();
// Idle lists the pool holds (tests).
size_t GetPooledChildLists();

} // namespace BlazeParticles
