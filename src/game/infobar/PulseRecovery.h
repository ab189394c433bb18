// The offer to restore the castle's health for coins during a battle. A button
// with the price of a full repair shows when the castle's health falls to a
// threshold, when the last wave is about to finish spawning with the castle
// damaged, and when the last wave has been cleared. Pressing it heals as far as
// the coins allow (never on credit) or, without coins, opens the bank. While
// the offer is open at the level's end the battle waits before declaring
// victory, for a limited time.
#pragma once

#include "Math.h"
#include "system/CountDown.h"

#include <functional>
#include <memory>

namespace Engine
{
class cXML;
}
class cCastle;
class cWorld;
class guiButton;
class guiUnion;

// What the offer asks of the running level.
class iPulseRecoveryLevel
{
  public:
    virtual ~iPulseRecoveryLevel() = default;
    virtual cCastle* getCastle() = 0;
    virtual bool isLastWave() = 0;
    // Seconds until the current wave's last spawn.
    virtual float getTimeToLastSpawn() = 0;
};

class cPulseRecovery
{
  public:
    static constexpr const char* kFileName = "game/pulse_recovery.xml";

    // Reads game/pulse_recovery.xml through the resource manager; the level
    // must outlive the offer.
    explicit cPulseRecovery(cWorld* world);
    // Reads the given layout (null: no offer to show) against the level.
    cPulseRecovery(std::unique_ptr<iPulseRecoveryLevel> level, const Engine::cXML* layout);
    ~cPulseRecovery();
    cPulseRecovery(const cPulseRecovery&) = delete;
    cPulseRecovery& operator=(const cPulseRecovery&) = delete;

    // Every frame with the unscaled frame time.
    void update(float dt);
    void draw();
    // The battle has entered its finishing state.
    void onLevelWon();
    // Whether the battle may declare victory now.
    bool isEndReady() const;
    // What the button does when pressed.
    void buyHealth();

    // Opens the bank on a page; unset while there is no bank.
    void setBankOpener(std::function<void(const char* page)> opener);

    bool isShown() const { return m_shown; }
    guiButton* getButton() const { return m_button; }
    float getCoefficient() const { return m_coef; }
    // The full repair price: the missing health (integer parts) times the
    // coefficient.
    int getFullPrice() const;

  private:
    void load(const Engine::cXML* layout);
    void show();
    void refreshPrice();
    void startLeave();
    void animate(float dt);
    void playEffect(const char* name);
    int currentHealth() const;
    int missingHealth() const;

    std::unique_ptr<iPulseRecoveryLevel> m_level;
    std::unique_ptr<guiUnion> m_gui;
    guiButton* m_button = nullptr;
    cCastle* m_castle = nullptr;
    float m_coef = 1.0f;
    int m_lastHealth = 0;
    bool m_priceWritten = false;
    float m_lastWaveTime = 0.0f;
    float m_finishMoveTime = 0.0f;
    int m_showHealth = 0;
    bool m_shown = false;
    sCountDown m_showDelay;
    sCountDown m_endDelay;
    sCountDown m_afterBuyDelay;
    sCountDown m_leave;
    bool m_levelEnding = false;
    float m_leaveLength = 0.0f;
    float m_leaveSpeed = 0.0f;
    Engine::cVector2 m_buttonHome;
    std::function<void(const char* page)> m_openBank;
};
