// The perks catalogue and the shipped tower content: the first element of a
// perk name wins, names are their first word, elements without their numbers
// are skipped; every node of the shipped hierarchy has its perk, its tower
// description, and every place bonus its picture.
#include "support/BuildPaths.h"
#include "support/game/TowersTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/gfxAnimation2.h"
#include "game/Perks.h"
#include "game/towers/TowersHierarchy.h"
#include "game/towers/TowersManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace
{

std::unique_ptr<Engine::cXML> shippedXml(const std::string& file)
{
    std::ifstream in(std::string(zdtest::sourceDir()) + "/data/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return towerstest::parse(text.str());
}

TEST(Perks, TheFirstElementOfANameWinsAndIncompleteOnesAreSkipped)
{
    widgetTest::cTrace trace;
    const auto document = towerstest::parse(
        "<perks>"
        "<a name='fire' chanse='1' value='2' price='3'><icon_game rect='0 0 4 4'/></a>"
        "<b name='fire' chanse='7' value='8' price='9'/>"
        "<c name='storm cloud' chanse='4' value='5' price='6'><icon_rank rect='0 0 4 4'/>"
        "<icon_shop rect='0 0 4 4'/></c>"
        "<d name='broken' chanse='1' value='2'/>"
        "<e name='negative' chanse='-1' value='2' price='3'/>"
        "</perks>");
    const cPerks perks(document.get(), "common/perks.xml");
    EXPECT_EQ(perks.size(), 2u);
    const cPerks::sPerk* fire = perks.find("fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->chance, 1u);
    EXPECT_EQ(fire->value, 2u);
    EXPECT_EQ(fire->price, 3u);
    EXPECT_NE(perks.getGameIcon("fire"), nullptr);
    EXPECT_EQ(perks.getShopIcon("fire"), nullptr) << "no icon_shop child";

    EXPECT_EQ(perks.find("storm cloud"), nullptr) << "registered under its first word";
    EXPECT_NE(perks.getRankIcon("storm", 0), nullptr);
    EXPECT_EQ(perks.getRankIcon("storm", 1), nullptr);
    EXPECT_EQ(perks.getRankIcon("storm", 3), nullptr);
    EXPECT_EQ(perks.getRankIcon("storm", -1), nullptr);
    EXPECT_NE(perks.getShopIcon("storm"), nullptr);

    EXPECT_EQ(perks.find("broken"), nullptr);
    EXPECT_EQ(perks.find("negative"), nullptr);
    EXPECT_EQ(perks.getGameIcon("unknown"), nullptr);
    EXPECT_EQ(perks.getGameIcon(nullptr), nullptr);
    EXPECT_EQ(trace.count("debug", "perk \"fire\" appears again"), 1u);
    EXPECT_EQ(trace.count("debug", "perk \"broken\" lacks"), 1u);

    const cPerks empty(nullptr, "common/perks.xml");
    EXPECT_EQ(empty.size(), 0u);
}

// A node's misspelt icon_name costs its towers their rank marks and its
// buttons their icons: the first ask for it says so, naming the file.
TEST(Perks, ANameTheCatalogueLacksIsReportedOnceNamingTheFile)
{
    widgetTest::cTrace trace;
    const auto document = towerstest::parse(
        "<perks><a name='fire' chanse='1' value='2' price='3'><icon_rank rect='0 0 4 4'/></a>"
        "</perks>");
    const cPerks perks(document.get(), "common/perks.xml");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(perks.getRankIcon("fier", 0), nullptr);
        EXPECT_EQ(perks.getGameIcon("fier"), nullptr);
        EXPECT_EQ(perks.getShopIcon("storm"), nullptr);
        // Known, without the asked icon; and no name at all: nothing to say.
        EXPECT_NE(perks.getRankIcon("fire", 0), nullptr);
        EXPECT_EQ(perks.getShopIcon("fire"), nullptr);
        EXPECT_EQ(perks.getGameIcon(""), nullptr);
    }
    EXPECT_EQ(trace.count("debug", "(WW) common/perks.xml has no perk \"fier\""), 1u);
    EXPECT_EQ(trace.count("debug", "(WW) common/perks.xml has no perk \"storm\""), 1u);
    EXPECT_EQ(trace.count("debug", "has no perk"), 2u);

    // Each catalogue says it: a new one was read from another document.
    const cPerks again(document.get(), "other/perks.xml");
    EXPECT_EQ(again.find("fier"), nullptr);
    EXPECT_EQ(trace.count("debug", "(WW) other/perks.xml has no perk \"fier\""), 1u);
    // An empty catalogue read from no document leaves the word to the loader.
    const cPerks none(nullptr, "common/perks.xml");
    EXPECT_EQ(none.find("fier"), nullptr);
    EXPECT_EQ(trace.count("debug", "has no perk"), 3u);
}

TEST(TowerContent, EveryShippedNodeHasItsPerkAndItsTowerDescription)
{
    const auto hierarchyDocument = shippedXml("game/towers_hierarchy.xml");
    const cTowersHierarchy hierarchy(hierarchyDocument.get());
    ASSERT_TRUE(hierarchy.isValid()) << hierarchy.getError();
    const auto perksDocument = shippedXml("common/perks.xml");
    const cPerks perks(perksDocument.get(), "common/perks.xml");
    const auto towers = shippedXml("game/towers.xml");

    int nodes = 0;
    const std::function<void(int, const cNode*)> check = [&](int type, const cNode* node) {
        ++nodes;
        EXPECT_NE(perks.getGameIcon(node->getIconName().c_str()), nullptr) << node->getName();
        for (int rank = 0; rank < 3; ++rank)
            EXPECT_NE(perks.getRankIcon(node->getIconName().c_str(), rank), nullptr)
                << node->getName();
        if (type != 4) {
            const Engine::cXML* description = findTowerDescription(towers.get(), type, node);
            ASSERT_NE(description, nullptr) << node->getName();
            const Engine::cXML* platform = nullptr;
            EXPECT_TRUE(description->getChild("platform", platform)) << node->getName();
            EXPECT_FALSE(description->getAttribute("buy_effect").empty()) << node->getName();
        }
        for (int c = 0; c < 2; ++c)
            if (const cNode* child = node->getChild(c))
                check(type, child);
    };
    for (int type = 0; type < 5; ++type)
        check(type, hierarchy.getRootNode(type));
    EXPECT_EQ(nodes, 13);
    for (const char* look : {"level_0", "level_1", "level_2"})
        EXPECT_NE(findTowerDescription(towers.get(), 4, hierarchy.getRootNode(4), look), nullptr)
            << look;
    EXPECT_EQ(findTowerDescription(towers.get(), 4, hierarchy.getRootNode(4), ""), nullptr);
    EXPECT_EQ(findTowerDescription(towers.get(), 5, hierarchy.getRootNode(0)), nullptr);
}

} // namespace
