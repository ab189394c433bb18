// A small tower hierarchy and towers file for the battle's tests: five types,
// each root with three sub-levels and two branches of three, prices that make
// totals easy to check, and a towers file with a description for every node.
#pragma once

#include "game/towers/TowersHierarchy.h"
#include "xml/XML.h"

#include <cstring>
#include <memory>
#include <string>

namespace towerstest
{

inline const char* const kTypeNames[] = {"archer", "flame", "balista", "mage", "castle"};

// Root of type t: prices 10 20 30 (+ t), health 100 200 300, experience
// 10 20 30; branch 0 "<name>_a" prices 40 50 60, branch 1 "<name>_b" 70 80 90.
inline std::string hierarchyText(
    const std::string& towersAttributes = "sell_coefficient='0.6' repair_coefficient='0.5'")
{
    std::string text = "<h><towers " + towersAttributes + ">";
    for (int t = 0; t < 5; ++t) {
        const std::string name = kTypeNames[t];
        text += "<tower tower_name='" + name + "' icon_name='perk_" + name + "' price='" +
                std::to_string(10 + t) +
                " 20 30' health='100 200 300' attack_speed='1 2 4' attack_radius='100 110 120'"
                " experience='10 20 30'>"
                "<node tower_name='" +
                name +
                "_a' price='40 50 60' health='400 500 600' attack_speed='2 2 2'"
                " attack_radius='150 150 150' experience='40 50 60'/>"
                "<node tower_name='" +
                name +
                "_b' price='70 80 90' health='700 800 900' attack_speed='3 3 3'"
                " attack_radius='200 200 200' experience='70 80 90'/>"
                "</tower>";
    }
    return text + "</towers></h>";
}

inline std::unique_ptr<Engine::cXML> parse(const std::string& text)
{
    return std::make_unique<Engine::cXML>(text.c_str(), text.size());
}

// One description per node, with a platform and a purchase effect.
inline std::string towersFileText()
{
    const char* const groups[] = {"tower_a", "tower_b", "tower_c", "tower_d"};
    std::string text = "<f><burn><b threshold='0.5' effect='tower_fire_small'/></burn><towers>";
    for (int t = 0; t < 4; ++t) {
        text += std::string("<") + groups[t] + ">";
        for (const std::string suffix : {"", "_a", "_b"}) {
            const std::string name = kTypeNames[t] + suffix;
            text += "<" + name +
                    " buy_effect='appearance_star' upgrade_effect='upgrade_effect'>"
                    "<platform texture='towers/t.png' rect='0 0 8 8'/></" +
                    name + ">";
        }
        text += std::string("</") + groups[t] + ">";
    }
    text += "<tower_on_base><level_0><platform texture='towers/t.png' rect='0 0 8 8'/>"
            "</level_0></tower_on_base></towers>"
            "<dead_tower><ruin texture='towers/t.png' rect='0 0 8 8'/></dead_tower></f>";
    return text;
}

} // namespace towerstest
