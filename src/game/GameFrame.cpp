// One battle frame: the open confirmation, the battle controls, the pause and
// speed keys, the field advanced in fixed steps with the tests for victory and
// defeat, the early call of the next wave, and the drawing order of the field
// and the interface (see Game.h).
#include "game/Game.h"

#include "Conversions.h"
#include "Platform.h"
#include "Trace.h"
#include "common/AppSettings.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "common/PointerInput.h"
#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "effects/BattleTexts.h"
#include "game/BattleCamera.h"
#include "game/ExplodingManager.h"
#include "game/GameHooks.h"
#include "game/bullets/BulletsManager.h"
#include "game/castle/Castle.h"
#include "game/infobar/WaveInfoEffect.h"
#include "game/level/DissolvingManager.h"
#include "game/level/WaveProgressBarUpdater.h"
#include "game/level/World.h"
#include "game/magic/MagicPanel.h"
#include "game/magic/MagicPanelLogic.h"
#include "game/markers/EntryPointMarkers.h"
#include "game/towers/TowersManager.h"
#include "game/units/EnemiesManager.h"
#include "help/GameGuide.h"
#include "help/TutorialManager.h"
#include "interfaces/IGraphics.h"
#include "interfaces/IInput.h"
#include "interfaces/ITime.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"
#include "ui/Dialog.h"
#include "ui/DialogsManager.h"
#include "ui/guiButton.h"
#include "ui/guiInput.h"
#include "ui/guiManager.h"

#include <algorithm>
#include <cmath>

namespace
{

// DirectInput key codes of the battle's shortcuts.
constexpr int kKeySpace = 0x39;
constexpr int kKey1 = 0x02;
constexpr int kKeyPad1 = 0x4F;
constexpr int kKey2 = 0x03;
constexpr int kKeyPad2 = 0x50;

// The keys' state in the previous battle frame: an action fires on the frame
// its key goes down, not while it is held.
bool s_pauseKeyDown = false;
bool s_normalKeysDown = false;
bool s_fastKeysDown = false;

bool isKeyDown(int code)
{
    Engine::iInput* input = Engine::iInput::instance();
    return input != nullptr && input->isKeyDown(code);
}

// True on the frame the keys go down.
bool keyWentDown(bool down, bool& latch)
{
    const bool pressed = down && !latch;
    latch = down;
    return pressed;
}

float normalGameSpeed()
{
    static const float speed = getAppSettingFloat("normal_game_speed", 1.0f);
    return speed;
}

// The frame timer bounds a frame's time by 1 / MinFps; the battle time of one
// frame is bounded the same way (times the fast speed), so a long stall runs
// a bounded number of steps instead of spiralling into ever longer frames.
float maxBattleTime(float speed)
{
    const Engine::iTime* timer = Engine::iTime::instance();
    const float minFps = timer != nullptr && timer->getMinFps() > 0.0f ? timer->getMinFps() : 15.0f;
    return std::max(speed, 1.0f) / minFps;
}

// Leaving the pause completes the lesson that teaches it (tutorial 4).
void completeUnpauseTutorial()
{
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->completeTutorial(4, true);
}

guiButton* button(guiManager* buttons, int id)
{
    return buttons != nullptr ? dynamic_cast<guiButton*>(buttons->find(id)) : nullptr;
}

} // namespace

