// Fuzz target: the spells' balance game/magic.xml as XML text. Whatever it
// holds, the catalogue keeps the four spells at their types; a spell's level
// stays inside its tables, its values are finite, its prices lie from 0 to
// the largest a table gives and its cooldown reset price is not negative.
#include "fuzz/FuzzTarget.h"

#include "common/DataNumbers.h"
#include "game/magic/MagicDescriptionStorage.h"
#include "xml/XML.h"

#include <cmath>
#include <string>

namespace
{

int fuzzMagicFile(const uint8_t* data, size_t size)
{
    Engine::cXML document;
    std::string error;
    document.parse(reinterpret_cast<const char*>(data), size, error);
    loadMagicDescriptionsFrom(&document);
    const std::vector<sMagicDescription>& spells = getMagicCatalogue();
    if (spells.size() != size_t(kMagicTypeCount))
        fuzz::fail("a catalogue of " + std::to_string(spells.size()) + " spells");
    for (int type = 0; type < kMagicTypeCount && type < int(spells.size()); ++type) {
        const sMagicDescription& spell = spells[size_t(type)];
        const std::string name = magicTypeToString(type);
        if (spell.type != type)
            fuzz::fail("spell " + name + " holds another type");
        const int level = spell.tableLevel();
        if (level < 1 || level > sLevelValues::kMaxLevels)
            fuzz::fail("spell " + name + " is read at level " + std::to_string(level));
        if (spell.cooldownResetPrice < 0)
            fuzz::fail("spell " + name + " has a negative cooldown reset price");
        if (!std::isfinite(spell.getCooldown()))
            fuzz::fail("spell " + name + " has a cooldown that is not finite");
        for (int table = -1; table <= 4; ++table) {
            if (!std::isfinite(spell.getEffect(table)))
                fuzz::fail("spell " + name + " has an effect that is not finite");
        }
        for (int at = 0; at <= sLevelValues::kMaxLevels + 1; ++at) {
            const float price = spell.price.get(at);
            if (!(price >= 0.0f && price <= float(datanum::kMaxPrice)))
                fuzz::fail("spell " + name + " has a price of " + std::to_string(price));
        }
    }
    (void)isAnyMagicUpgradeAvailable();
    forgetMagicDescriptions();
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("magic_file", fuzzMagicFile)
