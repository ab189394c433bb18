// The battle scene: preparation, missions, waves, the scene's part of the
// battle save, confirmations and unloading (see Game.h).
#include "game/Game.h"

#include "Platform.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/AppSettings.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "common/gfxSprite.h"
#include "effects/BattleTexts.h"
#include "effects/FloatingTexts.h"
#include "events/Analytics.h"
#include "events/Notification.h"
#include "game/BattleCamera.h"
#include "game/BattleSave.h"
#include "game/ExplodingManager.h"
#include "game/GameHooks.h"
#include "game/ZoomInFactor.h"
#include "game/bullets/BulletsManager.h"
#include "game/bullets/GameBulletsBattle.h"
#include "game/castle/Castle.h"
#include "game/infobar/WaveInfoEffect.h"
#include "game/level/DissolvingManager.h"
#include "game/level/WaveProgressBarUpdater.h"
#include "game/level/World.h"
#include "game/magic/MagicPanel.h"
#include "game/magic/MagicPanelLogic.h"
#include "game/markers/EntryPointMarkers.h"
#include "game/towers/BattleBonusReaders.h"
#include "game/towers/TowerInfoPopup.h"
#include "game/towers/TowerSelectionMenu.h"
#include "game/towers/TowersHierarchy.h"
#include "game/towers/TowersManager.h"
#include "game/units/EnemiesManager.h"
#include "game/units/UnitsCatalogue.h"
#include "help/GameGuide.h"
#include "help/Tutorial.h"
#include "help/TutorialManager.h"
#include "interfaces/IResourceManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/Dialog.h"
#include "ui/DialogsManager.h"
#include "ui/GlowCheckBox.h"
#include "ui/guiButtonEx.h"
#include "ui/guiManager.h"
#include "ui/guiProgressBar.h"
#include "ui/guiTextUrgent.h"
#include "xml/XML.h"

cGame* cGame::s_current = nullptr;

cGame::cGame()
    : cResourceLoader("game"), m_hooks(std::make_unique<cBattleHooks>(*this)),
      m_buttons(nullptr, guiManager::destroy)
{
}

cGame::~cGame()
{
    unloadResources();
}

// While a staged resource load is running, one loadStep is done first; if it returns false,
// prepare returns false and touches nothing else, so it is called again until the load is through.
bool cGame::prepare()
{
    if (isLoading() && !loadStep())
        return false;
    setControlsEnabled(true);
    m_state = 0;
    m_over = false;
    m_levelFailed = false;
    m_stepCount = 0;

    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    // Without a resource manager there is no description: the controls manager stays empty and the
    // zoom factor stays 1.
    Engine::cXML* description =
        resources != nullptr ? resources->getXML(kDescriptionPath) : nullptr;
    createButtons(description);
    m_magicPanel = std::make_unique<cMagicPanel>(0);
    m_zoomInFactor = 1.0f;
    if (description != nullptr) {
        m_zoomInFactor = readZoomInFactor(*description);
        const Engine::cXML* overlay = nullptr;
        m_overlay.reset(description->getChild("overlay", overlay) ? new gfxSprite(overlay)
                                                                  : nullptr);
        m_texts = std::make_unique<cBattleTexts>(description);
        // The description is released here; nothing after this line reads it.
        Engine::releaseXml(description);
    }

    // Nothing of the previous battle's effects and pop-ups carries over.
    if (g_explodingManager != nullptr)
        g_explodingManager->clearEmitters();
    if (cNotification* notification = getNotification())
        notification->clearQueue();

    // The order below matters: the world must exist before the shots, bullets and the towers
    // manager made in startMission, which is bound to m_world.
    m_dissolving = std::make_unique<cDissolvingManager>();
    // Towers of an earlier battle stand on the places of the world replaced here.
    m_towers.reset();
    m_world = std::make_unique<cWorld>();
    m_shots = std::make_unique<cGameBulletsBattle>(*this);
    // The shots are installed globally; unloadResources uninstalls them only while the global
    // still points at this game's shots.
    setBulletsBattle(m_shots.get());
    registerGunFactory();
    m_bullets = std::make_unique<cBulletsManager>();
    if (battleCameraHolder)
        battleCameraHolder->setMaxScale(m_zoomInFactor);

    // The game becomes current before the mission starts. The result of startMission is not
    // checked: prepare returns true even when the level fails, and m_levelFailed records that
    // case.
    s_current = this;
    startMission();
    return true;
}

