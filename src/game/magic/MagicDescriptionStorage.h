// The spells' balance: the "description" section of game/magic.xml read into
// one record per spell (meteor, resurrection, freeze, repair), each with its
// cooldown, upgrade price and effect values per level and the player's level
// of the spell from the profile. The battle, the castle and the shop read the
// spells' values here.
//
// The catalogue always holds exactly the four spells, whatever the file holds,
// so the battle can index it by spell type; a description of an unknown spell
// is dropped. Every lookup by level goes through tableLevel, which keeps the
// profile's level inside the spell's table: a level past the table reads its
// last entry instead of zeros (no 0 s cooldowns, no hundred meteors).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}

enum eMagicType : int {
    kMagicMeteor = 0,
    kMagicResurrection = 1,
    kMagicFreeze = 2,
    kMagicRepair = 3,
    // Any other name.
    kMagicUnknown = 4,
};

constexpr int kMagicTypeCount = 4;
constexpr const char* kMagicDescriptionPath = "game/magic.xml";

// Values by level, 1-based, read from the "levels" child of an element.
struct sLevelValues {
    static constexpr int kMaxLevels = 32;

    std::array<float, kMaxLevels> values{};
    // The number of level entries read.
    int count = 0;

    // The widest value a table takes; prices are held to 0 to
    // datanum::kMaxPrice.
    static constexpr float kMaxValue = 1.0e9f;

    // From element's child "levels": each child's "number" (1 to 32, others
    // skipped) places its attribute name, taken when it lies within [low,
    // high] (else that level has no value); more than 32 entries leave the
    // table empty.
    void load(const Engine::cXML* element, const std::string& name, float low = -kMaxValue,
              float high = kMaxValue);
    // The same for a table of prices: 0 to datanum::kMaxPrice.
    void loadPrices(const Engine::cXML* element, const std::string& name);
    // The value of level (1 to count), else 0.
    float get(int level) const;
};

struct sMagicDescription {
    int type = kMagicUnknown;
    // The player's level of the spell, from the profile, kept within 1 and
    // the number of level entries.
    int level = 1;
    int levelCount = 0;
    sLevelValues cooldown;
    sLevelValues price;
    int cooldownResetPrice = 0;
    // The spell's own tables; their keys depend on the type (effectKey).
    std::array<sLevelValues, 4> effects{};

    sMagicDescription() = default;
    explicit sMagicDescription(const Engine::cXML* element);

    // The profile's level, held within 1 and the level count.
    void readLevel();
    // The level the tables are read at: the spell's level held within 1 and
    // the level count.
    int tableLevel() const;
    float getCooldown() const { return cooldown.get(tableLevel()); }
    // Effect table 0 to 3 at the spell's level.
    float getEffect(int table) const;
    // The spell's mission has been reached ("mission_to_open_<name>").
    bool isUnlocked() const;
};

// The attribute of effect table 0 to 3 of a spell type; null where the type
// has no such table.
const char* effectKey(int type, int table);

int magicTypeFromString(const std::string& name);
// Empty (and a debug message) for a type outside 0 to 3.
std::string magicTypeToString(int type);

// (Re)reads game/magic.xml; the catalogue then holds the four spells, those the
// file lacks with empty tables.
void loadMagicDescriptions();
// The same from a parsed document (its root holding "description").
void loadMagicDescriptionsFrom(const Engine::cXML* root);
// Drops the records: the next use reads the file again.
void forgetMagicDescriptions();
// The records take the profile's levels again (a new profile, a new mission).
void refreshMagicLevels();
// The four records, loaded on first use.
const std::vector<sMagicDescription>& getMagicCatalogue();
// One spell's record; null for a type outside 0 to 3.
const sMagicDescription* getMagicDescription(int type);
// The shop has taken the stars: the spell's level rises by one (up to 100),
// the profile keeps it, its achievements advance and the profile is saved.
void upgradeMagicLevel(int type);
// Some spell's level differs from its number of levels.
bool isAnyMagicUpgradeAvailable();
