// One step of a heavy battle (300 enemies, 40 towers with the shipped guns,
// 200 projectiles in flight): the towers shoot and the projectiles hit, and
// no step allocates, not even one in which the guns fire new shots.
#include "support/AllocationCounter.h"
#include "support/BuildPaths.h"
#include "support/game/BattleCrowd.h"

#include <gtest/gtest.h>

TEST(BattleStepTest, StepsAllocateNothingEvenForNewShots)
{
    battlecrowd::cCrowdBattle battle(std::string(zdtest::sourceDir()) + "/data");
    for (int i = 0; i < 120; ++i) {
        battle.step();
        battle.refill();
    }
    int quietSteps = 0;
    int firingSteps = 0;
    for (int i = 0; i < 240; ++i) {
        battle.refill();
        const size_t made = battle.bullets->getCreatedCount();
        zdtest::cAllocationCounter counter;
        battle.step();
        const uint64_t allocations = counter.count();
        const size_t shots = battle.bullets->getCreatedCount() - made;
        EXPECT_EQ(allocations, 0u) << "step " << i << ", " << shots << " new shots";
        if (shots == 0) {
            ++quietSteps;
        } else {
            ++firingSteps;
        }
    }
    EXPECT_GT(firingSteps, 10) << "the towers shoot";
    EXPECT_GT(quietSteps, 10);
}
