// Fuzz target: game/castle.xml as XML text. Whatever it holds, the catalogue
// keeps the six upgrade kinds, each at its own index, with at most 32 levels,
// finite values, prices from 0 to the largest a table gives, and a bought
// level held to its ladder.
#include "fuzz/FuzzTarget.h"

#include "common/DataNumbers.h"
#include "game/castle/CastleUpgradeLevels.h"
#include "xml/XML.h"

#include <cmath>
#include <string>

namespace
{

int fuzzCastleUpgrades(const uint8_t* data, size_t size)
{
    Engine::cXML document;
    std::string error;
    document.parse(reinterpret_cast<const char*>(data), size, error);
    loadCastleUpgrades(document);
    for (int type = 0; type < castleUpgradeCount; ++type) {
        const sCastleUpgradeDescription& upgrade = getCastleUpgradeDescription(type);
        if (upgrade.type != type)
            fuzz::fail("upgrade " + std::to_string(type) + " holds another kind");
        const int levels = upgrade.getLevelCount();
        if (levels < 0 || levels > sLevelValues::kMaxLevels || upgrade.prices.count > 32)
            fuzz::fail("a ladder outside 0 to 32 levels");
        if (upgrade.previousUpgrade < 0 || upgrade.previousUpgrade > kNoCastleUpgrade ||
            upgrade.previousUpgrade == type)
            fuzz::fail("a previous upgrade outside the kinds");
        if (upgrade.boughtLevel < 0 || upgrade.boughtLevel > levels)
            fuzz::fail("a bought level outside the ladder");
        for (int level = 0; level <= levels + 1; ++level) {
            if (!std::isfinite(upgrade.skillValues.get(level)))
                fuzz::fail("a value that is not finite");
        }
        upgrade.canUpgrade();
        const int price = upgrade.getNextPrice();
        if (price < 0 || price > datanum::kMaxPrice)
            fuzz::fail("a next price of " + std::to_string(price));
    }
    isAnyCastleUpgradeAvailable();
    getCastleTowerLook();
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("castle_upgrades", fuzzCastleUpgrades)
