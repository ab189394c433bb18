#include "particles/KitNodePool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace BlazeParticles::Kit
{

namespace
{

constexpr size_t kAlign = alignof(std::max_align_t);

size_t roundUp(size_t bytes)
{
    return (bytes + kAlign - 1) / kAlign * kAlign;
}

} // namespace

CNodePool::CNodePool(size_t nodeSize) : m_nodeSize(roundUp(std::max(nodeSize, sizeof(void*)))) {}

CNodePool::~CNodePool()
{
    m_liveNodes = 0;
    FreeBlocks();
}

void* CNodePool::Allocate()
{
    if (m_pNodeFree == nullptr) {
        const size_t header = roundUp(sizeof(sBlock));
        auto* raw = static_cast<unsigned char*>(std::malloc(header + m_nodeSize * kNodesPerBlock));
        if (raw == nullptr)
            throw std::bad_alloc();
        auto* block = reinterpret_cast<sBlock*>(raw);
        block->next = m_blocks;
        m_blocks = block;
        ++m_blockCount;
        // Pushed from the last to the first, so the block's nodes are handed
        // out in ascending address order.
        for (size_t i = kNodesPerBlock; i-- > 0;) {
            void* node = raw + header + i * m_nodeSize;
            *static_cast<void**>(node) = m_pNodeFree;
            m_pNodeFree = node;
        }
    }
    void* node = m_pNodeFree;
    m_pNodeFree = *static_cast<void**>(node);
    ++m_liveNodes;
    return node;
}

void CNodePool::Free(void* node)
{
    *static_cast<void**>(node) = m_pNodeFree;
    m_pNodeFree = node;
    --m_liveNodes;
}

void CNodePool::FreeBlocks()
{
    // Nodes still in use (emitters that outlive their library) keep every
    // block; the blocks then go at exit.
    if (m_liveNodes > 0)
        return;
    while (m_blocks != nullptr) {
        sBlock* next = m_blocks->next;
        std::free(m_blocks);
        m_blocks = next;
    }
    m_blockCount = 0;
    m_pNodeFree = nullptr;
}

} // namespace BlazeParticles::Kit
