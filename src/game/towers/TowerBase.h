// One tower of a battle: a building on a tower place (or, type 4, on the
// castle) that carries guns, has health and experience, stands on one node of
// its type's upgrade tree at one sub-level, is hit by enemy shots, can be
// repaired, upgraded, sold, healed by the repair spell and brought back from
// its ruin by the resurrection spell. A destroyed tower is not deleted: the
// towers manager keeps it as a ruin until a tower is built on its place or it
// is resurrected.
//
// Prices and health (all truncated from float unless said):
// - maximum health = applyTowerBonuses(node health at the sub-level, health);
// - health percent = ceiling(health x 100 / maximum health);
// - repair cost = int(repair price x (1 - health / maximum) + 0.5);
// - sell price = ceiling(sell price x health / maximum);
// - upgrade cost towards node N = N's first price when the tower is at its
//   node's last sub-level, else its own node's next price; plus the repair
//   cost (the upgraded tower starts at full health).
// A node with maximum health 0 gives health percent 0, no repair cost, and
// the full sell price; a repair price of 0 makes a repair free and complete.
#pragma once

#include "game/BattleSaveFormat.h"
#include "game/towers/TowerGun.h"
#include "game/units/Target.h"
#include "help/Tutorial.h"
#include "system/CountDown.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}
namespace Commanders
{
class cCommander;
}
class cBurn;
class cEmitter;
class cEmitterGroups;
class cGlow;
class cNode;
class cTowerBase;
class cTowerPlace;
class gfxAnimation2;
class gfxSprite;

// Who follows the towers' damage (the repair spell's hints): a tower reports
// each damaging hit it survives with its health fraction, and is forgotten
// when it is destroyed, repaired, healed, upgraded or deleted. Either callback
// may be null.
struct sTowerHealthListener {
    void (*damaged)(const cTowerBase* tower, float healthFraction) = nullptr;
    void (*forgotten)(const cTowerBase* tower) = nullptr;
};
void setTowerHealthListener(const sTowerHealthListener& listener);

class cTowerBase : public iTarget, public iArrowPosition
{
  public:
    // Tower types: the index of the root in the hierarchy.
    static constexpr int kCastleType = 4;
    static constexpr float kRadius = 5.0f;
    // Sub-levels that may bring their own platform mark and head.
    static constexpr size_t kSubLevelLooks = 3;

    // description: the tower's element of game/towers.xml (may be null: no
    // sprites, no guns); burn: the file's "burn" element (may be null). The
    // tower registers on the place (may be null), takes its bonus, stands at
    // its position and starts at sub-level 0. A sub-level s above 0 shows its
    // own "platform2_s" and "head_s" when the element has them, else the
    // look of the sub-level below.
    cTowerBase(const Engine::cXML* description, const Engine::cXML* burn, int type, cNode* node,
               cTowerPlace* place);
    cTowerBase(const cTowerBase&) = delete;
    cTowerBase& operator=(const cTowerBase&) = delete;
    ~cTowerBase() override;

    // iTarget.
    float getRadius() const override { return kRadius; }
    Engine::cVector2 getPosition() const override { return m_position; }
    int getTargetType() const override { return kTower; }
    // The tower's position on the screen, where the game guide points.
    Engine::cVector2 getScreenPosition() const;
    Engine::cVector2 getArrowPosition() override { return getScreenPosition(); }

    // One frame; active: the battle is not paused. True when destroyed.
    bool update(float dt, bool active);
    // An enemy shot.
    void hit(float damage);
    // Whether an enemy may choose the tower now: it stands and was not hit
    // within the "tower_hit_delay" setting.
    bool canBeHit() const;
    // Counts every move of any tower: a search that keeps the towers'
    // positions side by side reads them again when the count changed.
    static uint64_t getMoveCount() { return s_moveCount; }
    // Damage dealt by this tower's shots, as experience.
    void addExperience(float amount);

    void setSubLevel(int subLevel);
    // Experience up to the threshold of the sub-level (free upgrades).
    void fillExperience();
    // Upgrade to another node: position, experience, hit timer, the guns'
    // angle and the free-upgrade flag from the tower it replaces.
    void takeOverFrom(const cTowerBase& old);

    // Restores health for money actually paid (at most the repair price).
    void repair(int amount);
    int getRepairCost() const;
    int getSellPrice() const;
    int getUpgradeCost(const cNode* node) const;
    int getHealthPercent() const;
    float getMaxHealth() const;

    bool hasOpenUpgrade() const;
    bool isReadyForUpgrade() const;
    bool isAtLastUpgrade() const;

    // The repair spell: rate x maximum health per second for that long.
    void startHealing(float rate, float seconds);
    // The resurrection spell on a ruin; the manager moves it back to the live
    // towers itself.
    void resurrect(float healthFraction, float immortalSeconds);

    void setCommander(const std::shared_ptr<Commanders::cCommander>& commander);
    std::shared_ptr<Commanders::cCommander> getCommander() const { return m_commander; }

