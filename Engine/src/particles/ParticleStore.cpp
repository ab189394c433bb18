#include "particles/ParticleStore.h"

#include "particles/FreeLists.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace BlazeParticles
{

static_assert(std::is_trivially_copyable_v<sParticle>);
static_assert(std::is_trivially_copyable_v<sParticleMotion>);
static_assert(std::is_trivially_copyable_v<sParticleBirth>);
// The arrays follow each other in one block, each starting aligned for its
// records.
static_assert(sizeof(sParticleMotion) % alignof(sParticleBirth) == 0);
static_assert(sizeof(sParticleBirth) % alignof(sParticle) == 0);
constexpr size_t kParticleBytes =
    sizeof(sParticle) + sizeof(sParticleMotion) + sizeof(sParticleBirth);

namespace
{

// The smallest array holds this many particles; each class doubles it.
constexpr int kSmallestArray = 16;
constexpr int kSizeClasses = 24;

int CapacityOf(int sizeClass)
{
    return kSmallestArray << sizeClass;
}

// The unused arrays, and the particles alive in every store. Constant
// initialised: the stores ask it at every birth and death, and it outlives
// every store.
constinit CFreeLists<kSizeClasses> g_arrays;
constinit int g_liveParticles = 0;

void* TakeArray(int sizeClass)
{
    return g_arrays.Take(size_t(sizeClass), size_t(CapacityOf(sizeClass)) * kParticleBytes);
}

} // namespace

int GetLiveParticleCount()
{
    return g_liveParticles;
}

void ReleaseParticlePool()
{
    g_arrays.Release();
}

size_t GetPooledParticleArrays()
{
    return g_arrays.Pooled();
}

CParticleStore::~CParticleStore()
{
    Clear();
    Release();
}

CParticleStore::CParticleStore(CParticleStore&& other) noexcept
    : m_motion(other.m_motion), m_birth(other.m_birth), m_drawn(other.m_drawn),
      m_sizeClass(other.m_sizeClass), m_capacity(other.m_capacity), m_first(other.m_first),
      m_end(other.m_end), m_count(other.m_count)
{
    other.Point(nullptr);
    other.m_sizeClass = -1;
    other.m_capacity = other.m_first = other.m_end = other.m_count = 0;
}

void CParticleStore::Point(void* block)
{
    if (block == nullptr) {
        m_motion = nullptr;
        m_birth = nullptr;
        m_drawn = nullptr;
        return;
    }
    const size_t capacity = size_t(CapacityOf(m_sizeClass));
    auto* bytes = static_cast<unsigned char*>(block);
    m_motion = reinterpret_cast<sParticleMotion*>(bytes);
    bytes += sizeof(sParticleMotion) * capacity;
    m_birth = reinterpret_cast<sParticleBirth*>(bytes);
    bytes += sizeof(sParticleBirth) * capacity;
    m_drawn = reinterpret_cast<sParticle*>(bytes);
}

void CParticleStore::Release()
{
    if (m_motion != nullptr)
        g_arrays.Give(size_t(m_sizeClass), m_motion);
    Point(nullptr);
    m_sizeClass = -1;
    m_capacity = 0;
}

int CParticleStore::Add()
{
    if (m_end == m_capacity)
        MakeRoom();
    const int slot = m_end++;
    // Copies of blank records: the compiler writes them with a few wide
    // stores, where a memset of the motion record's size became a string
    // instruction with its slow start.
    static constexpr sParticle kBlank{};
    static constexpr sParticleMotion kBlankMotion{};
    static constexpr sParticleBirth kBlankBirth{};
    std::memcpy(&m_drawn[slot], &kBlank, sizeof(sParticle));
    std::memcpy(&m_motion[slot], &kBlankMotion, sizeof(sParticleMotion));
    std::memcpy(&m_birth[slot], &kBlankBirth, sizeof(sParticleBirth));
    ++m_count;
    ++g_liveParticles;
    return slot;
}

void CParticleStore::MakeRoom()
{
    // Close up in place while at most half the array is in use; otherwise
    // (or without an array, or at the largest class) take one twice the size.
    const bool grow =
        m_motion == nullptr || (m_count * 2 > m_capacity && m_sizeClass + 1 < kSizeClasses);
    CParticleStore target;
    if (grow) {
        target.m_sizeClass = m_sizeClass + 1;
        target.m_capacity = CapacityOf(target.m_sizeClass);
        target.Point(TakeArray(target.m_sizeClass));
    }
    CParticleStore& to = grow ? target : *this;
    int kept = 0;
    for (int i = m_first; i < m_end; ++i) {
        if (m_drawn[i].freed)
            continue;
        if (grow || kept != i) {
            std::memcpy(&to.m_drawn[kept], &m_drawn[i], sizeof(sParticle));
            std::memcpy(&to.m_motion[kept], &m_motion[i], sizeof(sParticleMotion));
            std::memcpy(&to.m_birth[kept], &m_birth[i], sizeof(sParticleBirth));
        }
        ++kept;
    }
    if (grow) {
        Release();
        m_sizeClass = target.m_sizeClass;
        m_capacity = target.m_capacity;
        Point(target.m_motion);
        target.Point(nullptr);
        target.m_sizeClass = -1;
        target.m_capacity = 0;
    }
    m_first = 0;
    m_end = kept;
    if (m_end == m_capacity)
        throw std::bad_alloc();
}

void CParticleStore::Remove(int slot)
{
    m_drawn[slot].freed = true;
    --m_count;
    --g_liveParticles;
    if (m_count == 0) {
        m_first = m_end = 0;
        return;
    }
    while (m_drawn[m_first].freed)
        ++m_first;
    while (m_drawn[m_end - 1].freed)
        --m_end;
}

void CParticleStore::Clear()
{
    g_liveParticles -= m_count;
    m_count = m_first = m_end = 0;
}

} // namespace BlazeParticles
