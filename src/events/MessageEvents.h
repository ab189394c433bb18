// The message centre's own event kinds: free-money offers (with their
// cool-down and the rate-me variant), the timed share-with-friends challenge,
// plain messages and star grants. The offers read their reward from
// "bank/free_page.xml", the challenge from "game/default_events.xml".
#pragma once

#include "events/EventInfo.h"
#include "system/CountDown.h"

#include <map>
#include <string>

class cActionForEvent;

// The ten offer names the program knows.
inline constexpr const char* kRateMeName = "rateme";
inline constexpr const char* kShareWithFriendsName = "shareWithFriends";

class cFreeMoneyEventInfo : public cEventInfo
{
  public:
    explicit cFreeMoneyEventInfo(const std::string& uniqueName);
    // A done offer restores its cool-down clock from "finish_time".
    explicit cFreeMoneyEventInfo(const Engine::cXML& element);

    void save(Engine::cXML& element) const override;
    // A done offer with a cool-down comes back once the cool-down has run out.
    void update(float dt) override;
    // Done, the cool-down started, the reward paid with its toast.
    void complete(bool withPopup) override;
    // The row handler of this offer, or null when the offer has none.
    virtual cActionForEvent* createAction();

    // The amount to pay now: a running share challenge that lists this offer
    // replaces the offer's own amount.
    int getRewardAmount() const;
    int getRewardType() const { return m_rewardType; }
    const cRealTimeCountDown& getCountDown() const { return m_countDown; }

  protected:
    int m_rewardType = kRewardNone;
    int m_amount = 0;
    cRealTimeCountDown m_countDown;
    float m_coolDown = 0.0f;

  private:
    void readSettings();
};

class cRatemeEventInfo : public cFreeMoneyEventInfo
{
  public:
    cRatemeEventInfo();
    explicit cRatemeEventInfo(const Engine::cXML& element);

    // Completes as an offer, then opens the rate-me page when one is set; an
    // empty address opens nothing and pays nothing.
    void complete(bool withPopup) override;
    cActionForEvent* createAction() override;
};

class cShareWithFriendsEvent : public cEventInfo
{
  public:
    // Only ever read from the store's file.
    explicit cShareWithFriendsEvent(const Engine::cXML& element);

    void save(Engine::cXML& element) const override;
    // Completes when the clock runs out or when every listed offer that
    // exists is done.
    void update(float dt) override;
    // Gives the listed offers their own amounts back and, while the clock
    // still runs, pays the challenge's stars.
    void complete(bool withPopup) override;

    const std::map<std::string, int>& getRewards() const { return m_rewards; }
    int getReward() const { return m_reward; }

  private:
    std::map<std::string, int> m_rewards;
    int m_reward = 0;
    cRealTimeCountDown m_countDown;
};

class cSimpleMessageEventInfo : public cEventInfo
{
  public:
    explicit cSimpleMessageEventInfo(const std::string& uniqueName);
    explicit cSimpleMessageEventInfo(const Engine::cXML& element);

    void save(Engine::cXML& element) const override;
    const std::string& getAction() const { return m_action; }

  private:
    std::string m_action;
};

class cRecieveStarsEventInfo : public cEventInfo
{
  public:
    explicit cRecieveStarsEventInfo(int stars);
    // fileName, when given, names the file in the line of a star count that
    // had to be held to 0..kMaxRewardAmount.
    explicit cRecieveStarsEventInfo(const Engine::cXML& element,
                                    const std::string& fileName = std::string());

    void save(Engine::cXML& element) const override;
    int getStars() const { return m_stars; }

  private:
    int m_stars = 0;
};
