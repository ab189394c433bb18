// Every name the shipped data gives for the game to look up finds what it
// names: pictures and fonts in the folder the build makes, sound files and
// music there too, effects in the particle catalogue, named sounds in the
// sound table, worlds in the world table, achievements in theirs, and the
// children that an attribute's value names (a world's tower place, ruin,
// flag and castle, a map's objects). A lookup that found nothing would draw,
// play or show nothing without a word, so the data is held to having every
// piece, also where the game skips a missing one quietly; and so are the
// pieces the game itself asks for by name.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <sstream>

namespace
{

using namespace contenttest;

namespace lookups
{

const std::filesystem::path sourceData = std::filesystem::path(zdtest::sourceDir()) / "data";

std::unique_ptr<XmlNode> loadShipped(const std::string& file)
{
    return parseXml(readBytes(sourceData / file));
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every XML file of the data folder but the string tables, which name no
// pieces.
std::vector<std::string> layoutFiles()
{
    std::vector<std::string> found;
    for (const std::string& file : listFiles(sourceData))
        if (endsWith(file, ".xml") && file.rfind("lang/", 0) != 0 && file != "sys/strings.xml")
            found.push_back(file);
    return found;
}

// The game's resource names ignore case and take either slash.
std::string resourceName(std::string name)
{
    for (char& c : name)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// What a name resolves against.
enum class eNames {
    File,    // a file of the built data folder
    Picture, // a sprite of the texture list, or a picture file
    Effect,  // an effect of the particle catalogue
    Sound,   // a named sound of the sound table
    Element, // an element below `underPath` in `inFile` (by `keyAttribute`, else by its name)
};

// Which attribute of which elements of which files names what. The regular
// expressions match whole file paths below data/, element and attribute
// names. `stem`: the value's file name without folder and extension is the
// name (a map names its objects by their picture's file).
struct sReference {
    const char* files;
    const char* elements;
    const char* attributes;
    eNames kind;
    const char* inFile = nullptr;
    // "/"-separated element names from the root, "*" any child.
    const char* underPath = "";
    const char* keyAttribute = nullptr;
    bool stem = false;
    // The rule must find at least this many names: a rule that matches
    // nothing any more checks nothing.
    size_t atLeast = 1;
};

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

// Whether an element answers a path's step: a name, "*", or a name with one
// attribute's value ("button[tag=meteor]").
bool answersStep(const XmlNode& node, const std::string& step)
{
    const size_t open = step.find('[');
    const std::string name = step.substr(0, open);
    if (name != "*" && node.name != name)
        return false;
    if (open == std::string::npos)
        return true;
    const size_t equals = step.find('=', open);
    const size_t close = step.find(']', open);
    if (equals == std::string::npos || close == std::string::npos || close < equals)
        return false;
    const auto value = node.attributes.find(step.substr(open + 1, equals - open - 1));
    return value != node.attributes.end() &&
           value->second == step.substr(equals + 1, close - equals - 1);
}

// The elements a path leads to.
std::vector<const XmlNode*> below(const XmlNode& root, const std::string& path)
{
    std::vector<const XmlNode*> nodes{&root};
    std::stringstream steps(path);
    std::string step;
    while (std::getline(steps, step, '/')) {
        if (step.empty())
            continue;
        std::vector<const XmlNode*> next;
        for (const XmlNode* node : nodes)
            for (const auto& child : node->children)
                if (answersStep(*child, step))
                    next.push_back(child.get());
        nodes = std::move(next);
    }
    return nodes;
}

class cNameTables
{
  public:
    cNameTables()
    {
        for (const std::string& file : listFiles(sourceData / "particles"))
            if (endsWith(file, ".effect"))
                m_effects.insert(file.substr(0, file.size() - 7));
        const auto sounds = loadShipped("sounds/soundmanager.xml");
        for (const XmlNode* sound : below(*sounds, "sounds/*"))
            if (sound->attributes.count("name"))
                m_sounds.insert(sound->attributes.at("name"));
        const auto worlds = loadShipped("missionselector/world_types.xml");
        for (const XmlNode* world : below(*worlds, "*"))
            if (world->attributes.count("effects_postfix"))
                m_postfixes.insert(world->attributes.at("effects_postfix"));
#if defined(ZD_HAVE_TOOLS)
        m_built = zdtest::builtDataDir();
        const auto list = parseXml(readBytes(m_built / "textures.xml"));
        for (const auto& entry : list->children)
            if (entry->attributes.count("name"))
                m_sprites.insert(resourceName(entry->attributes.at("name")));
#endif
    }

    bool builtFile(const std::string& name) const
    {
        return !m_built.empty() && !name.empty() &&
               std::filesystem::is_regular_file(m_built / resourceName(name));
    }
    bool picture(const std::string& name) const
    {
        return m_sprites.count(resourceName(name)) != 0 || builtFile(name);
    }
    // A world's variant ("name_snow") is asked for first; the plain name
    // serves every world that has none.
    bool named(const std::set<std::string>& table, const std::string& name) const
    {
        if (table.count(name) != 0)
            return true;
        return !m_postfixes.empty() &&
               std::all_of(m_postfixes.begin(), m_postfixes.end(), [&](const std::string& postfix) {
                   return postfix.empty() || table.count(name + "_" + postfix) != 0;
               });
    }
    const std::set<std::string>& effects() const
    {
        return m_effects;
    }
    const std::set<std::string>& sounds() const
    {
        return m_sounds;
    }
    bool haveBuiltData() const
    {
        return !m_built.empty();
    }

  private:
    std::filesystem::path m_built;
    std::set<std::string> m_sprites;
    std::set<std::string> m_effects;
    std::set<std::string> m_sounds;
    std::set<std::string> m_postfixes;
};

std::string stemOf(const std::string& value)
{
    std::string name = value.substr(value.find_last_of("/\\") + 1);
    return name.substr(0, name.rfind('.'));
}

bool elementNamed(const sReference& reference, const std::string& name)
{
    const auto document = loadShipped(reference.inFile);
    for (const XmlNode* parent : below(*document, reference.underPath)) {
        if (reference.keyAttribute == nullptr) {
            if (parent->child(name) != nullptr)
                return true;
            continue;
        }
        const auto key = parent->attributes.find(reference.keyAttribute);
        if (key != parent->attributes.end() && key->second == name)
            return true;
    }
    return false;
}

bool resolves(const cNameTables& tables, const sReference& reference, const std::string& value)
{
    switch (reference.kind) {
    case eNames::File:
        return tables.builtFile(value);
    case eNames::Picture:
        return tables.picture(value);
    case eNames::Effect:
        return tables.named(tables.effects(), value);
    case eNames::Sound:
        return tables.named(tables.sounds(), value);
    case eNames::Element:
        return elementNamed(reference, reference.stem ? stemOf(value) : value);
    }
    return false;
}

struct sNamed {
    std::string file;
    std::string element;
    std::string attribute;
    std::string value;
};

void collect(const XmlNode& node, const std::string& file, const std::regex& elements,
             const std::regex& attributes, std::vector<sNamed>& out)
{
    if (std::regex_match(node.name, elements))
        for (const auto& [name, value] : node.attributes)
            if (std::regex_match(name, attributes))
                out.push_back({file, node.name, name, value});
    for (const auto& child : node.children)
        collect(*child, file, elements, attributes, out);
}

bool needsBuiltData(eNames kind)
{
    return kind == eNames::File || kind == eNames::Picture;
}

TEST(ContentLookups, EveryNameTheDataGivesFindsItsPiece)
{
    const cNameTables tables;
    const std::vector<std::string> files = layoutFiles();
    std::vector<std::unique_ptr<XmlNode>> documents;
    for (const std::string& file : files)
        documents.push_back(loadShipped(file));
    std::string unresolved;
    for (const sReference& reference : kReferences) {
        if (needsBuiltData(reference.kind) && !tables.haveBuiltData())
            continue;
        const std::regex paths(reference.files);
        const std::regex elements(reference.elements);
        const std::regex attributes(reference.attributes);
        std::vector<sNamed> named;
        for (size_t i = 0; i < files.size(); ++i)
            if (std::regex_match(files[i], paths))
                collect(*documents[i], files[i], elements, attributes, named);
        EXPECT_GE(named.size(), reference.atLeast)
            << reference.files << " " << reference.attributes;
        for (const sNamed& name : named)
            if (!resolves(tables, reference, name.value))
                unresolved += name.file + ": <" + name.element + " " + name.attribute + "=\"" +
                              name.value + "\"> names nothing\n";
    }
    EXPECT_EQ(unresolved, "");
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
        EXPECT_TRUE(resolves(tables, c.reference, c.found)) << c.found;
        EXPECT_FALSE(resolves(tables, c.reference, c.missing)) << c.missing;
    }
}

} // namespace lookups

} // namespace
