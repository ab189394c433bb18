// Unused memory blocks kept by size class for reuse, each class's chain
// threaded through its blocks' first bytes (a block holds at least a
// pointer). The particle arrays and the particles' lists of sub-emitters are
// pooled this way; the blocks go back to the heap on Release and at exit.
#pragma once

#include <cstddef>
#include <new>

namespace BlazeParticles
{

template <size_t Classes> class CFreeLists
{
  public:
    constexpr CFreeLists() = default;
    CFreeLists(const CFreeLists&) = delete;
    CFreeLists& operator=(const CFreeLists&) = delete;
    ~CFreeLists() { Release(); }

    // A block of the class (bytes long when the heap makes it).
    void* Take(size_t sizeClass, size_t bytes)
    {
        sFree* block = m_free[sizeClass];
        if (block == nullptr)
            return ::operator new(bytes);
        m_free[sizeClass] = block->next;
        --m_pooled;
        return block;
    }
    void Give(size_t sizeClass, void* block)
    {
        m_free[sizeClass] = new (block) sFree{m_free[sizeClass]};
        ++m_pooled;
    }
    void Release()
    {
        for (sFree*& chain : m_free) {
            while (chain != nullptr) {
                sFree* next = chain->next;
                ::operator delete(chain);
                chain = next;
            }
        }
        m_pooled = 0;
    }
    size_t Pooled() const { return m_pooled; }

  private:
    struct sFree {
        sFree* next;
    };
    sFree* m_free[Classes] = {};
    size_t m_pooled = 0;
};

} // namespace BlazeParticles
