// Every name the shipped data gives for the game to look up finds what it
// names: pictures and fonts in the folder the build makes, sound files and
// music there too, effects in the particle catalogue, named sounds in the
// sound table, worlds in the world table, achievements in theirs, and the
// children that an attribute's value names (a world's tower place, ruin,
// flag and castle, a map's objects). A lookup that found nothing would draw,
// play or show nothing without a word, so the data is held to having every
// piece, also where the game skips a missing one quietly; and so are the
// pieces the game itself asks for by name. The names of units, projectiles,
// missions, texts and the like are held in ContentNameLookupsTest.cpp; the
// check itself lives in support/tools/ContentLookups.h.
#include "support/tools/ContentLookups.h"
#include "support/tools/ShippedContent.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace contenttest;

namespace lookups
{

const sReference kReferences[] = {
    {".*", ".*", "texture", eNames::Picture, nullptr, "", nullptr, false, 1000},
    {".*", ".*", "font", eNames::File, nullptr, "", nullptr, false, 100},
    {"sounds/soundmanager\\.xml", ".*", "soundfile", eNames::File, nullptr, "", nullptr, false, 30},
    {"common/app_settings\\.xml", ".*", "mainmenu_music|mission_music|boss_music", eNames::File,
     nullptr, "", nullptr, false, 3},
    {"common/precached_pathes\\.xml", "file", "path", eNames::File, nullptr, "", nullptr, false, 2},
    {".*", ".*",
     "effect|effect_name|effect_on_click|main_effect|buy_effect|upgrade_effect|tail_effect|"
     "explosion_effect|destination_effect|burning_ground_effect2?|cooldown_effect|flame_effect|"
     "fire_name|target_area_blaze_name|fly_effect|start_effect|end_effect|slow_effect2?",
     eNames::Effect, nullptr, "", nullptr, false, 40},
    {".*",
     "state_effect|selection_effect|particle_effect|star_effect|fireflies|motes|crest|"
     "effect_back|effect_front",
     "name", eNames::Effect, nullptr, "", nullptr, false, 7},
    {"shop/tower_shop\\.xml", "particles", "icons", eNames::Effect, nullptr, "", nullptr, false, 1},
    {".*", ".*", "sound_on_click|cooldown_sound", eNames::Sound, nullptr, "", nullptr, false, 2},
    {"game/bullets\\.xml", "sound", "name|name_end", eNames::Sound, nullptr, "", nullptr, false, 8},
    {"missionselector/selectionmanager\\.xml", "sounds", "click", eNames::Sound, nullptr, "",
     nullptr, false, 1},
    {"shop/tower_shop\\.xml", "particles", "stars", eNames::Sound, nullptr, "", nullptr, false, 1},
    {"missionselector/map_schemes\\.xml|game/briefing/mission_descriptions\\.xml", ".*",
     "level_type", eNames::Element, "missionselector/world_types.xml", "*", "name", false, 10},
    {"game/briefing/mission_descriptions\\.xml", ".*", "previous", eNames::Element,
     "game/briefing/mission_descriptions.xml", "missions", nullptr, false, 5},
    {"missionselector/world_types\\.xml", "world", "cell", eNames::Element, "game/game.xml",
     "cells", nullptr, false, 2},
    {"missionselector/world_types\\.xml", "world", "dead_tower_type", eNames::Element,
     "game/towers.xml", "dead_tower", nullptr, false, 2},
    {"missionselector/world_types\\.xml", "world", "flag", eNames::Element, "game/slot_bonus.xml",
     "cell/none", nullptr, false, 2},
    {"missionselector/world_types\\.xml", "world", "castle", eNames::Element,
     "castle/castle_on_field.xml", "castle", nullptr, false, 2},
    {"missionselector/world_types\\.xml", "achievements", "bronse|silver|gold", eNames::Element,
     "game/achievements.xml", "", nullptr, false, 6},
    {"game/worlds/[a-z]+_[0-9]+_map\\.xml", ".*", "File", eNames::Element,
     "game/worlds/objects/objects.xml", "*", nullptr, true, 30},
};

// The pieces the game asks for by its own name, below a path of elements
// (every element of each name on the way), optionally the one whose
// attribute has a value.
struct sRequiredPiece {
    const char* file;
    const char* path;
    const char* child;
    const char* attribute = nullptr;
    const char* value = nullptr;
};

const sRequiredPiece kRequiredPieces[] = {
    // The battle: the tower places' pictures by world, the enemies' name
    // and title labels, the picture laid over the whole field.
    {"game/game.xml", "", "cells"},
    {"game/game.xml", "", "enemy_name"},
    {"game/game.xml", "", "enemy_title"},
    {"game/game.xml", "", "overlay"},
    // Every spell button shows its cooling look; the meteor its aimed look
    // and the resurrection its ready look in the second group (the freeze
    // and the repair are cast at once, never aimed).
    {"game/magic.xml", "panel/button/button", "group", "group_id", "1"},
    {"game/magic.xml", "panel/button[tag=meteor]/button", "group", "group_id", "2"},
    {"game/magic.xml", "panel/button[tag=resurrection]/button", "group", "group_id", "2"},
};

TEST(ContentLookups, EveryNameTheDataGivesFindsItsPiece)
{
    EXPECT_EQ(unresolvedNames(cNameTables(), cShippedLayouts(), kReferences), "");
}

TEST(ContentLookups, EveryPieceTheGameAsksForByNameIsShipped)
{
    std::string missing;
    for (const sRequiredPiece& piece : kRequiredPieces) {
        const auto document = loadShipped(piece.file);
        const std::vector<const XmlNode*> parents = below(*document, piece.path);
        if (parents.empty())
            missing += std::string(piece.file) + ": no " + piece.path + "\n";
        for (const XmlNode* parent : parents) {
            const bool found =
                std::any_of(parent->children.begin(), parent->children.end(), [&](const auto& c) {
                    if (c->name != piece.child)
                        return false;
                    if (piece.attribute == nullptr)
                        return true;
                    const auto value = c->attributes.find(piece.attribute);
                    return value != c->attributes.end() && value->second == piece.value;
                });
            if (!found)
                missing += std::string(piece.file) + ": " + piece.path + (*piece.path ? "/" : "") +
                           piece.child +
                           (piece.attribute != nullptr
                                ? std::string("[") + piece.attribute + "=" + piece.value + "]"
                                : std::string()) +
                           " is missing\n";
        }
    }
    EXPECT_EQ(missing, "");
}

// The check itself: a name that leads somewhere resolves and a near miss
// does not, for each kind of table.
TEST(ContentLookups, ANameThatLeadsNowhereIsFound)
{
    const cNameTables tables;
    const sReference world{"",  "",    "", eNames::Element, "missionselector/world_types.xml",
                           "*", "name"};
    const sReference object{"",  "",      "",  eNames::Element, "game/worlds/objects/objects.xml",
                            "*", nullptr, true};
    const struct {
        sReference reference;
        const char* found;
        const char* missing;
    } cases[] = {
        {{"", "", "", eNames::Effect}, "explosion", "no_such_effect"},
        {{"", "", "", eNames::Sound}, "mill_creak", "mill_creek"},
        {world, "winter_world", "desert_world"},
        {object, "castle_place.png", "no_place.png"},
        {{"", "", "", eNames::Picture}, "UI\\Cursor.png", "ui/no_cursor.png"},
        {{"", "", "", eNames::File}, "fonts/normal.fnt", "fonts/abnormal.fnt"},
    };
    for (const auto& c : cases) {
        if (needsBuiltData(c.reference.kind) && !tables.haveBuiltData())
            continue;
        EXPECT_TRUE(resolves(tables, c.reference, sNamed{.value = c.found})) << c.found;
        EXPECT_FALSE(resolves(tables, c.reference, sNamed{.value = c.missing})) << c.missing;
    }
}

// Every rule of the table would catch a slip: its first name, misspelt,
// leads nowhere.
TEST(ContentLookups, EachRuleFailsOnAMisspeltName)
{
    EXPECT_EQ(misspeltNamesThatPass(cNameTables(), cShippedLayouts(), kReferences), "");
}

} // namespace lookups

} // namespace
