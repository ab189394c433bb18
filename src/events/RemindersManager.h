// Timed message sources: the star reminder composes "starsevent" messages and
// turns its tag into a star grant in the event store; the winter reminder
// composes "winter2014_message" messages while the winter world is unfinished.
// Each runs a 120-second cycle on the wall clock. On this platform nothing
// reports a tag and nothing shows the messages: the reminders only run their
// clocks. The entries onEventTag and cReminder::start are for a platform
// layer that reports reminder tags.
#pragma once

#include "system/CountDown.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}

class iReminder
{
  public:
    virtual ~iReminder() = default;
    virtual void onEventTag(const std::string& tag) = 0;
};

class iMainRemainder : public iReminder
{
  public:
    virtual void update(float dt) = 0;
    virtual std::u16string getMessage() = 0;
};

class cReminder : public iMainRemainder
{
  public:
    // Reads "common/reminder.xml". The clock starts expired, so the first
    // cycle begins at the first update.
    cReminder();

    void onEventTag(const std::string& tag) override;
    void update(float dt) override;
    std::u16string getMessage() override;
    virtual void start();
    virtual void load(const Engine::cXML& document);
    // Posts a star grant of m_stars to the event store.
    virtual void grantStars();

    int getStars() const { return m_stars; }
    int getMessageCount() const { return m_messageCount; }
    const std::string& getTag() const { return m_tag; }
    const cRealTimeCountDown& getCountDown() const { return m_countDown; }
    const std::u16string& getLastMessage() const { return m_lastMessage; }

  private:
    void compose();

    std::u16string m_message;
    cRealTimeCountDown m_countDown;
    int m_startupPeriod = 0;
    int m_stars = 0;
    int m_messageCount = 4;
    std::string m_tag;
    std::u16string m_lastMessage;
};

class cWinter1014Reminder : public iMainRemainder
{
  public:
    cWinter1014Reminder();

    void onEventTag(const std::string&) override {}
    void update(float dt) override;
    std::u16string getMessage() override;
    virtual void load(const Engine::cXML& document);

    bool isActive() const { return m_active; }
    int getMessageCount() const { return m_messageCount; }

  private:
    void computeActive();

    bool m_active = false;
    int m_messageCount = 0;
    cRealTimeCountDown m_countDown;
    std::string m_tag;
    int m_startupPeriod = 0;
};

class cRemindersManager
{
  public:
    cRemindersManager();
    cRemindersManager(const cRemindersManager&) = delete;
    cRemindersManager& operator=(const cRemindersManager&) = delete;
    ~cRemindersManager();

    void update(float dt);
    const std::vector<std::unique_ptr<iMainRemainder>>& getReminders() const { return m_reminders; }

  private:
    std::vector<std::unique_ptr<iMainRemainder>> m_reminders;
};
