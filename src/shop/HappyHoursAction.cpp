// Happy hours: its lifecycle, the reward and its texts (see HappyHoursAction.h).
#include "shop/HappyHoursAction.h"

#include "Conversions.h"
#include "Platform.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "game/castle/CastleUpgradeLevels.h"
#include "game/magic/MagicDescriptionStorage.h"
#include "math/Random.h"
#include "shop/PurchaseCatalog.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "xml/XML.h"

#include <climits>
#include <cmath>

// The characters that roundPriceText accepts as the start of a price number.
const std::u16string priceDigits = utf8ToWide("0123456789.");

namespace
{

constexpr int kActiveKey = 19;
constexpr int kCountDownKey = 20;
constexpr int kBonusTypeKey = 51;
constexpr int kBonusSubtypeKey = 52;
constexpr int kStartedAfterKey = 53;

bool canBuyCastleUpgrade(int type)
{
    return type >= 0 && type < castleUpgradeCount && getCastleUpgradeDescription(type).canUpgrade();
}

bool canUpgradeSpell(int type)
{
    const sMagicDescription* spell = getMagicDescription(type);
    return spell != nullptr && spell->level < spell->levelCount;
}

bool anyCastleUpgrade()
{
    for (int type = 0; type < castleUpgradeCount; ++type)
        if (canBuyCastleUpgrade(type))
            return true;
    return false;
}

bool anySpellUpgrade()
{
    for (int type = 0; type < kMagicTypeCount; ++type)
        if (canUpgradeSpell(type))
            return true;
    return false;
}

std::string firstWord(const Engine::cXML* element, const char* attribute)
{
    std::string word;
    fromWString(word, element->getAttribute(attribute));
    return word;
}

} // namespace

cHappyHoursAction::cHappyHoursAction()
{
    addTransactionObserver(this);
}

cHappyHoursAction::~cHappyHoursAction()
{
    removeTransactionObserver(this);
}

void cHappyHoursAction::configure(const Engine::cXML* settings)
{
    Engine::cXML* element = nullptr;
    // Commas, tabs, line breaks and spaces all separate missions, and empty pieces are dropped;
    // for example, "m1, m2,,m3" gives m1, m2 and m3.
    if (settings != nullptr && settings->getChild("condition", element)) {
        std::string list = wideToUtf8(element->getAttribute("missions"));
        for (char& c : list)
            if (c == ',' || c == '\t' || c == '\n' || c == '\r')
                c = ' ';
        m_missions.clear();
        for (size_t at = 0; at < list.size();) {
            const size_t end = std::min(list.find(' ', at), list.size());
            if (end > at)
                m_missions.push_back(list.substr(at, end - at));
            at = end + 1;
        }
    }
    if (settings != nullptr && settings->getChild("action", element)) {
        float percent = static_cast<float>(m_percent);
        fromWString(percent, element->getAttribute("percent"));
        // The percent is capped at 1000000 while still a float, so the cast to int cannot
        // overflow.
        m_percent = static_cast<int>(std::min(percent, 1000000.0f));
        fromWString(m_time, element->getAttribute("time"));
        m_productKey = firstWord(element, "purchase_key");
        m_economyProductKey = firstWord(element, "economy_purchase_key");
        m_timerValue = element->getAttribute("timer_text");
        // The buy rows resolve their keys through the payments group: so does
        // the action, or its own product would never match.
        if (g_purchaseCatalog != nullptr) {
            // The product keys are resolved before load(), so onTransaction compares purchases
            // against the resolved keys from the start.
            m_productKey = g_purchaseCatalog->resolveKey(m_productKey, getPaymentsGroup());
            m_economyProductKey =
                g_purchaseCatalog->resolveKey(m_economyProductKey, getPaymentsGroup());
        }
    }
    load();
}

void cHappyHoursAction::update()
{
    // While active, the action only waits for its countdown to end.
    if (m_active) {
        if (m_countDown.getTimeLeft() <= 0.0f)
            stop();
        return;
    }
    if (g_gameState == nullptr)
        return;
    // Once after each listed mission that was won.
    const std::string& mission = g_gameState->getMissionName();
    // The action starts at most once per listed mission, and only when that mission's state value
    // is at least 3 (it reads as 1 when unset).
    if (!isMissionListed(mission) ||
        g_gameState->getInt(formatStateKeyString(kMissionState, mission).c_str(), 1) < 3)
        return;
    const std::string startedKey = formatStateKeyString(kStartedAfterKey, mission);
    if (g_gameState->getInt(startedKey.c_str(), 0) != 0)
        return;
    // The per-mission flag is written before start(), so the game save inside start() keeps it.
    g_gameState->setInt(startedKey.c_str(), 1);
    start();
}

