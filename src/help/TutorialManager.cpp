// The completed set, its profile text, the tutorial factory and the per-frame
// step of the live tutorials.
#include "help/TutorialManager.h"

#include "Platform.h"
#include "Profile.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "game/Game.h"
#include "game/level/World.h"
#include "help/GameGuide.h"
#include "help/Tutorial.h"
#include "help/TutorialKinds.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"

#include <utility>

namespace
{

// The unpause lesson's id. Completing it, even a second time, lets the battle's places and
// controls go that the play-button hint held back.
constexpr int kUnpauseTutorial = 4;

// Five step names, so step 3 ("glow_cell_again") exists only in the archer lesson.
// onSelectionMenuShown finishes the lesson when the menu opens at that step.
const std::vector<std::string> kArcherSteps = {"glow_cell", "glow_buy_button", "wait_next_wave",
                                               "glow_cell_again", "complited"};
// Three step names for the flame, ballista and mage lessons. Index 1 is the buy step and index 2
// is the last name.
const std::vector<std::string> kDeploySteps = {"glow_cell", "glow_buy_button", "complited"};
// Indexed by tower type 0 to 3, which is also the deployment lesson's id.
constexpr const char* kDeployNames[] = {"deploy_archer", "deploy_flame", "deploy_balista",
                                        "deploy_mage"};

} // namespace

cTutorialManager::~cTutorialManager()
{
    // Goes through releaseTutorial so each slot is emptied before its tutorial is destroyed.
    releaseTutorials();
}

bool cTutorialManager::isValidId(int id)
{
    // Ids run from 0 to 30 inclusive. findTutorial and isTutorialComplete check the same range
    // without logging.
    if (id >= 0 && id < tutorialCount)
        return true;
    Engine::debugPrint("(WW) No tutorial has the id %d.", id);
    return false;
}

std::shared_ptr<cTutorial> cTutorialManager::getTutorial(int id)
{
    if (!isValidId(id))
        return {};
    const auto slot = static_cast<size_t>(id);
    // A completed id is never rebuilt: it returns whatever is still in its slot, and that is empty
    // once updateTutorials has dropped it. A live id returns the same object on every request.
    if (m_completed[slot] || m_tutorials[slot])
        return m_tutorials[slot];
    // Only an id with an empty slot that is not yet complete reaches the factory.
    std::shared_ptr<cTutorial> tutorial = createTutorial(id);
    // Building may complete the id (a player past the lesson, or id 8), and a
    // completion while building must not be undone by storing it.
    if (tutorial)
        m_tutorials[slot] = tutorial;
    // Empty for id 8, for ids the factory does not know, and for any build that failed.
    return tutorial;
}

std::shared_ptr<cTutorial> cTutorialManager::findTutorial(int id) const
{
    if (id < 0 || id >= tutorialCount)
        return {};
    return m_tutorials[static_cast<size_t>(id)];
}

bool cTutorialManager::isTutorialLive(int id) const
{
    return findTutorial(id) != nullptr;
}

bool cTutorialManager::isTutorialComplete(int id) const
{
    return id >= 0 && id < tutorialCount && m_completed[static_cast<size_t>(id)];
}

void cTutorialManager::completeTutorial(int id, bool finish)
{
    if (!isValidId(id))
        return;
    const auto slot = static_cast<size_t>(id);
    // Only the first completion sets the bit and saves. Repeated calls skip the save but still run
    // the steps below.
    if (!m_completed[slot]) {
        m_completed[slot] = true;
        if (g_gameState != nullptr)
            g_gameState->SaveGame();
    }
    // Runs on every call for id 4, not only the first.
    if (id == kUnpauseTutorial)
        releasePlayButtonHold();
    // The tutorial is only moved to its final step here. updateTutorials drops it on its next pass
    // when it sees that step.
    if (finish && m_tutorials[slot]) {
        // A copy keeps the tutorial alive should its step change release it.
        const std::shared_ptr<cTutorial> tutorial = m_tutorials[slot];
        tutorial->setStep(tutorial->getFinalStep());
    }
}

