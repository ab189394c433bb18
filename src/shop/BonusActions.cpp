// The first-payment bonus, effective defence and the gold mine (see
// BonusActions.h).
#include "shop/BonusActions.h"

#include "Conversions.h"
#include "Platform.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "events/EventStorage.h"
#include "events/MessageEvents.h"
#include "events/Notification.h"
#include "math/Random.h"
#include "shop/ActionEvent.h"
#include "shop/ActionsManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Indexed by kind. actionCreators must keep the same order, because kindOfName's index also picks
// the creator.
const char* const actionKindNames[kActionKindCount] = {"effective_defence", "bonusaction",
                                                       "gold_mine", "happy_hours"};

const tActionCreator actionCreators[kActionKindCount] = {
    createEffectiveDefenseAction, createBonusAction, createGoldMineAction, createHappyHoursAction};

namespace
{

// Indices passed to getStateKey for the profile values that the actions read and write.
constexpr int kPurchaseCountKey = 12;
constexpr int kDefenceCountDownKey = 13;
constexpr int kDefenceActiveKey = 14;
constexpr int kDefeatCountKey = 16;
constexpr int kBonusActiveKey = 17;
constexpr int kBonusCountDownKey = 18;
constexpr int kGoldMineActiveKey = 47;
constexpr int kGoldMineCountDownKey = 48;
constexpr int kHappyHoursPurchasesKey = 75;

// Unique names of the message events posted when an action starts and removed when it stops.
const char* const firstPaymentMessage = "start_bonus_action";
const char* const defenceMessage = "start_effective_defense_action";
const char* const goldMineMessage = "gold_mine_action";

// The multiplier the effective defence's pop-up shows.
float s_shownMultiplier = 1.0f;

// Pop-up text callback. The multiplier comes from s_shownMultiplier because the callback carries
// no action, and its amount is ignored. Only the first "%d" of the text is replaced.
void showMultiplier(guiText* text, int /*amount*/)
{
    if (text != nullptr)
        text->setText(replaceFirst(text->getText(), u"%d", toWString(s_shownMultiplier)));
}

// Leaves out unchanged when the settings or the child are missing, so the member keeps its
// default.
void readFloat(const Engine::cXML* settings, const char* child, const char* attribute, float& out)
{
    Engine::cXML* element = nullptr;
    if (settings != nullptr && settings->getChild(child, element))
        fromWString(out, element->getAttribute(attribute));
}

void readInt(const Engine::cXML* settings, const char* child, const char* attribute, int& out)
{
    Engine::cXML* element = nullptr;
    if (settings != nullptr && settings->getChild(child, element))
        fromWString(out, element->getAttribute(attribute));
}

// absent is also the result when there is no game state.
int stateInt(int key, int absent)
{
    return g_gameState != nullptr ? g_gameState->getInt(getStateKey(key), absent) : absent;
}

} // namespace

void saveFinishTime(const char* key, double finish)
{
    // A non-finite finish is not written, so the profile keeps whatever was stored before.
    if (g_gameState == nullptr || !std::isfinite(finish))
        return;
    char text[64];
    // Three decimals are kept; for example, 1234.5678 is stored as "1234.568".
    std::snprintf(text, sizeof text, "%.3f", finish);
    g_gameState->setString(key, text);
}

double loadFinishTime(const char* key, double absent)
{
    if (g_gameState == nullptr)
        return absent;
    const std::string text = g_gameState->getString(key, std::string());
    // A stored text takes precedence over the float form.
    if (!text.empty()) {
        double finish = absent;
        fromString(finish, text);
        return finish;
    }
    // A profile of an older game kept the finish as a float.
    return static_cast<double>(g_gameState->getFloat(key, static_cast<float>(absent)));
}

void restoreCountDown(cRealTimeCountDown& countDown, double finish)
{
    // Nothing stored (0 or -1): the countdown has run out. Never read as a
    // time of the old 32-bit clock, which could put it weeks ahead.
    if (!std::isfinite(finish) || finish <= 0.0) {
        countDown.start(0.0f);
        return;
    }
    countDown.setFinishTime(finish);
}

// ---- the base ----

void cBonusActionBase::start()
{
    // The flag is set before the event goes out, so listeners refreshing their amounts already see
    // the action running.
    m_active = true;
    Engine::traceEvent("action", std::string("start ") + actionKindNames[getKind()]);
    cActionEvent(cActionEvent::kStarted).send();
}

void cBonusActionBase::stop()
{
    // Cleared before the event, so listeners see the action stopped.
    m_active = false;
    Engine::traceEvent("action", std::string("stop ") + actionKindNames[getKind()]);
    cActionEvent(cActionEvent::kStopped).send();
}

cBonusActionBase* cBonusActionBase::findAction(int kind) const
{
    return m_manager != nullptr ? m_manager->getAction(kind) : nullptr;
}

