// A layer's particle store: births in order, holes that close up without
// changing the order or parting a particle's three records, and arrays that
// go back to the process-wide pool, also when the last particle dies.
#include "particles/ParticleStore.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace BlazeParticles;

namespace
{

// The tags of a store's particles, oldest first. Each of a particle's three
// records carries the tag; -1 stands for a particle whose records came apart.
std::vector<int> storeTags(CParticleStore& store)
{
    std::vector<int> tags;
    store.VisitNewestFirst([&tags, &store](int slot) {
        const int tag = store.At(slot).frame;
        const bool together =
            int(store.Motion(slot).life) == tag && int(store.Birth(slot).bCollider) == tag;
        tags.insert(tags.begin(), together ? tag : -1);
    });
    return tags;
}

void addTagged(CParticleStore& store, int from, int to)
{
    for (int tag = from; tag < to; ++tag) {
        const int slot = store.Add();
        store.At(slot).frame = tag;
        store.Motion(slot).life = float(tag);
        store.Birth(slot).bCollider = float(tag);
    }
}

// The slot of the particle with this tag.
int slotOfTag(CParticleStore& store, int tag)
{
    for (int slot = store.First(); slot < store.End(); ++slot) {
        if (!store.At(slot).freed && store.At(slot).frame == tag)
            return slot;
    }
    return -1;
}

std::vector<int> tagRange(int from, int to)
{
    std::vector<int> tags;
    for (int tag = from; tag < to; ++tag)
        tags.push_back(tag);
    return tags;
}

} // namespace

TEST(ParticleStore, HolesCloseUpInPlaceOrTheArrayDoublesAndTheOrderStays)
{
    const int live = GetLiveParticleCount();
    CParticleStore store;
    addTagged(store, 0, 16);
    EXPECT_EQ(store.Capacity(), 16);
    // Past a full array without holes: one twice the size.
    addTagged(store, 16, 17);
    EXPECT_EQ(store.Capacity(), 32);
    EXPECT_EQ(storeTags(store), tagRange(0, 17));
    EXPECT_EQ(GetLiveParticleCount(), live + 17);

    // The oldest going first leaves no hole behind: the used slots shrink.
    for (int tag = 0; tag < 5; ++tag)
        store.Remove(slotOfTag(store, tag));
    EXPECT_EQ(store.First(), 5);
    EXPECT_EQ(store.End(), 17);
    // Deaths in the middle leave holes the walk skips.
    for (int tag : {6, 8, 9, 12})
        store.Remove(slotOfTag(store, tag));
    EXPECT_EQ(store.Count(), 8);
    EXPECT_EQ(storeTags(store), (std::vector<int>{5, 7, 10, 11, 13, 14, 15, 16}));

    // Filling the array up with at most half of it in use: the particles
    // close up in place, in order, and the array stays.
    addTagged(store, 17, 32);
    for (int tag = 17; tag < 25; ++tag)
        store.Remove(slotOfTag(store, tag));
    EXPECT_EQ(store.End(), 32);
    addTagged(store, 32, 33);
    EXPECT_EQ(store.Capacity(), 32);
    std::vector<int> expected = {5, 7, 10, 11, 13, 14, 15, 16};
    for (int tag = 25; tag < 33; ++tag)
        expected.push_back(tag);
    EXPECT_EQ(storeTags(store), expected);
    EXPECT_EQ(store.First(), 0);
    EXPECT_EQ(store.End(), 16);
    EXPECT_EQ(GetLiveParticleCount(), live + 16);

    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(GetLiveParticleCount(), live);
}

TEST(ParticleStore, ArraysGoBackToThePoolAndAreTakenAgain)
{
    ReleaseParticlePool();
    const size_t pooled = GetPooledParticleArrays();
    {
        CParticleStore store;
        addTagged(store, 0, 40);
        // 16 and 32 went back when the store grew to 64.
        EXPECT_EQ(GetPooledParticleArrays(), pooled + 2);
        // Leftovers in every record for the next store to clear.
        for (int slot = store.First(); slot < store.End(); ++slot) {
            store.At(slot).visibility = 2.0f;
            store.Motion(slot).childCount = 7;
            store.Birth(slot).meshScale = 3.0f;
        }
    }
    EXPECT_EQ(GetPooledParticleArrays(), pooled + 3);
    {
        // A new store grows through the pooled arrays without the heap.
        CParticleStore store;
        addTagged(store, 0, 40);
        EXPECT_EQ(storeTags(store), tagRange(0, 40));
        EXPECT_EQ(GetPooledParticleArrays(), pooled + 2);
        // A new particle starts from zero in each of its records.
        for (int slot = store.First(); slot < store.End(); ++slot) {
            EXPECT_EQ(store.At(slot).visibility, 0.0f) << slot;
            EXPECT_EQ(store.Motion(slot).childCount, 0) << slot;
            EXPECT_EQ(store.Birth(slot).meshScale, 0.0f) << slot;
        }
    }
    ReleaseParticlePool();
    EXPECT_EQ(GetPooledParticleArrays(), 0u);
}

TEST(ParticleStore, AStoreWithoutParticlesGivesItsArrayBackAndStartsSmallAgain)
{
    ReleaseParticlePool();
    CParticleStore store;
    addTagged(store, 0, 40);
    ASSERT_EQ(store.Capacity(), 64);
    const size_t outgrown = GetPooledParticleArrays();
    // While a particle is left the array stays.
    for (int tag = 0; tag < 39; ++tag)
        store.Remove(slotOfTag(store, tag));
    store.GiveBackIfEmpty();
    EXPECT_EQ(store.Capacity(), 64);
    EXPECT_EQ(storeTags(store), std::vector<int>{39});
    EXPECT_EQ(GetPooledParticleArrays(), outgrown);

    store.Remove(slotOfTag(store, 39));
    store.GiveBackIfEmpty();
    EXPECT_EQ(store.Capacity(), 0);
    EXPECT_EQ(GetPooledParticleArrays(), outgrown + 1);
    store.GiveBackIfEmpty();
    EXPECT_EQ(GetPooledParticleArrays(), outgrown + 1);

    // The next births take the pool's arrays from the smallest up, without
    // the heap, and start from zero.
    const zdtest::cAllocationCounter counter;
    addTagged(store, 100, 110);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(store.Capacity(), 16);
    EXPECT_EQ(storeTags(store), tagRange(100, 110));
    EXPECT_EQ(GetPooledParticleArrays(), outgrown);
    ReleaseParticlePool();
}
