// Offers, the share challenge, messages and star grants.
#include "events/MessageEvents.h"

#include "events/Analytics.h"
#include "events/EventActions.h"
#include "events/EventDocuments.h"
#include "events/EventStorage.h"

#include "system/GameState.h"

#include "Conversions.h"
#include "Platform.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "xml/XML.h"

#include <cmath>

namespace
{

constexpr float kSecondsPerHour = 3600.0f;
// A cool-down or challenge longer than a year is a broken file, not a plan.
constexpr float kMaxHours = 24.0f * 366.0f;

const char* const freeMoneySettingsFile = "bank/free_page.xml";

// NaN, infinities and negative values all give 0; +infinity also gives 0, not the maximum. Larger
// finite values are capped: 10000 hours gives 8784.
float boundedHours(float hours)
{
    if (!std::isfinite(hours) || hours < 0.0f)
        return 0.0f;
    return std::min(hours, kMaxHours);
}

// A clock's finish time in whole seconds since 1970, as the file keeps it.
std::u16string finishTimeText(const cRealTimeCountDown& countDown)
{
    // The finish time is rounded to the nearest whole second before it is written as text.
    return toWString(static_cast<long>(std::llround(countDown.getFinishTime())));
}

// Seconds since 1970, or seconds of the 32-bit clock in files of older
// versions; the countdown tells them apart.
double readFinishTime(const Engine::cXML& element)
{
    double finish = 0.0;
    fromWString(finish, element.getAttribute("finish_time"));
    return finish;
}

cEventStorage* store()
{
    // May return null; every caller checks the result before using it.
    return cEventStorage::instance();
}

} // namespace

cFreeMoneyEventInfo::cFreeMoneyEventInfo(const std::string& uniqueName)
    : cEventInfo(kEventFreeMoney, uniqueName)
{
    // A new offer has no saved clock, so only the settings are read.
    readSettings();
}

cFreeMoneyEventInfo::cFreeMoneyEventInfo(const Engine::cXML& element) : cEventInfo(element)
{
    // Only a done offer has a meaningful saved clock, so an offer that is not done keeps a fresh
    // countdown.
    if (m_isDone)
        m_countDown.setFinishTime(readFinishTime(element));
    readSettings();
}

void cFreeMoneyEventInfo::readSettings()
{
    const Engine::cXML* actions = nullptr;
    const Engine::cXML* settings = nullptr;
    // When the settings file has no section for this offer, the amount stays 0, the cool-down 0
    // and the reward type none.
    if (!getEventDocument(freeMoneySettingsFile).getChild("free_actions", actions) ||
        !actions->getChild(m_uniqueName, settings))
        return;
    m_amount = readAmountAttribute(*settings, "amount", 0,
                                   std::string(freeMoneySettingsFile) + ", element '" +
                                       m_uniqueName + "'");
    // The setting is given in hours and stored in seconds: "coldown" 2 gives 7200.
    m_coolDown = boundedHours(readFloatAttribute(*settings, "coldown", 0.0f)) * kSecondsPerHour;
    m_rewardType = rewardTypeFromText(readWordAttribute(*settings, "reward_type"));
}

void cFreeMoneyEventInfo::save(Engine::cXML& element) const
{
    cEventInfo::save(element);
    element.getAttributes()["finish_time"] = finishTimeText(m_countDown);
}

void cFreeMoneyEventInfo::update(float)
{
    // With a cool-down of 0, a done offer stays done for good.
    if (m_isDone && m_coolDown > 0.0f && m_countDown.getTimeLeft() <= 0.0f)
        reactivate();
}

void cFreeMoneyEventInfo::complete(bool)
{
    // The guard keeps a second call from paying the reward again.
    if (m_isDone)
        return;
    // The flag is set before the post, so postChange does not call complete again.
    m_isDone = true;
    if (cEventStorage* events = store())
        events->postChange(this, kEventDone);
    // The countdown runs for the cool-down in seconds, and update reactivates the offer when it
    // reaches 0.
    m_countDown.start(m_coolDown);
    m_countDown.restart();
    if (Engine::g_reportSystem != nullptr) {
        const std::string whereis = getWhereisText();
        Engine::g_reportSystem->logEventWithParams("use_get_free", "item_id", m_uniqueName.c_str(),
                                                   "whereis", whereis.c_str(), nullptr);
    }
    // The free-money toast shows whatever the caller asked for.
    giveEventReward(m_rewardType, getRewardAmount(), true);
}

cActionForEvent* cFreeMoneyEventInfo::createAction()
{
    return createFreeMoneyAction(*this);
}

int cFreeMoneyEventInfo::getRewardAmount() const
{
    const cEventStorage* events = store();
    if (events == nullptr)
        return m_amount;
    // Example: the offer's own amount is 10 and a running challenge lists it at 50, so 50 is paid.
    // Once the challenge is done, or if it does not list the offer, 10 is paid.
    const auto* share = dynamic_cast<const cShareWithFriendsEvent*>(
        events->findByUniqueName(kShareWithFriendsName));
    if (share == nullptr || share->isDone())
        return m_amount;
    const auto listed = share->getRewards().find(m_uniqueName);
    return listed != share->getRewards().end() ? listed->second : m_amount;
}

