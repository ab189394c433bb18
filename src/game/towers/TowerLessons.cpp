// The towers' upgrade and repair lessons (see TowerLessons.h).
#include "game/towers/TowerLessons.h"

#include "Trace.h"
#include "common/AppSettings.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "common/gfxRenderer.h"
#include "effects/Glow.h"
#include "game/BattleCamera.h"
#include "game/Game.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowersHierarchy.h"
#include "game/towers/TowersManager.h"
#include "help/GameGuide.h"
#include "help/Tutorial.h"
#include "help/TutorialManager.h"
#include "system/GameState.h"

#include <memory>
#include <string>

namespace towerlessons
{

namespace
{

// Step 1 of a lesson on the target tower; nothing when the lesson is
// complete, cannot be built or has already started.
void start(int id, cTowerBase& target, const char* hint, cTowersManager& towers, cGame& game)
{
    cTutorialManager* tutorials = getTutorialManager();
    const std::shared_ptr<cTutorial> lesson =
        tutorials != nullptr ? tutorials->getTutorial(id) : nullptr;
    if (!lesson || lesson->getStep() != 0)
        return;
    setStep(*lesson, kGlowTowerStep);
    towers.closeInfo();
    // The whole field, so that the tower the guide points at is in view.
    if (battleCameraHolder)
        battleCameraHolder->fit();
    if (cGameGuide* guide = getGameGuide())
        guide->showAtObject(hint, &target, false);
    game.holdBattle();
    if (cGlow* glow = target.getGlow())
        glow->setEnabled(true);
}

// The towers of the running battle, when there is one with towers.
cTowersManager* battleTowers(cGame*& game)
{
    game = cGame::get();
    return game != nullptr ? game->getTowersManager() : nullptr;
}

// The lesson is learnt, or has started already: nothing more to look at.
bool isPast(const cTutorialManager& tutorials, int id)
{
    if (tutorials.isTutorialComplete(id))
        return true;
    const std::shared_ptr<cTutorial> lesson = tutorials.findTutorial(id);
    return lesson && lesson->getStep() != 0;
}

bool isAtTowerStep(const cTutorialManager& tutorials, int id)
{
    const std::shared_ptr<cTutorial> lesson = tutorials.findTutorial(id);
    return lesson && lesson->getStep() == kGlowTowerStep;
}

} // namespace

void setStep(cTutorial& lesson, int step)
{
    if (lesson.getStep() == step)
        return;
    lesson.setStep(step);
    Engine::traceEvent("tutorial", lesson.getName() + " " + lesson.getStepName(step));
}

void complete(int id)
{
    cTutorialManager* tutorials = getTutorialManager();
    if (tutorials == nullptr)
        return;
    const std::shared_ptr<cTutorial> lesson = tutorials->findTutorial(id);
    const bool wasOn = lesson && lesson->getStep() != lesson->getFinalStep();
    tutorials->completeTutorial(id, true);
    if (!wasOn)
        return;
    Engine::traceEvent("tutorial",
                       lesson->getName() + " " + lesson->getStepName(lesson->getFinalStep()));
    // The lesson held the battle; learnt, it lets it go on.
    if (cGame* game = cGame::get())
        game->releaseBattle();
}

bool isInLessonArea(const cTowerBase& tower)
{
    // Read on each call, without building the key each time (hits ask).
    // Missing, the setting lets no tower in.
    static const std::string key = "repair_and_upgrade_height_coef";
    const float share = getAppSettingFloat(key, -1.0f);
    if (!(share >= 0.0f))
        return false;
    return tower.getScreenPosition().y <= share * static_cast<float>(g_screenHeight);
}

void offerUpgradeLesson(cTowerBase& tower)
{
    cTutorialManager* tutorials = getTutorialManager();
    cGame* game = nullptr;
    cTowersManager* towers = battleTowers(game);
    const cNode* node = tower.getNode();
    if (tutorials == nullptr || towers == nullptr || g_gameState == nullptr || node == nullptr ||
        isPast(*tutorials, kUpgradeLesson))
        return;
    if (g_gameState->getGameMoney() < 2 * node->m_price[1] || !isInLessonArea(tower))
        return;
    if (cTowerBase* chosen = towers->findReadyTowerForTutorial(&tower))
        start(kUpgradeLesson, *chosen, kUpgradeTowerHint, *towers, *game);
}

void offerRepairLesson(cTowerBase& tower)
{
    cTutorialManager* tutorials = getTutorialManager();
    cGame* game = nullptr;
    cTowersManager* towers = battleTowers(game);
    if (tutorials == nullptr || towers == nullptr || g_gameState == nullptr ||
        isPast(*tutorials, kRepairLesson))
        return;
    if (tower.getHealthPercent() >= 50 || g_gameState->getGameMoney() < tower.getRepairCost() ||
        !isInLessonArea(tower))
        return;
    start(kRepairLesson, tower, kRepairTowerHint, *towers, *game);
}

bool isTowerStepOn()
{
    const cTutorialManager* tutorials = getTutorialManager();
    return tutorials != nullptr &&
           (isAtTowerStep(*tutorials, kRepairLesson) || isAtTowerStep(*tutorials, kUpgradeLesson));
}

} // namespace towerlessons
