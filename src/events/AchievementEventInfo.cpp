// Achievement events: settings, collection and group visibility.
#include "events/AchievementEventInfo.h"

#include "events/AchievementNames.h"
#include "events/AchievementSettings.h"
#include "events/Analytics.h"
#include "events/EventDocuments.h"
#include "events/EventStorage.h"
#include "events/Notification.h"

#include "Platform.h"
#include "ReportSystem.h"
#include "xml/XML.h"

// The base gets the table's name for this id (the name of id 0 for an id outside the table). Only
// this constructor sets m_isOld, and it does so after the settings are read.
cAchievementEventInfo::cAchievementEventInfo(int achievementId)
    : cEventInfo(kEventAchievement, getAchievementName(achievementId)),
      m_achievementId(achievementId)
{
    readSettings();
    m_isOld = true;
}

// The base is built first and reads the unique name, so the id can be looked up from it. A name
// not in the table gives 110 (no achievement).
cAchievementEventInfo::cAchievementEventInfo(const Engine::cXML& element)
    : cEventInfo(element), m_achievementId(::getAchievementId(m_uniqueName))
{
    readSettings();
}

void cAchievementEventInfo::readSettings()
{
    // Group and priority come from the cached group table. An achievement without a group_id gets
    // an empty group, which isVisible treats as always shown.
    const sAchievementGroup group = getAchievementGroup(m_achievementId);
    m_group = group.groupId;
    m_priority = group.priority;
    const Engine::cXML* settings = getAchievementSettings(m_achievementId);
    // Without a settings element, amount, reward type and show_progress keep their defaults, and
    // progress stays 0.
    if (settings == nullptr)
        return;
    // The last argument names the file and the element the amount is read from.
    m_amount = static_cast<uint32_t>(
        readAmountAttribute(*settings, "amount", 0,
                            std::string(achievementsFile) + ", element '" + m_uniqueName + "'"));
    m_rewardType = rewardTypeFromText(readWordAttribute(*settings, "reward_type"));
    m_showProgress = readIntAttribute(*settings, "show_progress", 0) != 0;
    // A profile without a value (-1) starts the event at 0 rather than at a
    // huge unsigned percentage.
    const int progress = getAchievementProgress(m_achievementId);
    // For example, -1 and 0 both give 0, and 40 gives 40.
    m_progress = progress > 0 ? static_cast<uint32_t>(progress) : 0u;
}

void cAchievementEventInfo::complete(bool withPopup)
{
    // A second collect only logs and returns, so this call does not pay the reward again.
    if (m_isDone) {
        Engine::debugPrint("already done");
        return;
    }
    cEventInfo::complete(withPopup);
    giveEventReward(m_rewardType, static_cast<int>(m_amount), withPopup);
    // Without a report system the reward is still paid; only the analytics are skipped.
    if (Engine::g_reportSystem == nullptr)
        return;
    Engine::g_reportSystem->logEventWithParams("unlock_award", "award_id", m_uniqueName.c_str(),
                                               nullptr);
    // use_get_free is logged only for a non-zero amount, together with the place the collect came
    // from.
    if (m_amount != 0) {
        const std::string whereis = getWhereisText();
        Engine::g_reportSystem->logEventWithParams("use_get_free", "item_id", m_uniqueName.c_str(),
                                                   "whereis", whereis.c_str(), nullptr);
    }
}

bool cAchievementEventInfo::isVisible() const
{
    const cEventStorage* events = cEventStorage::instance();
    // With no store or no group, the event is always visible.
    if (events == nullptr || m_group.empty())
        return true;
    // Example: members have priorities 1, 2 and 3, and the priority-1 member is at 70. Then the
    // members with priorities 2 and 3 are hidden. The priority-1 member stays visible, since no
    // member has a lower priority. Members of other event types are ignored.
    for (const cEventInfo* member : events->getEventsByGroup(m_group)) {
        const auto* achievement = dynamic_cast<const cAchievementEventInfo*>(member);
        if (achievement != nullptr && achievement->getPriority() < m_priority &&
            achievement->getProgress() < 100)
            return false;
    }
    return true;
}

const Engine::cXML* cAchievementEventInfo::getNotificationLayout(const std::string& kind) const
{
    const Engine::cXML* items = nullptr;
    // Without an items element there is no layout at all, not even the default.
    if (!getEventDocument(notificationsFile).getChild("items", items))
        return nullptr;
    const std::string& name = getAchievementName(m_achievementId);
    const Engine::cXML* layout = nullptr;
    // Only the first item with a matching name is used. If it has no child of this kind, the loop
    // stops, and the default is tried instead of any later item.
    for (const auto& [elementName, item] : items->children()) {
        if (readWordAttribute(*item, "name") == name) {
            if (item->getChild(kind, layout))
                return layout;
            break;
        }
    }
    const Engine::cXML* fallback = nullptr;
    // This is the default element's child of the same kind. The result is null when either one is
    // absent.
    if (items->getChild("default", fallback) && fallback->getChild(kind, layout))
        return layout;
    return nullptr;
}
