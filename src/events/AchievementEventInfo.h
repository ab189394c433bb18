// The event of one achievement in the event store: its progress in percent,
// its reward and its place in a group of achievements offered one after the
// other. Nothing of it but the base attributes is written to the store's
// file: progress comes from the achievements system and the rest from
// "game/achievements.xml" each time the event is built.
//
// An achievement without a reward is done as soon as it reaches 100; one with
// a reward stays open (and new) until the player collects it.
#pragma once

#include "events/EventInfo.h"

#include <cstdint>
#include <string>

class cAchievementEventInfo : public cEventInfo
{
  public:
    explicit cAchievementEventInfo(int achievementId);
    explicit cAchievementEventInfo(const Engine::cXML& element);

    // Collecting: done, the reward paid (its toast when asked), reported.
    void complete(bool withPopup) override;
    // Hidden while a member of its group with a lower priority is below 100.
    bool isVisible() const override;
    std::string getGroup() const override { return m_group; }
    int getPriority() const override { return m_priority; }

    int getAchievementId() const { return m_achievementId; }
    uint32_t getProgress() const { return m_progress; }
    void setProgress(uint32_t progress) { m_progress = progress; }
    int getRewardType() const { return m_rewardType; }
    uint32_t getAmount() const { return m_amount; }
    bool hasReward() const { return m_rewardType != kRewardNone; }
    bool getShowProgress() const { return m_showProgress; }

    // The row layout of kind ("uncollected_achievements", "menu_notifications")
    // for this achievement in "common/notifications.xml", else the default's.
    // The document stays cached by the resource manager.
    const Engine::cXML* getNotificationLayout(const std::string& kind) const;

  private:
    void readSettings();

    int m_achievementId = 0;
    uint32_t m_progress = 0;
    int m_rewardType = kRewardNone;
    uint32_t m_amount = 0;
    bool m_showProgress = false;
    std::string m_group;
    int m_priority = 0;
};
