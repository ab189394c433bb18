// The castle upgrade and spell icons; see UpgradeIcons.h.
#include "shop/UpgradeIcons.h"

#include "Platform.h"
#include "TextConversions.h"
#include "common/DataNumbers.h"
#include "events/Analytics.h"
#include "game/castle/CastleUpgradeLevels.h"
#include "game/magic/MagicDescriptionStorage.h"
#include "interfaces/IStringManager.h"
#include "system/GameState.h"
#include "ui/guiButton.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <algorithm>
#include <string>

namespace
{

// Without a string manager the id itself is returned, so the id text is shown in place of an empty
// string.
std::u16string translate(const std::u16string& id)
{
    Engine::iStringManager* strings = Engine::iStringManager::instance();
    return strings != nullptr ? strings->translate(id) : id;
}

// A price from a level table as whole stars: a negative or broken value in
// the file never pays the player.
int starsOf(float price)
{
    return std::max(datanum::toInt(price), 0);
}

std::u16string decimal(int value)
{
    return utf8ToWide(std::to_string(value));
}

} // namespace

// ---- shared ----

cUpgradeIcon::cUpgradeIcon(int id, const Engine::cXML* node, unsigned type,
                           const std::vector<const char*>& descriptionKeys)
    : guiUnion(id), m_type(type)
{
    // load runs even for a null node, and only the texts below need the node; with a null node the
    // name and the descriptions stay empty.
    load(node);
    if (node == nullptr)
        return;
    m_name = translate(node->getAttribute("name"));
    // The texts keep the order of descriptionKeys, so description i belongs to the i-th key: 4
    // texts for a castle upgrade, 5 for a spell.
    for (const char* key : descriptionKeys)
        m_descriptions.push_back(translate(node->getAttribute(key)));
    m_lockedDescription = translate(node->getAttribute("locked_description"));
}

cUpgradeIcon::~cUpgradeIcon() = default;

int cUpgradeIcon::update(float dt)
{
    const int clicked = guiUnion::update(dt);
    // The flag is set again on every update, so isClicked reports only the current frame's click.
    m_clicked = clicked != 0;
    return m_clicked ? getId() : 0;
}

void cUpgradeIcon::setSelected(bool selected)
{
    showWidget(getChild("selection"), selected);
}

const std::u16string& cUpgradeIcon::getDescription() const
{
    // No texts, as with a null node, gives the shared empty string.
    if (m_descriptions.empty())
        return getLevelUpDescription();
    const int last = static_cast<int>(m_descriptions.size()) - 1;
    // The index is clamped into the texts: a castle level of 5 with 4 texts shows text 3
    // ("description_final"), and a negative index shows text 0.
    return m_descriptions[static_cast<size_t>(std::clamp(descriptionIndex(), 0, last))];
}

const std::u16string& cUpgradeIcon::getLevelUpDescription() const
{
    // A function-local static keeps the returned reference valid after the call.
    static const std::u16string empty;
    return empty;
}

bool cUpgradeIcon::buy()
{
    // canBuy is checked before the price, so a level that is not for sale costs nothing.
    if (g_gameState == nullptr || !canBuy())
        return false;
    const int price = getPrice();
    const int stars = g_gameState->getStars();
    if (stars < price)
        return false;
    // The stars change in memory first, so the one save inside raiseLevelAndSave writes the
    // payment and the level together.
    g_gameState->setStars(stars - price);
    Engine::debugPrint("(II) Stars added: %d", -price);
    raiseLevelAndSave();
    // The caption, the state and the report all read the level after it is raised, so the report
    // carries the new level.
    showLevel();
    showState();
    reportPurchase();
    return true;
}

void cUpgradeIcon::showLevel()
{
    auto* button = dynamic_cast<guiButton*>(getChild("button"));
    guiObject* caption = button != nullptr ? button->getCaption(0) : nullptr;
    const int level = getLevel();
    const int count = getLevelCount();
    if (button != nullptr)
        button->setCaption(decimal(level) + u"/" + decimal(count), 0);
    // Level 2 of 3 shows "2/3" with no tick; at 3 of 3 the caption is still set but hidden, and
    // the tick is shown.
    if (level < count) {
        showWidget(getChild("max_level_tick"), false);
    } else {
        if (caption != nullptr)
            caption->setVisible(false);
        showWidget(getChild("max_level_tick"), true);
    }
}

// ---- castle upgrades ----

unsigned cCastleUpgradeIcon::typeOfTag(const std::u16string& tag)
{
    // The value is returned as it is; the page treats any type of kSlotCount or above as naming no
    // upgrade.
    return static_cast<unsigned>(castleUpgradeTypeFromString(wideToUtf8(tag)));
}

