// One step of a heavy battle (300 enemies, 40 towers with the shipped guns,
// 200 projectiles in flight): the towers shoot and the projectiles hit, and
// a step in which no gun fires allocates nothing, and a shot only a few
// blocks.
#include "support/AllocationCounter.h"
#include "support/game/BattleCrowd.h"

#include <gtest/gtest.h>

TEST(BattleStepTest, StepsAllocateOnlyForNewShots)
{
    battlecrowd::cCrowdBattle battle(ZD_SOURCE_DIR "/data");
    for (int i = 0; i < 120; ++i) {
        battle.step();
        battle.refill();
    }
    int quietSteps = 0;
    int firingSteps = 0;
    uint64_t firingAllocations = 0;
    size_t shotsFired = 0;
    for (int i = 0; i < 240; ++i) {
        battle.refill();
        const size_t made = battle.bullets->getCreatedCount();
        zdtest::cAllocationCounter counter;
        battle.step();
        const uint64_t allocations = counter.count();
        const size_t shots = battle.bullets->getCreatedCount() - made;
        if (shots == 0) {
            ++quietSteps;
            EXPECT_EQ(allocations, 0u) << "step " << i;
        } else {
            ++firingSteps;
            firingAllocations += allocations;
            shotsFired += shots;
        }
    }
    EXPECT_GT(firingSteps, 10) << "the towers shoot";
    EXPECT_GT(quietSteps, 10);
    // A new shot costs a few blocks on average: a lightning's chain keeps its
    // own lists, and the projectiles' pool grows while more of them fly.
    // Their memory, pictures and texts are otherwise reused.
    EXPECT_LE(firingAllocations, 3 * shotsFired);
}
