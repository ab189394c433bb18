// The castle upgrades catalogue (see CastleUpgradeLevels.h).
#include "game/castle/CastleUpgradeLevels.h"

#include "Platform.h"
#include "TextConversions.h"
#include "common/DataNumbers.h"
#include "interfaces/IResourceManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "xml/XML.h"

#include <algorithm>

namespace
{

// Indexed by upgrade type: castleUpgradeTypeFromString and castleUpgradeTypeToString both go
// through this table, so its order fixes each kind's number in the catalogue and in its profile
// key.
constexpr const char* kNames[castleUpgradeCount] = {
    "experience_bonus", "reduce_damage",       "stockade",
    "new_wave_bonus",   "tower_on_base_bonus", "tower_on_field_bonus",
};

// Until loaded is set, the first lookup through ensureLoaded reads the file; after that the
// catalogue is kept for the rest of the process.
struct sCatalogue {
    bool loaded = false;
    std::array<sCastleUpgradeDescription, castleUpgradeCount> upgrades{};
};

sCatalogue& catalogue()
{
    static sCatalogue instance;
    return instance;
}

std::string levelKey(int type)
{
    // Each kind has a profile key of its own, so bought levels are stored per kind.
    return formatStateKeyInt(kCastleUpgradeLevel, type);
}

void ensureLoaded()
{
    if (!catalogue().loaded)
        loadCastleUpgrades();
}

// The profile's level of the kind, held to its ladder.
int readBoughtLevel(const sCastleUpgradeDescription& upgrade)
{
    // Without a game state every kind reads as unbought.
    if (g_gameState == nullptr)
        return 0;
    const int level = g_gameState->getInt(levelKey(upgrade.type).c_str(), 0);
    // A stored level outside the ladder is pulled back into it: 7 on a ladder of 3 levels reads as
    // 3, and -1 reads as 0.
    return std::clamp(level, 0, upgrade.getLevelCount());
}

} // namespace

int sCastleUpgradeDescription::getNextPrice() const
{
    // The price is the one at the level the next purchase reaches. With 2 of 3 levels bought it
    // reads prices at 3; with all bought it gives 0.
    return boughtLevel < getLevelCount() ? datanum::toInt(prices.get(boughtLevel + 1)) : 0;
}

bool sCastleUpgradeDescription::canUpgrade() const
{
    // A kind with a prerequisite stays locked until at least one level of that prerequisite is
    // bought.
    const bool previousBought = previousUpgrade == kNoCastleUpgrade ||
                                getCastleUpgradeDescription(previousUpgrade).boughtLevel > 0;
    return previousBought && boughtLevel < getLevelCount();
}

const sCastleUpgradeDescription& getCastleUpgradeDescription(int type)
{
    // Types outside the catalogue get a default description, so no lookup fails.
    static const sCastleUpgradeDescription none;
    if (type < 0 || type >= castleUpgradeCount)
        return none;
    ensureLoaded();
    sCastleUpgradeDescription& upgrade = catalogue().upgrades[static_cast<size_t>(type)];
    // The bought level is reread from the profile on every lookup and written into the shared
    // cached entry, so a raise or reset shows up at the next call.
    upgrade.boughtLevel = readBoughtLevel(upgrade);
    return upgrade;
}

float getCastleUpgradeValue(int type)
{
    return getCastleUpgradeDescription(type).getValue();
}

bool isAnyCastleUpgradeAvailable()
{
    // Stops at the first kind that can be bought.
    for (int type = 0; type < castleUpgradeCount; ++type) {
        if (getCastleUpgradeDescription(type).canUpgrade())
            return true;
    }
    return false;
}

void raiseCastleUpgradeLevel(int type)
{
    if (g_gameState == nullptr || type < 0 || type >= castleUpgradeCount)
        return;
    const sCastleUpgradeDescription& upgrade = getCastleUpgradeDescription(type);
    // At the top of the ladder nothing is stored or saved.
    if (upgrade.boughtLevel >= upgrade.getLevelCount())
        return;
    g_gameState->setInt(levelKey(type).c_str(), upgrade.boughtLevel + 1);
    // The profile is saved at once; the next description lookup reads the raised level.
    g_gameState->SaveGame();
}

