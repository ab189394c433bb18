// Tower deployment, enemy, magic, next-wave and shop tutorials.
#include "help/TutorialKinds.h"

#include "Platform.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "game/BattleCamera.h"
#include "game/Game.h"
#include "game/level/TowerPlace.h"
#include "game/level/World.h"
#include "help/GameGuide.h"
#include "help/XmlAttribute.h"
#include "interfaces/IResourceManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/guiButtonEx.h"
#include "ui/guiManager.h"
#include "xml/XML.h"

#include <array>
#include <utility>

namespace
{

// The one hint name for every tower type, so the destructor recognizes the guide's hint whatever
// text was shown.
constexpr const char* kDeployHint = "tap_to_deploy";

// The file's element of that name while the document is held; releases the
// document when it goes.
class cTutorialElement
{
  public:
    // The element stays null when there is no resource manager, the document fails to load or it
    // has no child of that name.
    explicit cTutorialElement(const std::string& name)
    {
        if (Engine::iResourceManager* resources = Engine::iResourceManager::instance())
            m_document = resources->getXML(kTutorialDescriptionPath);
        if (m_document != nullptr)
            m_document->getChild(name, m_element);
    }
    cTutorialElement(const cTutorialElement&) = delete;
    cTutorialElement& operator=(const cTutorialElement&) = delete;
    // Only a document that was actually obtained is released; the element pointer is not valid
    // after this.
    ~cTutorialElement()
    {
        if (m_document != nullptr)
            Engine::releaseXml(m_document);
    }
    const Engine::cXML* element() const { return m_element; }

  private:
    Engine::cXML* m_document = nullptr;
    Engine::cXML* m_element = nullptr;
};

// Null outside a game or before the game has a world; a non-null world therefore also means
// cGame::get() was non-null.
cWorld* battleWorld()
{
    cGame* game = cGame::get();
    return game != nullptr ? game->getWorld() : nullptr;
}

} // namespace

// ---- Tower deployment ----

cTowerDeploymentTutorial::cTowerDeploymentTutorial(int towerType, int id, int completeStep,
                                                   int finalStep, std::string name,
                                                   std::vector<std::string> steps)
    : cTutorial(id, completeStep, finalStep, std::move(name), std::move(steps)),
      m_towerType(towerType)
{
    // The description element is read only within the constructor; the document is released when
    // it ends.
    cTutorialElement description(getName());
    if (const Engine::cXML* element = description.element()) {
        readXmlAttribute(element, "cell_pos", m_cell);
        readXmlAttribute(element, "mission", m_mission);
        readXmlAttribute(element, "next_mission", m_nextMission);
    }
    // A player who already went past the next mission needs no lesson.
    if (g_gameState != nullptr &&
        g_gameState->getInt(formatStateKeyString(kMissionState, m_nextMission).c_str(), 1) > 1)
        cTowerDeploymentTutorial::setStep(getFinalStep());
    // Runs the cell glow once with zero elapsed time before the first frame.
    if (cWorld* world = battleWorld())
        world->updateCellGlow(0.0f, true);
    // Does nothing when the state check above already moved the tutorial to its final step, since
    // only step 0 shows the arrow.
    showDeployArrow();
}

cTowerDeploymentTutorial::~cTowerDeploymentTutorial()
{
    cGameGuide* guide = g_gameGuide;
    // Only the guide's own deploy hint is closed; a hint another caller put up in the meantime
    // stays.
    if (guide != nullptr && guide->getHint() == kDeployHint)
        guide->close();
}

void cTowerDeploymentTutorial::update(float dt)
{
    // The glow advances only at steps 0 and 3.
    if (getStep() != 0 && getStep() != 3)
        return;
    if (cWorld* world = battleWorld())
        world->updateCellGlow(dt, true);
}

bool cTowerDeploymentTutorial::canStart()
{
    // A place that already carries a tower (a resumed battle) has nothing to teach.
    if (cWorld* world = battleWorld()) {
        // A negative cell skips the lookup, so only the mission check decides.
        const cTowerPlace* place = m_cell >= 0 ? world->getPlaceById(m_cell) : nullptr;
        if (place != nullptr && place->getTower() != nullptr)
            return false;
    }
    if (g_gameState == nullptr)
        return true;
    return g_gameState->getMissionName() == m_mission;
}

void cTowerDeploymentTutorial::setStep(int step)
{
    // The arrow is re-evaluated after every step change and only shown again while the step is
    // still 0.
    cTutorial::setStep(step);
    showDeployArrow();
}

Engine::cVector2 cTowerDeploymentTutorial::getArrowPosition()
{
    cWorld* world = battleWorld();
    // Without a world, a camera or a valid cell the arrow gets the origin.
    if (world == nullptr || !battleCameraHolder || m_cell < 0)
        return {0.0f, 0.0f};
    const auto& cells = world->getCellPositions();
    // An index past the cell list also yields (0, 0).
    if (static_cast<size_t>(m_cell) >= cells.size())
        return {0.0f, 0.0f};
    // Converted on each call, so the point reflects the camera's view at that moment.
    return battleCameraHolder->worldToScreen(cells[static_cast<size_t>(m_cell)]);
}

