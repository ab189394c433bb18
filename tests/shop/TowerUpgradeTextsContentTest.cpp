// The towers shop says what each upgrade level changes, as the shipped data
// gives it: for every node of game/towers_hierarchy.xml and every level after
// the first, the values that differ from the level before (in the node and
// in its guns of game/towers.xml) are each named by the level's text of
// shop/tower_shop.xml, in English and in Russian; and a text speaks of damage
// only when a damage value changes.
#include "support/BuildPaths.h"
#include "support/ContentFolders.h"
#include "support/common/gfxFontTestSupport.h"

#include "TextConversions.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{

// What a changed value is called in each language (lower case), and whether
// it is a damage value.
struct sUpgradeWord {
    const char* english;
    const char* russian;
    // Whether a change of this value changes damage; only such a change lets a level's text
    // mention damage.
    bool damage;
};

// Each value a level may change, with the word its lower-cased text must contain. The Russian
// words are stems, so any inflected form built on them matches. Several values share a word and
// differ only in the damage flag, as crit_chance and crit_koef do.
const std::map<std::string, sUpgradeWord> kUpgradeWords = {
    {"health", {"health", "прочн", false}},
    {"attack_speed", {"faster", "быстр", false}},
    {"attack_radius", {"range", "дальн", false}},
    {"crit_chance", {"critical", "критич", false}},
    {"crit_koef", {"critical", "критич", true}},
    {"slow", {"slow", "замедл", false}},
    {"slow_time", {"slow", "замедл", false}},
    {"dot_dmg", {"burn", "горени", true}},
    {"dot_time", {"burn", "горени", false}},
    {"explode_damage", {"explosion", "взрыв", true}},
    {"explode_chance", {"explosion", "взрыв", false}},
    {"antitank_chance", {"machines", "машин", false}},
    {"kill_chance", {"kill", "убива", false}},
    {"bullet_count_per_time", {"per shot", "за выстрел", false}},
    {"shells", {"rockets", "ракет", false}},
    {"aiming_time", {"aim", "целит", false}},
    {"delta_time", {"rockets", "ракет", false}},
    {"acid_radius", {"acid", "кислот", false}},
    {"acid_damage", {"acid", "кислот", true}},
    {"weakness_damage_bonus", {"acid", "кислот", true}},
};

// Values of a level that no text names: prices, experience, and the acid
// tower's "wire_chance", which the battle does not read.
const std::set<std::string> kUnnamedValues = {"price",       "price_shop",        "experience",
                                              "wire_chance", "next_bullet_delay", "weakness_time"};

std::u16string lowerCase(std::u16string text)
{
    // Only ASCII capitals, the Cyrillic capitals U+0410 to U+042F and U+0401 are lowered;
    // everything else passes unchanged. U+0410 plus 32 is U+0430, but the lower case of U+0401 is
    // U+0451, 80 further on, hence its own branch.
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        else if (c >= u'\u0410' && c <= u'\u042F')
            c = char16_t(c + 32);
        else if (c == u'\u0401')
            c = u'\u0451';
    }
    return text;
}

std::map<std::string, std::u16string> readStrings(const std::filesystem::path& file)
{
    const std::string text = contentTest::readText(file);
    std::map<std::string, std::u16string> strings;
    // Only entries written on one line without nested markup match. The key is kept as written,
    // and the translation is lower-cased so the word checks ignore case. A key that appears twice
    // keeps its last translation.
    const std::regex entry("<s><text>([^<]*)</text><translation>([^<]*)</translation></s>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
         it != std::sregex_iterator(); ++it)
        strings[(*it)[1]] = lowerCase(utf8ToWide((*it)[2].str()));
    return strings;
}

std::unique_ptr<Engine::cXML> readLayout(const char* name)
{
    const std::string text = contentTest::readText(contentTest::shipped / name);
    return std::make_unique<Engine::cXML>(text.c_str(), text.size());
}

