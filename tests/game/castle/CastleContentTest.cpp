// The shipped castle: every world type's terrain in castle/castle_on_field.xml
// holds the widgets the castle looks up by name (its own look, the
// protection, one emblem per castle upgrade, the stockade, and a repair widget
// for every repair duration of the spells' table), each with frames for every
// level the upgrade table sells, and the resurrection dialogs hold the
// answers the castle binds.
#include "game/castle/Castle.h"
#include "game/castle/CastleUpgradeLevels.h"
#include "support/ContentFolders.h"

#include "Conversions.h"
#include "TextConversions.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace
{

using contentTest::readText;
using contentTest::shipped;

std::unique_ptr<Engine::cXML> parse(const std::string& relative)
{
    const std::string text = readText(shipped / relative);
    return std::make_unique<Engine::cXML>(text.c_str(), text.size());
}

int intOf(const Engine::cXML& element, const char* name)
{
    int value = 0;
    fromWString(value, element.getAttribute(name));
    return value;
}

// Elements of a subtree by their "tag".
void collectTags(const Engine::cXML& element, std::map<std::string, const Engine::cXML*>& out)
{
    for (const auto& [name, child] : element.children()) {
        const std::string tag = wideToUtf8(child->getAttribute("tag"));
        out[tag.empty() ? name : tag] = child.get();
        collectTags(*child, out);
    }
}

} // namespace

TEST(CastleContent, EveryTerrainHoldsTheWidgetsTheCastleLooksUp)
{
    const auto castles = parse(cCastle::kDescriptionPath);
    const auto worlds = parse("missionselector/world_types.xml");
    const auto upgrades = parse("game/castle.xml");
    const auto magic = parse("game/magic.xml");

    // The levels the shop sells per upgrade name, and the repair's durations.
    std::map<std::string, int> levels;
    const Engine::cXML* description = nullptr;
    ASSERT_TRUE(upgrades->getChild("description", description));
    for (const auto& [name, upgrade] : description->children()) {
        const Engine::cXML* table = nullptr;
        if (upgrade->getChild("levels", table))
            levels[wideToUtf8(upgrade->getAttribute("upgrade_type"))] =
                static_cast<int>(table->getChildCount());
    }
    ASSERT_EQ(levels.size(), static_cast<size_t>(castleUpgradeCount));
    std::set<std::string> repairs;
    const Engine::cXML* spells = nullptr;
    ASSERT_TRUE(magic->getChild("description", spells));
    for (const auto& [name, spell] : spells->children()) {
        const Engine::cXML* table = nullptr;
        if (spell->getAttribute("id") != u"repair" || !spell->getChild("levels", table))
            continue;
        for (const auto& [levelName, level] : table->children()) {
            float seconds = 0.0f;
            fromWString(seconds, level->getAttribute("repair_time"));
            std::ostringstream widget;
            widget.imbue(std::locale::classic());
            widget << "castle_healing_" << seconds << "sec";
            repairs.insert(widget.str());
        }
    }
    ASSERT_FALSE(repairs.empty());

    const Engine::cXML* terrains = nullptr;
    ASSERT_TRUE(castles->getChild("castle", terrains));
    size_t checked = 0;
    for (const auto& [name, world] : worlds->children()) {
        const std::string terrainName = wideToUtf8(world->getAttribute("castle"));
        SCOPED_TRACE(terrainName);
        const Engine::cXML* terrain = nullptr;
        ASSERT_TRUE(terrains->getChild(terrainName, terrain));
        std::map<std::string, const Engine::cXML*> widgets;
        collectTags(*terrain, widgets);
        for (const char* fixed : {"castle", "protected"})
            EXPECT_EQ(widgets.count(fixed), 1u) << fixed;
        for (const std::string& repair : repairs)
            EXPECT_EQ(widgets.count(repair), 1u) << repair;
        for (int type = 0; type < castleUpgradeCount; ++type) {
            const std::string upgrade = castleUpgradeTypeToString(type);
            ASSERT_EQ(widgets.count(upgrade), 1u) << upgrade;
            // A frame per level and one for none; the stockade's last one
            // is its broken look.
            const int frames = intOf(*widgets[upgrade], "frames");
            EXPECT_EQ(frames, levels[upgrade] + 1 + (type == kStockadeUpgrade ? 1 : 0)) << upgrade;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0u);
}

TEST(CastleContent, TheResurrectionDialogsHoldTheirAnswers)
{
    for (const char* path : {cCastle::kFreeResurrectionPath, cCastle::kPaidResurrectionPath}) {
        SCOPED_TRACE(path);
        const auto dialog = parse(path);
        std::map<std::string, const Engine::cXML*> widgets;
        collectTags(*dialog, widgets);
        for (const char* answer : {"ok", "cancel", "close_btn"})
            EXPECT_EQ(widgets.count(answer), 1u) << answer;
    }
}
