// The events of the message centre: small persistent records kept by the
// event store (free-money offers, the rate-me offer, the share-with-friends
// challenge, plain messages, star grants and one event per achievement). Each
// knows its kind, its id in the store, a unique name and whether it is done or
// old, and writes itself as one element of the store's file.
//
// An event is created by whoever posts it and belongs to the store from the
// moment it is posted (cEventStorage::postChange); nothing else deletes it.
#pragma once

#include <cstdint>
#include <string>

namespace Engine
{
class cXML;
}

// Persisted as "event_type".
enum eEventType : int {
    kEventFreeMoney = 0,
    kEventAchievement = 1,
    kEventReceiveStars = 2,
    kEventSimpleMessage = 3,
    kEventShareWithFriends = 4,
};

// What a reward pays.
enum eRewardType : int {
    kRewardNone = 0,
    kRewardStars = 1,
    kRewardCoins = 2,
};

// Pop-up ids of the two reward toasts (see Notification.h).
constexpr int kPopupReceiveStars = 116;
constexpr int kPopupReceiveCoins = 117;

// Amounts read from data files are held to this bound, so that no file can
// wrap a balance or a percentage.
constexpr int kMaxRewardAmount = 1000000;

class cEventInfo
{
  public:
    cEventInfo(int type, const std::string& uniqueName);
    // Reads "id", "event_type", "is_old", "unique_name" (first word) and
    // "is_done"; a missing attribute keeps the default.
    explicit cEventInfo(const Engine::cXML& element);
    virtual ~cEventInfo() = default;
    cEventInfo(const cEventInfo&) = delete;
    cEventInfo& operator=(const cEventInfo&) = delete;

    // Writes the five base attributes; subclasses add their own.
    virtual void save(Engine::cXML& element) const;
    virtual void update(float dt);
    virtual bool isDone() const { return m_isDone; }
    // Marks the event done and posts the change; an event already done is
    // left alone. withPopup matters only to events that pay with a pop-up.
    virtual void complete(bool withPopup);
    // Not done and not old again, posted as added when the platform admits it.
    virtual void reactivate();
    virtual bool isVisible() const { return true; }
    virtual std::string getGroup() const { return {}; }
    virtual int getPriority() const { return 0; }

    uint32_t getId() const { return m_id; }
    void setId(uint32_t id) { m_id = id; }
    int getEventType() const { return m_eventType; }
    bool isOld() const { return m_isOld; }
    void setOld(bool old) { m_isOld = old; }
    const std::string& getUniqueName() const { return m_uniqueName; }

  protected:
    bool m_isDone = false;
    uint32_t m_id = 0;
    int m_eventType = 0;
    bool m_isOld = false;
    std::string m_uniqueName;
};

// "stars" 1, "coins" 2, anything else (exactly compared) 0.
int rewardTypeFromText(const std::string& text);
// A count from a data file held to 0..kMaxRewardAmount.
int boundedAmount(long long amount);

// Pays an event reward: stars (saved at once) or coins (then the game is
// saved), with the reward toast when asked and the notifications exist. Any
// other type, or an amount of 0 or less, pays nothing.
void giveEventReward(int rewardType, int amount, bool showPopup);
