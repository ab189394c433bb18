// The tower bonus rule (see TowerBonuses.h).
#include "game/towers/TowerBonuses.h"

#include "game/towers/TowerBase.h"

namespace
{

// Default reader: every castle upgrade reads 0, as if not bought.
float noCastleUpgrade(const char*)
{
    return 0.0f;
}

sCommanderBonus noCommanderBonus(const Commanders::cCommander&)
{
    return {};
}

// The readers in use; a null reader puts back these defaults, so calls through them never meet a
// null pointer.
tCastleUpgradeReader castleUpgradeReader = noCastleUpgrade;
tCommanderBonusReader commanderBonusReader = noCommanderBonus;

// The castle upgrades the rule reads, as the reader gave them last.
struct sCastleUpgradeBonuses {
    float experience = 0.0f;
    float reduceDamage = 0.0f;
    float onBase = 0.0f;
    float onField = 0.0f;
};
// applyTowerBonuses reads only this cache, so a changed upgrade counts only after
// refreshCastleUpgradeBonuses.
sCastleUpgradeBonuses castleBonuses;

} // namespace

void setCastleUpgradeReader(tCastleUpgradeReader reader)
{
    // Refreshes at once, so the cache matches the new reader.
    castleUpgradeReader = reader != nullptr ? reader : noCastleUpgrade;
    refreshCastleUpgradeBonuses();
}

void refreshCastleUpgradeBonuses()
{
    castleBonuses.experience = castleUpgradeReader("experience_bonus");
    castleBonuses.reduceDamage = castleUpgradeReader("reduce_damage");
    castleBonuses.onBase = castleUpgradeReader("tower_on_base_bonus");
    castleBonuses.onField = castleUpgradeReader("tower_on_field_bonus");
}

void setCommanderBonusReader(tCommanderBonusReader reader)
{
    commanderBonusReader = reader != nullptr ? reader : noCommanderBonus;
}

sCommanderBonus readCommanderBonus(const Commanders::cCommander& commander)
{
    return commanderBonusReader(commander);
}

float applyTowerBonuses(float value, int kind, const cTowerBase* tower)
{
    // Experience and damage taken depend only on the castle, so they apply even with a null tower.
    if (kind == kBonusExperience)
        return value * (1.0f + castleBonuses.experience);
    if (kind == kBonusDamageTaken) {
        const float divisor = 1.0f + castleBonuses.reduceDamage;
        // With a "reduce_damage" of 0.25, a damage of 100 becomes 100 / 1.25 = 80.
        return divisor > 0.0f ? value / divisor : value;
    }
    // Other kinds outside 0 to 4, such as reward, pass unchanged.
    if (kind < kBonusAttackSpeed || kind > kBonusHealth)
        return value;
    if (tower == nullptr)
        return value;

    // The castle takes the on-base upgrade and every other type the on-field one: with an on-field
    // value of 0.2, a value of 10 gives c = 12.
    const float field =
        1.0f + (tower->getType() == cTowerBase::kCastleType ? castleBonuses.onBase
                                                            : castleBonuses.onField);
    const float c = value * field;
    sCommanderBonus commander;
    if (const auto& placed = tower->getCommander())
        commander = readCommanderBonus(*placed);
    // The place's value multiplies only when its kind matches the bonus: 1 for damage, 2 for
    // range, 3 for attack speed.
    const auto withPlace = [tower](float v, int placeKind) {
        return tower->getPlaceBonusKind() == placeKind ? v * tower->getPlaceBonusValue() : v;
    };
    switch (kind) {
    case kBonusAttackSpeed:
        // With c = 12, a commander attack speed of 0.5 and a kind 3 place of 1.1, the result is 12
        // x 1.5 x 1.1 = 19.8.
        return withPlace(c * (1.0f + commander.attackSpeed), 3);
    case kBonusDamage:
        return withPlace(c * (1.0f + commander.damage), 1);
    case kBonusRange:
        return withPlace(c * (1.0f + commander.range), 2);
    case kBonusSplashRange:
        return c;
    default:
        // Health takes the commander's bonus but no place bonus.
        return c * (1.0f + commander.health);
    }
}
