// Blocks kept by size class: a block given back serves the next take of its
// class (newest first) and no other class, and releasing returns them all.
#include "particles/FreeLists.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace BlazeParticles;

TEST(FreeLists, ABlockGivenBackServesItsOwnClassNewestFirst)
{
    CFreeLists<3> lists;
    EXPECT_EQ(lists.Pooled(), 0u);
    void* a = lists.Take(1, 64);
    void* b = lists.Take(1, 64);
    void* c = lists.Take(2, 128);
    lists.Give(1, a);
    lists.Give(1, b);
    lists.Give(2, c);
    EXPECT_EQ(lists.Pooled(), 3u);
    {
        const zdtest::cAllocationCounter counter;
        EXPECT_EQ(lists.Take(2, 128), c);
        EXPECT_EQ(lists.Take(1, 64), b);
        EXPECT_EQ(lists.Take(1, 64), a);
        EXPECT_EQ(counter.count(), 0u);
    }
    EXPECT_EQ(lists.Pooled(), 0u);

    // An empty class takes from the heap, whatever the others hold.
    lists.Give(1, a);
    const zdtest::cAllocationCounter counter;
    void* d = lists.Take(0, 16);
    EXPECT_EQ(counter.count(), 1u);
    EXPECT_NE(d, a);
    lists.Give(0, d);
    lists.Give(1, b);
    lists.Give(2, c);
    EXPECT_EQ(lists.Pooled(), 4u);
    lists.Release();
    EXPECT_EQ(lists.Pooled(), 0u);
    const zdtest::cAllocationCounter afterRelease;
    void* e = lists.Take(1, 64);
    EXPECT_EQ(afterRelease.count(), 1u) << "released blocks are not handed out again";
    // The lists free what they hold when they go.
    lists.Give(1, e);
}
