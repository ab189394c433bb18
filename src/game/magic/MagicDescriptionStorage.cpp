// The spells' catalogue (see MagicDescriptionStorage.h).
#include "game/magic/MagicDescriptionStorage.h"

#include "Platform.h"
#include "common/DataNumbers.h"
#include "events/AchievementRules.h"
#include "game/magic/MagicAttributes.h"
#include "interfaces/IResourceManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "xml/XML.h"

#include <algorithm>

namespace
{

// The index is the eMagicType value; magicTypeFromString and magicTypeToString both rely on this
// order.
constexpr std::array<const char*, kMagicTypeCount> kNames = {"meteor", "resurrection", "freeze",
                                                             "repair"};

// The keys of the effect tables, by type and table.
constexpr std::array<std::array<const char*, 4>, kMagicTypeCount> kEffectKeys = {{
    {"explosion_damage", "radius", "burning_area_damage", "burning_area_time"},
    {"tower_health_percent", "castle_health_percent", "immortal_time", nullptr},
    {"slow_coefficient", "time", "damage", nullptr},
    {"repair_time", "castle_health_repair", "tower_health_repair", nullptr},
}};

// A profile's spell level past this is never stored.
constexpr int kLevelLimit = 100;

// Function-local static: empty until the first load, and again after forgetMagicDescriptions.
std::vector<sMagicDescription>& catalogue()
{
    static std::vector<sMagicDescription> records;
    return records;
}

// The four records with their types and nothing read.
void resetCatalogue()
{
    // Default records carry kMagicUnknown, so each type is set by hand to keep index equal to type
    // even when the file lacks a spell.
    std::vector<sMagicDescription>& records = catalogue();
    records.assign(kMagicTypeCount, sMagicDescription());
    for (int type = 0; type < kMagicTypeCount; ++type)
        records[static_cast<size_t>(type)].type = type;
}

// Loading always refills the four records, even on a missing file, so a failed read is not retried
// until forgetMagicDescriptions clears them.
std::vector<sMagicDescription>& loadedCatalogue()
{
    if (catalogue().empty())
        loadMagicDescriptions();
    return catalogue();
}

} // namespace

void sLevelValues::load(const Engine::cXML* element, const std::string& name, float low, float high)
{
    // Cleared first so that an early return leaves an empty table, not the previous values.
    values.fill(0.0f);
    count = 0;
    const Engine::cXML* levels = nullptr;
    if (element == nullptr || !element->getChild("levels", levels))
        return;
    const unsigned n = levels->getChildCount();
    // count is already 0 here, so more than 32 entries yield an empty table.
    if (n > static_cast<unsigned>(kMaxLevels))
        return;
    // count is the number of entries, not the highest number: entries numbered 1, 2 and 5 give
    // count 3, so values[4] is filled but get(5) returns 0.
    count = static_cast<int>(n);
    for (const auto& [childName, child] : levels->children()) {
        int number = 0;
        // An absent number stays 0 and the entry is skipped.
        magicxml::read(child.get(), "number", number);
        if (number < 1 || number > kMaxLevels)
            continue;
        // A number out of the table's range counts as no value.
        datanum::read(child->getAttribute(name), values[static_cast<size_t>(number - 1)], low,
                      high);
    }
}

void sLevelValues::loadPrices(const Engine::cXML* element, const std::string& name)
{
    load(element, name, 0.0f, static_cast<float>(datanum::kMaxPrice));
}

float sLevelValues::get(int level) const
{
    // With count 3, get(3) reads values[2] and get(4) returns 0.
    return level >= 1 && level <= count ? values[static_cast<size_t>(level - 1)] : 0.0f;
}

sMagicDescription::sMagicDescription(const Engine::cXML* element)
{
    std::string id;
    id = magicxml::text(element, "id");
    // An unknown id yields kMagicUnknown; loadMagicDescriptionsFrom then drops the record.
    type = magicTypeFromString(id);
    cooldown.load(element, "cooldown");
    price.loadPrices(element, "price");
    const Engine::cXML* levels = nullptr;
    // Counted separately from the tables, so a spell with 40 entries has levelCount 40 but empty
    // tables.
    levelCount =
        element->getChild("levels", levels) ? static_cast<int>(levels->getChildCount()) : 0;
    // Must follow the type and levelCount assignments: the profile key depends on the type, and
    // the clamp depends on levelCount.
    readLevel();
    magicxml::read(element, "cooldown_reset_price", cooldownResetPrice);
    // A negative reset price reads as 0.
    cooldownResetPrice = std::max(cooldownResetPrice, 0);
    for (int table = 0; table < 4; ++table) {
        // A null key leaves that table empty, so getEffect returns 0 for it.
        if (const char* key = effectKey(type, table))
            effects[static_cast<size_t>(table)].load(element, key);
    }
}

