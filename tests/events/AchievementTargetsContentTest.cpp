// The shipped achievement targets against what the shipped game lets a
// player reach: the spell upgrades against the spells' levels, the tower
// upgrades against the count over each kind's upgrade tree, and the money
// held in one battle against the most a mission pays (its start money, every
// kill's reward, the troops a carrier lets out and the bonuses of waves
// called early).
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace contenttest;

const std::filesystem::path kTargetsData = std::filesystem::path(zdtest::sourceDir()) / "data";

std::unique_ptr<XmlNode> loadData(const std::string& name)
{
    return parseXml(readBytes(kTargetsData / name));
}

double number(const XmlNode& node, const std::string& attribute, double fallback = 0.0)
{
    const auto it = node.attributes.find(attribute);
    return it == node.attributes.end() || it->second.empty() ? fallback : std::stod(it->second);
}

// The most upgrades a spell's rule counts: its level minus one.
int spellUpgradesAtMost(const XmlNode& spell)
{
    const XmlNode* levels = spell.child("levels");
    return levels != nullptr ? static_cast<int>(levels->children.size()) - 1 : 0;
}

// The rule's count over a tree bought whole: the sub-levels of every node,
// less the root's first one, which comes with the tower.
int treeCount(const XmlNode& node)
{
    int count = static_cast<int>(number(node, "sub_levels"));
    for (const auto& child : node.children)
        if (child->name == "node")
            count += treeCount(*child);
    return count;
}

// The most gold a mission can put in the player's hands.
double missionMoneyAtMost(const XmlNode& level, const XmlNode& units, double earlyCallCoefficient)
{
    std::map<std::string, double> unitMoney;
    for (const auto& unit : units.children)
        unitMoney[unit->name] = number(*unit, "money");
    // A carrier's troops walk on when it falls, each paying its own reward.
    auto killMoney = [&](const std::string& name) {
        double money = unitMoney[name];
        for (const auto& unit : units.children)
            if (unit->name == name)
                if (const XmlNode* troops = unit->child("troop_carrier"))
                    money +=
                        number(*troops, "count") * unitMoney[troops->attributes.at("contain_id")];
        return money;
    };
    double total = number(level, "money_start");
    const XmlNode* waves = level.child("waves");
    if (waves == nullptr)
        return total;
    for (size_t w = 0; w < waves->children.size(); ++w) {
        const XmlNode* enemies = waves->children[w]->child("enemies");
        if (enemies == nullptr)
            continue;
        double weight = 0.0;
        for (const auto& group : enemies->children) {
            const double count = number(*group, "count");
            const double factor = number(*group, "factor_money", 1.0);
            weight += count * factor;
            // A factor below 1 leaves the unit's own reward.
            total += count * killMoney(group->attributes.at("enemy_id")) * std::max(factor, 1.0);
        }
        // Every wave but the last can be called early.
        if (w + 1 < waves->children.size())
            total += weight * earlyCallCoefficient;
    }
    return total;
}

struct sReach {
    std::map<std::string, int> spellUpgrades;
    std::map<std::string, int> towerUpgrades;
    double money = 0.0;
};

sReach shippedReach()
{
    sReach reach;
    const auto magic = loadData("game/magic.xml");
    for (const auto& spell : magic->child("description")->children)
        reach.spellUpgrades[spell->attributes.at("id")] = spellUpgradesAtMost(*spell);
    const auto hierarchy = loadData("game/towers_hierarchy.xml");
    for (const auto& tower : hierarchy->child("towers")->children)
        reach.towerUpgrades[tower->attributes.at("tower_name")] = treeCount(*tower) - 1;

    const auto settings = loadData("common/app_settings.xml");
    const double earlyCall = number(*settings, "invoke_next_wave_money_coeficient", 1.0);
    const auto units = loadData("game/units.xml");
    const auto descriptions = loadData("game/briefing/mission_descriptions.xml");
    for (const auto& mission : descriptions->child("missions")->children) {
        const auto level = loadData("game/worlds/" + mission->name + ".xml");
        reach.money = std::max(reach.money, missionMoneyAtMost(*level, *units, earlyCall));
    }
    return reach;
}

int target(const XmlNode& achievements, const std::string& name)
{
    const XmlNode* achievement = achievements.child(name);
    return achievement != nullptr ? std::stoi(achievement->attributes.at("key_value")) : -1;
}

TEST(AchievementTargetsContent, EveryTargetIsWithinWhatTheShippedGameAllows)
{
    const sReach reach = shippedReach();
    ASSERT_EQ(reach.spellUpgrades.size(), 4u);
    ASSERT_GE(reach.towerUpgrades.size(), 4u);
    ASSERT_GT(reach.money, 0.0);
    const auto achievements = loadData("game/achievements.xml");

    // Each series of three ends at the full count: its last target is the most
    // the rule can reach, so that "great_mage" and the masters' achievements,
    // which wait for the last ones, can come.
    // A series (its name less the number) with the rule's most, by its key.
    struct sSeries {
        const char* series;
        const std::map<std::string, int>* most;
        const char* key;
    };
    const std::vector<sSeries> series = {
        {"upgrade_freeze_", &reach.spellUpgrades, "freeze"},
        {"upgrade_resurection_", &reach.spellUpgrades, "resurrection"},
        {"upgrade_repair_", &reach.spellUpgrades, "repair"},
        {"upgrade_meteor_", &reach.spellUpgrades, "meteor"},
        {"Sniper_", &reach.towerUpgrades, "archer"},
        {"Firebug_", &reach.towerUpgrades, "flame"},
        {"Artillerist_", &reach.towerUpgrades, "balista"},
        {"BattleMage_", &reach.towerUpgrades, "mage"}};
    for (const sSeries& s : series) {
        const int most = s.most->at(s.key);
        ASSERT_GT(most, 0) << s.key;
        for (int i = 1; i <= 3; ++i)
            EXPECT_LE(target(*achievements, s.series + std::to_string(i)), most) << s.series << i;
        EXPECT_EQ(target(*achievements, std::string(s.series) + "3"), most) << s.series << "3";
    }
    int previous = 0;
    for (const char* money : {"MoneyCant", "MoneyCant2", "MoneyCant3"}) {
        const int sum = target(*achievements, money);
        EXPECT_GT(sum, previous) << money << " asks more than the one before";
        EXPECT_LE(sum, reach.money) << money << ": no mission pays that much";
        previous = sum;
    }
}

} // namespace
