// The battle scene, the scene of mode 3. One object lives from the start of
// the game to its end and is prepared again each time the player enters a
// battle. It owns everything that exists only during a mission: the level
// model, the enemies, the footprints, the wave progress and the battle
// controls. Game.cpp prepares the battle, starts and restarts missions and
// waves (a wave start writes the battle save when the field is clear), asks
// the exit and restart questions and tears the battle down; GameFrame.cpp runs
// one battle frame, its controls and keys, the fixed steps of the field and
// the drawing; cBattleHooks (GameHooks.h) answers what the enemies and the
// wave progress ask of the battle.
//
// Spells are not part of the battle yet: the save holds empty spell slots.
// Guns and projectiles reach the battle through cGameBulletsBattle
// (game/bullets/GameBulletsBattle.h), which the scene installs.
#pragma once

#include "common/ResourceLoader.h"
#include "game/BattleSaveFormat.h"
#include "math/Vector2.h"

#include <functional>
#include <memory>
#include <string>

class cBattleHooks;
class cBulletsManager;
class cDialog;
class cDissolvingManager;
class cEntryPointMarkers;
class cEnemiesManager;
class cGameBulletsBattle;
class cMagicPanel;
class cMagicPanelLogic;
class cTowersManager;
class cWorld;
class gfxSprite;
class guiManager;
class guiProgressBar;

class cWaveProgressBarUpdater;
class cWaveInfoEffect;
class cBattleTexts;

namespace Engine
{
class cXML;
}

class cGame : public cResourceLoader
{
  public:
    // The battle controls, by widget id.
    enum eControl : int {
        kPauseTitle = 1,
        kPlay = 2,
        kPause = 3,
        kSpeedUp = 4,
        kInvokeWave = 5,
        kProgress = 6,
    };
    static constexpr const char* kDescriptionPath = "game/game.xml";
    static constexpr const char* kExitConfirmationPath = "game/confirmation_exit.xml";
    static constexpr const char* kRestartConfirmationPath = "game/confirmation_restart.xml";
    // The longest simulation step.
    static constexpr float kStep = 1.0f / 60.0f;

    cGame();
    ~cGame() override;

    // One loading step per call; once loaded, builds the battle and starts
    // the mission. True when the battle is ready.
    virtual bool prepare();
    void unloadResources() override;

    // One battle frame: 0 to stay, 1 to go to the mission selection (a
    // mission whose level did not load, or an ended one without its result
    // dialog; with the dialog, its buttons lead on).
    virtual int update(float dt);
    virtual void draw();
    // Pauses a running battle when the window loses the focus.
    virtual void pauseOnDeactivate();

    // The running battle: set once a battle is prepared, null otherwise.
    static cGame* get() { return s_current; }

    // A new enemies manager, then initMission.
    bool startMission();
    // (Re)starts the mission the player state names, from the battle save
    // when there is one for it. False when its level does not load.
    bool initMission();
    // Starts wave n; with save, writes the battle save first when no wave is
    // spawning. False past the last wave outside a tournament.
    bool startWave(int n, bool save);
    // The scene's part of the battle save.
    void saveState(sBattleSaveData& save) const;
    void loadState(const sBattleSaveData& save);
    // The mission ends: won or lost.
    void onGameOver(bool victory);
    void confirmExit();
    void confirmRestart();
    // The game leaves the battle for another mode (through its exit
    // question, or after its result): the pause and the fast speed belong to
    // the battle, and left on they would stop or hurry everything on the map
    // that honours them.
    void onLeft();

    // Advances the field by that much battle time in steps of at most 1/60 s;
    // a long stall runs no more than the steps the frame-time bound allows.
    void updateBattle(float time);
    // Once the mission is over, behind its result: the last rising texts and
    // a meteor's burning ground play out in real time instead of standing
    // still. The result dialog holds the scene's own update, so the frame
    // calls this while it does; before the end it does nothing.
    void playOutBehindResult(float dt);
    void togglePause();
    // Any resume ends a hold (below).
    void setPaused(bool paused);
    void setFastSpeed(bool fast);
    void updateButtons();
    void setControlsEnabled(bool enabled);
    // A lesson on a tower, or the fallen castle's question, holds the battle:
    // paused, at normal speed. Its end lets the battle go on at the speed it
    // had before, so that a player never finds it stopped with no word. A
    // speed the player chose meanwhile (a speed button or key) stands
    // instead; a second hold keeps the first one's speed.
    void holdBattle();
    void releaseBattle();
    // Calls the next wave early and pays for it.
    void invokeNextWave();
    // The first tower-deployment tutorial that can run in this mission.
    void startTutorials();
    // The enemy tutorials of the unit ids the running waves hold.
    void startEnemyTutorials();
    // The guide points at the play button, the only control left enabled.
    void guideToPlayButton();