void cGame::createButtons(const Engine::cXML* description)
{
    // A manager is made even for a null description, so m_buttons is never null after prepare;
    // initMission calls m_buttons->find without a test and relies on this.
    m_buttons.reset(new guiManager());
    if (description == nullptr)
        return;
    // Every control is looked up by its element; a description without one
    // simply lacks that control.
    const auto has = [description](const char* name) {
        const Engine::cXML* element = nullptr;
        return description->getChild(name, element);
    };
    if (has("btnpausetitle")) {
        m_buttons->add(new guiTextUrgent(kPauseTitle, description, "btnpausetitle"));
        // The pause title is added hidden.
        m_buttons->setVisible(kPauseTitle, false);
    }
    if (has("btnplay"))
        m_buttons->add(new cGlowCheckBox(kPlay, description, "btnplay"));
    if (has("btnpause"))
        m_buttons->add(new cGlowCheckBox(kPause, description, "btnpause"));
    if (has("btnspeedup"))
        m_buttons->add(new cGlowCheckBox(kSpeedUp, description, "btnspeedup"));
    if (has("invoke_wave"))
        m_buttons->add(new guiButtonEx(kInvokeWave, description, "invoke_wave"));
    if (has("progress"))
        m_buttons->add(new guiProgressBar(kProgress, description, "progress"));
}

// Rebuilds the managers of one run and then initialises the mission. The old towers are cleared
// before their manager is replaced, and the new one is bound to the current world.
bool cGame::startMission()
{
    // No dialog of the previous run stays over the new one.
    if (cDialogsManager* dialogs = getDialogsManager())
        dialogs->removeAll();
    m_enemies = std::make_unique<cEnemiesManager>(m_hooks.get());
    if (m_towers)
        m_towers->clear();
    m_towers = std::make_unique<cTowersManager>(m_world.get());
    return initMission();
}

