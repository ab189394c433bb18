// One step of a heavy battle (300 enemies, 40 towers with the shipped guns,
// 200 projectiles in flight): the towers shoot and the projectiles hit, and
// a step in which no gun fires allocates nothing; a shot allocates a few
// blocks for its projectile.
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
    uint64_t perShotMost = 0;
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
            perShotMost = std::max(perShotMost, allocations / shots);
        }
    }
    EXPECT_GT(firingSteps, 10) << "the towers shoot";
    EXPECT_GT(quietSteps, 10);
    // A shot costs its projectile, its sprite and the texts read from its
    // description (they are not cached per description yet).
    EXPECT_LE(perShotMost, 8u);
}
