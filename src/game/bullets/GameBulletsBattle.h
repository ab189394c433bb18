// What guns and projectiles need of the running battle, answered from the
// battle scene: its enemies, projectiles, towers manager and castle, the
// tower-hierarchy nodes, the sounds, the game speed and the world's effects
// postfix. The scene installs one while a battle is prepared.
//
// The experience share of a shot (a share of 1 / n while an area hit runs,
// 0 for the later strikes of a lightning) is kept here for the tower that
// fires: the battle's experience hook multiplies what the tower gains by it.
#pragma once

#include "game/bullets/BulletsBattle.h"
#include "game/towers/Array.h"

#include <string>
#include <vector>

class cGame;

class cGameBulletsBattle : public iBulletsBattle
{
  public:
    explicit cGameBulletsBattle(cGame& game);
    ~cGameBulletsBattle() override;
    cGameBulletsBattle(const cGameBulletsBattle&) = delete;
    cGameBulletsBattle& operator=(const cGameBulletsBattle&) = delete;

    // What the tower's experience is multiplied by now: 1 outside a shot.
    float experienceShare(const cTowerBase* tower) const;

    cEnemiesManager* getEnemies() const override;
    cBulletsManager* getBullets() const override;
    bool getShotValues(const cNode* node, unsigned level, sShotValues& out) const override;
    const cNode* getTowerNode(const cTowerBase* tower) const override;
    cTowerBase* asTower(iTarget* target) const override;
    bool isTowerAlive(const cTowerBase* tower) const override;
    float applyTowerBonuses(float value, int kind, const cTowerBase* tower) const override;
    void setExperienceFactor(cTowerBase* tower, float factor) override;
    cEnemyBase* findTargetForGun(const cTowerBase* tower, const tEnemyList& taken,
                                 bool allowShared) override;
    size_t getLiveTowerCount() const override;
    cTowerBase* getLiveTower(size_t index) const override;
    Engine::cVector2 getTowerPosition(const cTowerBase* tower) const override;
    void hitTower(cTowerBase* tower, float damage) override;
    void hitCastle(float power) override;
    bool isFastSpeed() const override;
    const std::string& getEffectsPostfix() const override { return m_postfix; }
    bool hasSound(const std::string& name) const override;
    Engine::sSoundHandle* playSound(const std::string& name, bool loop) override;
    void stopSound(Engine::sSoundHandle* handle) override;

  private:
    cGame& m_game;
    std::string m_postfix;
    const cTowerBase* m_shareTower = nullptr;
    float m_share = 1.0f;
    // Lists a node keeps in other forms, converted for the shot that asks.
    mutable std::vector<float> m_explodeUnits;
    mutable cArray<float, 9> m_explosion;
    mutable std::vector<cTowerBase*> m_live;
    sGunAim m_aim;
};

// Makes the gun a tower description's gun element names; the towers take it
// as their gun factory.
void registerGunFactory();
