// The pop-ups that slide in at the top of the screen, stay a moment and slide
// out: one per completed achievement, and toasts for rewards and promotions.
// Pop-ups wait in a queue and show one at a time. The same object is the one
// entry through which the game advances achievement progress: it writes
// progress to the achievements system and the achievement events, completes
// achievements and keeps "great_mage" up to date. The player state owns the
// one object; getNotification returns it.
//
// A pop-up is traced ("notification") when it starts to slide in and when it
// has slid out, by its achievement or toast name, so that scripted runs can
// see what the player was shown.
#pragma once

#include "math/Vector2.h"

#include <deque>
#include <memory>
#include <string>

namespace Engine
{
class cXML;
}
class guiManager;
class guiText;
class cNotificationBack;

// Pop-up ids: 0-109 achievements, 110-118 toasts, 119 none.
constexpr int kFirstToastId = 110;
constexpr int kNoPopupId = 119;
constexpr int kGreatMageId = 62;
inline constexpr const char* notificationsFile = "common/notifications.xml";
inline constexpr const char* achievementSoundName = "joy_of_achievement";

// Told when a pop-up moves, arrives, is drawn and leaves. No caller of the
// game passes one; platform layers may.
class iPopupListener
{
  public:
    virtual ~iPopupListener() = default;
    virtual void onMoved(const Engine::cVector2& offset) = 0;
    virtual void onArrived() = 0;
    virtual void onDrawn() = 0;
    virtual void onLeft() = 0;
};

using tPopupTextCallback = void (*)(guiText* text, int amount);

struct sAchievementPopup {
    int id = kNoPopupId;
    iPopupListener* listener = nullptr;
    // Completing neither saves the game nor writes 100 to the achievements
    // system.
    bool skipSave = false;
    tPopupTextCallback textCallback = nullptr;
    int amount = 0;
};

class cNotification
{
  public:
    cNotification();
    virtual ~cNotification();
    cNotification(const cNotification&) = delete;
    cNotification& operator=(const cNotification&) = delete;

    // Per frame in every mode but the splash.
    void update(float dt);
    void draw();

    // Completes an achievement (once, only with an event) and queues its
    // pop-up; a toast id is only queued.
    void completeAchievement(const sAchievementPopup& popup);
    // Raises progress; never lowers it; 100 or more completes.
    void setAchievementProgress(int id, float percent);
    // Copies a progress into the achievement's event.
    void setAchievementEventProgress(int id, float percent);

    bool isIdle() const { return m_queue.empty() && m_state == 0; }
    // Drops the waiting pop-ups; one on screen finishes.
    void clearQueue() { m_queue.clear(); }

    int getState() const { return m_state; }
    const Engine::cVector2& getPosition() const { return m_position; }
    int getCurrentId() const { return m_current.id; }
    size_t getQueueSize() const { return m_queue.size(); }
    guiManager& getWidgets() { return *m_widgets; }

  private:
    struct sQueueEntry {
        int id = kNoPopupId;
        iPopupListener* listener = nullptr;
        tPopupTextCallback textCallback = nullptr;
        int amount = 0;
    };

    void startNext();
    void place();
    // Where a pop-up rests on the current screen: below a battle's counters
    // while they are shown, when the layout says where ("battle_target");
    // else "target".
    float restingY() const;

    const Engine::cXML* m_xml = nullptr;
    int m_state = 0;
    float m_idleLeft = 0.0f;
    float m_idleTime = 2.0f;
    Engine::cVector2 m_speed;
    Engine::cVector2 m_start;
    Engine::cVector2 m_target;
    bool m_hasBattleTarget = false;
    float m_battleTargetY = 0.0f;
    Engine::cVector2 m_position;
    std::unique_ptr<guiManager> m_widgets;
    std::deque<sQueueEntry> m_queue;
    cNotificationBack* m_background = nullptr;
    sQueueEntry m_current;
    // The message widget's text as the layout gives it, composed once per
    // pop-up, so that a text callback fills the same template every frame.
    std::u16string m_messageTemplate;
};

// -1 when the profile holds no value; 0 for an id that is no achievement.
int getAchievementProgress(int id);
bool isAchievementId(int id);
bool isAchievementComplete(int id);
// The reward toasts' text callback: the first "%d" of the message template
// becomes the amount (the whole text when there is none).
void fillAmountText(guiText* text, int amount);
