// The command handlers of the message centre's rows: the handler bound to one
// event (also the base of the achievements rows), and the handlers of the
// free-money offers, which show the row's parts by the offer's state, print
// its reward and act on the row's "get" button.
//
// A row is a configurable container with the children "check_box" (shown
// when the event is done), "get" and "amount" (shown while it is not).
#pragma once

#include "ui/guiConfigurableUnion.h"

#include <cstdint>
#include <string>

class cEventInfo;
class cFreeMoneyEventInfo;
class cRatemeEventInfo;

class cActionForEvent : public cCommandHandler
{
  public:
    void update(float dt) override;

    uint32_t getEventId() const { return m_eventId; }
    void setEventId(uint32_t id) { m_eventId = id; }
    bool isEventDone() const { return m_done; }

  protected:
    cEventInfo* findEvent() const;
    // Completes the event (which pays its reward) when it is still there.
    void completeEvent() const;

    uint32_t m_eventId = 0;
    bool m_done = false;
};

class cFreeMoneyAction : public cActionForEvent
{
  public:
    void update(float dt) override;
    void attach(cConfigurableGuiUnion* owner, bool fromOwner) override;
    // Prints the reward sign and amount into "amount".
    virtual void refresh();
};

// The offers' handlers; each reacts to "get" only, and reports the tap to the
// analytics with its own action name.
class cMoreOurGamesAction : public cFreeMoneyAction
{
  public:
    void handleCommand(const std::string& command) override;
};

class cRateMeAction : public cFreeMoneyAction
{
  public:
    void handleCommand(const std::string& command) override;
};

class cSponsorPayAction : public cFreeMoneyAction
{
  public:
    void handleCommand(const std::string& command) override;
};

class cSubscribeAction : public cFreeMoneyAction
{
  public:
    void handleCommand(const std::string& command) override;
};

class cTellAFriendAction : public cFreeMoneyAction
{
  public:
    void handleCommand(const std::string& command) override;
};

class cWatchPromoAction : public cFreeMoneyAction
{
  public:
    void handleCommand(const std::string& command) override;
};

// The handler of an offer by its name, bound to the event's id; null when the
// offer has no handler.
cActionForEvent* createFreeMoneyAction(const cFreeMoneyEventInfo& event);
cActionForEvent* createRateMeAction(const cRatemeEventInfo& event);

// A finished mail: "tellafriend" and "subscribe" complete their offers,
// "support" is only reported.
void onMailSent(const std::string& kind);