bool cGame::initMission()
{
    // Without a game state or a world nothing is set up and the call returns false.
    // onRestartConfirmed calls this directly, without startMission.
    if (g_gameState == nullptr || !m_world)
        return false;
    // The towers of this mission are scaled by what the player owns now.
    useOwnedBonuses();
    setInfoPanelVisible(true);
    m_over = false;
    m_state = 0;
    // A save that is refused (its reason logged) is set aside here, before it
    // can name the mission: the player is told and the battle starts fresh.
    std::string savedMission;
    std::string savedWorld;
    // A readable save header sets the mission and, when it names one, the world. This happens
    // before the mission name is read below, so a resumed battle loads the saved mission. An empty
    // saved world name keeps the current world.
    if (battleSaveExists()) {
        if (readBattleSaveHeader(savedMission, savedWorld)) {
            g_gameState->setMissionName(savedMission);
            if (!savedWorld.empty())
                g_gameState->setWorldName(savedWorld);
        } else {
            setRefusedBattleSaveAside();
        }
    }
    m_waveProgress.reset();
    // The wave progress updater exists only when the controls include a progress bar.
    if (guiProgressBar* bar = getProgressBar())
        m_waveProgress =
            std::make_unique<cWaveProgressBarUpdater>(bar, m_world.get(), m_hooks.get());
    setScore(0.0f);
    m_waveInfo = std::make_unique<cWaveInfoEffect>();
    // The mission name is copied only after the save header may have replaced it.
    const std::string mission = g_gameState->getMissionName();
    if (g_explodingManager != nullptr)
        g_explodingManager->clearEmitters();

    m_invokeAvailable = g_gameState->isUnlocked("mission_to_invoke_next_wave");
    // The invoke-wave button and the progress bar are shown and enabled only when
    // "mission_to_invoke_next_wave" is unlocked; a control that is missing is skipped.
    for (const int id : {kInvokeWave, kProgress}) {
        if (guiObject* widget = m_buttons->find(id)) {
            m_buttons->setVisible(id, m_invokeAvailable);
            widget->setEnable(m_invokeAvailable);
        }
    }
    if (cTutorialManager* tutorials = getTutorialManager(); tutorials && m_invokeAvailable)
        tutorials->getTutorial(9);

    // The towers stand on the places of the level about to be replaced.
    if (m_towers)
        m_towers->clear();
    // A refused tower hierarchy has logged its fault when it was read.
    if (getTowersHierarchy() == nullptr)
        loadTowersHierarchy();
    const cTowersHierarchy* hierarchy = getTowersHierarchy();
    // A units file with a unit that cannot walk, shoot or be drawn has already
    // logged which one; the battle does not start on it.
    cUnitsCatalogue& units = getUnitsCatalogueObject();
    // The checks short-circuit in this order: the hierarchy, then the units, which are loaded only
    // when not yet loaded, then the level, which is read last. On any failure the camera,
    // tutorials, markers and buy menu are left unset, and the caller sees false with m_levelFailed
    // set.
    if (hierarchy == nullptr || !hierarchy->isValid() || (!units.isLoaded() && !units.loadFile()) ||
        !m_world->loadLevel(mission)) {
        Engine::debugPrintString("(EE) The battle cannot start: mission \"" + mission +
                                 "\" did not load; back to the mission selection.");
        m_levelFailed = true;
        return false;
    }
    if (battleCameraHolder) {
        battleCameraHolder->fit();
        battleCameraHolder->enabled = true;
    }
    startTutorials();
    // The last played mission is recorded only after its level has loaded.
    g_gameState->setString(getStateKey(kLastPlayedMission), mission);
    m_markers = std::make_unique<cEntryPointMarkers>(m_world.get());
    m_markers->setWaveBarShown(m_invokeAvailable);
    if (m_dissolving)
        m_dissolving->clearAll();
    m_enemies->clear();
    if (cMagicPanelLogic* magic = getMagicPanelLogic())
        magic->reset();
    if (m_towers) {
        m_towers->loadDeadTowerSprite();
        // The buy menu's prices come from the hierarchy, its unlocks from the mission.
        m_towers->setTowerInfo(std::make_unique<cTowerInfo>(m_towers.get()));
        auto menu = std::make_unique<cTowerSelectionMenu>(readTowerOffers());
        if (cFloatingTexts* texts = m_texts ? m_texts->get(cBattleTexts::kScreen) : nullptr)
            menu->setFloatingTexts(texts, texts->getOffset());
        m_towers->setBuyMenu(std::move(menu));
    }
    if (m_bullets)
        m_bullets->clear();

    // Fast speed is turned off and the buttons are updated, then the game is paused and the
    // buttons are updated again, so every battle starts paused at normal speed.
    g_gameState->setFastSpeed(false);
    updateButtons();
    g_gameState->setPaused(true);
    m_held = eHeld::kNone;
    updateButtons();
    m_enemies->emptyHook();
    traceSpeed();

    // A missing save_version reads as 0. Any save then counts as older and is deleted: for version
    // 0 or 1 the save is removed, and the next test starts wave 0.
    if (const int version = g_gameState->getInt(getStateKey(kSaveVersion), 0);
        version < 2 && battleSaveExists()) {
        Engine::debugPrintString("(WW) Battle save " + getBattleSavePath() +
                                 " has an older layout (save_version " + std::to_string(version) +
                                 "); it is deleted");
        deleteBattleSave();
    }
    // When there is no save, or loading it fails, the battle starts at wave 0 without writing a
    // save, and the wave text shows 1 of the wave count.
    if (!battleSaveExists() || !loadBattleSave()) {
        startWave(0, false);
        m_hooks->setWaveText(g_gameState->getWaveIndex() + 1, m_world->getWavesCount());
    }
    setWhereisContext(2, 0);
    reportPlayMission();
    Engine::traceEvent("battle", "start " + mission);
    // What the stars shop changes in a battle: how far the archer may be
    // upgraded and its range there, and the meteor's cooldown.
    const cNode* archer = hierarchy->getRootNode(0);
    const cMagicPanelLogic* magic = getMagicPanelLogic();
    if (archer != nullptr && magic != nullptr)
        Engine::traceEvent("upgrades",
                           "archer_sublevel=" + std::to_string(archer->getOpenSubLevel()) +
                               " archer_range=" +
                               std::to_string(archer->m_attackRadius[archer->getOpenSubLevel()]) +
                               " meteor_cooldown=" +
                               std::to_string(magic->getSlot(kMagicMeteor).cooldown.m_period));
    return true;
}

