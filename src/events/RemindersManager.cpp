// The star and winter reminders.
#include "events/RemindersManager.h"

#include "events/EventDocuments.h"
#include "events/EventStorage.h"
#include "events/MessageEvents.h"

#include "common/AppSettings.h"
#include "common/GlobalAccessors.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"

#include "Conversions.h"
#include "interfaces/IStringManager.h"
#include "math/Random.h"
#include "xml/XML.h"

#include <algorithm>
#include <string>

namespace
{

constexpr const char* kReminderFile = "common/reminder.xml";
constexpr float kCycleSeconds = 120.0f;
constexpr float kStartSeconds = 1000000.0f;
// More variants than any message file holds; a larger count is a broken file.
constexpr int kMaxMessageVariants = 1000;
const char* const messagesFile = "common/messages.xml";

cRemindersManager* s_manager = nullptr;

int boundedCount(int count)
{
    return std::clamp(count, 0, kMaxMessageVariants);
}

// A variant from 0 to count - 1; without variants there is nothing to say.
std::u16string composeMessage(const char* prefix, int count)
{
    if (count < 1)
        return {};
    const int variant = Engine::randomInt(0, count);
    return loadTextMessage(messagesFile, prefix + std::to_string(variant));
}

} // namespace

// A clock that was never started would measure from the clock's origin; an
// expired one makes the first cycle begin at the first update.
cReminder::cReminder()
{
    m_countDown.start(0.0f);
    load(getEventDocument(kReminderFile));
}

void cReminder::load(const Engine::cXML& document)
{
    const Engine::cXML* event = nullptr;
    if (!document.getChild("event", event))
        return;
    std::u16string text = event->getAttribute("string");
    if (Engine::iStringManager* strings = Engine::iStringManager::instance())
        text = strings->translate(text);
    m_message = text;
    m_startupPeriod = readIntAttribute(*event, "startup_period", m_startupPeriod);
    m_stars = readAmountAttribute(*event, "stars", m_stars,
                                  std::string(kReminderFile) + ", element 'event'");
    m_messageCount = boundedCount(readIntAttribute(*event, "count_starsevent", m_messageCount));
    m_tag = readWordAttribute(*event, "remainder_tag");
}

void cReminder::onEventTag(const std::string& tag)
{
    if (tag == m_tag)
        grantStars();
    compose();
}

void cReminder::update(float)
{
    if (m_countDown.getTimeLeft() > 0.0f)
        return;
    // The cycle's message is not composed: nothing on this platform shows it,
    // and composing draws from the game's one random sequence, which would
    // make battles depend on the wall clock.
    m_countDown.start(kCycleSeconds);
}

std::u16string cReminder::getMessage()
{
    return composeMessage("starsevent", m_messageCount);
}

void cReminder::start()
{
    m_countDown.start(kStartSeconds);
    m_countDown.restart();
    compose();
}

void cReminder::grantStars()
{
    m_countDown.start(kCycleSeconds);
    if (cEventStorage* events = cEventStorage::instance())
        events->postChange(new cRecieveStarsEventInfo(m_stars), kEventAdded);
}

void cReminder::compose()
{
    if (s_manager != nullptr)
        m_lastMessage = getMessage();
}

cWinter1014Reminder::cWinter1014Reminder()
{
    m_countDown.start(0.0f);
    load(getEventDocument("common/winter_2014_reminder.xml"));
    computeActive();
}

void cWinter1014Reminder::load(const Engine::cXML& document)
{
    const Engine::cXML* event = nullptr;
    if (!document.getChild("event", event))
        return;
    m_startupPeriod = readIntAttribute(*event, "startup_period", m_startupPeriod);
    m_messageCount = boundedCount(readIntAttribute(*event, "count_starsevent", m_messageCount));
    m_tag = readWordAttribute(*event, "remainder_tag");
}

void cWinter1014Reminder::update(float)
{
    if (!m_active || m_countDown.getTimeLeft() > 0.0f)
        return;
    m_countDown.start(kCycleSeconds);
    computeActive();
}

std::u16string cWinter1014Reminder::getMessage()
{
    return composeMessage("winter2014_message", m_messageCount);
}

void cWinter1014Reminder::computeActive()
{
    if (g_gameState == nullptr)
        return;
    const int won = g_gameState->getInt(formatStateKeyString(45, "winter_world").c_str(), 0);
    m_active = won < getAppSettingInt("count_mission_in_winter_world", 0);
}

cRemindersManager::cRemindersManager()
{
    m_reminders.push_back(std::make_unique<cReminder>());
    m_reminders.push_back(std::make_unique<cWinter1014Reminder>());
    s_manager = this;
}

cRemindersManager::~cRemindersManager()
{
    if (s_manager == this)
        s_manager = nullptr;
}

void cRemindersManager::update(float dt)
{
    for (const auto& reminder : m_reminders)
        reminder->update(dt);
}