void cTutorialManager::releasePlayButtonHold()
{
    // The battle left its pause: the places and controls that the play-button
    // hint held back come back, whichever way the player unpaused.
    cGame* game = cGame::get();
    cWorld* world = game != nullptr ? game->getWorld() : nullptr;
    // Does nothing unless the guide is showing the "on_play" hint and a world exists.
    if (g_gameGuide == nullptr || g_gameGuide->getHint() != "on_play" || world == nullptr)
        return;
    g_gameGuide->hide();
    world->allowAllPlaces();
    game->setControlsEnabled(true);
    game->updateButtons();
}

void cTutorialManager::releaseTutorial(int id)
{
    if (id < 0 || id >= tutorialCount)
        return;
    // Moved out first: the tutorial's destructor may call back into the manager.
    std::shared_ptr<cTutorial> released = std::move(m_tutorials[static_cast<size_t>(id)]);
    released.reset();
}

void cTutorialManager::releaseTutorials()
{
    // The completed set is untouched. A later getTutorial rebuilds only the ids that are still
    // incomplete.
    for (int id = 0; id < tutorialCount; ++id)
        releaseTutorial(id);
}

std::shared_ptr<cTowerDeploymentTutorial> cTutorialManager::getActiveDeploymentTutorial() const
{
    // Returns at the first non-empty slot among ids 0 to 3. The cast is empty only if that slot
    // holds some other tutorial type, which createTutorial never builds for these ids.
    for (size_t id = 0; id < 4; ++id) {
        if (m_tutorials[id])
            return std::dynamic_pointer_cast<cTowerDeploymentTutorial>(m_tutorials[id]);
    }
    return {};
}

int cTutorialManager::getDeploymentTutorialId(int towerType)
{
    // The deployment id equals the tower type: type 2 gives id 2, and type 4 gives -1.
    return towerType >= 0 && towerType <= 3 ? towerType : -1;
}

int cTutorialManager::getEnemyTutorialId(int unitId)
{
    // Only the low byte counts. For example, unit 0x105 has low byte 5 and gives id 17, while any
    // low byte from 9 to 255 gives -1.
    const int low = unitId & 0xFF;
    return low <= 8 ? low + 12 : -1;
}

int cTutorialManager::getUpgradeShopTutorialId(int towerType)
{
    // Tower type 0 gives id 22 and type 3 gives id 25.
    return towerType >= 0 && towerType <= 3 ? towerType + 22 : -1;
}

std::string cTutorialManager::getConfirmStepName(int towerType)
{
    static constexpr const char* names[] = {"confirm_archer", "confirm_flame", "confirm_balista",
                                            "confirm_mage"};
    if (towerType < 0 || towerType > 3) {
        Engine::debugPrint("invalid tower type!");
        return {};
    }
    // The range check above guards this array index.
    return names[towerType];
}

void cTutorialManager::onTowerPurchased()
{
    cGame* game = cGame::get();
    cWorld* world = game != nullptr ? game->getWorld() : nullptr;
    const std::shared_ptr<cTowerDeploymentTutorial> deploy = getActiveDeploymentTutorial();
    if (world != nullptr) {
        game->setControlsEnabled(true);
        // Builds the unpause lesson the first time. It is non-empty while id 4 is incomplete or
        // still live, so the guide points at the play button and places are blocked. Otherwise
        // places reopen and the guide hides.
        if (getTutorial(4)) {
            game->guideToPlayButton();
            world->blockAllPlaces();
        } else {
            // The play button glows only while a deployment lesson has not reached its final step.
            if (deploy && deploy->getStep() != deploy->getFinalStep())
                game->setPlayButtonGlow(true);
            world->allowAllPlaces();
            if (g_gameGuide != nullptr)
                g_gameGuide->hide();
        }
    }
    // Step 1 is the buy step. A purchase moves it to step 2, which is "wait_next_wave" for the
    // archer lesson and the last name for the others.
    if (deploy && deploy->getStep() == 1)
        deploy->setStep(2);
}