void cBonusActionBase::postMessageAdded(const std::string& uniqueName)
{
    cEventStorage* events = cEventStorage::instance();
    if (events == nullptr)
        return;
    cEventInfo* message = events->findByUniqueName(uniqueName);
    // A message not yet in the storage is created here so that it can be posted.
    if (message == nullptr)
        message = new cSimpleMessageEventInfo(uniqueName);
    events->postChange(message, 0);
}

void cBonusActionBase::postMessageRemoved(const std::string& uniqueName)
{
    cEventStorage* events = cEventStorage::instance();
    if (events == nullptr)
        return;
    // A removal is posted only for a message the storage still holds.
    if (cEventInfo* message = events->findByUniqueName(uniqueName))
        events->postChange(message, 3);
}

void cBonusActionBase::reportStart(const char* actionId)
{
    if (Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEventWithParams("start_game_action", "action_id", actionId,
                                                   nullptr);
}

// ---- first-payment bonus ----

void cBonusAction::configure(const Engine::cXML* settings)
{
    // configure always tries to start the bonus once the percent is read; start itself may refuse.
    readFloat(settings, "action", "percent", m_percent);
    m_percentText = toWString(m_percent);
    start();
}

void cBonusAction::update()
{
    // An active bonus is stopped on the next drive. An inactive one starts again only while the
    // profile has no purchase and no gold mine runs.
    if (m_active) {
        stop();
        return;
    }
    const cBonusActionBase* goldMine = findAction(kGoldMineAction);
    const bool goldMineRuns = goldMine != nullptr && goldMine->isActive();
    if (stateInt(kPurchaseCountKey, 0) == 0 && !goldMineRuns)
        start();
}

void cBonusAction::start()
{
    // Refuses once any purchase other than a happy-hours one was made. For example, 2 purchases
    // with 1 in happy hours compare 1 != 2, so there is no start. With no game state it starts.
    if (g_gameState != nullptr && g_gameState->getInt(getStateKey(kHappyHoursPurchasesKey), 0) !=
                                      g_gameState->getInt(getStateKey(kPurchaseCountKey), 0))
        return;
    cBonusActionBase::start();
    postMessageAdded(firstPaymentMessage);
    // The active flag and finish time are stored and the game is saved at once.
    save();
    if (g_gameState != nullptr)
        g_gameState->SaveGame();
    reportStart("bonus_first_payment");
}

void cBonusAction::stop()
{
    cBonusActionBase::stop();
    postMessageRemoved(firstPaymentMessage);
}

void cBonusAction::save()
{
    if (g_gameState == nullptr)
        return;
    saveFinishTime(getStateKey(kBonusCountDownKey), m_countDown.getFinishTime());
    g_gameState->setInt(getStateKey(kBonusActiveKey), m_active ? 1 : 0);
}

// ---- effective defence ----

void cEffectiveDefenseAction::configure(const Engine::cXML* settings)
{
    readInt(settings, "condition", "repeat_mission_count", m_repeatMissionCount);
    readFloat(settings, "condition", "period", m_period);
    readFloat(settings, "action", "bonus_money_multiplier", m_moneyMultiplier);
    load();
}

void cEffectiveDefenseAction::update()
{
    // An active defence lasts only until the next drive; then it stops and its countdown restarts.
    if (m_active)
        stop();
    // Starts only when the countdown has run out and the defeat count equals repeat_mission_count
    // exactly. With repeat_mission_count 3, a count of 4 never starts it.
    if (m_countDown.getTimeLeft() <= 0.0f && stateInt(kDefeatCountKey, 0) == m_repeatMissionCount) {
        m_countDown.start(m_period);
        start();
    }
}

void cEffectiveDefenseAction::start()
{
    cBonusActionBase::start();
    if (cNotification* notification = getNotification()) {
        // Set just before the pop-up, so showMultiplier reads this action's multiplier.
        s_shownMultiplier = m_moneyMultiplier;
        sAchievementPopup popup;
        popup.id = kFirstToastId;
        popup.textCallback = showMultiplier;
        notification->completeAchievement(popup);
    }
    postMessageAdded(defenceMessage);
    reportStart("effective_defense");
}

void cEffectiveDefenseAction::stop()
{
    cBonusActionBase::stop();
    // The next start must wait a full period after this stop.
    m_countDown.start(m_period);
    postMessageRemoved(defenceMessage);
}

bool cEffectiveDefenseAction::isActive() const
{
    // In a tournament battle the defence counts as inactive even with its flag set, so it gives no
    // percent there.
    return m_active && g_gameState != nullptr && !g_gameState->isTournamentBattle();
}

void cEffectiveDefenseAction::save()
{
    if (g_gameState == nullptr)
        return;
    saveFinishTime(getStateKey(kDefenceCountDownKey), m_countDown.getFinishTime());
    g_gameState->setInt(getStateKey(kDefenceActiveKey), m_active ? 1 : 0);
}

void cEffectiveDefenseAction::load()
{
    if (g_gameState == nullptr)
        return;
    // Only the saved flag and countdown are restored; configure does not start the defence.
    m_active = g_gameState->getInt(getStateKey(kDefenceActiveKey), 0) != 0;
    restoreCountDown(m_countDown, loadFinishTime(getStateKey(kDefenceCountDownKey), 0.0));
}

// ---- gold mine ----

void cGoldMineAction::configure(const Engine::cXML* settings)
{
    readFloat(settings, "condition", "min_start_delay", m_minStartDelay);
    readFloat(settings, "condition", "max_start_delay", m_maxStartDelay);
    // Keeps the random delay range ordered: min 600 with max 300 gives 600 for both.
    if (m_maxStartDelay < m_minStartDelay)
        m_maxStartDelay = m_minStartDelay;
    readInt(settings, "condition", "first_start_after_level", m_firstStartAfterLevel);
    readFloat(settings, "action", "percent", m_percent);
    readFloat(settings, "action", "time", m_time);
    m_percentText = toWString(m_percent);
    load();
}

void cGoldMineAction::notify(void* /*sender*/)
{
    update();
}

void cGoldMineAction::update()
{
    if (m_active) {
        // While running, the mine stops once its time is up. Until then it keeps the first-payment
        // bonus stopped, in case that bonus started again.
        if (m_countDown.getTimeLeft() <= 0.0f) {
            stop();
        } else if (cBonusActionBase* bonus = findAction(kFirstPaymentAction);
                   bonus != nullptr && bonus->isActive()) {
            bonus->stop();
        }
        return;
    }
    // Before the first start only finished missions matter. With first_start_after_level 5, the
    // mine starts on the first drive that finds 5 or more finished missions.
    if (m_waitingForFirstStart) {
        if (stateInt(kFinishMissionsCount, 0) >= m_firstStartAfterLevel)
            start();
        return;
    }
    // After that, the mine restarts whenever the delay set by stop has run out.
    if (m_countDown.getTimeLeft() <= 0.0f)
        start();
}

void cGoldMineAction::start()
{
    // Cleared before save, because save writes nothing while the first start is awaited.
    m_waitingForFirstStart = false;
    cBonusActionBase::start();
    // The countdown now measures the running time; stop replaces it with the delay to the next
    // start.
    m_countDown.start(m_time);
    postMessageAdded(goldMineMessage);
    save();
    if (g_gameState != nullptr)
        g_gameState->SaveGame();
    reportStart("gold_mine");
    // The two offers never run together: starting the mine stops the bonus.
    if (cBonusActionBase* bonus = findAction(kFirstPaymentAction);
        bonus != nullptr && bonus->isActive())
        bonus->stop();
}

void cGoldMineAction::stop()
{
    cBonusActionBase::stop();
    // For example, delays of 600 and 1200 give a wait somewhere between them before the next
    // start.
    m_countDown.start(Engine::randomFloat(m_minStartDelay, m_maxStartDelay));
    postMessageRemoved(goldMineMessage);
    // The bonus is offered again once the mine stops, subject to its own start checks.
    if (cBonusActionBase* bonus = findAction(kFirstPaymentAction);
        bonus != nullptr && !bonus->isActive())
        bonus->start();
    if (g_gameState != nullptr) {
        g_gameState->setInt(getStateKey(kGoldMineActiveKey), 0);
        saveFinishTime(getStateKey(kGoldMineCountDownKey), m_countDown.getFinishTime());
        g_gameState->SaveGame();
    }
}

void cGoldMineAction::save()
{
    // Nothing is stored while waiting, so load finds no finish time and keeps waiting.
    if (m_waitingForFirstStart || g_gameState == nullptr)
        return;
    saveFinishTime(getStateKey(kGoldMineCountDownKey), m_countDown.getFinishTime());
    g_gameState->setInt(getStateKey(kGoldMineActiveKey), m_active ? 1 : 0);
}

void cGoldMineAction::load()
{
    if (g_gameState == nullptr)
        return;
    // -1 marks a profile that never stored a finish time.
    const double finish = loadFinishTime(getStateKey(kGoldMineCountDownKey), -1.0);
    restoreCountDown(m_countDown, finish);
    m_active = g_gameState->getInt(getStateKey(kGoldMineActiveKey), 0) != 0;
    // A saved finish or active flag means the mine ran before. Only a profile with neither waits
    // for first_start_after_level.
    if (m_active || finish != -1.0) {
        m_waitingForFirstStart = false;
        // findAction can see the bonus here because recreateActions creates every action before
        // configuring any.
        if (cBonusActionBase* bonus = findAction(kFirstPaymentAction);
            m_active && bonus != nullptr && bonus->isActive())
            bonus->stop();
    } else {
        m_waitingForFirstStart = true;
    }
}

cBonusActionBase* createEffectiveDefenseAction()
{
    // Owned by the manager that adds it, which deletes it when it is replaced or when the actions
    // are deleted.
    return new cEffectiveDefenseAction();
}

cBonusActionBase* createBonusAction()
{
    return new cBonusAction();
}

cBonusActionBase* createGoldMineAction()
{
    return new cGoldMineAction();
}