// Every element below node, itself first.
void everyElement(const Engine::cXML& node, const std::string& name,
                  std::vector<std::pair<std::string, const Engine::cXML*>>& out)
{
    // Pre-order walk: each element is pushed with the name its parent gives it, before its
    // children. The root takes whatever name the caller passes.
    out.emplace_back(name, &node);
    for (const auto& [childName, child] : node.children())
        everyElement(*child, childName, out);
}

// The names of the three-value lists whose value at level differs from the
// level before.
void changedValues(const Engine::cXML& element, int level, std::set<std::string>& out)
{
    for (const auto& [key, value] : element.getAttributes()) {
        std::vector<std::string> values;
        const std::string text = wideToUtf8(value);
        // Values are split on whitespace and compared as text, so "1" and "1.0" count as a change.
        const std::regex word("\\S+");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
             it != std::sregex_iterator(); ++it)
            values.push_back(it->str());
        // Only attributes with exactly three words count. level must be 1 or 2: level 1 compares
        // the second word with the first, and level 2 the third with the second.
        if (values.size() == 3 && values[size_t(level)] != values[size_t(level) - 1])
            out.insert(key);
    }
}

} // namespace

TEST(TowerUpgradeTextsContent, EachLevelsTextNamesWhatTheDataChanges)
{
    const auto hierarchy = readLayout("game/towers_hierarchy.xml");
    const auto towers = readLayout("game/towers.xml");
    const auto shop = readLayout("shop/tower_shop.xml");
    const std::map<std::string, std::u16string> english =
        readStrings(contentTest::shipped / "sys/strings.xml");
    const std::map<std::string, std::u16string> russian =
        readStrings(contentTest::shipped / "lang/ru/sys/strings.xml");
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(russian.empty());

    std::vector<std::pair<std::string, const Engine::cXML*>> nodes, looks, tiles;
    everyElement(*hierarchy, "", nodes);
    everyElement(*towers, "", looks);
    everyElement(*shop, "", tiles);
    int checked = 0;
    for (const auto& [element, node] : nodes) {
        // Only elements named tower or node are upgrade nodes; the rest of the hierarchy is passed
        // over.
        if (element != "tower" && element != "node")
            continue;
        const std::string name = wideToUtf8(node->getAttribute("tower_name"));
        // The shop's tile of this node, with its texts per level.
        const Engine::cXML* tile = nullptr;
        // The tile is the shop element named after the node that has a description_1; when several
        // match, the last one wins. A node without such a tile has no level texts and is skipped.
        for (const auto& [tileName, candidate] : tiles)
            if (tileName == name && !candidate->getAttribute("description_1").empty())
                tile = candidate;
        if (tile == nullptr)
            continue;
        // The node's guns in the battle's towers file.
        std::vector<const Engine::cXML*> guns;
        // Guns are gathered at any depth below each towers-file element that is named after the
        // node and has a buy_effect. Their changes count as the node's.
        for (const auto& [lookName, look] : looks)
            if (lookName == name && !look->getAttribute("buy_effect").empty()) {
                std::vector<std::pair<std::string, const Engine::cXML*>> parts;
                everyElement(*look, lookName, parts);
                for (const auto& [partName, part] : parts)
                    if (partName == "gun")
                        guns.push_back(part);
            }
        for (int level = 1; level <= 2; ++level) {
            std::set<std::string> changed;
            changedValues(*node, level, changed);
            for (const Engine::cXML* gun : guns)
                changedValues(*gun, level, changed);
            const std::string key =
                wideToUtf8(tile->getAttribute("description_" + std::to_string(level)));
            const auto englishText = english.find(key);
            const auto russianText = russian.find(key);
            // ASSERT returns from the test body, so a key missing from either table ends the whole
            // test here.
            ASSERT_NE(englishText, english.end()) << key;
            ASSERT_NE(russianText, russian.end()) << key;
            bool damage = false;
            for (const std::string& value : changed) {
                // rfind from position 0 tests for the prefix, so every value starting with
                // hit_coefficient is passed over along with the unnamed ones.
                if (kUnnamedValues.count(value) != 0 || value.rfind("hit_coefficient", 0) == 0)
                    continue;
                const auto word = kUpgradeWords.find(value);
                // A changed value with no entry ends the test, so each new upgrade value must get
                // its words before the texts can be checked.
                ASSERT_NE(word, kUpgradeWords.end()) << name << " level " << level << " changes "
                                                     << value << ", which has no word here yet";
                // Once any changed value is a damage value, damage stays true for this level.
                damage = damage || word->second.damage;
                EXPECT_NE(englishText->second.find(utf8ToWide(word->second.english)),
                          std::u16string::npos)
                    << key << " does not name " << value << " (\"" << word->second.english
                    << "\"): " << wideToUtf8(englishText->second);
                EXPECT_NE(russianText->second.find(utf8ToWide(word->second.russian)),
                          std::u16string::npos)
                    << key << " does not name " << value << " (\"" << word->second.russian
                    << "\"): " << wideToUtf8(russianText->second);
            }
            // The search runs on the lower-cased text, so a capitalised "Damage" is caught as
            // well.
            if (!damage) {
                EXPECT_EQ(englishText->second.find(u"damage"), std::u16string::npos)
                    << key << " promises damage that level " << level << " of " << name
                    << " does not give";
                EXPECT_EQ(russianText->second.find(u"урон"), std::u16string::npos)
                    << key << " promises damage that level " << level << " of " << name
                    << " does not give";
            }
            ++checked;
        }
    }
    // Four kinds of three nodes, two levels each.
    EXPECT_EQ(checked, 24);
}