void cTutorialManager::onSelectionMenuShown(bool shown, const Engine::cVector2* buyButton)
{
    static constexpr const char* buildHints[] = {"build_archer", "build_flame", "build_balista",
                                                 "build_mage"};
    const std::shared_ptr<cTowerDeploymentTutorial> deploy = getActiveDeploymentTutorial();
    if (!deploy)
        return;
    if (!shown) {
        // Closing the menu before the purchase sends the lesson back to step 0, glowing the place
        // again. Step 2 and later stay where they are.
        if (deploy->getStep() < 2)
            deploy->setStep(0);
        return;
    }
    // Step 3 exists only in the archer lesson. Opening the menu for the second tower completes and
    // finishes it.
    if (deploy->getStep() == 3) {
        completeTutorial(deploy->getId(), true);
        return;
    }
    // While the lesson waits at step 2, opening the menu changes nothing.
    if (deploy->getStep() >= 2)
        return;
    deploy->setStep(1);
    const int type = deploy->getTowerType();
    // The type check keeps buildHints in bounds. Without a known buy-button position the step
    // still advances, but no hint is shown.
    if (buyButton != nullptr && type >= 0 && type <= 3) {
        if (cGameGuide* guide = getGameGuide())
            guide->showAtPosition(buildHints[type], *buyButton, false);
    }
}

void cTutorialManager::onTowerChosen(const Engine::cVector2& checkButton)
{
    const std::shared_ptr<cTowerDeploymentTutorial> deploy = getActiveDeploymentTutorial();
    // Only the buy step reacts to a choice.
    if (!deploy || deploy->getStep() != 1)
        return;
    const std::string hint = getConfirmStepName(deploy->getTowerType());
    // An unknown tower type was already logged by getConfirmStepName, and then no hint is shown.
    if (hint.empty())
        return;
    if (cGameGuide* guide = getGameGuide())
        guide->showAtPosition(hint, checkButton, false);
}

void cTutorialManager::updateTutorials(float dt)
{
    for (int id = 0; id < tutorialCount; ++id) {
        // A copy: an update may release or replace the slot.
        const std::shared_ptr<cTutorial> tutorial = m_tutorials[static_cast<size_t>(id)];
        if (!tutorial)
            continue;
        tutorial->update(dt);
        // completeTutorial sets the bit and saves the first time. Its finish re-sets the step the
        // tutorial already holds.
        if (tutorial->getStep() == tutorial->getFinalStep()) {
            completeTutorial(id, true);
            // The slot is released only if it still holds this object. A tutorial that replaced it
            // during the update stays.
            if (m_tutorials[static_cast<size_t>(id)] == tutorial)
                releaseTutorial(id);
        }
    }
}

void cTutorialManager::drawTutorials()
{
    for (int id = 0; id < tutorialCount; ++id) {
        // Each draw works on a copy, so the object outlives any release done inside draw.
        if (const std::shared_ptr<cTutorial> tutorial = m_tutorials[static_cast<size_t>(id)])
            tutorial->draw();
    }
}

