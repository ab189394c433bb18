// The stars shop's tower lessons; see TowerShopLessons.h.
#include "shop/TowerShopLessons.h"

#include "common/GlobalAccessors.h"
#include "help/Tutorial.h"
#include "help/TutorialManager.h"
#include "system/GameState.h"

#include <limits>
#include <memory>

namespace towerShopLessons
{
namespace
{

// Moves the kind's lesson on to the step, never back; a lesson that cannot
// start yet (its mission not reached) stays where it is.
void advance(int towerType, int step)
{
    cTutorialManager* tutorials = getTutorialManager();
    if (tutorials == nullptr)
        return;
    const int id = cTutorialManager::getUpgradeShopTutorialId(towerType);
    if (id < 0 || tutorials->isTutorialComplete(id))
        return;
    const std::shared_ptr<cTutorial> lesson = tutorials->getTutorial(id);
    if (!lesson || !lesson->canStart() || lesson->getStep() >= step)
        return;
    if (step >= lesson->getCompleteStep())
        tutorials->completeTutorial(id, true);
    else
        lesson->setStep(step);
}

} // namespace

void onPageShown(int towerType)
{
    advance(towerType, kPageOpenStep);
}

void onLevelBought(int towerType)
{
    advance(towerType, std::numeric_limits<int>::max());
}

bool isBuyNudgePending()
{
    // Without a star the button cannot be pressed and the nudge holds nothing.
    return g_gameState != nullptr && g_gameState->getInt(kBuyNudgeKey, 0) == 0 &&
           g_gameState->getStars() > 0;
}

} // namespace towerShopLessons
