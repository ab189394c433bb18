// The base event and the payment of event rewards.
#include "events/EventInfo.h"

#include "events/EventDocuments.h"
#include "events/EventStorage.h"
#include "events/Notification.h"

#include "common/GlobalAccessors.h"
#include "system/GameState.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "xml/XML.h"

#include <algorithm>

namespace
{

// Any integer other than 0 is true; a missing attribute is false.
bool readFlag(const Engine::cXML& element, const char* name)
{
    return readIntAttribute(element, name, 0) != 0;
}

} // namespace

cEventInfo::cEventInfo(int type, const std::string& uniqueName)
    : m_eventType(type), m_uniqueName(uniqueName)
{
}

cEventInfo::cEventInfo(const Engine::cXML& element)
{
    m_eventType = readIntAttribute(element, "event_type", 0);
    // Read as unsigned, so an id can use the whole 32-bit range.
    unsigned int id = 0;
    fromWString(id, element.getAttribute("id"));
    m_id = id;
    m_isOld = readFlag(element, "is_old");
    m_isDone = readFlag(element, "is_done");
    m_uniqueName = readWordAttribute(element, "unique_name");
}

void cEventInfo::save(Engine::cXML& element) const
{
    auto& attributes = element.getAttributes();
    attributes["id"] = toWString(static_cast<unsigned int>(m_id));
    attributes["event_type"] = toWString(m_eventType);
    // Flags are written as "1" or "0", which readFlag reads back as true and false.
    attributes["is_old"] = m_isOld ? u"1" : u"0";
    attributes["unique_name"] = utf8ToWide(m_uniqueName);
    attributes["is_done"] = m_isDone ? u"1" : u"0";
}

void cEventInfo::update(float) {}

void cEventInfo::complete(bool)
{
    // A second call posts nothing, so the store sees each event done only once.
    if (m_isDone)
        return;
    m_isDone = true;
    if (cEventStorage* events = cEventStorage::instance())
        events->postChange(this, kEventDone);
}

void cEventInfo::reactivate()
{
    // The flags are cleared before the platform check, so an event that is not enabled ends up not
    // done and not old, but is never posted.
    m_isDone = false;
    m_isOld = false;
    if (!isEventEnabled(m_eventType, m_uniqueName)) {
        Engine::debugPrint("event not enabled");
        return;
    }
    if (cEventStorage* events = cEventStorage::instance())
        events->postChange(this, kEventAdded);
}

int rewardTypeFromText(const std::string& text)
{
    if (text == "stars")
        return kRewardStars;
    if (text == "coins")
        return kRewardCoins;
    return kRewardNone;
}

int boundedAmount(long long amount)
{
    // The clamp works on long long, so nothing wraps before it: -5 gives 0, and 2000000 gives
    // 1000000.
    return static_cast<int>(std::clamp<long long>(amount, 0, kMaxRewardAmount));
}

void giveEventReward(int rewardType, int amount, bool showPopup)
{
    // Without a game state nothing is paid, stars included.
    if (amount <= 0 || g_gameState == nullptr)
        return;
    int popup = kNoPopupId;
    if (rewardType == kRewardStars) {
        addStars(amount);
        popup = kPopupReceiveStars;
    } else if (rewardType == kRewardCoins) {
        // addClampedToInt keeps the balance from wrapping when the sum passes the int range.
        g_gameState->setCoins(addClampedToInt(g_gameState->getCoins(), amount));
        popup = kPopupReceiveCoins;
    } else {
        // An unknown type returns before the toast and the save.
        return;
    }
    cNotification* notification = getNotification();
    // The toast needs both the notifications and the caller's request; the payment above has
    // already happened either way.
    if (notification != nullptr && showPopup) {
        sAchievementPopup toast;
        toast.id = popup;
        toast.textCallback = fillAmountText;
        toast.amount = amount;
        notification->completeAchievement(toast);
    }
    // Only a coin reward triggers a save here.
    if (rewardType == kRewardCoins)
        g_gameState->SaveGame();
}