std::shared_ptr<cTutorial> cTutorialManager::createTutorial(int id)
{
    // Ids 0 to 3 are the tower deployments. Only id 0, the archer, gets the five-step list.
    if (id >= 0 && id <= 3) {
        const size_t type = static_cast<size_t>(id);
        if (id == 0)
            return std::make_shared<cTowerDeploymentTutorial>(0, 0, 2, 4, kDeployNames[0],
                                                              kArcherSteps);
        return std::make_shared<cTowerDeploymentTutorial>(id, id, 2, 2, kDeployNames[type],
                                                          kDeploySteps);
    }
    // Enemy lessons cover ids 10 to 20, upgrade-shop lessons 22 to 25, and magic lessons 26 to 29.
    // Id 21 and anything else unlisted fall to the default branch and are logged.
    if (id >= 10 && id <= 20)
        return std::make_shared<cEnemyTutorial>(id);
    if (id >= 22 && id <= 25)
        return std::make_shared<cUpgradeTowerShopTutorial>(id);
    if (id >= 26 && id <= 29)
        return std::make_shared<cMagicTutorial>(id);
    switch (id) {
    case 4:
        return std::make_shared<cTutorial>(4, 0, 1, "unpause_game",
                                           std::vector<std::string>{"glow_button", "complited"});
    case 5:
        return std::make_shared<cTutorial>(5, 3, 3, "buy_tower_upgrade",
                                           std::vector<std::string>{"not_active", "glow_buy_button",
                                                                    "glow_continue", "complited"});
    case 6:
        return std::make_shared<cTutorial>(
            6, 3, 3, "tower_upgrade",
            std::vector<std::string>{"not_active", "glow_tower", "glow_up_button", "complited"});
    case 7:
        return std::make_shared<cTutorial>(7, 3, 3, "repair_tower",
                                           std::vector<std::string>{"not_active", "glow_tower",
                                                                    "glow_repair_button",
                                                                    "complited"});
    // Id 8 never gets a slot. The empty return means getTutorial stores nothing, and every later
    // request sees it complete.
    case 8:
        // The free-money lesson has no steps: asking for it completes it.
        completeTutorial(8, true);
        return {};
    case 9:
        return std::make_shared<cNextWaveTutorial>();
    case 30:
        return std::make_shared<cTutorial>(30, 1, 1, "commander_shop",
                                           std::vector<std::string>{"started", "complited"});
    default:
        Engine::debugPrint("wrong tutorial");
        return {};
    }
}

std::string cTutorialManager::toText(const std::bitset<tutorialCount>& completed)
{
    // The highest bit comes first, so the text is always 31 characters with id 30 first and id 0
    // last.
    return completed.to_string();
}

std::bitset<cTutorialManager::tutorialCount> cTutorialManager::fromText(const std::string& text,
                                                                        bool* damaged)
{
    std::bitset<tutorialCount> completed;
    bool bad = false;
    // Text longer than 31 characters is cut to its first 31, and the cut part is not checked.
    // Shorter text fills only the low ids: "101" marks ids 2 and 0.
    const size_t length = text.size() < tutorialCount ? text.size() : tutorialCount;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        // A bad character only sets the flag. It stays a cleared bit, and the rest of the text is
        // still read.
        if (c != '0' && c != '1')
            bad = true;
        // The last character read is id 0.
        if (c == '1')
            completed[length - 1 - i] = true;
    }
    // The flag is optional, so callers that pass null just get the set.
    if (damaged != nullptr)
        *damaged = bad;
    return completed;
}

void cTutorialManager::load()
{
    // Live tutorials and the set are cleared before reading. A missing player state or an empty
    // stored text leaves every id incomplete.
    releaseTutorials();
    m_completed.reset();
    if (g_gameState == nullptr)
        return;
    const std::string text = g_gameState->getString(getStateKey(kTutorialCompleted), "");
    if (text.empty())
        return;
    bool damaged = false;
    m_completed = fromText(text, &damaged);
    // A clean text needs no warning.
    if (!damaged)
        return;
    std::string file = "the profile";
    // The path is used only to name the file in the warning. Without a profile the plain words
    // stay.
    if (const Engine::cProfile* profile = Engine::cProfile::instance()) {
        try {
            file = profile->getFilePath();
        } catch (const char*) {
            // A profile without an id: the plain words name it.
        }
    }
    Engine::debugPrintString("(WW) " + file + ", key \"" + getStateKey(kTutorialCompleted) +
                             "\": characters other than '0' and '1' count as not completed.");
}

void cTutorialManager::save() const
{
    if (g_gameState == nullptr)
        return;
    // Writes the same 31-character form that load reads back.
    g_gameState->setString(getStateKey(kTutorialCompleted), toText(m_completed));
}
