// The castle's upgrade emblems as a traced battle frame shows them: for a
// mission and the bought levels, each emblem of its terrain in
// castle/castle_on_field.xml is drawn where the layout puts it beside the
// castle's place in the mission's map, with its level's frame, and none
// stands on the keep or the stockade.
#pragma once

#include "game/castle/CastleUpgradeLevels.h"
#include "support/ui/GoldenPictureContent.h"
#include "support/ui/GoldenPictureScreens.h"

#include "TextConversions.h"
#include "xml/XML.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace battletest
{

// The castle's place in the mission's map (field units): the map object of
// type "castle".
inline bool castlePlaceOf(const std::string& mission, int& x, int& y)
{
    namespace gui = zdtest::gui;
    const std::unique_ptr<Engine::cXML> map =
        gui::shippedXml("game/worlds/" + mission + "_map.xml");
    const std::unique_ptr<Engine::cXML> objects =
        gui::shippedXml("game/worlds/objects/objects.xml");
    for (const auto& [name, object] : map->children()) {
        std::string file = wideToUtf8(object->getAttribute("File"));
        file = file.substr(0, file.rfind('.'));
        for (const auto& [group, kinds] : objects->children()) {
            const Engine::cXML* description = nullptr;
            if (!kinds->getChild(file, description) || description == nullptr ||
                description->getAttribute("type") != u"castle")
                continue;
            const std::vector<int> at = gui::fieldNumbers(object->getAttribute("Rect"));
            if (at.size() < 2)
                return false;
            x = at[0];
            y = at[1];
            return true;
        }
    }
    return false;
}

// Empty when the frame shows every emblem of `levels` (upgrade type -> bought
// level; a missing type is not bought) at its place with its level's frame,
// no emblem of an upgrade not bought, and no emblem meeting the keep or the
// stockade; else what is wrong.
inline std::string castleEmblemProblems(const zdtest::gui::sDrawnScreen& screen,
                                        const std::string& mission, const std::string& terrain,
                                        const std::map<int, int>& levels)
{
    namespace gui = zdtest::gui;
    int castleX = 0, castleY = 0;
    if (!castlePlaceOf(mission, castleX, castleY))
        return "no castle place in the map of " + mission;
    const std::unique_ptr<Engine::cXML> castles = gui::shippedXml("castle/castle_on_field.xml");
    const Engine::cXML* all = nullptr;
    const Engine::cXML* layout = nullptr;
    if (!castles->getChild("castle", all) || all == nullptr || !all->getChild(terrain, layout) ||
        layout == nullptr)
        return "no castle layout for " + terrain;
    std::map<std::string, gui::sDrawnInk> boxes;
    for (const auto& [name, widget] : layout->children()) {
        const std::string tag = name == "stockade" ? name : wideToUtf8(widget->getAttribute("tag"));
        const std::vector<int> rect = gui::numbersOf(widget->getAttribute("rect"));
        const std::vector<int> at = gui::numbersOf(widget->getAttribute("position"));
        if (rect.size() == 4 && at.size() == 2)
            boxes[tag] = {castleX + at[0], castleY + at[1], castleX + at[0] + rect[2],
                          castleY + at[1] + rect[3], tag};
    }
    std::string problems;
    for (int type = 0; type < castleUpgradeCount; ++type) {
        if (type == kStockadeUpgrade)
            continue;
        const std::string name = castleUpgradeTypeToString(type);
        const auto box = boxes.find(name);
        if (box == boxes.end()) {
            problems += name + " has no place in the layout; ";
            continue;
        }
        const auto bought = levels.find(type);
        const int level = bought == levels.end() ? 0 : bought->second;
        const auto drawn = std::find_if(
            screen.frames.begin(), screen.frames.end(), [&](const gui::sDrawnItem& item) {
                return item.x == box->second.left && item.y == box->second.top &&
                       item.what.rfind("castle/castle_decor.png ", 0) == 0;
            });
        const std::string expected = "castle/castle_decor.png " + std::to_string(level);
        if (level > 0 && (drawn == screen.frames.end() || drawn->what != expected))
            problems += name + " is not shown at level " + std::to_string(level) + "; ";
        if (level == 0 && drawn != screen.frames.end() && drawn->what != expected)
            problems += name + " shows a level it does not have; ";
        for (const char* covered : {"castle", "stockade"})
            if (boxes.count(covered) != 0 && box->second.overlaps(boxes[covered]))
                problems += name + " stands on the " +
                            (std::string(covered) == "castle" ? "keep" : "stockade") + "; ";
    }
    return problems;
}

} // namespace battletest