    // The castle was hit: the current wave adapts its health factor (once
    // per wave), except in tournament battles.
    void onCastleHit();
    void setScore(float score);
    float getScore() const { return m_score; }
    int getState() const { return m_state; }
    // Pays cost from the in-battle money and runs the action when the money
    // covers it; the money is then what it was before the action minus cost.
    bool payBattleMoney(int cost, const std::function<void()>& action);

    cWorld* getWorld() const { return m_world.get(); }
    cEnemiesManager* getEnemiesManager() const { return m_enemies.get(); }
    cBulletsManager* getBulletsManager() const { return m_bullets.get(); }
    cTowersManager* getTowersManager() const { return m_towers.get(); }
    cBattleTexts* getBattleTexts() const { return m_texts.get(); }
    cDissolvingManager* getDissolvingManager() const { return m_dissolving.get(); }
    cWaveProgressBarUpdater* getWaveProgress() const { return m_waveProgress.get(); }
    cEntryPointMarkers* getEntryPointMarkers() const { return m_markers.get(); }
    guiManager* getButtons() const { return m_buttons.get(); }
    guiProgressBar* getProgressBar() const;
    Engine::cVector2 getInvokeButtonPosition() const;
    // The call-next-wave button and the wave bar are on the screen: the player
    // has opened the mission that unlocks the early call.
    bool isInvokeAvailable() const { return m_invokeAvailable; }
    cDialog* getConfirmation() const { return m_confirmation.get(); }
    // The spells' panel logic; null until the battle is prepared.
    cMagicPanelLogic* getMagicPanelLogic() const;
    // The simulation steps run since the battle was prepared.
    long getStepCount() const { return m_stepCount; }

    void setInvokeButtonGlow(bool on);
    void setPlayButtonGlow(bool on);

  private:
    void createButtons(const Engine::cXML* description);
    void openConfirmation(const char* path, void (*confirmed)(int));
    static void onExitConfirmed(int);
    static void onRestartConfirmed(int);
    static void onConfirmationCancelled(int);
    void applyControl(int id);
    void readKeys();
    void traceSpeed();
    // The money of a wave called early, rising over the call button.
    void showInvokeMoney(int money);
    // One step of the field; false once the battle is lost.
    bool stepBattle(float step);

    static cGame* s_current;

    // 0 while the mission runs, 1 once it is won and its end is pending.
    int m_state = 0;
    std::unique_ptr<cBattleHooks> m_hooks;
    std::unique_ptr<cWorld> m_world;
    std::unique_ptr<cDialog> m_confirmation;
    std::unique_ptr<gfxSprite> m_overlay;
    bool m_invokeAvailable = false;
    std::unique_ptr<cDissolvingManager> m_dissolving;
    std::unique_ptr<cEnemiesManager> m_enemies;
    // What guns and projectiles see of this battle, and the projectiles.
    std::unique_ptr<cGameBulletsBattle> m_shots;
    std::unique_ptr<cBulletsManager> m_bullets;
    // Holds towers standing on the world's places: goes before the world.
    std::unique_ptr<cTowersManager> m_towers;
    float m_score = 0.0f;
    std::unique_ptr<guiManager, void (*)(guiManager*)> m_buttons;
    std::unique_ptr<cWaveProgressBarUpdater> m_waveProgress;
    std::unique_ptr<cEntryPointMarkers> m_markers;
    // The number of the wave just started, over the field.
    std::unique_ptr<cWaveInfoEffect> m_waveInfo;
    std::unique_ptr<cBattleTexts> m_texts;
    std::unique_ptr<cMagicPanel> m_magicPanel;
    float m_zoomInFactor = 1.0f;
    // The level of the mission did not load: the next frame leaves.
    bool m_levelFailed = false;
    // The mission has ended; nothing more runs until the scene unloads.
    bool m_over = false;
    // The ended mission's result dialog is open: its buttons lead on. Without
    // it the next frame leaves for the world map.
    bool m_resultShown = false;
    long m_stepCount = 0;
    // The speed a hold will give back: kNone while nothing holds the battle.
    enum class eHeld { kNone, kPaused, kNormal, kFast };
    eHeld m_held = eHeld::kNone;
    // The speed last reported to the trace: "paused", "normal" or "fast".
    std::string m_tracedSpeed;
};
