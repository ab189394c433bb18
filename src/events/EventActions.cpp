// The message centre's row handlers and the mail entry.
//
// Subscribing and telling a friend pay only once the player's click has
// actually opened the page that writes the mail: the game cannot see whether
// the mail was sent, and paying on a click that opened nothing would pay for
// nothing at all.
#include "events/EventActions.h"

#include "events/Analytics.h"
#include "events/EventStorage.h"
#include "events/MessageEvents.h"

#include "common/GlobalAccessors.h"
#include "help/TutorialManager.h"
#include "ui/NetworkDialogs.h"
#include "ui/guiText.h"

#include "Conversions.h"
#include "Platform.h"
#include "ReportSystem.h"

#include <functional>
#include <map>

namespace
{

// The tutorial id that each offer's "get" handler completes before acting.
constexpr int kFreeMoneyTutorial = 8;
const char* const gamesPageUrl = "https://zirudorave.org/games.html";
const char* const subscribeMailUrl = "https://zirudorave.org/subscribe.html";
const char* const tellAFriendMailUrl = "https://zirudorave.org/tell-a-friend.html";

// Does nothing when there is no tutorial manager.
void completeFreeMoneyTutorial()
{
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->completeTutorial(kFreeMoneyTutorial, true);
}

// Every offer sends this one event, told apart by the action parameter.
void reportTap(const char* action)
{
    if (Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEventWithParams("tap_action_in_message_center", "action", action,
                                                   nullptr);
}

// A missing owner or missing child is ignored, so a row without one of the parts still updates its
// other parts.
void showChild(cConfigurableGuiUnion* owner, const char* name, bool visible)
{
    if (owner == nullptr)
        return;
    if (guiObject* child = owner->getChild(name))
        child->setVisible(visible);
}

using tActionCreator = std::function<cActionForEvent*()>;

// Built on the first call, keyed by the offer's unique name; each entry makes a new handler for
// that offer. The rate-me offer is not in the table; createRateMeAction makes its handler.
const std::map<std::string, tActionCreator>& actionFactory()
{
    static const std::map<std::string, tActionCreator> factory = {
        {"sponsorpay", [] { return new cSponsorPayAction(); }},
        {"tellafriend", [] { return new cTellAFriendAction(); }},
        {"subscribe", [] { return new cSubscribeAction(); }},
        {"watchpromo", [] { return new cWatchPromoAction(); }},
        {"moreourgames", [] { return new cMoreOurGamesAction(); }},
    };
    return factory;
}

} // namespace

// The event is looked up by id on every call rather than held, so an event the store no longer has
// is simply not found.
cEventInfo* cActionForEvent::findEvent() const
{
    const cEventStorage* events = cEventStorage::instance();
    return events != nullptr ? events->findById(m_eventId) : nullptr;
}

void cActionForEvent::completeEvent() const
{
    if (cEventInfo* event = findEvent())
        event->complete(true);
}

// An event no longer in the store counts as done, so its row shows the check box.
void cActionForEvent::update(float)
{
    const cEventInfo* event = findEvent();
    m_done = event == nullptr || event->isDone();
    showChild(m_owner, "check_box", m_done);
}

// Once the base has set m_done, the button and the amount show only while the event is not done,
// the opposite of the check box.
void cFreeMoneyAction::update(float dt)
{
    cActionForEvent::update(dt);
    showChild(m_owner, "get", !m_done);
    showChild(m_owner, "amount", !m_done);
}

// The amount is printed once, on attaching, after the base attach; update never prints it again.
void cFreeMoneyAction::attach(cConfigurableGuiUnion* owner, bool fromOwner)
{
    cCommandHandler::attach(owner, fromOwner);
    refresh();
}

void cFreeMoneyAction::refresh()
{
    const auto* offer = dynamic_cast<const cFreeMoneyEventInfo*>(findEvent());
    if (offer == nullptr || m_owner == nullptr)
        return;
    auto* amount = dynamic_cast<guiText*>(m_owner->getChild("amount"));
    const int reward = offer->getRewardAmount();
    if (amount == nullptr || offer->getRewardType() == kRewardNone || reward == 0)
        return;
    // One sign is used for coins and another for stars, followed by a space and the number: a coin
    // reward of 50 prints the coin sign, then " 50".
    const char16_t sign = offer->getRewardType() == kRewardCoins ? u'\u00AE' : u'\u00A9';
    amount->setText(std::u16string(1, sign) + u" " + toWString(reward));
}

// The event is completed after the page is requested, whether or not it opened.
void cMoreOurGamesAction::handleCommand(const std::string& command)
{
    if (command != "get")
        return;
    completeFreeMoneyTutorial();
    reportTap("MoreOurGames");
    Engine::openUrl(gamesPageUrl);
    completeEvent();
}

void cRateMeAction::handleCommand(const std::string& command)
{
    if (command != "get")
        return;
    completeFreeMoneyTutorial();
    completeEvent();
    reportTap("RateMe");
}

// Only the tutorial and the tap report happen here; this offer's event is not completed by the
// tap.
void cSponsorPayAction::handleCommand(const std::string& command)
{
    if (command != "get")
        return;
    completeFreeMoneyTutorial();
    reportTap("SponsorPay");
}

void cSubscribeAction::handleCommand(const std::string& command)
{
    // The offline check comes before the command test, so while offline every command stops here.
    if (showNoInternetDialogIfOffline() || command != "get")
        return;
    completeFreeMoneyTutorial();
    reportTap("Subscribe");
    // Only a page that opened leads to onMailSent, which reports the mail and completes the
    // "subscribe" offer by its name.
    if (Engine::openUrl(subscribeMailUrl))
        onMailSent("subscribe");
}

void cTellAFriendAction::handleCommand(const std::string& command)
{
    // A row already done ignores further taps, so the mail page is not opened again.
    if (showNoInternetDialogIfOffline() || m_done || command != "get")
        return;
    completeFreeMoneyTutorial();
    reportTap("TellAFriend");
    if (Engine::openUrl(tellAFriendMailUrl))
        onMailSent("tellafriend");
}

void cWatchPromoAction::handleCommand(const std::string& command)
{
    if (command != "get")
        return;
    completeFreeMoneyTutorial();
    completeEvent();
    reportTap("WatchPromo");
}

// Returns null for an unknown unique name. Otherwise the new handler is bound to the event's id,
// so its later lookups find that event.
cActionForEvent* createFreeMoneyAction(const cFreeMoneyEventInfo& event)
{
    const auto& factory = actionFactory();
    const auto found = factory.find(event.getUniqueName());
    if (found == factory.end())
        return nullptr;
    cActionForEvent* action = found->second();
    action->setEventId(event.getId());
    return action;
}

cActionForEvent* createRateMeAction(const cRatemeEventInfo& event)
{
    auto* action = new cRateMeAction();
    action->setEventId(event.getId());
    return action;
}

// Maps the text to onMailResult's kinds with status 2; any other text does nothing.
void onMailSent(const std::string& kind)
{
    if (kind == "tellafriend")
        onMailResult(2, 2);
    else if (kind == "subscribe")
        onMailResult(2, 1);
    else if (kind == "support")
        onMailResult(2, 3);
}
