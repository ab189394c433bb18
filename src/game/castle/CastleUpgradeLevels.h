// The castle upgrades the player buys between battles with stars: six kinds,
// each with its own ladder of levels read from game/castle.xml, and the level
// of each that the profile has bought ("castle_upgrade_%d_level"). The shop
// asks what is for sale, the battle what each upgrade is worth now:
//   0 "experience_bonus"     experience a tower gains x (1 + value)
//   1 "reduce_damage"        damage a tower takes / (1 + value)
//   2 "stockade"             the castle's stockade holds value points
//   3 "new_wave_bonus"       an early wave's factor (1 + value) x (2 - p / 100)
//   4 "tower_on_base_bonus"  the castle tower's values x (1 + value)
//   5 "tower_on_field_bonus" every other tower's values x (1 + value)
// An upgrade at level 0 is worth 0.
//
// The catalogue always holds the six kinds, whatever the file holds: an
// element of an unknown or repeated kind is refused with a logged line, a
// kind the file lacks has no levels. The bought levels are read from the
// profile at each query and held to the upgrade's ladder, so a damaged or
// foreign profile value never reaches past the table.
#pragma once

#include "game/magic/MagicDescriptionStorage.h"

#include <string>

namespace Engine
{
class cXML;
}

constexpr int castleUpgradeCount = 6;

enum eCastleUpgrade : int {
    kExperienceBonus = 0,
    kReduceDamage = 1,
    kStockadeUpgrade = 2,
    kNewWaveBonus = 3,
    kTowerOnBaseBonus = 4,
    kTowerOnFieldBonus = 5,
    kNoCastleUpgrade = 6,
};

inline constexpr const char* castleUpgradesPath = "game/castle.xml";

struct sCastleUpgradeDescription {
    int type = kNoCastleUpgrade;
    // The kind that must be bought (level 1 or more) before this one; 6 for
    // none.
    int previousUpgrade = kNoCastleUpgrade;
    // "skill_property": the effect's value per level; its count is the
    // number of levels.
    sLevelValues skillValues;
    // "price": the stars each level costs.
    sLevelValues prices;
    // The profile's level, 0 to the level count.
    int boughtLevel = 0;

    int getLevelCount() const { return skillValues.count; }
    // The effect's value at the bought level.
    float getValue() const { return skillValues.get(boughtLevel); }
    // The stars the next level costs; 0 at the top.
    int getNextPrice() const;
    // The previous kind is bought (or there is none) and this one is below
    // its top level.
    bool canUpgrade() const;
};

// The kind's description with its bought level as the profile holds it now;
// reads the catalogue on first use. Types outside 0-5 give an empty
// description of type 6.
const sCastleUpgradeDescription& getCastleUpgradeDescription(int type);
// The kind's value at its bought level (0 for types outside 0-5).
float getCastleUpgradeValue(int type);
// Some kind can be upgraded now: the shop and the promotions flag the shop.
bool isAnyCastleUpgradeAvailable();
// Bought level + 1 in the profile, which is then saved. The shop calls it
// after taking the next level's price; at the top level nothing changes.
void raiseCastleUpgradeLevel(int type);
// Every upgrade back at level 0, and the catalogue read again.
void resetCastleUpgrades();
// (Re)reads the catalogue from game/castle.xml, or from the document given.
void loadCastleUpgrades();
void loadCastleUpgrades(const Engine::cXML& document);

// "experience_bonus" ... "tower_on_field_bonus"; null for other numbers.
const char* castleUpgradeTypeToString(int type);
// The kind of a name; 6 for any other text.
int castleUpgradeTypeFromString(const std::string& name);
// "level_0", "level_1" or "level_2": how many of the two tower bonuses
// (kinds 4 and 5) are bought. The castle tower's look.
const char* getCastleTowerLook();
