// The shipped tutorial, marker and guide files: each deployment lesson names
// a shipped mission and one of its tower places; each marker list holds an
// icon for every unit id and boss, drawn by the art generator at its size;
// the guide has an arrow per quadrant and a text for every hint the game
// shows, in English and Russian.
#include "support/BuildPaths.h"
#include "support/ContentFolders.h"

#include "xml/XML.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace
{

// Shipped content is read from the source tree's data folder, and the art generator's texture list
// from the build tree's data folder.
const std::filesystem::path source = std::filesystem::path(zdtest::sourceDir()) / "data";
const std::filesystem::path built = std::filesystem::path(zdtest::binaryDir()) / "data";

using contentTest::readText;
// Each UTF-16 unit is cut down to one char, so only ASCII values come back unchanged; every value
// compared here is an ASCII name, key or number.
std::string attribute(const Engine::cXML& node, const char* name)
{
    std::string text;
    for (const char16_t c : node.getAttribute(name))
        text.push_back(static_cast<char>(c));
    return text;
}

// Asks for child 0, 1, 2 and so on until getChildAt fails, so a node without children counts 0.
int childCount(const Engine::cXML& node)
{
    int count = 0;
    Engine::cXML* child = nullptr;
    while (node.getChildAt(static_cast<unsigned>(count), child))
        ++count;
    return count;
}

// Each deployment lesson's mission file must exist, and its cell_pos must index one of that
// mission's tower places.
TEST(TutorialContent, DeploymentLessonsPointAtPlacesOfShippedMissions)
{
    const std::string text = readText(source / "game/tutorial.xml");
    const Engine::cXML root(text.c_str(), text.size());
    for (const char* name : {"deploy_archer", "deploy_flame", "deploy_balista", "deploy_mage"}) {
        SCOPED_TRACE(name);
        Engine::cXML* lesson = nullptr;
        ASSERT_TRUE(root.getChild(name, lesson));
        const std::string mission = attribute(*lesson, "mission");
        const std::string levelText = readText(source / "game/worlds" / (mission + ".xml"));
        ASSERT_FALSE(levelText.empty()) << mission;
        const Engine::cXML level(levelText.c_str(), levelText.size());
        Engine::cXML* background = nullptr;
        Engine::cXML* places = nullptr;
        ASSERT_TRUE(level.getChild("background", background));
        ASSERT_TRUE(background->getChild("tower_places", places));
        // cell_pos is a zero-based index, so a mission with 4 places accepts only 0 to 3;
        // std::stoi throws on a value that does not start with a number, which fails the test.
        EXPECT_LT(std::stoi(attribute(*lesson, "cell_pos")), childCount(*places));
    }
    // The next-wave lesson must also name the indicator button it points at.
    Engine::cXML* nextWave = nullptr;
    ASSERT_TRUE(root.getChild("next_wave_tutorial", nextWave));
    Engine::cXML* indicator = nullptr;
    EXPECT_TRUE(nextWave->getChild("indicator_btn", indicator));
}

TEST(TutorialContent, MarkerListsHoldEveryUnitAndBossWithDrawnPictures)
{
    const std::string text = readText(source / "game/main_wave_marker.xml");
    const Engine::cXML root(text.c_str(), text.size());
    const std::string textures = readText(built / "textures.xml");
    ASSERT_FALSE(textures.empty()) << "the art generator's texture list";
    for (const char* list : {"icons", "flying_icons", "entry_icons"}) {
        SCOPED_TRACE(list);
        Engine::cXML* icons = nullptr;
        ASSERT_TRUE(root.getChild(list, icons));
        // Each list holds 18 icons in a fixed order: indexes 0 to 8 are the nine units and 9 to 17
        // their bosses, so icon 11 must be game/marker_2_boss.png (11 % 9 = 2, and 11 >= 9 adds
        // _boss).
        ASSERT_EQ(childCount(*icons), 18);
        for (unsigned i = 0; i < 18; ++i) {
            Engine::cXML* icon = nullptr;
            ASSERT_TRUE(icons->getChildAt(i, icon));
            const std::string picture = attribute(*icon, "texture");
            const std::string expected =
                "game/marker_" + std::to_string(i % 9) + (i >= 9 ? "_boss" : "") + ".png";
            EXPECT_EQ(picture, expected) << i;
            // The icon's rectangle is the picture's size in the atlas.
            const std::string rect = attribute(*icon, "rect");
            // Keeps everything after the second space of rect, the width and height: for "0 0 32
            // 32" it keeps "32 32".
            const std::string size = rect.substr(rect.find(' ', rect.find(' ') + 1) + 1);
            EXPECT_NE(textures.find("name=\"" + picture + "\""), std::string::npos) << picture;
            // The size followed by the closing quote and the texture2 attribute is searched for
            // across the whole texture list, so any entry of that size matches, not only the one
            // named above.
            EXPECT_NE(textures.find(size + "\" texture2"), std::string::npos) << picture;
        }
    }
    Engine::cXML* pointer = nullptr;
    ASSERT_TRUE(root.getChild("pointer", pointer));
    // The pointer's picture must also be one the art generator made.
    EXPECT_NE(textures.find("name=\"" + attribute(*pointer, "texture") + "\""), std::string::npos);
}

TEST(TutorialContent, GuideHasItsArrowsAndATextForEveryHintInBothLanguages)
{
    const std::string text = readText(source / "game/game_guide/game_guid.xml");
    const Engine::cXML root(text.c_str(), text.size());
    const std::string english = readText(source / "sys/strings.xml");
    const std::string russian = readText(source / "lang/ru/sys/strings.xml");
    Engine::cXML* arrows = nullptr;
    ASSERT_TRUE(root.getChild("arrows", arrows));
    std::set<std::string> tags;
    Engine::cXML* child = nullptr;
    // Tags go into a set, so the count of 1 below only proves that each quadrant's arrow is
    // present; duplicates are not detected.
    for (unsigned i = 0; arrows->getChildAt(i, child); ++i)
        tags.insert(attribute(*child, "tag"));
    for (const char* arrow :
         {"left_top_arrow", "right_top_arrow", "left_bottom_arrow", "right_bottom_arrow"})
        EXPECT_EQ(tags.count(arrow), 1u) << arrow;

    Engine::cXML* assistant = nullptr;
    ASSERT_TRUE(root.getChild("assistant", assistant));
    Engine::tXMLNodeList texts;
    // The assistant must have exactly two multi_text children, and each of them is checked for
    // every hint below.
    assistant->getChildren("multi_text", texts);
    ASSERT_EQ(texts.size(), 2u);
    const char* const hints[] = {"tap_to_deploy",
                                 "tap_to_deploy_flame",
                                 "tap_to_deploy_balista",
                                 "tap_to_deploy_mage",
                                 "build_archer",
                                 "build_flame",
                                 "build_balista",
                                 "build_mage",
                                 "confirm_archer",
                                 "confirm_flame",
                                 "confirm_balista",
                                 "confirm_mage",
                                 "on_play",
                                 "invoke_next_wave",
                                 "upgrade_tower",
                                 "repair_tower",
                                 "upgrade_tower_btn",
                                 "repair_tower_btn",
                                 "select_mission_btn",
                                 "own_shop_castle_and_magic_tab"};
    for (const auto& side : texts) {
        for (const char* hint : hints) {
            SCOPED_TRACE(hint);
            Engine::cXML* entry = nullptr;
            ASSERT_TRUE(side->getChild(hint, entry));
            // The entry's string attribute is a string key; both string files must contain it as a
            // whole <text> element, so a key that only begins another key does not match.
            const std::string key = "<text>" + attribute(*entry, "string") + "</text>";
            EXPECT_NE(english.find(key), std::string::npos);
            EXPECT_NE(russian.find(key), std::string::npos);
        }
    }
}

} // namespace
