// Every English text a player reads around the towers (the buy menu's bonus
// texts, the tower descriptions beside it, the sale question and its buttons,
// the battle's pause title) has a Russian translation: a text missing from
// the Russian table would stay English in a Russian game.
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace
{

std::string readData(const std::string& name)
{
    std::ifstream in(std::string(zdtest::sourceDir()) + "/data/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The texts of a layout's attributes whose names match.
std::set<std::string> attributeTexts(const std::string& file, const std::string& names)
{
    const std::string text = readData(file);
    const std::regex attribute("\\b(?:" + names + ")=\"([^\"]*)\"");
    std::set<std::string> texts;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), attribute);
         it != std::sregex_iterator(); ++it)
        texts.insert((*it)[1].str());
    return texts;
}

std::set<std::string> russianKeys()
{
    const std::string text = readData("lang/ru/sys/strings.xml");
    const std::regex entry("<text>([^<]*)</text><translation>[^<]+</translation>");
    std::set<std::string> keys;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
         it != std::sregex_iterator(); ++it)
        keys.insert((*it)[1].str());
    return keys;
}

} // namespace

TEST(TowerTextsRussian, EveryTowerTextHasARussianTranslation)
{
    const std::set<std::string> russian = russianKeys();
    ASSERT_FALSE(russian.empty());
    const struct {
        const char* file;
        const char* attributes;
        size_t atLeast;
    } layouts[] = {
        {"game/tower_selection_menu.xml", "text_speed|text_range|text_damage", 3},
        {"game/tower_description_view.xml", "string", 8},
        {"game/confirmation_sell.xml", "string", 3},
        {"game/game.xml", "string", 1},
    };
    for (const auto& layout : layouts) {
        const std::set<std::string> texts = attributeTexts(layout.file, layout.attributes);
        EXPECT_GE(texts.size(), layout.atLeast) << layout.file << " was read";
        for (const std::string& text : texts)
            EXPECT_EQ(russian.count(text), 1u) << layout.file << ": \"" << text << "\"";
    }
}
