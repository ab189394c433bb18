// What the enemies and the wave progress ask of the running battle, answered
// for the battle scene. An enemy's shot at the castle or at a tower flies as
// a projectile of the bullets manager; a shot without a description lands at
// once with its power.
#pragma once

#include "game/level/WaveProgressBarUpdater.h"
#include "game/units/EnemyBattle.h"

class cGame;

class cBattleHooks : public iEnemyBattle, public iWaveProgressListener
{
  public:
    explicit cBattleHooks(cGame& game) : m_game(game) {}

    const cPath* findPath(int pathId) const override;
    void onEnemyKilled() override;
    void payReward(float score, int money, const Engine::cVector2& at) override;
    void countGoblinKilledByFire() override;
    void playSound(const std::string& name) override;
    void addFootprint(const Engine::cVector2& at, float angle, const std::string& name) override;
    void fireAtCastle(const std::string& bulletName, const Engine::cVector2& from,
                      float power) override;
    cTowerBase* findTowerForEnemy(const Engine::cVector2& from, float radius, float sectorCentre,
                                  float halfSectorDegrees) override;
    bool isTowerAlive(const cTowerBase* tower) const override;
    Engine::cVector2 getTowerPosition(const cTowerBase* tower) const override;
    float applyDamageBonus(float amount, const cTowerBase* tower) const override;
    void addTowerExperience(cTowerBase* tower, float amount) override;
    void fireAtTower(const std::string& bulletName, const Engine::cVector2& from, cTowerBase* tower,
                     float powerFactor) override;

    void startWave(int n, bool save) override;
    void setWaveText(int current, int count) override;
    void showInvokeHint() override;
    void hideInvokeHint() override;
    void setInvokeButtonGlow(bool on) override;

  private:
    cGame& m_game;
};
