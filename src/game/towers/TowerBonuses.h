// The one rule by which towers, projectiles and enemies scale a tower's values
// in battle: the castle upgrades that strengthen towers, the commander placed
// in the tower and the bonus of the tower place it stands on.
//
// The castle upgrades and the commanders have their own code; they hand their
// values in through the two readers below (the battle sets them when it is
// prepared). Until a reader is set, every castle upgrade reads 0 (not bought)
// and a commander adds nothing.
//
// A tower's values are scaled many times a frame, so the four castle upgrades
// the rule reads are taken from the reader once, when it is set and when a
// mission starts (refreshCastleUpgradeBonuses), not at every query.
#pragma once

class cTowerBase;
namespace Commanders
{
class cCommander;
}

enum eTowerBonus : int {
    kBonusAttackSpeed = 0,
    kBonusDamage = 1,
    kBonusRange = 2,
    kBonusSplashRange = 3,
    kBonusHealth = 4,
    kBonusExperience = 5,
    kBonusReward = 6,
    kBonusDamageTaken = 7,
};

// What a commander placed in a tower adds to it (0 for no bonus).
struct sCommanderBonus {
    float attackSpeed = 0.0f;
    float damage = 0.0f;
    float range = 0.0f;
    float health = 0.0f;
    // Fraction of the maximum health healed per second.
    float repair = 0.0f;
};

// The value of a castle upgrade ("tower_on_base_bonus", "tower_on_field_bonus",
// "experience_bonus", "reduce_damage") at its bought level, 0 when not bought.
using tCastleUpgradeReader = float (*)(const char* name);
// Sets the reader and takes the upgrades' values from it.
void setCastleUpgradeReader(tCastleUpgradeReader reader);
// Takes the upgrades' values from the reader again (after a purchase).
void refreshCastleUpgradeBonuses();

using tCommanderBonusReader = sCommanderBonus (*)(const Commanders::cCommander& commander);
void setCommanderBonusReader(tCommanderBonusReader reader);
sCommanderBonus readCommanderBonus(const Commanders::cCommander& commander);

// value scaled for that bonus kind (eTowerBonus) and tower (may be null).
// Kind 7 divides by 1 + "reduce_damage"; a reduction that would divide by
// zero or less leaves the damage unchanged.
float applyTowerBonuses(float value, int kind, const cTowerBase* tower);
