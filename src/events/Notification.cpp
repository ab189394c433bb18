// The pop-up queue with its slide, and the one entry of achievement progress.
#include "events/Notification.h"

#include "events/AchievementEventInfo.h"
#include "events/AchievementNames.h"
#include "events/AchievementSettings.h"
#include "events/EventDocuments.h"
#include "events/EventStorage.h"
#include "events/NotificationBack.h"

#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/gfxSprite.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"
#include "ui/guiImage.h"
#include "ui/guiManager.h"
#include "ui/guiText.h"

#include "AchievementsSystem.h"
#include "Conversions.h"
#include "Trace.h"
#include "interfaces/IGraphics.h"
#include "xml/XML.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{

// These fixed ids let startNext remove one pop-up's widgets before building the next. The
// background, id 0, is kept across pop-ups.
constexpr int kBackgroundWidget = 0;
constexpr int kImageWidget = 1;
constexpr int kTitleWidget = 2;
constexpr int kMessageWidget = 3;
constexpr int kDefaultPopupWidth = 400;
constexpr int kMaxPopupWidth = 4096;

// The toast with id kFirstToastId + k uses the k-th name here, as the item name looked up in the
// layout.
constexpr std::array<const char*, kNoPopupId - kFirstToastId> toastNames = {
    "START_EFECTIVE_DEFENSE_ACTION",
    "NOTIFICATION_START_BONUS_ACTION",
    "NOTIFICATION_BUY_STARS",
    "NOTIFICATION_BUY_COINS",
    "NOTIFICATION_START_BEGINNERS_PACK",
    "NOTIFICATION_BUY_BEGINNERS_PACK",
    "NOTIFICATION_RECIEVE_X_STARS",
    "NOTIFICATION_RECIEVE_X_COINS",
    "NOTIFICATION_START_GOLD_MINE_ACTION",
};

// The third level of each spell upgrade; all four make "great_mage".
constexpr std::array<int, 4> greatMageParts = {52, 55, 58, 61};

std::string popupName(int id)
{
    // Achievement ids use their achievement name, toast ids their toast name, and any other id
    // gives an empty name.
    if (isAchievementId(id))
        return getAchievementName(id);
    if (id >= kFirstToastId && id < kNoPopupId)
        return toastNames[static_cast<size_t>(id - kFirstToastId)];
    return {};
}

cAchievementEventInfo* findAchievementEvent(int id)
{
    const cEventStorage* events = cEventStorage::instance();
    if (events == nullptr || !isAchievementId(id))
        return nullptr;
    // The dynamic cast yields null when the event holding that name is not an achievement event.
    return dynamic_cast<cAchievementEventInfo*>(events->findByUniqueName(getAchievementName(id)));
}

// The text a widget shows without its fixed prefix and suffix.
std::u16string bareText(guiText& text)
{
    std::u16string shown = text.getText();
    const std::u16string& prefix = text.getPrefix();
    const std::u16string& suffix = text.getSuffix();
    // The prefix and suffix are removed only when they actually appear at the ends of the shown
    // text.
    if (!prefix.empty() && shown.compare(0, prefix.size(), prefix) == 0)
        shown.erase(0, prefix.size());
    if (!suffix.empty() && shown.size() >= suffix.size() &&
        shown.compare(shown.size() - suffix.size(), suffix.size(), suffix) == 0)
        shown.erase(shown.size() - suffix.size());
    return shown;
}

} // namespace

cNotification::cNotification() : m_widgets(std::make_unique<guiManager>())
{
    const Engine::cXML& layout = getEventDocument(notificationsFile);
    m_xml = &layout;
    m_idleTime = readFloatAttribute(layout, "idle_time", m_idleTime);
    fromWString(m_speed, layout.getAttribute("speed"));
    fromWString(m_start, layout.getAttribute("start"));
    fromWString(m_target, layout.getAttribute("target"));
    const std::u16string battleTarget = layout.getAttribute("battle_target");
    // The presence of battle_target alone enables the battle resting place, and only its y is
    // used.
    m_hasBattleTarget = !battleTarget.empty();
    Engine::cVector2 battlePlace;
    fromWString(battlePlace, battleTarget);
    m_battleTargetY = battlePlace.y;
    m_position = m_start;
    const Engine::cXML* background = nullptr;
    if (layout.getChild("background", background)) {
        // The background is built only when the layout has one. The size is set later through
        // setWidth for each pop-up.
        m_background = new cNotificationBack(kBackgroundWidget, &layout, "background");
        m_widgets->add(m_background);
    }
    place();
}

cNotification::~cNotification() = default;

void cNotification::place()
{
    int halfWidth = 0;
    // Offsets are relative to the screen centre. Example: on a 1280-wide screen, a 400-wide pop-up
    // at x = -200 is drawn from 640 - 200 = 440.
    if (Engine::iGraphics* graphics = Engine::iGraphics::instance())
        halfWidth = graphics->getWidth() / 2;
    m_widgets->setOffsetAll(
        Engine::cVector2(static_cast<float>(halfWidth) + m_position.x, m_position.y));
}

