// The block allocator of the kit's pooled lists: nodes of one size handed out
// from a free list threaded through the nodes, refilled one block of 64 at a
// time. Blocks go back to the heap only when the pool is freed (when the last
// particle library is destroyed, and at exit), so a frame that emits
// particles does not touch the heap once the pool has grown.
#pragma once

#include <cstddef>

namespace BlazeParticles::Kit
{

class CNodePool
{
  public:
    static constexpr size_t kNodesPerBlock = 64;

    explicit CNodePool(size_t nodeSize);
    ~CNodePool();
    CNodePool(const CNodePool&) = delete;
    CNodePool& operator=(const CNodePool&) = delete;

    void* Allocate();
    void Free(void* node);
    // Returns every block to the heap, unless nodes are still in use.
    void FreeBlocks();

    size_t GetBlockCount() const { return m_blockCount; }
    size_t GetLiveNodes() const { return m_liveNodes; }

  private:
    struct sBlock {
        sBlock* next;
    };
    size_t m_nodeSize;
    sBlock* m_blocks = nullptr;
    void* m_pNodeFree = nullptr;
    size_t m_blockCount = 0;
    size_t m_liveNodes = 0;
};

} // namespace BlazeParticles::Kit
