#include "particles/ParticleStore.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace BlazeParticles
{

static_assert(std::is_trivially_copyable_v<sParticle>);
static_assert(offsetof(sParticle, colorShare) + sizeof(float) <= 64);

namespace
{

// The smallest array holds this many particles; each class doubles it.
constexpr int kSmallestArray = 16;
constexpr int kSizeClasses = 24;

// Unused arrays by size class, each list threaded through its arrays' first
// bytes.
class CArrayPool
{
  public:
    CArrayPool() = default;
    CArrayPool(const CArrayPool&) = delete;
    CArrayPool& operator=(const CArrayPool&) = delete;
    ~CArrayPool() { Release(); }

    sParticle* Take(int sizeClass)
    {
        sFree* array = m_free[sizeClass];
        if (array == nullptr)
            return static_cast<sParticle*>(
                ::operator new(sizeof(sParticle) * size_t(CapacityOf(sizeClass))));
        m_free[sizeClass] = array->next;
        --m_pooled;
        return reinterpret_cast<sParticle*>(array);
    }
    void Give(sParticle* slots, int sizeClass)
    {
        auto* array = reinterpret_cast<sFree*>(slots);
        array->next = m_free[sizeClass];
        m_free[sizeClass] = array;
        ++m_pooled;
    }
    void Release()
    {
        for (sFree*& list : m_free) {
            while (list != nullptr) {
                sFree* next = list->next;
                ::operator delete(list);
                list = next;
            }
        }
        m_pooled = 0;
    }

    static int CapacityOf(int sizeClass) { return kSmallestArray << sizeClass; }

    int m_live = 0;
    size_t m_pooled = 0;

  private:
    struct sFree {
        sFree* next;
    };
    sFree* m_free[kSizeClasses] = {};
};

CArrayPool& arrayPool()
{
    static CArrayPool pool;
    return pool;
}

} // namespace

int GetLiveParticleCount()
{
    return arrayPool().m_live;
}

void ReleaseParticlePool()
{
    arrayPool().Release();
}

size_t GetPooledParticleArrays()
{
    return arrayPool().m_pooled;
}

CParticleStore::~CParticleStore()
{
    Clear();
    Release();
}

CParticleStore::CParticleStore(CParticleStore&& other) noexcept
    : m_slots(other.m_slots), m_sizeClass(other.m_sizeClass), m_capacity(other.m_capacity),
      m_first(other.m_first), m_end(other.m_end), m_count(other.m_count)
{
    other.m_slots = nullptr;
    other.m_sizeClass = -1;
    other.m_capacity = other.m_first = other.m_end = other.m_count = 0;
}

void CParticleStore::Release()
{
    if (m_slots != nullptr)
        arrayPool().Give(m_slots, m_sizeClass);
    m_slots = nullptr;
    m_sizeClass = -1;
    m_capacity = 0;
}

sParticle& CParticleStore::Add()
{
    if (m_end == m_capacity)
        MakeRoom();
    sParticle& particle = m_slots[m_end++];
    std::memset(&particle, 0, sizeof particle);
    ++m_count;
    ++arrayPool().m_live;
    return particle;
}

void CParticleStore::MakeRoom()
{
    sParticle* target = m_slots;
    int targetClass = m_sizeClass;
    // Close up in place while at most half the array is in use; otherwise
    // (or without an array, or at the largest class) take one twice the size.
    if (m_slots == nullptr || (m_count * 2 > m_capacity && m_sizeClass + 1 < kSizeClasses)) {
        targetClass = m_sizeClass + 1;
        target = arrayPool().Take(targetClass);
    }
    int kept = 0;
    for (int i = m_first; i < m_end; ++i) {
        if (m_slots[i].freed)
            continue;
        if (target != m_slots || kept != i)
            std::memcpy(&target[kept], &m_slots[i], sizeof(sParticle));
        ++kept;
    }
    if (target != m_slots) {
        Release();
        m_slots = target;
        m_sizeClass = targetClass;
        m_capacity = CArrayPool::CapacityOf(targetClass);
    }
    m_first = 0;
    m_end = kept;
    if (m_end == m_capacity)
        throw std::bad_alloc();
}

void CParticleStore::Remove(int slot)
{
    m_slots[slot].freed = true;
    --m_count;
    --arrayPool().m_live;
    if (m_count == 0) {
        m_first = m_end = 0;
        return;
    }
    while (m_slots[m_first].freed)
        ++m_first;
    while (m_slots[m_end - 1].freed)
        --m_end;
}

void CParticleStore::Clear()
{
    arrayPool().m_live -= m_count;
    m_count = m_first = m_end = 0;
}

} // namespace BlazeParticles