cCastleUpgradeIcon::cCastleUpgradeIcon(int id, const Engine::cXML* node)
    : cUpgradeIcon(id, node, node != nullptr ? typeOfTag(node->getAttribute("tag")) : kOtherType,
                   {"description", "description_1", "description_2", "description_final"})
{
    // The base constructor cannot reach these overrides through a virtual call, so the derived
    // constructor shows the level and the state itself.
    showLevel();
    showState();
}

void cCastleUpgradeIcon::showState()
{
    const sCastleUpgradeDescription& upgrade =
        getCastleUpgradeDescription(static_cast<int>(getType()));
    const bool bought = upgrade.boughtLevel > 0;
    const bool upgradable = upgrade.canUpgrade();
    showWidget(getChild("active_arrows"), bought);
    showWidget(getChild("unactive_arrows"), !bought);
    // The highlight shows and button state 0 is used when the upgrade is bought or can be bought;
    // only an upgrade with neither gets state 1.
    showWidget(getChild("effect"), upgradable || bought);
    if (auto* button = dynamic_cast<guiButton*>(getChild("button")))
        button->setState(upgradable || bought ? 0 : 1);
}

int cCastleUpgradeIcon::getLevel() const
{
    return getCastleUpgradeDescription(static_cast<int>(getType())).boughtLevel;
}

int cCastleUpgradeIcon::getLevelCount() const
{
    return getCastleUpgradeDescription(static_cast<int>(getType())).getLevelCount();
}

int cCastleUpgradeIcon::getPrice() const
{
    const sCastleUpgradeDescription& upgrade =
        getCastleUpgradeDescription(static_cast<int>(getType()));
    // Castle prices are indexed by the next level: with boughtLevel 0, the price of level 1 is
    // read.
    return starsOf(upgrade.prices.get(upgrade.boughtLevel + 1));
}

bool cCastleUpgradeIcon::canBuy() const
{
    return getCastleUpgradeDescription(static_cast<int>(getType())).canUpgrade();
}

int cCastleUpgradeIcon::descriptionIndex() const
{
    // The level indexes the texts directly: level 0 shows "description", level 1 "description_1",
    // and the clamp sends any level past the last text to "description_final".
    return getLevel();
}

void cCastleUpgradeIcon::raiseLevelAndSave()
{
    raiseCastleUpgradeLevel(static_cast<int>(getType()));
}

void cCastleUpgradeIcon::reportPurchase() const
{
    // A type with no name, such as kOtherType, is not reported.
    if (const char* name = castleUpgradeTypeToString(static_cast<int>(getType())))
        reportCastleUpgrade(name, getLevel());
}

// ---- spells ----

unsigned cMagicIcon::typeOfTag(const std::u16string& tag)
{
    return static_cast<unsigned>(magicTypeFromString(wideToUtf8(tag)));
}

cMagicIcon::cMagicIcon(int id, const Engine::cXML* node)
    : cUpgradeIcon(
          id, node, node != nullptr ? typeOfTag(node->getAttribute("tag")) : kOtherType,
          {"description", "description_1", "description_2", "description_3", "description_final"})
{
    // The records keep the level of their last refresh, and a purchase raises
    // the record's level: it must start from the profile's own.
    refreshMagicLevels();
    // Spells have no showState override, so only the level caption is shown.
    showLevel();
}

int cMagicIcon::getLevel() const
{
    const sMagicDescription* spell = getMagicDescription(static_cast<int>(getType()));
    // With no record the level and the count are both 0, so isMaxLevel is true and the page shows
    // neither buy button.
    return spell != nullptr ? spell->level : 0;
}

int cMagicIcon::getLevelCount() const
{
    const sMagicDescription* spell = getMagicDescription(static_cast<int>(getType()));
    return spell != nullptr ? spell->levelCount : 0;
}

int cMagicIcon::getPrice() const
{
    const sMagicDescription* spell = getMagicDescription(static_cast<int>(getType()));
    // Spell prices are indexed by the current level: a spell at level 0 costs price.get(0).
    return spell != nullptr ? starsOf(spell->price.get(spell->level)) : 0;
}

bool cMagicIcon::canBuy() const
{
    const sMagicDescription* spell = getMagicDescription(static_cast<int>(getType()));
    return spell != nullptr && spell->isUnlocked() && spell->level < spell->levelCount;
}

int cMagicIcon::descriptionIndex() const
{
    // Levels 0 and 1 both show "description", and level 2 shows "description_1".
    return std::max(getLevel() - 1, 0);
}

void cMagicIcon::raiseLevelAndSave()
{
    upgradeMagicLevel(static_cast<int>(getType()));
}

void cMagicIcon::reportPurchase() const
{
    const std::string name = magicTypeToString(static_cast<int>(getType()));
    // An empty name, for a type with no spell, is not reported.
    if (!name.empty())
        reportMagicUpgrade(name.c_str(), getLevel());
}
