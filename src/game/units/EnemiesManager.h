// All enemies of one battle: made for the waves and troop carriers, kept in a
// live list ordered for drawing (by y, flyers last), updated and deleted here.
// The manager answers the spatial queries of guns, projectiles and spells
// (ellipse, cone, a gun's target), runs the freeze spell and shows the name
// labels of named enemies. The battle makes one manager per mission start.
//
// The range queries search the places of the live list, which is sorted by y
// for drawing, for the band of y their ellipse can reach, and test only the
// enemies in it whose x is within reach too; between two updates nothing
// moves the enemies, so the order and the places hold. Per-step work allocates
// nothing once the lists have grown: the queries fill a vector the caller keeps.
#pragma once

#include "effects/EmitterGroups.h"
#include "game/units/AnimationPrototypes.h"
#include "game/units/EnemyBase.h"
#include "game/units/NameLabelPlace.h"
#include "game/units/UnitRecord.h"
#include "system/CountDown.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class cEmitter;
class cHealthBar;
class gfxFont;
class iEnemyBattle;

struct sNameLabel {
    cEnemyBase* enemy = nullptr;
    std::u16string name;
    std::u16string title;
};

// What a gun's tower gives the target choice: the centre of its range (its
// position plus its range-circle offset), its range and rate with bonuses, and
// its hit weight per unit id (indexed by unit id modulo their number).
struct sGunAim {
    Engine::cVector2 centre;
    float range = 0.0f;
    float rate = 1.0f;
    std::vector<float> weights;
};

using tEnemyList = std::vector<cEnemyBase*>;

// What the update notes of a live enemy for the sort and the range queries:
// where it stood, its unit, its record, the path samples it had left and its
// speed. Between two updates nothing moves an enemy nor changes its speed
// (wave factors are given to enemies still queued), so the queries read these
// instead of the enemies; only whether an enemy still lives is asked of it.
struct sEnemyPlace {
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;
    int32_t left = 0;
    const sUnitRecord* record = nullptr;
    cEnemyBase* enemy = nullptr;
    tUnitId unit = 0;
    bool air = false;
};
using tOwnedEnemies = std::vector<std::unique_ptr<cEnemyBase>>;

class cEnemiesManager
{
  public:
    // Without a battle the manager keeps no fonts nor boss effects and its
    // enemies pay nothing; tests and tools use it so.
    explicit cEnemiesManager(iEnemyBattle* battle);
    ~cEnemiesManager();
    cEnemiesManager(const cEnemiesManager&) = delete;
    cEnemiesManager& operator=(const cEnemiesManager&) = delete;

    // Queued; joins the live list at the next update. Null when the unit
    // cannot be made.
    cEnemyBase* spawnEnemy(int unitId, uint32_t argb, int pathId, float startProgress);
    // Not queued; the caller owns the result.
    std::unique_ptr<cEnemyBase> createEnemy(int unitId, uint32_t argb);
    void clear();
    void update(float dt);
    // A live enemy's new path or speed, for the queries until the next update.
    void refreshPlace(const cEnemyBase& enemy);

    // Fills out (emptied first) with the live enemies inside the ellipse of
    // radius + self_radius around (x, y) whose coefficient is above 0.
    void damageInArea(float x, float y, float radius, const std::vector<float>& coefficients,
                      tEnemyList& out) const;
    // The enemies inside the cone from the origin toward the aim point:
    // within radius + self_radius, and at most `angle` away from the aim.
    void damageInCone(float originX, float originY, float aimX, float aimY, float radius,
                      float angle, tEnemyList& out) const;
    cEnemyBase* findTargetForGun(const sGunAim& gun, const tEnemyList& excluded,
                                 bool allowSharedTarget) const;
    bool isEnemyAlive(const cEnemyBase* enemy) const;
    void killAllAfter(float seconds);
    void freezeAll(float damageFactor, float seconds, float speedFactor);
    void addNameLabel(cEnemyBase* enemy, const std::u16string& title, const std::u16string& name);
    // The fewest path samples any live enemy has left (1e18 with none); the
    // magic panel's hints compare it with their distances.
    float getNearestRemainingPath() const;

    void drawGround();
    void drawFlying();
    void drawBars();
    // Pause changes and restarts need nothing of the enemies.
    void emptyHook() {}

    const tOwnedEnemies& getEnemies() const { return m_live; }
    const tOwnedEnemies& getQueued() const { return m_queued; }
    const std::vector<sNameLabel>& getNameLabels() const { return m_labels; }
    // The labels' fonts; the labels show only while both are there.
    gfxFont* getNameFont() const { return m_nameFont.get(); }
    gfxFont* getTitleFont() const { return m_titleFont.get(); }
    iEnemyBattle* getBattle() const { return m_battle; }
    float getDamageFactor() const { return m_damageFactor; }
    float getSpeedFactor() const { return m_speedFactor; }

  private:
    // The kinds of boss (an enemy's boss value 1 to 4), each with its effect.
    static constexpr int kBossKinds = 4;

    void tickFreeze(float dt);
    // The screen's sides and the labels' top line, on the field.
    sLabelView labelView() const;
    void sortForDrawing();
    // Runs each boss effect only while a boss of its kind is on the field.
    void followBosses(const std::array<bool, kBossKinds>& onField);
    void drawRange(size_t begin, size_t end);
    void removeLabelOf(const cEnemyBase* enemy);
    // The places of the live enemies inside the ellipse of this radius plus
    // their own around the centre, in list order; valid until the next search.
    std::span<const uint32_t> gatherInside(const Engine::cVector2& centre, float radius) const;

    iEnemyBattle* m_battle;
    tOwnedEnemies m_live;
    tOwnedEnemies m_queued;
    // The units' animations, which each new enemy copies.
    cAnimationPrototypes m_prototypes;
    std::vector<sNameLabel> m_labels;
    // Where the flyers begin in the live list, as of the last sort; between
    // two updates the list keeps its order.
    size_t m_airBegin = 0;
    // The places the update notes for the sort.
    std::vector<sEnemyPlace> m_sortKeys;
    // The live list's places in its order, as of the last sort, a field per
    // array: the searches test four places at a time on their x, y and radii
    // and read the rest of a place only when it is in range.
    struct sPlaceArrays {
        std::vector<float> x;
        std::vector<float> y;
        std::vector<float> radius;
        std::vector<float> speed;
        std::vector<int32_t> left;
        std::vector<tUnitId> unit;
        std::vector<cEnemyBase*> enemy;
        size_t size() const { return enemy.size(); }
        void resize(size_t n);
        void clear() { resize(0); }
    };
    sPlaceArrays m_places;
    // What a search found, with room for every place.
    mutable std::vector<uint32_t> m_inside;
    std::array<std::unique_ptr<cEmitter>, kBossKinds> m_bossEffects;
    // The units' effects of a drawing pass (behind them and in front of
    // them), drawn by effect and layer, and the bosses of the pass.
    cEmitterGroups m_effectGroups;
    cEmitterGroups m_frontGroups;
    std::vector<const cEnemyBase*> m_bosses;
    std::unique_ptr<gfxFont> m_nameFont;
    std::unique_ptr<gfxFont> m_titleFont;
    sNameLabelLayout m_labelLayout;
    // The bars of hurt enemies; only a battle draws them.
    std::unique_ptr<cHealthBar> m_healthBar;
    float m_damageFactor = 1.0f;
    float m_speedFactor = 1.0f;
    sCountDown m_freeze;
};