float cNotification::restingY() const
{
    // The result and the battle's other dialogs hide its counters: a pop-up
    // over them rests in the data's place, clear of their titles.
    const bool battleCounters = g_gameMode == kGameModeBattle && isInfoPanelVisible();
    return m_hasBattleTarget && battleCounters ? m_battleTargetY : m_target.y;
}

void cNotification::update(float dt)
{
    // State 0 is idle, 1 slides in, 2 rests and 3 slides out. When idle, the frame only tries to
    // start the next queued pop-up.
    if (m_state == 0) {
        startNext();
        return;
    }
    m_widgets->update(dt, nullptr);
    if (m_current.textCallback != nullptr) {
        if (auto* message = dynamic_cast<guiText*>(m_widgets->find(kMessageWidget))) {
            // Every frame fills the same template, so the text never grows.
            message->setText(m_messageTemplate);
            m_current.textCallback(message, m_current.amount);
        }
    }
    const Engine::cVector2 before = m_position;
    const float restY = restingY();
    if (m_state == 1) {
        m_position += m_speed * dt;
        // When the pop-up reaches its resting y it snaps exactly onto the resting place, and the
        // idle timer starts.
        if (m_position.y >= restY) {
            if (m_current.listener != nullptr)
                m_current.listener->onArrived();
            m_state = 2;
            m_position = Engine::cVector2(m_target.x, restY);
            m_idleLeft = m_idleTime;
        }
    } else if (m_state == 2) {
        // A battle that starts or ends under a resting pop-up moves it to
        // the place of the new screen, at its sliding speed.
        const float step = std::fabs(m_speed.y) * dt;
        if (m_position.y < restY)
            m_position.y = std::min(restY, m_position.y + step);
        else if (m_position.y > restY)
            m_position.y = std::max(restY, m_position.y - step);
        m_idleLeft -= dt;
        if (m_idleLeft <= 0.0f)
            m_state = 3;
    } else if (m_state == 3) {
        m_position -= m_speed * dt;
        // When the pop-up is back at its start, the listener hears onLeft once and is then
        // cleared, so it gets no further calls from later pop-ups.
        if (m_position.y <= m_start.y) {
            Engine::traceEvent("notification", "slid out " + popupName(m_current.id));
            m_state = 0;
            m_position = m_start;
            if (m_current.listener != nullptr)
                m_current.listener->onLeft();
            m_current.listener = nullptr;
        }
    }
    if (m_current.listener != nullptr)
        m_current.listener->onMoved(m_position - before);
    place();
}

void cNotification::startNext()
{
    if (m_queue.empty())
        return;
    // The first pop-up has no earlier widgets to remove; only the background stays across pop-ups.
    if (m_current.id != kNoPopupId) {
        m_widgets->remove(kImageWidget);
        m_widgets->remove(kTitleWidget);
        m_widgets->remove(kMessageWidget);
    }
    m_current = m_queue.front();
    m_queue.pop_front();
    const bool achievement = isAchievementId(m_current.id);
    if (achievement && g_gameSoundManager != nullptr)
        g_gameSoundManager->play(achievementSoundName, false);

    const std::string name = popupName(m_current.id);
    const Engine::cXML* items = nullptr;
    const Engine::cXML* popup = nullptr;
    if (m_xml->getChild("items", items)) {
        for (const auto& [elementName, item] : items->children()) {
            if (readWordAttribute(*item, "name") == name) {
                item->getChild("pop_up", popup);
                break;
            }
        }
        const Engine::cXML* fallback = nullptr;
        // An item named "default" serves every pop-up without its own item.
        if (popup == nullptr && items->getChild("default", fallback))
            fallback->getChild("pop_up", popup);
    }
    // With no layout at all, the entry is dropped and the state stays 0, so the next frame tries
    // the next entry.
    if (popup == nullptr) {
        place();
        return;
    }
    m_state = 1;
    Engine::traceEvent("notification", "slide in " + name);
    int width = readIntAttribute(*popup, "width", kDefaultPopupWidth);
    // The width is held to 0..4096. The left edge is half the width to the left of centre.
    width = std::clamp(width, 0, kMaxPopupWidth);
    if (m_background != nullptr)
        m_background->setWidth(width);
    const float left = static_cast<float>(width) * -0.5f;
    // Start, target and position share one x, so the slide is purely vertical.
    m_position.x = m_start.x = m_target.x = left;

    auto* image = new guiImage(kImageWidget, popup, "image");
    if (achievement)
        image->setSprite(createAchievementIcon(m_current.id, image->getSprite()));
    m_widgets->add(image);
    auto* title = new guiText(kTitleWidget, popup, "title");
    if (achievement)
        title->setText(getAchievementTitle(m_current.id));
    m_widgets->add(title);
    auto* message = new guiText(kMessageWidget, popup, "message");
    if (achievement)
        message->setText(getAchievementDescription(m_current.id));
    // The template is taken after any achievement description has been set, without prefix or
    // suffix, which is what the per-frame fill in update expects.
    m_messageTemplate = bareText(*message);
    m_widgets->add(message);
    place();
}

