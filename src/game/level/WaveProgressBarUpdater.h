// The battle screen's bar that measures the time until the next wave comes by
// itself, and the clock that starts that wave: while a wave's groups spawn the
// bar stands; from the last group's last spawn it fills over the time that
// group's last enemy needs to walk its path, and at 100 percent the next wave
// starts. It also counts the kills since the last wave start, which decide
// whether an early call writes the battle save and whether the player is
// pointed at the next-wave button.
#pragma once

#include "system/CountDown.h"

#include <string>
#include <vector>

class cWorld;
class guiProgressBar;

// What the bar asks of the battle scene around it.
class iWaveProgressListener
{
  public:
    virtual ~iWaveProgressListener() = default;
    // Starts wave n, writing the battle save when asked and no wave spawns.
    virtual void startWave(int n, bool save) = 0;
    // The info panel's wave counter: current (1-based) of count.
    virtual void setWaveText(int current, int count) = 0;
    // The game guide pointing at the next-wave button with "invoke_next_wave".
    virtual void showInvokeHint() = 0;
    // Hides that hint when the guide shows it.
    virtual void hideInvokeHint() = 0;
    virtual void setInvokeButtonGlow(bool on) = 0;
};

class cWaveProgressBarUpdater
{
  public:
    // Sets the bar (which may be null) to 0 and reads
    // game/wave_progress_bar_updater.xml. world and listener may be null outside
    // a battle.
    cWaveProgressBarUpdater(guiProgressBar* bar, cWorld* world, iWaveProgressListener* listener);

    void onWaveStart(int n);
    void onEnemyKilled();
    void update(float dt);

    // 0 when nothing is to be killed, else killed / total x 100.
    float getKillPercent() const;
    // The bar's percent; 0 without a bar.
    int getProgress() const;
    // The current wave's last group has made its last spawn.
    bool isWaveSpawnDone() const;
    bool isGlowMission(const std::string& mission) const;
    void hideInvokeHint();

    // The configuration as read (missions whose next-wave button keeps glowing,
    // up to which wave index).
    void configure(std::vector<std::string> missions, unsigned countWaves);
    bool isFilling() const { return m_filling; }
    float getTotal() const { return m_total; }
    float getKilled() const { return m_killed; }

  private:
    void readConfiguration();
    void stepFill(float dt);
    void showWaveText();

    std::vector<std::string> m_missions;
    unsigned m_countWaves = 0;
    guiProgressBar* m_bar = nullptr;
    float m_total = 0.0f;
    float m_killed = 0.0f;
    float m_fillTime = 0.0f;
    float m_fillStep = 0.00001f;
    bool m_filling = false;
    bool m_firstWave = true;
    int m_waveIndex = 0;
    cWorld* m_world = nullptr;
    iWaveProgressListener* m_listener = nullptr;
    sCountDown m_walkTimer;
    bool m_walkTimerArmed = false;
};
