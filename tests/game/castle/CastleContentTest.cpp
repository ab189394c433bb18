// The shipped castle: every world type's terrain in castle/castle_on_field.xml
// holds the widgets the castle looks up by name (its own look, the
// protection, one emblem per castle upgrade, the stockade, and a repair widget
// for every repair duration of the spells' table), each with frames for every
// level the upgrade table sells, and the resurrection dialogs hold the
// answers the castle binds. The emblems stand clear of the keep, the
// stockade and each other, inside the view a battle opens with.
#include "game/castle/Castle.h"
#include "game/castle/CastleUpgradeLevels.h"
#include "support/ContentFolders.h"
#include "support/game/CastleEmblems.h"
#include "support/tools/ContentReaders.h"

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

// One frame of a castle widget as the battle draws it: its pixels in the
// generated castle/castle_decor.png, frames laid out as the animations lay
// them (along the row, then on the rows below from the left edge), and where
// its top-left corner stands from the castle's position.
struct sPlacedFrame {
    const contenttest::Image* page = nullptr;
    int u = 0, v = 0, width = 0, height = 0;
    int x = 0, y = 0;

    bool inkAt(int px, int py) const
    {
        const int fx = px - x, fy = py - y;
        return fx >= 0 && fy >= 0 && fx < width && fy < height &&
               page->at(uint32_t(u + fx), uint32_t(v + fy))[3] != 0;
    }
};

std::vector<int> numbersOf(const Engine::cXML& element, const char* name)
{
    std::vector<int> numbers;
    std::istringstream in(wideToUtf8(element.getAttribute(name)));
    for (int n = 0; in >> n;)
        numbers.push_back(n);
    return numbers;
}

// Every frame of the widget; none when its numbers are not whole.
std::vector<sPlacedFrame> framesOf(const Engine::cXML& widget, const contenttest::Image& page)
{
    const std::vector<int> rect = numbersOf(widget, "rect");
    const std::vector<int> at = numbersOf(widget, "position");
    if (rect.size() != 4 || at.size() != 2 || rect[2] <= 0 || rect[3] <= 0)
        return {};
    const int count = std::max(intOf(widget, "frames"), 1);
    const int perRow = int(page.width) / rect[2];
    const int onFirstRow = (int(page.width) - rect[0]) / rect[2];
    std::vector<sPlacedFrame> frames;
    for (int index = 0; index < count; ++index) {
        sPlacedFrame frame{&page, rect[0] + rect[2] * index, rect[1], rect[2], rect[3], at[0],
                           at[1]};
        if (index >= onFirstRow) {
            const int k = index - onFirstRow;
            frame.u = rect[2] * (k % perRow);
            frame.v = rect[1] + rect[3] * (k / perRow + 1);
        }
        if (frame.u + frame.width <= int(page.width) && frame.v + frame.height <= int(page.height))
            frames.push_back(frame);
    }
    return frames;
}

// The first place, from the castle, where both frames show a pixel;
// empty when none does.
std::string sharedInk(const sPlacedFrame& a, const sPlacedFrame& b)
{
    for (int py = std::max(a.y, b.y); py < std::min(a.y + a.height, b.y + b.height); ++py)
        for (int px = std::max(a.x, b.x); px < std::min(a.x + a.width, b.x + b.width); ++px)
            if (a.inkAt(px, py) && b.inkAt(px, py))
                return std::to_string(px) + "," + std::to_string(py);
    return {};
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

// The view a battle opens with in each shipped mission: the screen over the
// middle of the map, moved by the level's screen offset.
struct sView {
    std::string mission;
    int castleX, castleY, left, top;
};

struct sOpeningViews {
    int screenWidth = 0, screenHeight = 0;
    std::vector<sView> views;
};

void readOpeningViews(sOpeningViews& out)
{
    const auto settings = parse("sys/settings.xml");
    const Engine::cXML* graphics = nullptr;
    ASSERT_TRUE(settings->getChild("graphics", graphics));
    out.screenWidth = intOf(*graphics, "width");
    out.screenHeight = intOf(*graphics, "height");
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "game" / "worlds")) {
        const std::string file = entry.path().filename().string();
        const size_t suffix = file.rfind("_map.xml");
        if (suffix == std::string::npos || suffix + 8 != file.size())
            continue;
        sView view{file.substr(0, suffix), 0, 0, 0, 0};
        ASSERT_TRUE(battletest::castlePlaceOf(view.mission, view.castleX, view.castleY)) << file;
        const auto map = parse("game/worlds/" + file);
        const auto level = parse("game/worlds/" + view.mission + ".xml");
        const Engine::cXML* background = nullptr;
        ASSERT_TRUE(level->getChild("background", background)) << view.mission;
        const std::vector<int> offset = numbersOf(*background, "screen_offset");
        ASSERT_EQ(offset.size(), 2u) << view.mission;
        // The ground is the map's first picture; its size is the map's.
        const std::vector<int> ground =
            zdtest::gui::fieldNumbers(map->children().begin()->second->getAttribute("Rect"));
        ASSERT_EQ(ground.size(), 4u) << file;
        const int mapWidth = ground[2], mapHeight = ground[3];
        view.left =
            std::clamp((mapWidth - out.screenWidth) / 2 + offset[0], 0, mapWidth - out.screenWidth);
        view.top = std::clamp((mapHeight - out.screenHeight) / 2 + offset[1], 0,
                              mapHeight - out.screenHeight);
        out.views.push_back(view);
    }
    ASSERT_GE(out.views.size(), 6u);
}