// Every text of the tower tiles, in English and in Russian, wraps inside the
// shop's description box with the box's own font.
TEST(TowerUpgradeTextsContent, EveryTileTextFitsTheDescriptionBox)
{
    const std::filesystem::path built = std::filesystem::path(zdtest::binaryDir()) / "data";
    // Without the built font the box cannot be measured, so the test is skipped rather than
    // failed.
    if (!std::filesystem::exists(built / "fonts" / "normal.fnt"))
        GTEST_SKIP() << "the content tools were not run in this build";
    const auto shop = readLayout("shop/tower_shop.xml");
    std::vector<std::pair<std::string, const Engine::cXML*>> elements;
    everyElement(*shop, "", elements);
    const Engine::cXML* box = nullptr;
    std::vector<std::u16string> keys;
    for (const auto& [name, element] : elements) {
        if (name == "info_description")
            box = element;
        // Keys are collected from every element of the shop file, leaving out elements that name
        // their own font.
        for (const char* attribute :
             {"description", "description_1", "description_2", "description_final"})
            if (!element->getAttribute(attribute).empty() && element->getAttribute("font").empty())
                keys.push_back(element->getAttribute(attribute));
    }
    // box is the last element named info_description; each font below is built from it.
    ASSERT_NE(box, nullptr);
    ASSERT_GE(keys.size(), 48u);
    // Each language gets a fresh font world and string table, so no English translation lingers
    // into the Russian pass.
    for (const char* table : {"sys/strings.xml", "lang/ru/sys/strings.xml"}) {
        SCOPED_TRACE(table);
        fontTest::cFontWorld world;
        world.start(built.string());
        fontTest::cFakeStrings strings;
        const std::string text = contentTest::readText(contentTest::shipped / table);
        // Unlike readStrings, the translation keeps its case here, since it is drawn and measured
        // as written.
        const std::regex entry("<s><text>([^<]*)</text><translation>([^<]*)</translation></s>");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
             it != std::sregex_iterator(); ++it)
            strings.table[utf8ToWide((*it)[1].str())] = utf8ToWide((*it)[2].str());
        for (const std::u16string& key : keys) {
            // A new font per key, built from the box element, measures each text against the box
            // alone.
            gfxFont font(box);
            font.setText(key);
            ASSERT_NE(font.getSize(), nullptr);
            // The wrapped height may exceed the box height by at most half a unit.
            EXPECT_LE(font.getMeasuredHeight(), font.getSize()->y + 0.5f)
                << wideToUtf8(key) << ": " << wideToUtf8(font.getText());
            // A text still equal to its key means the table had no translation for it.
            EXPECT_NE(font.getText(), key) << "no text for " << wideToUtf8(key);
        }
    }
}
