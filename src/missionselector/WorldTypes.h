// The worlds a mission can belong to (missionselector/world_types.xml): each
// world's castle, tower-place sprite, effect variants, index in battle saves
// and achievements. A mission names its world in its "level_type"; the player
// state keeps the name of the current one.
#pragma once

#include <string>
#include <vector>

struct sWorldType {
    std::string name;
    // Child of castle/castle_on_field.xml with this world's castle.
    std::string castle;
    // Sprite of a tower place.
    std::string cell;
    // An effect named <effect>_<postfix> replaces <effect> in this world when it exists.
    std::string effectsPostfix;
    std::string deadTowerType;
    // Child of "cell"/"none" in game/slot_bonus.xml: a place without a bonus.
    std::string flag;
    // What battle saves store instead of the name.
    int index = -1;
    bool castleIsTorch = false;
    // Bronze, silver and gold achievement ids; 110 for none.
    int achievements[3] = {110, 110, 110};
};

inline constexpr const char* worldTypesPath = "missionselector/world_types.xml";

// Replaces the table with the file's worlds, in file order. A missing or empty
// file leaves the table empty, so the next lookup reads it again.
void loadWorldTypes();
// Empties the table (the next lookup reads the file again).
void clearWorldTypes();
const std::vector<sWorldType>& getWorldTypes();

// The first world of that name (exact bytes) or that index; null, with a
// logged error, when none matches. Names and indexes come from profiles, saves
// and mission data, so every caller handles null.
const sWorldType* findWorldType(const std::string& name);
const sWorldType* findWorldTypeByIndex(int index);
// The world named by the player state (the level type of its current mission
// when the descriptions give one). An unknown name gives a record with only
// that name and the defaults, so that callers keep working on bad data.
sWorldType getCurrentWorldType();
// The current world's "effects_postfix": the effects manager spawns an effect
// named <effect>_<postfix> in place of <effect> when the catalogue has one.
// Empty while no player state names a world.
std::string getCurrentEffectsPostfix();