// Returns false for a wave index out of range and true once the wave has started. Music restarts
// on every call.
bool cGame::startWave(int n, bool save)
{
    m_state = 0;
    playMusic(wideToUtf8(getAppSetting("mission_music")).c_str());
    const bool tournament = g_gameState != nullptr && g_gameState->isTournamentBattle();
    // Outside tournaments, every wave after the first marks the wave factor with 2. This happens
    // before the range check, so an index past the last wave also marks it.
    if (n > 0 && g_gameState != nullptr && !tournament)
        m_world->markWaveFactorAdjusted(2);
    // Outside tournaments only 0 .. count-1 is accepted. With 10 waves, n = 10 returns false,
    // while in a tournament any n >= 0 goes on.
    if (n < 0 || (n >= m_world->getWavesCount() && !tournament))
        return false;
    if (m_waveProgress)
        m_waveProgress->onWaveStart(n);
    cTutorialManager* tutorials = getTutorialManager();
    // A live tutorial 0 at step 2 moves to step 3 once a wave starts.
    if (tutorials != nullptr && tutorials->isTutorialLive(0)) {
        const std::shared_ptr<cTutorial> deploy = tutorials->findTutorial(0);
        if (deploy->getStep() == 2)
            deploy->setStep(3);
    }
    if (g_gameState != nullptr)
        g_gameState->setWaveIndex(n);
    // The save holds the index of the wave about to start, written before
    // that wave runs, so a resume starts it again from its beginning.
    const bool saved = save && m_world->noWaveSpawning() && writeBattleSave();
    m_world->startWave(n);
    if (m_waveInfo)
        m_waveInfo->start(n + 1);
    // For n = 2 with a save written, this traces "3 saved"; wave numbers shown are 1-based.
    Engine::traceEvent("wave", std::to_string(n + 1) + (saved ? " saved" : ""));
    // The markers are made here when a wave starts without initMission having made them.
    if (!m_markers) {
        m_markers = std::make_unique<cEntryPointMarkers>(m_world.get());
        m_markers->setWaveBarShown(m_invokeAvailable);
    }
    m_markers->onWaveStart();
    startEnemyTutorials();
    return true;
}

// Without a game state the saved wave is 0. The castle, spells and towers are saved only when they
// exist.
void cGame::saveState(sBattleSaveData& save) const
{
    save.endState = m_state;
    save.wave = g_gameState != nullptr ? g_gameState->getWaveIndex() : 0;
    save.score = m_score;
    if (m_world && m_world->getCastle() != nullptr)
        m_world->getCastle()->saveState(save.castle);
    if (cMagicPanelLogic* magic = getMagicPanelLogic())
        magic->save(save.spells);
    if (m_towers)
        m_towers->save(save.towers, save.ruins);
}

void cGame::loadState(const sBattleSaveData& save)
{
    m_state = save.endState;
    if (m_towers) {
        // The towers are cleared first, so the saved towers and ruins replace the current ones
        // instead of adding to them.
        m_towers->clear();
        m_towers->load(save.towers, save.ruins);
    }
    // The score restarts with the mission: the saved one is not restored.
    if (m_world && m_world->getCastle() != nullptr)
        m_world->getCastle()->loadState(save.castle);
    if (cMagicPanelLogic* magic = getMagicPanelLogic())
        magic->restore(save.spells);
    // The saved wave restarts from its beginning, and false keeps this load from writing the save
    // again.
    startWave(save.wave, false);
    if (m_world)
        m_hooks->setWaveText(save.wave + 1, m_world->getWavesCount());
}

cMagicPanelLogic* cGame::getMagicPanelLogic() const
{
    return m_magicPanel ? m_magicPanel->getLogic() : nullptr;
}

void cGame::setScore(float score)
{
    m_score = score;
}

void cGame::onCastleHit()
{
    // Outside tournaments a castle hit marks the wave factor with 1. Without a game state it is
    // marked too.
    if (m_world && (g_gameState == nullptr || !g_gameState->isTournamentBattle()))
        m_world->markWaveFactorAdjusted(1);
}

