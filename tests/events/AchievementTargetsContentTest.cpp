// The shipped achievement targets against what the shipped game lets a
// player reach: the spell upgrades against the spells' levels, the tower
// upgrades against the count over each kind's upgrade tree, the missions
// counted against the missions there are, and the money held in one battle
// against the most a mission pays (its start money, every kill's reward, the
// troops a carrier lets out and the bonuses of waves called early). And the
// stars shop against the stars a player earns without any service: winning
// every mission with three stars and every achievement that can come offline
// pays for everything the shop sells.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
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
    int missions = 0;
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
        ++reach.missions;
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
    ASSERT_GT(reach.missions, 0);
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
    // Every step of a series asks more than the one before.
    const auto rises = [&](const std::string& name) {
        for (int i = 2; i <= 3; ++i)
            EXPECT_GT(target(*achievements, name + std::to_string(i)),
                      target(*achievements, name + std::to_string(i - 1)))
                << name << i << " asks no more than the step before";
    };
    for (const sSeries& s : series) {
        const int most = s.most->at(s.key);
        ASSERT_GT(most, 0) << s.key;
        for (int i = 1; i <= 3; ++i)
            EXPECT_LE(target(*achievements, s.series + std::to_string(i)), most) << s.series << i;
        EXPECT_EQ(target(*achievements, std::string(s.series) + "3"), most) << s.series << "3";
        rises(s.series);
    }
    // The missions won with archers only, each mission once: at most every
    // mission there is.
    for (const char* missions : {"ArchersAgains_"}) {
        for (int i = 1; i <= 3; ++i)
            EXPECT_LE(target(*achievements, missions + std::to_string(i)), reach.missions)
                << missions << i << ": the game has " << reach.missions << " missions";
        EXPECT_EQ(target(*achievements, std::string(missions) + "3"), reach.missions);
        rises(missions);
    }
    int previous = 0;
    for (const char* money : {"MoneyCant", "MoneyCant2", "MoneyCant3"}) {
        const int sum = target(*achievements, money);
        EXPECT_GT(sum, previous) << money << " asks more than the one before";
        EXPECT_LE(sum, reach.money) << money << ": no mission pays that much";
        previous = sum;
    }
}

// The stars a node's sub-levels cost in the shop: each purchase pays the entry
// after the node's level (wrapping round a short list); a root starts at its
// first sub-level, which comes with the tower, a branch at none.
int treePrice(const XmlNode& node, bool root)
{
    std::vector<int> prices;
    if (const auto it = node.attributes.find("price_shop"); it != node.attributes.end()) {
        std::istringstream words(it->second);
        for (int price = 0; words >> price;)
            prices.push_back(price);
    }
    const int last = static_cast<int>(number(node, "sub_levels", 3)) - 1;
    int total = 0;
    for (int level = root ? 0 : -1; level < last && !prices.empty(); ++level)
        total += prices[static_cast<size_t>(level + 1) % prices.size()];
    for (const auto& child : node.children)
        if (child->name == "node")
            total += treePrice(*child, false);
    return total;
}

// Sums the "price" of the level elements below a parent, the top one left
// out when it is sold from the level before (the spells start at level 1).
int levelPrices(const XmlNode& levels, bool skipTop)
{
    int total = 0;
    const size_t count = levels.children.size() - (skipTop && !levels.children.empty() ? 1 : 0);
    for (size_t i = 0; i < count; ++i)
        total += static_cast<int>(number(*levels.children[i], "price"));
    return total;
}

struct sShop {
    int towers = 0;
    int spells = 0;
    int castle = 0;
    int total() const { return towers + spells + castle; }
};

// Everything the stars shop sells: the four kinds' trees, the spells from
// their first level to their top, every castle upgrade.
sShop shippedShop()
{
    sShop shop;
    const auto hierarchy = loadData("game/towers_hierarchy.xml");
    const auto& towers = hierarchy->child("towers")->children;
    for (size_t kind = 0; kind < std::min<size_t>(towers.size(), 4); ++kind)
        shop.towers += treePrice(*towers[kind], true);
    const auto magic = loadData("game/magic.xml");
    for (const auto& spell : magic->child("description")->children)
        if (const XmlNode* levels = spell->child("levels"))
            shop.spells += levelPrices(*levels, true);
    const auto castle = loadData("game/castle.xml");
    for (const auto& upgrade : castle->child("description")->children)
        if (const XmlNode* levels = upgrade->child("levels"))
            shop.castle += levelPrices(*levels, false);
    return shop;
}

// The achievements whose rules count what a player does alone: the battles,
// the shop, the spells and the credits. The rest wait for a service (the
// tournaments, friends, posts), for a platform feature this one lacks, or
// for a rule nothing on this platform drives; a world's medals count when
// the world has missions.
bool completesOffline(const std::string& name)
{
    static const std::vector<std::string> prefixes = {
        "ArchersAgains_", "Exercise_",   "GreatMilitaryLeader", "Sniper_",           "Firebug_",
        "Artillerist_",   "BattleMage_", "meteor_usage",        "resurection_usage", "heal_usage",
        "freeze_usage",   "upgrade_",    "great_mage",          "goblin_roast",      "hot_job",
        "ThatsUs"};
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& prefix) { return name.rfind(prefix, 0) == 0; });
}

struct sEarnings {
    int missions = 0;
    int achievements = 0;
    int total() const { return missions + achievements; }
};

sEarnings offlineStars()
{
    sEarnings earned;
    const auto settings = loadData("common/app_settings.xml");
    int perMission = 0;
    std::istringstream parts(settings->attributes.at("money_finish"));
    for (int part = 0; parts >> part;)
        perMission += part;
    const auto descriptions = loadData("game/briefing/mission_descriptions.xml");
    std::set<std::string> worldsWithMissions;
    for (const auto& mission : descriptions->child("missions")->children) {
        earned.missions += perMission;
        worldsWithMissions.insert(mission->attributes.at("level_type"));
    }
    std::set<std::string> medals;
    const auto worlds = loadData("missionselector/world_types.xml");
    for (const auto& world : worlds->children)
        if (const XmlNode* names = world->child("achievements"))
            if (worldsWithMissions.count(world->attributes.at("name")) != 0)
                for (const auto& [medal, name] : names->attributes)
                    medals.insert(name);
    const auto achievements = loadData("game/achievements.xml");
    for (const auto& achievement : achievements->children)
        if (achievement->attributes.at("reward_type") == "stars" &&
            (completesOffline(achievement->name) || medals.count(achievement->name) != 0))
            earned.achievements += static_cast<int>(number(*achievement, "amount"));
    return earned;
}

TEST(AchievementTargetsContent, TheStarsEarnedOfflinePayForTheWholeShop)
{
    const sShop shop = shippedShop();
    ASSERT_GT(shop.towers, 0);
    ASSERT_GT(shop.spells, 0);
    ASSERT_GT(shop.castle, 0);
    const sEarnings earned = offlineStars();
    ASSERT_GT(earned.missions, 0);
    ASSERT_GT(earned.achievements, 0);
    EXPECT_GE(earned.total(), shop.total())
        << "missions pay " << earned.missions << " and achievements " << earned.achievements
        << " stars; the towers cost " << shop.towers << ", the spells " << shop.spells
        << " and the castle " << shop.castle;
}

} // namespace
