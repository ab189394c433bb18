// The battle's side of the tutorials: which tower-deployment lesson a mission
// starts with, the enemy lessons of a starting wave, and the play-button hint
// that follows a first purchase.
#include "game/Game.h"

#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "game/level/World.h"
#include "game/magic/MagicPanelLogic.h"
#include "game/towers/TowersHierarchy.h"
#include "help/GameGuide.h"
#include "help/Tutorial.h"
#include "help/TutorialManager.h"
#include "system/GameState.h"
#include "ui/GlowCheckBox.h"
#include "ui/guiManager.h"
#include "ui/guiObject.h"

#include <memory>

namespace
{

// The first price of a tower type's root node; -1 without one.
int firstTowerPrice(int type)
{
    const cTowersHierarchy* hierarchy = getTowersHierarchy();
    const cNode* root = hierarchy != nullptr ? hierarchy->getRootNode(type) : nullptr;
    return root != nullptr ? root->getTotalPrice(0) : -1;
}

// The tutorial when it may run now; otherwise it is dropped again.
bool keepIfStartable(cTutorialManager& tutorials, int id)
{
    const std::shared_ptr<cTutorial> tutorial = tutorials.getTutorial(id);
    if (!tutorial)
        return false;
    if (!tutorial->canStart() || tutorial->getStep() == tutorial->getFinalStep()) {
        tutorials.releaseTutorial(id);
        return false;
    }
    return true;
}

} // namespace

void cGame::startTutorials()
{
    cTutorialManager* tutorials = getTutorialManager();
    if (g_gameState == nullptr || tutorials == nullptr)
        return;
    cMagicPanelLogic::requestMagicTutorials();
    if (keepIfStartable(*tutorials, 0))
        return;
    for (int type = 1; type <= 3; ++type) {
        const int price = firstTowerPrice(type);
        if (price < 0 || g_gameState->getGameMoney() < price)
            continue;
        if (keepIfStartable(*tutorials, cTutorialManager::getDeploymentTutorialId(type)))
            return;
    }
}

void cGame::startEnemyTutorials()
{
    cTutorialManager* tutorials = getTutorialManager();
    if (tutorials == nullptr || !m_world)
        return;
    for (uint8_t unit = 0; unit <= 8; ++unit) {
        if (m_world->isUnitInSpawningWave(unit))
            tutorials->getTutorial(cTutorialManager::getEnemyTutorialId(unit));
    }
}

void cGame::guideToPlayButton()
{
    guiObject* play = m_buttons ? m_buttons->find(kPlay) : nullptr;
    // The point of the picture the box shows, where the guide's arrow aims.
    Engine::cVector2 hint;
    if (auto* box = dynamic_cast<cGlowCheckBox*>(play))
        box->getHintPosition(hint);
    cGameGuide* guide = getGameGuide();
    if (guide == nullptr)
        return;
    guide->showAtPosition("on_play", hint, false);
    setControlsEnabled(false);
    if (play != nullptr)
        play->setEnable(true);
}