// Returns false and does nothing without a game state or when money < cost; a cost equal to the
// money is allowed. action runs first, then the balance read before it is written back minus cost:
// 100 money and a cost of 30 leave 70.
bool cGame::payBattleMoney(int cost, const std::function<void()>& action)
{
    if (g_gameState == nullptr)
        return false;
    const int money = g_gameState->getGameMoney();
    if (money < cost)
        return false;
    action();
    g_gameState->setGameMoney(money - cost);
    Engine::traceEvent("money", "paid " + std::to_string(cost) + " left " +
                                    std::to_string(g_gameState->getGameMoney()));
    return true;
}

guiProgressBar* cGame::getProgressBar() const
{
    // The result is null when there are no controls or when kProgress is not a progress bar.
    return m_buttons ? dynamic_cast<guiProgressBar*>(m_buttons->find(kProgress)) : nullptr;
}

Engine::cVector2 cGame::getInvokeButtonPosition() const
{
    guiObject* button = m_buttons ? m_buttons->find(kInvokeWave) : nullptr;
    // Without the button this is the zero vector.
    return button != nullptr ? button->getScreenPosition() : Engine::cVector2();
}

void cGame::confirmExit()
{
    openConfirmation(kExitConfirmationPath, onExitConfirmed);
}

void cGame::confirmRestart()
{
    openConfirmation(kRestartConfirmationPath, onRestartConfirmed);
}

// When the dialog file does not load, a warning is logged and any earlier confirmation is kept.
// Otherwise the new dialog replaces the held one, the left button confirms and the right button
// cancels, both with argument 0.
void cGame::openConfirmation(const char* path, void (*confirmed)(int))
{
    auto dialog = std::make_unique<cDialog>(path);
    if (!dialog->isLoaded()) {
        Engine::debugPrint("(WW) %s is not there: nothing is asked.", path);
        return;
    }
    m_confirmation = std::move(dialog);
    m_confirmation->setLeftButtonCallback(confirmed, 0);
    m_confirmation->setRightButtonCallback(onConfirmationCancelled, 0);
    m_confirmation->show(true);
    Engine::traceEvent("dialog", path);
}

void cGame::onLeft()
{
    // Leaving unpauses the game at normal speed.
    if (g_gameState == nullptr)
        return;
    g_gameState->setPaused(false);
    g_gameState->setFastSpeed(false);
    traceSpeed();
}

void cGame::onExitConfirmed(int)
{
    setGameMode(kGameModeMissionSelection, true);
    if (g_gameGuide != nullptr)
        g_gameGuide->close();
}

// The save is deleted before initMission, so the restarted mission starts at wave 0 instead of
// resuming. The wave factors are saved, and the enemies are cleared before the mission is set up
// again.
void cGame::onRestartConfirmed(int)
{
    cGame* game = get();
    if (game == nullptr)
        return;
    deleteBattleSave();
    if (g_gameState != nullptr)
        g_gameState->saveWaveFactors();
    if (g_gameGuide != nullptr)
        g_gameGuide->close();
    game->m_enemies->clear();
    game->initMission();
}

void cGame::onConfirmationCancelled(int)
{
    // Cancelling resets the game state to 0 when there is a game and reopens the options dialog in
    // every case.
    if (cGame* game = get())
        game->m_state = 0;
    showOptionsDialog();
}

// A second call, such as the destructor after an earlier unload, resets pointers that are already
// empty. It skips the tutorials and the game save unless this game is current again.
void cGame::unloadResources()
{
    cResourceLoader::unloadResources();
    // The enemies go before the level: they hold its paths.
    m_waveProgress.reset();
    m_markers.reset();
    if (s_current == this && getTutorialManager() != nullptr)
        getTutorialManager()->releaseTutorials();
    m_texts.reset();
    m_dissolving.reset();
    m_bullets.reset();
    m_enemies.reset();
    m_magicPanel.reset();
    m_towers.reset();
    // After the towers: their guns let go of what they hold in the battle.
    if (getBulletsBattle() == m_shots.get())
        setBulletsBattle(nullptr);
    m_shots.reset();
    m_world.reset();
    m_buttons.reset();
    m_confirmation.reset();
    m_overlay.reset();
    // Only the current game clears s_current and saves the game state.
    if (s_current == this) {
        s_current = nullptr;
        if (g_gameState != nullptr)
            g_gameState->SaveGame();
    }
}