void sMagicDescription::readLevel()
{
    level = 1;
    if (type >= 0 && type < kMagicTypeCount && g_gameState != nullptr)
        level = g_gameState->getInt(formatStateKeyInt(kMagicLevel, type).c_str(), 1);
    // The profile is the player's file: a level the table does not have reads
    // the nearest one it has.
    level = std::clamp(level, 1, std::clamp(levelCount, 1, sLevelValues::kMaxLevels));
}

int sMagicDescription::tableLevel() const
{
    // Bounded by cooldown.count rather than levelCount, so the bound is 1 when the tables came out
    // empty.
    return std::clamp(level, 1, std::clamp(cooldown.count, 1, sLevelValues::kMaxLevels));
}

float sMagicDescription::getEffect(int table) const
{
    if (table < 0 || table >= 4)
        return 0.0f;
    return effects[static_cast<size_t>(table)].get(tableLevel());
}

bool sMagicDescription::isUnlocked() const
{
    if (type < 0 || type >= kMagicTypeCount || g_gameState == nullptr)
        return false;
    return g_gameState->isUnlocked(("mission_to_open_" + magicTypeToString(type)).c_str());
}

const char* effectKey(int type, int table)
{
    if (type < 0 || type >= kMagicTypeCount || table < 0 || table >= 4)
        return nullptr;
    return kEffectKeys[static_cast<size_t>(type)][static_cast<size_t>(table)];
}

int magicTypeFromString(const std::string& name)
{
    for (int type = 0; type < kMagicTypeCount; ++type) {
        if (name == kNames[static_cast<size_t>(type)])
            return type;
    }
    return kMagicUnknown;
}

std::string magicTypeToString(int type)
{
    if (type < 0 || type >= kMagicTypeCount) {
        Engine::debugPrint("wrong magic type");
        return std::string();
    }
    return kNames[static_cast<size_t>(type)];
}

void loadMagicDescriptions()
{
    // The document is released after the read; the records copy plain values and keep nothing from
    // it.
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document =
        resources != nullptr ? resources->getXML(kMagicDescriptionPath) : nullptr;
    loadMagicDescriptionsFrom(document);
    if (document != nullptr)
        Engine::releaseXml(document);
}

void loadMagicDescriptionsFrom(const Engine::cXML* root)
{
    // Reset first, so a missing file or section still leaves four typed records with empty tables.
    resetCatalogue();
    const Engine::cXML* description = nullptr;
    if (root == nullptr || !root->getChild("description", description)) {
        Engine::debugPrintString("(EE) " + std::string(kMagicDescriptionPath) +
                                 ": no spell descriptions");
        return;
    }
    std::vector<sMagicDescription>& records = catalogue();
    for (const auto& [childName, child] : description->children()) {
        // A later description of the same type replaces an earlier one.
        sMagicDescription record(child.get());
        if (record.type >= 0 && record.type < kMagicTypeCount)
            records[static_cast<size_t>(record.type)] = record;
    }
}

void forgetMagicDescriptions()
{
    catalogue().clear();
}

void refreshMagicLevels()
{
    for (sMagicDescription& record : catalogue())
        record.readLevel();
}

const std::vector<sMagicDescription>& getMagicCatalogue()
{
    return loadedCatalogue();
}

const sMagicDescription* getMagicDescription(int type)
{
    if (type < 0 || type >= kMagicTypeCount)
        return nullptr;
    return &loadedCatalogue()[static_cast<size_t>(type)];
}

void upgradeMagicLevel(int type)
{
    if (type < 0 || type >= kMagicTypeCount)
        return;
    sMagicDescription& record = loadedCatalogue()[static_cast<size_t>(type)];
    // The level may rise past levelCount up to 100; table lookups still clamp it through
    // tableLevel.
    if (record.level < kLevelLimit)
        ++record.level;
    // Without a profile the raise stays in memory only and is not saved.
    if (g_gameState == nullptr)
        return;
    // Stored before the achievement check, which runs before the save.
    g_gameState->setInt(formatStateKeyInt(kMagicLevel, type).c_str(), record.level);
    checkMagicLevelAchievement(type);
    g_gameState->SaveGame();
}

bool isAnyMagicUpgradeAvailable()
{
    const std::vector<sMagicDescription>& records = loadedCatalogue();
    return std::any_of(records.begin(), records.end(), [](const sMagicDescription& record) {
        // Exact inequality: level 3 of 5 counts as available, and so does level 1 with levelCount
        // 0.
        return record.level != record.levelCount;
    });
}