int cGame::update(float dt)
{
    if (g_gameState == nullptr) {
        Engine::debugPrint("can't find game state");
        return 0;
    }
    if (m_levelFailed || (m_over && !m_resultShown))
        return 1;
    if (m_over) {
        playOutBehindResult(dt);
        return 0;
    }
    if (m_confirmation) {
        if (m_confirmation->update(dt))
            m_confirmation.reset();
        return 0;
    }
    const float speed = g_gameState->isFastSpeed() ? g_gameState->getFastSpeedFactor() : 1.0f;
    const int used = m_buttons->update(dt, nullptr);
    if (used == 0 && isBackRequested()) {
        // The back key opens the in-battle options (continue, the map,
        // restart); leaving asks from there. An aimed spell stays aimed.
        clearBackRequest();
        showOptionsDialog();
    }
    applyControl(used);
    if (m_state == 0 && !m_confirmation) {
        // Before the field: a press on a spell button is not a press on the field.
        if (m_magicPanel) {
            m_magicPanel->update(g_gameState->isFastSpeed() ? speed * dt : normalGameSpeed() * dt);
            cMagicPanelLogic* magic = m_magicPanel->getLogic();
            magic->reportEnemyDistance(m_enemies->getNearestRemainingPath());
            magic->updateHints(dt);
        }
        if (battleCameraHolder)
            battleCameraHolder->update();
        readKeys();
        updateBattle(g_gameState->isFastSpeed() ? speed * dt : normalGameSpeed() * dt);
        // A new screen size moves every border: the next wave start makes
        // new markers.
        if (g_screenSizeChanged)
            m_markers.reset();
        if (m_markers)
            m_markers->update(g_gameState->isFastSpeed() ? speed * dt : normalGameSpeed() * dt);
    }
    if (m_waveInfo)
        m_waveInfo->update(dt);
    // The field's rising texts keep the battle's speed but not its pause: a
    // reward shown as the player pauses still rises and fades.
    if (m_texts)
        m_texts->update(speed * dt, dt);
    if (m_state == 1)
        onGameOver(true);
    if (m_invokeAvailable) {
        if (guiObject* invoke = m_buttons->find(kInvokeWave))
            invoke->setEnable(m_world->invokeNextWave() && m_waveProgress &&
                              m_waveProgress->isWaveSpawnDone());
    }
    traceSpeed();
    return 0;
}

void cGame::playOutBehindResult(float dt)
{
    if (!m_over)
        return;
    if (m_texts)
        m_texts->update(dt, dt);
    if (m_world)
        m_world->updateMeteors(dt);
}

void cGame::traceSpeed()
{
    // Scripted runs see the battle's speed, as it stands at a frame's end,
    // through the trace.
    const char* speed = g_gameState->isPaused()      ? "paused"
                        : g_gameState->isFastSpeed() ? "fast"
                                                     : "normal";
    if (m_tracedSpeed != speed) {
        m_tracedSpeed = speed;
        Engine::traceEvent("speed", speed);
    }
}

void cGame::applyControl(int id)
{
    if (id == kPlay || id == kPause || id == kSpeedUp)
        m_held = eHeld::kNone;
    switch (id) {
    case kPlay:
        togglePause();
        break;
    case kPause:
        g_gameState->setPaused(true);
        updateButtons();
        m_enemies->emptyHook();
        setFastSpeed(false);
        break;
    case kSpeedUp:
        completeUnpauseTutorial();
        g_gameState->setPaused(false);
        updateButtons();
        setFastSpeed(!g_gameState->isFastSpeed());
        setPlayButtonGlow(false);
        break;
    case kInvokeWave:
        invokeNextWave();
        break;
    default:
        break;
    }
}

void cGame::readKeys()
{
    if (keyWentDown(isKeyDown(kKeySpace), s_pauseKeyDown)) {
        m_held = eHeld::kNone;
        setPaused(!g_gameState->isPaused());
    }
    if (keyWentDown(isKeyDown(kKey1) || isKeyDown(kKeyPad1), s_normalKeysDown)) {
        m_held = eHeld::kNone;
        completeUnpauseTutorial();
        g_gameState->setPaused(false);
        updateButtons();
        setFastSpeed(false);
    }
    if (keyWentDown(isKeyDown(kKey2) || isKeyDown(kKeyPad2), s_fastKeysDown)) {
        m_held = eHeld::kNone;
        completeUnpauseTutorial();
        g_gameState->setPaused(false);
        updateButtons();
        if (guiButton* speedUp = button(m_buttons.get(), kSpeedUp))
            speedUp->setState(1);
        setFastSpeed(true);
    }
}

void cGame::updateBattle(float time)
{
    if (!m_world || !m_enemies || !(time > 0.0f))
        return;
    const float speed = g_gameState != nullptr && g_gameState->isFastSpeed()
                            ? g_gameState->getFastSpeedFactor()
                            : normalGameSpeed();
    time = std::min(time, maxBattleTime(speed));
    // Less than a microsecond left over is rounding, not a step of its own.
    while (time > 1e-6f) {
        const float step = std::min(time, kStep);
        time -= step;
        if (!stepBattle(step))
            return;
    }
}