void resetCastleUpgrades()
{
    if (g_gameState != nullptr) {
        for (int upgrade = 0; upgrade < castleUpgradeCount; ++upgrade)
            g_gameState->setInt(levelKey(upgrade).c_str(), 0);
    }
    // Reloading also re-marks the catalogue as loaded, so zeroed levels and fresh descriptions are
    // seen together.
    loadCastleUpgrades();
}

void loadCastleUpgrades()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document = resources != nullptr ? resources->getXML(castleUpgradesPath) : nullptr;
    if (document == nullptr) {
        Engine::debugPrint("(EE) %s cannot be read: the castle has no upgrades.",
                           castleUpgradesPath);
        // Loading from an empty document still marks the catalogue loaded, with every kind typed
        // but priceless, so the missing file is not retried on each lookup.
        loadCastleUpgrades(Engine::cXML());
        return;
    }
    loadCastleUpgrades(*document);
    Engine::releaseXml(document);
}

void loadCastleUpgrades(const Engine::cXML& document)
{
    sCatalogue& loaded = catalogue();
    // The old catalogue is cleared first, and the types are set before parsing, so kinds the file
    // leaves out still carry their own type.
    loaded = sCatalogue{};
    loaded.loaded = true;
    for (int type = 0; type < castleUpgradeCount; ++type)
        loaded.upgrades[static_cast<size_t>(type)].type = type;
    std::array<bool, castleUpgradeCount> seen{};
    Engine::cXML* description = nullptr;
    if (!document.getChild("description", description)) {
        Engine::debugPrint("(EE) %s has no \"description\": the castle has no upgrades.",
                           castleUpgradesPath);
        return;
    }
    Engine::cXML* element = nullptr;
    std::string elementName;
    for (unsigned i = 0; description->getChildAt(i, element, &elementName); ++i) {
        const std::string name = wideToUtf8(element->getAttribute("upgrade_type"));
        const int type = castleUpgradeTypeFromString(name);
        // An unknown name is skipped, and for a kind listed twice only the first listing is kept.
        if (type == kNoCastleUpgrade || seen[static_cast<size_t>(type)]) {
            Engine::debugPrint("(WW) %s: upgrade \"%s\" of <%s> is %s; it is left out.",
                               castleUpgradesPath, name.c_str(), elementName.c_str(),
                               type == kNoCastleUpgrade ? "unknown" : "listed twice");
            continue;
        }
        seen[static_cast<size_t>(type)] = true;
        sCastleUpgradeDescription& upgrade = loaded.upgrades[static_cast<size_t>(type)];
        const std::string previous = wideToUtf8(element->getAttribute("previous_upgrade"));
        // A previous_upgrade name that matches no kind comes back as kNoCastleUpgrade, so that
        // kind has no prerequisite.
        upgrade.previousUpgrade =
            previous.empty() ? kNoCastleUpgrade : castleUpgradeTypeFromString(previous);
        // A kind that waits for itself could never be bought.
        if (upgrade.previousUpgrade == type)
            upgrade.previousUpgrade = kNoCastleUpgrade;
        upgrade.prices.loadPrices(element, "price");
        upgrade.skillValues.load(element, "skill_property");
    }
}

const char* castleUpgradeTypeToString(int type)
{
    // Gives nullptr outside the catalogue instead of reading past the table.
    return type >= 0 && type < castleUpgradeCount ? kNames[type] : nullptr;
}

int castleUpgradeTypeFromString(const std::string& name)
{
    for (int type = 0; type < castleUpgradeCount; ++type) {
        if (name == kNames[type])
            return type;
    }
    return kNoCastleUpgrade;
}

const char* getCastleTowerLook()
{
    static constexpr const char* kLooks[] = {"level_0", "level_1", "level_2"};
    int bought = 0;
    // The look counts how many of the two tower upgrades have at least one level: none gives
    // "level_0", one gives "level_1", both give "level_2".
    for (const int type : {kTowerOnBaseBonus, kTowerOnFieldBonus}) {
        if (getCastleUpgradeDescription(type).boughtLevel > 0)
            ++bought;
    }
    return kLooks[bought];
}
