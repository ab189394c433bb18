#include "particles/EmitterPool.h"

#include "particles/Emitter.h"
#include "particles/FreeLists.h"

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

// Idle lists by length; longer ones come from the heap and go back to it.
constinit CFreeLists<kLongestPooledList + 1> g_childLists;
static_assert(sizeof(void*) <= sizeof(sChildEmitter));
static_assert(std::is_trivially_copyable_v<sChildEmitter>);

} // namespace

// The lists are raw storage: the entries are plain values.
sChildEmitter* TakeChildList(int count)
{
    const size_t bytes = size_t(count) * sizeof(sChildEmitter);
    if (count > kLongestPooledList)
        return static_cast<sChildEmitter*>(::operator new(bytes));
    return static_cast<sChildEmitter*>(g_childLists.Take(size_t(count), bytes));
}

void GiveChildList(sChildEmitter* list, int count)
{
    if (list == nullptr)
        return;
    if (count > kLongestPooledList || count < 1)
        ::operator delete(list);
    else
        g_childLists.Give(size_t(count), list);
}

void ReleaseChildLists()
{
    g_childLists.Release();
}

size_t GetPooledChildLists()
{
    return g_childLists.Pooled();
}

} // namespace BlazeParticles