TEST(CastleContent, TheEmblemsStandClearOfTheKeepAndEachOtherInTheOpeningView)
{
    const auto page = contenttest::decodePng(
        contenttest::readBytes(contentTest::generated / "castle" / "castle_decor.png"));
    const auto castles = parse(cCastle::kDescriptionPath);
    const Engine::cXML* terrains = nullptr;
    ASSERT_TRUE(castles->getChild("castle", terrains));

    sOpeningViews opening;
    readOpeningViews(opening);
    if (HasFatalFailure())
        return;
    const int screenWidth = opening.screenWidth, screenHeight = opening.screenHeight;
    const std::vector<sView>& views = opening.views;

    size_t checked = 0;
    for (const auto& [terrainName, terrain] : terrains->children()) {
        SCOPED_TRACE(terrainName);
        std::map<std::string, const Engine::cXML*> widgets;
        collectTags(*terrain, widgets);
        std::vector<sPlacedFrame> fixed;
        for (const char* name : {"castle", "stockade"}) {
            ASSERT_EQ(widgets.count(name), 1u) << name;
            const std::vector<sPlacedFrame> frames = framesOf(*widgets[name], page);
            ASSERT_FALSE(frames.empty()) << name;
            fixed.insert(fixed.end(), frames.begin(), frames.end());
        }
        // Each emblem's frames of a bought level.
        std::map<std::string, std::vector<sPlacedFrame>> emblems;
        for (int type = 0; type < castleUpgradeCount; ++type) {
            if (type == kStockadeUpgrade)
                continue;
            const std::string name = castleUpgradeTypeToString(type);
            ASSERT_EQ(widgets.count(name), 1u) << name;
            std::vector<sPlacedFrame> frames = framesOf(*widgets[name], page);
            ASSERT_GE(frames.size(), 2u) << name;
            emblems[name].assign(frames.begin() + 1, frames.end());
        }
        for (const auto& [name, frames] : emblems) {
            for (size_t level = 0; level < frames.size(); ++level) {
                const sPlacedFrame& emblem = frames[level];
                SCOPED_TRACE(name + " at level " + std::to_string(level + 1));
                for (const sPlacedFrame& part : fixed)
                    EXPECT_EQ(sharedInk(emblem, part), "") << "covers the keep or the stockade";
                for (const auto& [otherName, others] : emblems) {
                    if (otherName <= name)
                        continue;
                    for (const sPlacedFrame& other : others)
                        EXPECT_EQ(sharedInk(emblem, other), "") << "covers " << otherName;
                }
                // Every pixel it shows is on screen when the battle opens.
                for (const sView& view : views)
                    for (int py = emblem.y; py < emblem.y + emblem.height; ++py)
                        for (int px = emblem.x; px < emblem.x + emblem.width; ++px) {
                            if (!emblem.inkAt(px, py))
                                continue;
                            const int sx = view.castleX + px - view.left;
                            const int sy = view.castleY + py - view.top;
                            if (sx < 0 || sy < 0 || sx >= screenWidth || sy >= screenHeight) {
                                ADD_FAILURE() << "leaves the screen of " << view.mission << " at "
                                              << sx << "," << sy;
                                px = emblem.x + emblem.width;
                                py = emblem.y + emblem.height;
                            }
                        }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0u);
}

// The castle's meteor rain, played when a tournament's resurrection is bought:
// every drop names an effect the build makes and falls inside the view every
// mission opens with.
TEST(CastleContent, TheMeteorRainFallsOnTheOpeningViewOfEveryMission)
{
    sOpeningViews opening;
    readOpeningViews(opening);
    if (HasFatalFailure())
        return;
    const auto castles = parse(cCastle::kDescriptionPath);
    const Engine::cXML* rain = nullptr;
    ASSERT_TRUE(castles->getChild("meteor_rain", rain));
    Engine::cXML* drop = nullptr;
    unsigned drops = 0;
    for (; rain->getChildAt(drops, drop); ++drops) {
        const std::string effect = wideToUtf8(drop->getAttribute("effect_name"));
        EXPECT_TRUE(std::filesystem::exists(shipped / "particles" / (effect + ".effect")))
            << "drop " << drops << " names no effect: '" << effect << "'";
        const std::vector<int> at = numbersOf(*drop, "position");
        ASSERT_EQ(at.size(), 2u) << "drop " << drops;
        for (const sView& view : opening.views) {
            EXPECT_TRUE(at[0] >= view.left && at[0] < view.left + opening.screenWidth &&
                        at[1] >= view.top && at[1] < view.top + opening.screenHeight)
                << "drop " << drops << " at " << at[0] << "," << at[1] << " is off the screen of "
                << view.mission;
        }
    }
    EXPECT_GE(drops, 5u) << "a rain of a few meteors";
}