void cHappyHoursAction::start()
{
    cBonusActionBase::start();
    m_countDown.start(m_time);
    // The bonus is chosen before saving, so SaveGame keeps it together with the active flag and
    // the finish time.
    ensureBonus();
    save();
    if (g_gameState != nullptr)
        g_gameState->SaveGame();
    reportStart("happy_hours");
}

void cHappyHoursAction::stop()
{
    cBonusActionBase::stop();
    save();
    if (g_gameState != nullptr)
        g_gameState->SaveGame();
}

void cHappyHoursAction::save()
{
    if (g_gameState == nullptr)
        return;
    g_gameState->setInt(getStateKey(kActiveKey), m_active ? 1 : 0);
    saveFinishTime(getStateKey(kCountDownKey), m_countDown.getFinishTime());
}

void cHappyHoursAction::load()
{
    if (g_gameState == nullptr)
        return;
    m_active = g_gameState->getInt(getStateKey(kActiveKey), 0) != 0;
    restoreCountDown(m_countDown, loadFinishTime(getStateKey(kCountDownKey), 0.0));
}

void cHappyHoursAction::onTransaction(const std::string& purchaseKey)
{
    // Rewards are given only while active, and only for the action's own resolved product key.
    if (!m_active || purchaseKey != m_productKey || g_gameState == nullptr)
        return;
    const auto [type, subtype] = getBonus();
    // The reward is dropped in memory first, so that the one save below keeps
    // the raised level and the dropped reward together.
    g_gameState->setInt(getStateKey(kBonusTypeKey), kNoBonus);
    switch (type) {
    case kCastleBonus:
        raiseCastleUpgradeLevel(subtype);
        break;
    // A spell that can no longer be raised gets no reward, but the cleared bonus is still saved.
    case kSpellBonus:
        if (canUpgradeSpell(subtype))
            upgradeMagicLevel(subtype);
        else
            g_gameState->SaveGame();
        break;
    case kNoAdsBonus:
        g_gameState->setInt(getStateKey(kAdsDisabled), 1);
        g_gameState->SaveGame();
        break;
    default:
        g_gameState->SaveGame();
        break;
    }
    Engine::traceEvent("action", "reward " + std::to_string(type) + " " + std::to_string(subtype));
    // With the bonus type now cleared, ensureBonus draws the reward for the next purchase.
    ensureBonus();
}

void cHappyHoursAction::setBonus(int type, int subtype)
{
    if (g_gameState == nullptr)
        return;
    g_gameState->setInt(getStateKey(kBonusSubtypeKey), subtype);
    g_gameState->setInt(getStateKey(kBonusTypeKey), type);
}

int cHappyHoursAction::chooseBonusType() const
{
    const bool castle = anyCastleUpgrade();
    const bool spell = anySpellUpgrade();
    // If only one kind of upgrade is possible, that kind is the bonus without a draw; if neither
    // is, there is no bonus. With both possible, draws of kNoAdsBonus are repeated while ads are
    // already off.
    if (!castle || !spell)
        return castle ? kCastleBonus : spell ? kSpellBonus : kNoBonus;
    for (;;) {
        const int drawn = Engine::randomInt(0, 3);
        // The removal of ads only while there are ads to remove.
        if (drawn != kNoAdsBonus || isAdsEnabled())
            return drawn;
    }
}

int cHappyHoursAction::chooseCastleUpgrade() const
{
    if (!anyCastleUpgrade())
        return kNoCastleUpgrade;
    // anyCastleUpgrade has just found a buyable type, so the draws repeat until one lands on a
    // buyable type.
    for (;;) {
        const int drawn = Engine::randomInt(0, castleUpgradeCount);
        if (canBuyCastleUpgrade(drawn))
            return drawn;
    }
}

int cHappyHoursAction::chooseMagic() const
{
    // Returns kMagicTypeCount when no spell can be raised.
    if (!anySpellUpgrade())
        return kMagicTypeCount;
    for (;;) {
        const int drawn = Engine::randomInt(0, kMagicTypeCount);
        if (canUpgradeSpell(drawn))
            return drawn;
    }
}