bool cGame::stepBattle(float step)
{
    ++m_stepCount;
    const bool paused = g_gameState != nullptr && g_gameState->isPaused();
    if (m_waveProgress && !paused)
        m_waveProgress->update(step);
    cCastle* castle = m_world->getCastle();
    if (castle != nullptr && castle->isDestroyed()) {
        if (castle->isDestructionFinished()) {
            onGameOver(false);
            return false;
        }
        castle->updateWhileStopped(step);
        return true;
    }
    if (m_towers)
        m_towers->update(step);
    if (paused) {
        if (castle != nullptr)
            castle->updateWhileStopped(step);
        return true;
    }
    if (m_dissolving)
        m_dissolving->update(step);
    m_enemies->update(step);
    if (m_bullets)
        m_bullets->update(step);
    const bool wavesDone = m_world->update(step);
    if (wavesDone && m_enemies->getEnemies().empty() && m_enemies->getQueued().empty() &&
        m_world->isLastWave())
        m_state = 1;
    return true;
}

void cGame::togglePause()
{
    // While the unpause lesson is open, the guide's pointer at this button
    // goes, and the controls the lesson held back come back here: hiding the
    // guide first leaves the lesson's own release nothing to recognise.
    if (cTutorialManager* tutorials = getTutorialManager();
        tutorials != nullptr && !tutorials->isTutorialComplete(4)) {
        if (g_gameGuide != nullptr)
            g_gameGuide->hide();
        setControlsEnabled(true);
    }
    if (g_gameState->isPaused() || g_gameState->isFastSpeed()) {
        completeUnpauseTutorial();
        g_gameState->setPaused(false);
    } else
        g_gameState->setPaused(true);
    updateButtons();
    if (g_gameState->isPaused())
        m_enemies->emptyHook();
    setFastSpeed(false);
    m_world->allowAllPlaces();
    setPlayButtonGlow(false);
}

void cGame::setPaused(bool paused)
{
    if (!paused) {
        completeUnpauseTutorial();
        m_held = eHeld::kNone;
    }
    g_gameState->setPaused(paused);
    updateButtons();
    if (paused)
        m_enemies->emptyHook();
}

void cGame::holdBattle()
{
    if (g_gameState == nullptr)
        return;
    if (m_held == eHeld::kNone)
        m_held = g_gameState->isPaused()      ? eHeld::kPaused
                 : g_gameState->isFastSpeed() ? eHeld::kFast
                                              : eHeld::kNormal;
    const eHeld held = m_held;
    setPaused(true);
    setFastSpeed(false);
    m_held = held;
}

void cGame::releaseBattle()
{
    const eHeld held = m_held;
    m_held = eHeld::kNone;
    if (held == eHeld::kNone || held == eHeld::kPaused || g_gameState == nullptr)
        return;
    setPaused(false);
    setFastSpeed(held == eHeld::kFast);
    setPlayButtonGlow(false);
    Engine::traceEvent("battle", "goes on");
}

void cGame::setFastSpeed(bool fast)
{
    g_gameState->setFastSpeed(fast);
    updateButtons();
}

void cGame::pauseOnDeactivate()
{
    if (s_current != this || g_gameState == nullptr)
        return;
    setPaused(true);
    setFastSpeed(false);
}

void cGame::updateButtons()
{
    if (!m_buttons || g_gameState == nullptr)
        return;
    const bool paused = g_gameState->isPaused();
    const bool fast = g_gameState->isFastSpeed();

    if (m_buttons->find(kPauseTitle) != nullptr) {
        m_buttons->setVisible(kPauseTitle, paused);
        m_buttons->find(kPauseTitle)->reset();
    }
    if (guiButton* pause = button(m_buttons.get(), kPause))
        pause->setState(paused ? 1 : 0);
    if (guiButton* speedUp = button(m_buttons.get(), kSpeedUp))
        speedUp->setState(fast && !paused ? 1 : 0);
    if (guiButton* play = button(m_buttons.get(), kPlay))
        play->setState(!fast && !paused ? 1 : 0);
}

