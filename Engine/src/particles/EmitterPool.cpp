#include "particles/EmitterPool.h"

#include "particles/Emitter.h"

#include <new>
#include <type_traits>

namespace BlazeParticles
{

CEmitterPool::~CEmitterPool()
{
    for (CBlazeParticleEmitter* emitter : m_idle)
        delete emitter;
}

CBlazeParticleEmitter* CEmitterPool::Take()
{
    if (m_idle.empty())
        return nullptr;
    CBlazeParticleEmitter* emitter = m_idle.back();
    m_idle.pop_back();
    return emitter;
}

void CEmitterPool::Give(CBlazeParticleEmitter* emitter)
{
    m_idle.push_back(emitter);
}

namespace
{

// Lists longer than this (a layer with that many sub-emitters) come from the
// heap every time.
constexpr int kLongestPooledList = 8;

// Idle lists by length, each chain threaded through its lists' first bytes.
class CChildListPool
{
  public:
    CChildListPool() = default;
    CChildListPool(const CChildListPool&) = delete;
    CChildListPool& operator=(const CChildListPool&) = delete;
    ~CChildListPool() { Release(); }

    // The lists are raw storage: the entries are plain values.
    sChildEmitter* Take(int count)
    {
        if (count <= kLongestPooledList && m_free[count] != nullptr) {
            sFree* list = m_free[count];
            m_free[count] = list->next;
            --m_pooled;
            return static_cast<sChildEmitter*>(static_cast<void*>(list));
        }
        return static_cast<sChildEmitter*>(::operator new(size_t(count) * sizeof(sChildEmitter)));
    }
    void Give(sChildEmitter* list, int count)
    {
        if (count > kLongestPooledList || count < 1) {
            ::operator delete(list);
            return;
        }
        m_free[count] = new (list) sFree{m_free[count]};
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

    size_t m_pooled = 0;

  private:
    struct sFree {
        sFree* next;
    };
    static_assert(sizeof(sFree) <= sizeof(sChildEmitter));
    static_assert(std::is_trivially_copyable_v<sChildEmitter>);
    sFree* m_free[kLongestPooledList + 1] = {};
};

CChildListPool& childListPool()
{
    static CChildListPool pool;
    return pool;
}

} // namespace

sChildEmitter* TakeChildList(int count)
{
    return childListPool().Take(count);
}

void GiveChildList(sChildEmitter* list, int count)
{
    if (list != nullptr)
        childListPool().Give(list, count);
}

void ReleaseChildLists()
{
    childListPool().Release();
}

size_t GetPooledChildLists()
{
    return childListPool().m_pooled;
}

} // namespace BlazeParticles