void cHappyHoursAction::ensureBonus()
{
    // A stored spell bonus that can no longer be raised, or a no-ads bonus with ads already off,
    // is reset, and resetBonus draws again. A castle bonus that can no longer be bought is
    // cleared, and the loop's next round draws in its first branch. A drawn type outside the three
    // kinds stores nothing.
    while (g_gameState != nullptr) {
        const int type = g_gameState->getInt(getStateKey(kBonusTypeKey), kNoBonus);
        const int subtype = g_gameState->getInt(getStateKey(kBonusSubtypeKey), 0);
        switch (type) {
        case kNoBonus:
            switch (chooseBonusType()) {
            case kCastleBonus:
                setBonus(kCastleBonus, chooseCastleUpgrade());
                break;
            case kSpellBonus:
                setBonus(kSpellBonus, chooseMagic());
                break;
            case kNoAdsBonus:
                setBonus(kNoAdsBonus, 0);
                break;
            default:
                break;
            }
            return;
        case kSpellBonus:
            if (!canUpgradeSpell(subtype))
                resetBonus();
            return;
        case kNoAdsBonus:
            if (!isAdsEnabled())
                resetBonus();
            return;
        case kCastleBonus:
            if (canBuyCastleUpgrade(subtype))
                return;
            // Drawn again from the start: the next round takes the first branch.
            g_gameState->setInt(getStateKey(kBonusTypeKey), kNoBonus);
            break;
        default:
            return;
        }
    }
}

void cHappyHoursAction::resetBonus()
{
    if (g_gameState != nullptr)
        g_gameState->setInt(getStateKey(kBonusTypeKey), kNoBonus);
    ensureBonus();
}

std::pair<int, int> cHappyHoursAction::getBonus()
{
    // The stored bonus is checked and redrawn first, so callers get one that ensureBonus accepts.
    ensureBonus();
    if (g_gameState == nullptr)
        return {kNoBonus, 0};
    return {g_gameState->getInt(getStateKey(kBonusTypeKey), kNoBonus),
            g_gameState->getInt(getStateKey(kBonusSubtypeKey), 0)};
}

bool cHappyHoursAction::isMissionListed(const std::string& mission) const
{
    for (const std::string& listed : m_missions)
        if (listed == mission)
            return true;
    return false;
}

std::u16string cHappyHoursAction::getTimerText(const std::u16string& format) const
{
    // Returns empty text when the format has no "%s". Otherwise "%s" becomes the time left and
    // "%d" the configured timer_text.
    if (format.find(u"%s") == std::u16string::npos)
        return {};
    const std::u16string text = replaceFirst(format, u"%s", m_countDown.getTimeLeftText());
    return replaceFirst(text, u"%d", m_timerValue);
}

std::u16string cHappyHoursAction::getEconomyText() const
{
    if (g_purchaseCatalog == nullptr)
        return {};
    return roundPriceText(
        g_purchaseCatalog->getProductWithBonus(m_economyProductKey).m_displayPrice);
}

std::u16string cHappyHoursAction::roundPriceText(const std::u16string& price)
{
    // Example: "$4.99 USD" gives the number "4.99" starting at index 1, which rounds up to 5 and
    // yields "$5 USD". Text without a digit or point gives an empty string.
    const size_t begin = price.find_first_of(priceDigits);
    if (begin == std::u16string::npos)
        return {};
    // The number runs over the digits and its one decimal point.
    size_t end = begin;
    bool point = false;
    while (end < price.size() &&
           ((price[end] >= u'0' && price[end] <= u'9') || (price[end] == u'.' && !point))) {
        point = point || price[end] == u'.';
        ++end;
    }
    float value = -1.0f;
    fromWString(value, std::u16string_view(price).substr(begin, end - begin));
    // This check also rejects NaN and text that did not parse, since value then keeps its -1.
    if (!(value >= 0.0f))
        return {};
    // The value is capped at INT_MAX before the cast, so a very large price cannot overflow
    // int32_t.
    const double rounded = std::min(std::ceil(static_cast<double>(value)), double(INT_MAX));
    return price.substr(0, begin) + intToWide(static_cast<int32_t>(rounded)) + price.substr(end);
}

cBonusActionBase* createHappyHoursAction()
{
    // The caller owns the new action. Its constructor registers it for transactions and its
    // destructor unregisters it.
    return new cHappyHoursAction();
}