void cGame::setControlsEnabled(bool enabled)
{
    if (!m_buttons)
        return;
    for (int id = kPauseTitle; id <= kProgress; ++id) {
        if (guiObject* widget = m_buttons->find(id))
            widget->setEnable(enabled);
    }
    if (cMagicPanelLogic* magic = getMagicPanelLogic())
        magic->setEnabled(enabled);
}

void cGame::setInvokeButtonGlow(bool on)
{
    if (guiButton* invoke = button(m_buttons.get(), kInvokeWave))
        invoke->setGlow(on);
}

void cGame::setPlayButtonGlow(bool on)
{
    if (guiButton* play = button(m_buttons.get(), kPlay)) {
        play->setGlowColor(0.25f, 0.45f, 0.25f);
        play->setGlow(on);
    }
}

void cGame::invokeNextWave()
{
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play("invoke_wave", false);
    const int baseMoney = m_world->getInvokeMoney();
    const int progress = m_waveProgress ? m_waveProgress->getProgress() : 0;
    const float money =
        std::max(1.0f, static_cast<float>(100 - progress) / 100.0f * static_cast<float>(baseMoney));
    g_gameState->setGameMoney(g_gameState->getGameMoney() + static_cast<int>(std::ceil(money)));
    showInvokeMoney(static_cast<int>(money));
    const bool save = m_waveProgress && m_waveProgress->getKillPercent() == 100.0f;
    startWave(g_gameState->getWaveIndex() + 1, save);
    g_gameState->addInt("count_press_on_next_wave_button", 1);
}

void cGame::showInvokeMoney(int money)
{
    if (!m_texts || !battleCameraHolder)
        return;
    guiObject* invoke = m_buttons ? m_buttons->find(kInvokeWave) : nullptr;
    Engine::cVector2 offset;
    Engine::fromWString(offset, getAppSetting("invoke_wave_money_offset"));
    const Engine::cVector2 at = battleCameraHolder->screenToWorld(
        invoke != nullptr ? invoke->getScreenPosition() : Engine::cVector2());
    m_texts->addNumber(cBattleTexts::kSecondField, money, at + offset);
}

void cGame::draw()
{
    if (isLoading()) {
        drawProgress();
        return;
    }
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
    if (!m_world || m_levelFailed)
        return;
    if (battleCameraHolder)
        battleCameraHolder->apply(true);
    m_world->draw();
    if (m_dissolving)
        m_dissolving->draw();
    m_enemies->drawGround();
    m_world->drawOverlay();
    if (m_towers) {
        m_towers->drawPlatformsAndRuins();
        m_towers->drawTowers();
    }
    if (m_bullets)
        m_bullets->draw();
    m_enemies->drawFlying();
    m_enemies->drawBars();
    // The effects lie on the field and zoom with it, over the enemies' bars
    // and under the rising texts.
    if (cExplodingManager* effects = getExplodingManager())
        effects->draw();
    if (m_bullets)
        m_bullets->drawAfterEffects();
    if (m_texts)
        m_texts->drawField();
    m_world->drawTop();
    if (battleCameraHolder)
        battleCameraHolder->apply(false);

    if (m_overlay && m_overlay->drawnWidth() > 0 && m_overlay->drawnHeight() > 0) {
        Engine::iGraphics* graphics = Engine::iGraphics::instance();
        const float width = graphics != nullptr ? static_cast<float>(graphics->getWidth()) : 960.0f;
        const float height =
            graphics != nullptr ? static_cast<float>(graphics->getHeight()) : 640.0f;
        m_overlay->draw(0.0f, 0.0f, 0.0f, width / static_cast<float>(m_overlay->drawnWidth()),
                        height / static_cast<float>(m_overlay->drawnHeight()));
    }
    if (m_texts)
        m_texts->drawScreen();
    if (m_towers)
        m_towers->drawPopups();
    if (m_waveInfo)
        m_waveInfo->draw();
    const bool dialogShown = g_dialogsManager != nullptr && g_dialogsManager->hasVisibleDialog();
    if (!dialogShown) {
        if (m_markers)
            m_markers->draw();
        if (g_gameGuide != nullptr)
            g_gameGuide->draw();
        m_buttons->draw();
        if (m_magicPanel)
            m_magicPanel->draw();
    }
    if (m_confirmation)
        m_confirmation->draw();
}