    void setPosition(const Engine::cVector2& position);
    // Added to the range circle's centre (the castle's "shoot_delta").
    void setRangeOffset(const Engine::cVector2& offset) { m_rangeOffset = offset; }
    const Engine::cVector2& getRangeOffset() const { return m_rangeOffset; }
    Engine::cVector2 getShotOrigin() const;
    // applyTowerBonuses(attack radius of the sub-level, range).
    float getRange() const;

    void drawPlatform();
    // The guns and the head, inside the tower's glow.
    void draw();
    // The same in three passes, for a manager drawing many towers: every
    // tower's guns, then the guns' effects (by effect and layer, so that
    // their draw calls do not grow with the towers), then every head. A
    // glowing tower draws its effects at once, inside its glow.
    void drawGuns();
    void addGunEffects(cEmitterGroups& effects);
    void drawHead();
    // The fire of a hurt tower and its healing go over the tower. The towers
    // manager draws them in passes of their own after every tower, the fires
    // layer by layer: drawn with each tower, particles and tower pictures
    // (and the smoke and the flames) would take turns and cost draw calls per
    // hurt tower.
    cBurn& getBurn() { return *m_burn; }
    void drawHealing();

    // The tower's record of the battle save (type, node and place are the
    // manager's). readSaved applies the sub-level first, then health and
    // experience; freeUpgrade is taken only when withFreeUpgrade.
    void writeSaved(sSavedTower& out) const;
    void readSaved(const sSavedTower& in, bool withFreeUpgrade);

    int getType() const { return m_type; }
    cNode* getNode() const { return m_node; }
    int getSubLevel() const { return static_cast<int>(m_subLevel); }
    cTowerPlace* getPlace() const { return m_place; }
    float getHealth() const { return m_health; }
    void setHealth(float health) { m_health = health; }
    float getExperience() const { return m_experience; }
    float getLifetime() const { return m_lifetime; }
    float getTimeSinceHit() const { return m_timeSinceHit; }
    int getPlaceBonusKind() const { return m_placeBonusKind; }
    float getPlaceBonusValue() const { return m_placeBonusValue; }
    bool hasFreeUpgrade() const { return m_freeUpgrade; }
    void setFreeUpgrade(bool on) { m_freeUpgrade = on; }
    bool isFirstTower() const { return m_firstTower; }
    bool showsReload() const { return m_showReload; }
    // The first gun's reload progress, 0 (just fired) to 1 (loaded); 0 without
    // guns, 1 for a gun without a reload period.
    float getReloadFraction() const;
    bool isImmortal() const { return m_immortality && m_immortality->m_remaining > 0.0f; }
    bool isHealing() const { return m_healing && m_healing->m_remaining > 0.0f; }
    float getAttackSpeed() const { return m_attackSpeed; }
    cGlow* getGlow() const { return m_glow.get(); }
    const std::vector<std::unique_ptr<iTowerGun>>& getGuns() const { return m_guns; }
    // The enemies the guns chose in the last frame (the list is reused).
    // The rank icon of the node's perk in the perks' catalogue (g_perks);
    // null without either. Found by name once per node and catalogue.
    gfxAnimation2* getRankIcon() const;

  private:
    void updateGuns(float dt, bool active);
    void moveTo(const Engine::cVector2& position);
    void updateBurn();
    void flagFirstTower();

    static inline uint64_t s_moveCount = 0;

    int m_type = 0;
    unsigned m_subLevel = 0;
    cNode* m_node = nullptr;
    // The rank icon last found, and the node and catalogue it was found for.
    struct sRankIcon {
        const cNode* node = nullptr;
        uint64_t catalogue = 0;
        gfxAnimation2* icon = nullptr;
    };
    mutable sRankIcon m_rankIcon;
    Engine::cVector2 m_position;
    float m_health = 0.0f;
    float m_timeSinceHit = 1e9f;
    float m_experienceFactor = 1.0f;
    float m_experience = 0.0f;
    float m_lifetime = 0.0f;
    float m_attackSpeed = 0.0f;
    std::unique_ptr<gfxSprite> m_platform;
    // By sub-level: "platform2" and "head" for the first, "platform2_1",
    // "head_1" ... where a sub-level has a look of its own.
    std::array<std::unique_ptr<gfxSprite>, kSubLevelLooks> m_platform2;
    std::array<std::unique_ptr<gfxSprite>, kSubLevelLooks> m_head;
    std::vector<std::unique_ptr<iTowerGun>> m_guns;
    std::vector<cEnemyBase*> m_chosen;
    Engine::cVector2 m_rangeOffset;
    std::unique_ptr<cBurn> m_burn;
    std::unique_ptr<cGlow> m_glow;
    // Healing: period, remaining and the rate as the third value.
    std::unique_ptr<sCountDown> m_healing;
    float m_healingRate = 0.0f;
    std::unique_ptr<sCountDown> m_immortality;
    float m_immortalityThird = 0.0f;
    std::shared_ptr<Commanders::cCommander> m_commander;
    int m_placeBonusKind = 0;
    float m_placeBonusValue = 1.0f;
    cTowerPlace* m_place = nullptr;
    // "tower_hit_delay": hits closer together than this do nothing.
    float m_hitDelay = 0.0f;
    bool m_showReload = false;
    bool m_freeUpgrade = false;
    bool m_firstTower = false;
    cEmitter* m_healingEffect = nullptr;
};