void cTowerDeploymentTutorial::showDeployArrow()
{
    cGame* game = cGame::get();
    cWorld* world = battleWorld();
    // canStart also rejects a filled place and a different mission, so the battle's controls are
    // not turned off then.
    if (world == nullptr || getStep() != 0 || !canStart())
        return;
    cGameGuide* guide = getGameGuide();
    if (guide == nullptr)
        return;
    world->setPlaceFilter(m_cell);
    // game is non-null here because a world was found through it.
    game->setControlsEnabled(false);
    // The first lesson builds the player's first tower; the later ones name
    // the kind they teach.
    static constexpr std::array<const char*, 4> texts = {
        "tap_to_deploy", "tap_to_deploy_flame", "tap_to_deploy_balista", "tap_to_deploy_mage"};
    // Out-of-range types fall back to the first text; type 7 shows "tap_to_deploy".
    const int type = m_towerType >= 0 && m_towerType <= 3 ? m_towerType : 0;
    // The tutorial itself is the arrow's target, so the arrow tracks getArrowPosition.
    guide->showAtObject(kDeployHint, this, false, texts[static_cast<size_t>(type)]);
}

// ---- Indicator tutorials ----

cIndicatorTutorial::cIndicatorTutorial(int id, int completeStep, int finalStep, std::string name,
                                       std::vector<std::string> steps, bool always)
    : cTutorial(id, completeStep, finalStep, std::move(name), std::move(steps)),
      m_widgets(new guiManager, guiManager::destroy)
{
    cTutorialElement description(getName());
    const Engine::cXML* element = description.element();
    if (element == nullptr)
        return;
    Engine::cXML* button = nullptr;
    // The child found here is only checked for existence; the button reads the element itself.
    const bool hasButton = element->getChild("indicator_btn", button);
    // Without the child and without always, m_indicator stays null.
    if (!hasButton && !always)
        return;
    // Built while the description document is still held by description.
    m_indicator = new guiButtonEx(1, element, "indicator_btn");
    m_widgets->add(m_indicator);
}

cIndicatorTutorial::~cIndicatorTutorial() = default;

std::string cEnemyTutorial::nameFor(int id)
{
    static constexpr std::array<const char*, 11> words = {
        "fast_upgrade", "reset_cooldown", "goblin", "ork_with_goblin", "ork",   "fire_elemental",
        "ogr",          "balrog",         "gorgul", "ballon",          "dragon"};
    // Ids 10 to 20 map to indices 0 to 10; id 13 gives "tutorial_ork_with_goblin".
    if (id < 10 || id > 20) {
        Engine::debugPrint("incorrect tutorial id");
        return {};
    }
    return std::string("tutorial_") + words[static_cast<size_t>(id - 10)];
}

// Complete step 0 and final step 1: the first change to step 1 counts as completion.
cEnemyTutorial::cEnemyTutorial(int id)
    : cIndicatorTutorial(id, 0, 1, nameFor(id), {"start", "complited"}, false)
{
}

// Starts null, so canStart refuses every magic tutorial until setSpellUnlockedQuery is called.
cMagicTutorial::tSpellUnlocked cMagicTutorial::s_spellUnlocked = nullptr;

std::string cMagicTutorial::nameFor(int id)
{
    static constexpr std::array<const char*, 4> words = {"meteor", "resurrection", "freezing",
                                                         "repair"};
    // Id 28 gives "tutorial_freezing".
    if (id < 26 || id > 29) {
        Engine::debugPrint("incorrect tutorial id");
        return {};
    }
    return std::string("tutorial_") + words[static_cast<size_t>(id - 26)];
}

cMagicTutorial::cMagicTutorial(int id)
    : cIndicatorTutorial(id, 0, 2, nameFor(id), {"start", "open_magic_dialog", "complited"}, false)
{
}

void cMagicTutorial::setSpellUnlockedQuery(tSpellUnlocked query)
{
    s_spellUnlocked = query;
}

bool cMagicTutorial::canStart()
{
    if (getStep() == getFinalStep() || g_gameMode != kGameModeBattle)
        return false;
    // The spell index is the id minus 26; id 29 asks about spell 3.
    return s_spellUnlocked != nullptr && s_spellUnlocked(getId() - 26);
}

// Id 9 with always set; the button is still skipped when game/tutorial.xml has no element of this
// name.
cNextWaveTutorial::cNextWaveTutorial()
    : cIndicatorTutorial(9, 0, 1, "next_wave_tutorial", {"start", "complited"}, true)
{
}

// ---- Shop page ----

std::string cUpgradeTowerShopTutorial::nameFor(int id)
{
    static constexpr std::array<const char*, 4> names = {
        "tutorial_upgrade_archer_shop", "tutorial_upgrade_flame_shop",
        "tutorial_upgrade_balista_shop", "tutorial_upgrade_mage_shop"};
    // Id 24 gives "tutorial_upgrade_balista_shop".
    if (id < 22 || id > 25) {
        Engine::debugPrint("Undefined tutorial tupe!");
        return {};
    }
    return names[static_cast<size_t>(id - 22)];
}

const char* cUpgradeTowerShopTutorial::unlockSettingFor(int id)
{
    static constexpr std::array<const char*, 4> keys = {
        "mission_to_open_archer_shop", "mission_to_open_flame_shop", "mission_to_open_balista_shop",
        "mission_to_open_mage_shop"};
    if (id < 22 || id > 25) {
        Engine::debugPrint("Undefined tutorial tupe!");
        return "";
    }
    return keys[static_cast<size_t>(id - 22)];
}

// Complete and final step are both 2, so reaching "complited" both completes the tutorial and ends
// it.
cUpgradeTowerShopTutorial::cUpgradeTowerShopTutorial(int id)
    : cTutorial(id, 2, 2, nameFor(id), {"start", "open_tower_page", "complited"})
{
}

bool cUpgradeTowerShopTutorial::canStart()
{
    if (g_gameState == nullptr || getStep() == getFinalStep())
        return false;
    // The tutorial's own id picks the setting key, so ids 22 to 25 follow the archer, flame,
    // balista and mage pages.
    return g_gameState->isUnlocked(unlockSettingFor(getId()));
}