void cNotification::draw()
{
    if (m_state == 0)
        return;
    m_widgets->draw();
    if (m_current.listener != nullptr)
        m_current.listener->onDrawn();
}

void cNotification::completeAchievement(const sAchievementPopup& popup)
{
    const sQueueEntry entry{popup.id, popup.listener, popup.textCallback, popup.amount};
    // Only non-achievement ids are queued without checks.
    if (!isAchievementId(popup.id)) {
        m_queue.push_back(entry);
        return;
    }
    // An achievement that is already complete, or that has no event in the store, gets no pop-up,
    // so each achievement is announced at most once.
    if (getAchievementProgress(popup.id) >= 100 || findAchievementEvent(popup.id) == nullptr)
        return;
    if (!popup.skipSave) {
        // 100 is stored before the save, so that the saved profile already
        // holds the completion the pop-up announces.
        if (Engine::cAchievementsSystem* system = Engine::cAchievementsSystem::instance())
            system->setProgress(getAchievementName(popup.id), 100);
        if (g_gameState != nullptr)
            g_gameState->SaveGame();
    }
    setAchievementEventProgress(popup.id, 100.0f);
    m_queue.push_back(entry);
    // The great-mage achievement is not counted as one of its own parts. This return also ends the
    // recursion when the 100 below completes it.
    if (popup.id == kGreatMageId)
        return;
    int done = 0;
    for (const int part : greatMageParts)
        done += getAchievementProgress(part) >= 100 ? 1 : 0;
    // Each finished part adds 25: three of four parts give 75, and all four give 100, which
    // completes the great-mage achievement through setAchievementProgress.
    setAchievementProgress(kGreatMageId, static_cast<float>(done) * 100.0f * 0.25f);
}

void cNotification::setAchievementProgress(int id, float percent)
{
    // A target of 0 gives an infinite or undefined percentage: it never counts.
    if (!std::isfinite(percent))
        return;
    // Progress only rises; a value at or below the current one is ignored. Without an achievement
    // system the current value is -1, so any value from 0 up passes.
    if (percent <= static_cast<float>(getAchievementProgress(id)))
        return;
    // Completion goes through completeAchievement, so that the pop-up, the save and the great-mage
    // count all happen.
    if (percent >= 100.0f) {
        sAchievementPopup popup;
        popup.id = id;
        completeAchievement(popup);
        return;
    }
    if (isAchievementId(id)) {
        if (Engine::cAchievementsSystem* system = Engine::cAchievementsSystem::instance())
            system->setProgress(getAchievementName(id), static_cast<int>(percent));
    }
    setAchievementEventProgress(id, percent);
}

void cNotification::setAchievementEventProgress(int id, float percent)
{
    cAchievementEventInfo* event = findAchievementEvent(id);
    if (event == nullptr || !std::isfinite(percent) || percent < 0.0f)
        return;
    // The stored progress is capped at 100 and truncated toward zero.
    const auto progress = static_cast<uint32_t>(std::min(percent, 100.0f));
    if (static_cast<float>(event->getProgress()) == percent)
        return;
    event->setProgress(progress);
    if (!event->hasReward()) {
        // An event without a reward completes itself at exactly 100 and is not posted here.
        if (percent == 100.0f) {
            event->complete(true);
            return;
        }
        event->setOld(true);
    } else {
        event->setOld(percent != 100.0f);
    }
    // At 100 or more, an event that was not completed above is posted as progress so listeners
    // hear of the change.
    if (percent >= 100.0f) {
        if (cEventStorage* events = cEventStorage::instance())
            events->postChange(event, kEventProgress);
    }
}

int getAchievementProgress(int id)
{
    if (!isAchievementId(id))
        return 0;
    Engine::cAchievementsSystem* system = Engine::cAchievementsSystem::instance();
    // Non-achievement ids give 0, and a missing achievement system gives -1.
    return system != nullptr ? system->getProgress(getAchievementName(id)) : -1;
}

bool isAchievementId(int id)
{
    return id >= 0 && id < achievementCount;
}

bool isAchievementComplete(int id)
{
    // Only a progress of 100 or more counts as complete.
    return getAchievementProgress(id) > 99;
}

void fillAmountText(guiText* text, int amount)
{
    if (text == nullptr)
        return;
    std::u16string shown = bareText(*text);
    // Only the first "%d" is replaced: "Got %d stars" with 5 gives "Got 5 stars". Text without a
    // placeholder is replaced by the number alone.
    const size_t at = shown.find(u"%d");
    if (at != std::u16string::npos)
        shown.replace(at, 2, toWString(amount));
    else
        shown = toWString(amount);
    text->setText(shown);
}