cRatemeEventInfo::cRatemeEventInfo() : cFreeMoneyEventInfo(kRateMeName) {}

cRatemeEventInfo::cRatemeEventInfo(const Engine::cXML& element) : cFreeMoneyEventInfo(element) {}

void cRatemeEventInfo::complete(bool withPopup)
{
    // Without a game state, the address is empty and the offer is refused below.
    const std::string url = g_gameState != nullptr ? g_gameState->getUrl("RateMeUrl") : "";
    if (url.empty()) {
        // Paying for a page the player never saw would be a reward for nothing.
        Engine::debugPrint("(WW) No rate-me page is set; the offer stays open");
        return;
    }
    // The base completion records the done state and pays the reward before the page opens.
    cFreeMoneyEventInfo::complete(withPopup);
    Engine::openUrl(url);
}

cActionForEvent* cRatemeEventInfo::createAction()
{
    return createRateMeAction(*this);
}

cShareWithFriendsEvent::cShareWithFriendsEvent(const Engine::cXML& element) : cEventInfo(element)
{
    const Engine::cXML* settings = nullptr;
    if (getEventDocument(defaultEventsFile).getChild("share_with_friends", settings)) {
        const float hours = boundedHours(readFloatAttribute(*settings, "hours", 0.0f));
        // The deadline from the settings comes first, and the file's finish time below replaces
        // it.
        m_countDown.start(hours * kSecondsPerHour);
        m_countDown.restart();
        const std::string where = std::string(defaultEventsFile) + ", element 'share_with_friends'";
        m_reward = readAmountAttribute(*settings, "reward", 0, where);
        for (const auto& [name, child] : settings->children()) {
            const std::string offer = readWordAttribute(*child, "name");
            // Each child of the settings names one offer and its amount. If a name appears twice,
            // the later child's amount wins.
            m_rewards[offer] = readAmountAttribute(*child, "reward", 0, where + "/'" + name + "'");
        }
    }
    m_countDown.setFinishTime(readFinishTime(element));
}

void cShareWithFriendsEvent::save(Engine::cXML& element) const
{
    cEventInfo::save(element);
    element.getAttributes()["finish_time"] = finishTimeText(m_countDown);
}

void cShareWithFriendsEvent::update(float)
{
    if (m_isDone)
        return;
    // The challenge ends when its clock runs out, or at once when it lists no offers.
    if (m_countDown.getTimeLeft() <= 0.0f || m_rewards.empty()) {
        complete(true);
        return;
    }
    const cEventStorage* events = store();
    if (events == nullptr)
        return;
    for (const auto& [name, amount] : m_rewards) {
        const cEventInfo* offer = events->findByUniqueName(name);
        // Only listed offers that exist and are not yet done keep the challenge running; listed
        // offers that do not exist are ignored.
        if (offer != nullptr && !offer->isDone())
            return;
    }
    complete(true);
}

void cShareWithFriendsEvent::complete(bool withPopup)
{
    if (m_isDone)
        return;
    cEventInfo::complete(withPopup);
    if (cEventStorage* events = store()) {
        for (const auto& [name, amount] : m_rewards) {
            cEventInfo* offer = events->findByUniqueName(name);
            // Each listed offer that is still open is posted as progress, so listeners learn that
            // its amount now falls back to its own, because getRewardAmount ignores a done
            // challenge.
            if (offer != nullptr && !offer->isDone())
                events->postChange(offer, kEventProgress);
        }
    }
    // An empty list was no challenge at all, so it pays nothing.
    if (m_countDown.getTimeLeft() > 0.0f && !m_rewards.empty())
        giveEventReward(kRewardStars, m_reward, true);
}

cSimpleMessageEventInfo::cSimpleMessageEventInfo(const std::string& uniqueName)
    : cEventInfo(kEventSimpleMessage, uniqueName)
{
}

cSimpleMessageEventInfo::cSimpleMessageEventInfo(const Engine::cXML& element)
    : cEventInfo(element), m_action(readWordAttribute(element, "action"))
{
}

void cSimpleMessageEventInfo::save(Engine::cXML& element) const
{
    cEventInfo::save(element);
    element.getAttributes()["action"] = utf8ToWide(m_action);
}

cRecieveStarsEventInfo::cRecieveStarsEventInfo(int stars)
    : cEventInfo(kEventReceiveStars, std::string()), m_stars(boundedAmount(stars))
{
}

// fileName is used only in the line logged when a star count has to be held to its bound.
cRecieveStarsEventInfo::cRecieveStarsEventInfo(const Engine::cXML& element,
                                               const std::string& fileName)
    : cEventInfo(element),
      m_stars(fileName.empty()
                  ? readAmountAttribute(element, "stars", 0)
                  : readAmountAttribute(element, "stars", 0,
                                        fileName + ", event " + std::to_string(getId())))
{
}

void cRecieveStarsEventInfo::save(Engine::cXML& element) const
{
    cEventInfo::save(element);
    element.getAttributes()["stars"] = toWString(m_stars);
}
