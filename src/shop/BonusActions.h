// The timed promotions: each starts and stops itself from profile counters
// and wall-clock countdowns, keeps its state in profile values, posts a
// message-centre event while it runs and tells every cActionEvent listener of
// each start and stop.
//   kind 0 "effective_defence"  a money multiplier after a run of defeats
//   kind 1 "bonusaction"        a bonus percent for players who never paid
//   kind 2 "gold_mine"          a bonus percent for a few hours every few days
//   kind 3 "happy_hours"        an extra reward with one product (HappyHoursAction.h)
// The manager (ActionsManager.h) creates, configures and drives them.
#pragma once

#include "system/CountDown.h"

#include <string>

namespace Engine
{
class cXML;
}

class cActionsManager;

enum eActionKind : int {
    kEffectiveDefenceAction = 0,
    kFirstPaymentAction = 1,
    kGoldMineAction = 2,
    kHappyHoursAction = 3,
    kActionKindCount = 4,
};

// "effective_defence", "bonusaction", "gold_mine", "happy_hours".
extern const char* const actionKindNames[kActionKindCount];

class cBonusActionBase
{
  public:
    cBonusActionBase() = default;
    cBonusActionBase(const cBonusActionBase&) = delete;
    cBonusActionBase& operator=(const cBonusActionBase&) = delete;
    virtual ~cBonusActionBase() = default;

    virtual void configure(const Engine::cXML* settings) = 0;
    virtual void notify(void* /*sender*/) {}
    // Sets active, traces and sends cActionEvent 0.
    virtual void start();
    // Clears active, traces and sends cActionEvent 1.
    virtual void stop();
    virtual void update() = 0;
    virtual void save() {}
    virtual void load() {}
    virtual bool isActive() const { return m_active; }

    virtual int getKind() const = 0;
    // The bonus percent the purchase catalogue adds while the action runs.
    virtual float getPercent() const { return 0.0f; }
    // Wall-clock time left of the action's countdown.
    virtual const cRealTimeCountDown& getCountDown() const { return m_countDown; }

    // The manager holding the action (the others are looked up there); may be null.
    void setManager(cActionsManager* manager) { m_manager = manager; }

  protected:
    cBonusActionBase* findAction(int kind) const;
    // The message-centre event of that name, created when missing, posted as added.
    static void postMessageAdded(const std::string& uniqueName);
    // Posted as removed when it exists.
    static void postMessageRemoved(const std::string& uniqueName);
    static void reportStart(const char* actionId);

    bool m_active = false;
    cRealTimeCountDown m_countDown;
    cActionsManager* m_manager = nullptr;
};

// The first-payment bonus (kind 1).
class cBonusAction : public cBonusActionBase
{
  public:
    void configure(const Engine::cXML* settings) override;
    void update() override;
    void start() override;
    void stop() override;
    void save() override;
    int getKind() const override { return kFirstPaymentAction; }
    float getPercent() const override { return m_percent; }

  private:
    float m_percent = 0.0f;
    std::u16string m_percentText;
};

// Effective defence (kind 0).
class cEffectiveDefenseAction : public cBonusActionBase
{
  public:
    void configure(const Engine::cXML* settings) override;
    void update() override;
    void start() override;
    void stop() override;
    void save() override;
    void load() override;
    // Never in a tournament battle, nor without a profile.
    bool isActive() const override;
    int getKind() const override { return kEffectiveDefenceAction; }

  private:
    int m_repeatMissionCount = 0;
    float m_period = 0.0f;
    float m_moneyMultiplier = 1.0f;
};

// The gold mine (kind 2).
class cGoldMineAction : public cBonusActionBase
{
  public:
    void configure(const Engine::cXML* settings) override;
    void notify(void* sender) override;
    void update() override;
    void start() override;
    void stop() override;
    void save() override;
    void load() override;
    int getKind() const override { return kGoldMineAction; }
    float getPercent() const override { return m_percent; }
    bool isWaitingForFirstStart() const { return m_waitingForFirstStart; }
    float getMinStartDelay() const { return m_minStartDelay; }
    float getMaxStartDelay() const { return m_maxStartDelay; }

  private:
    float m_minStartDelay = 86400.0f;
    float m_maxStartDelay = 518400.0f;
    float m_time = 10800.0f;
    float m_percent = 0.0f;
    int m_firstStartAfterLevel = 5;
    bool m_waitingForFirstStart = true;
    std::u16string m_percentText;
};

// The creators of kinds 0 to 3, in kind order.
cBonusActionBase* createEffectiveDefenseAction();
cBonusActionBase* createBonusAction();
cBonusActionBase* createGoldMineAction();
cBonusActionBase* createHappyHoursAction();
using tActionCreator = cBonusActionBase* (*)();
extern const tActionCreator actionCreators[kActionKindCount];

// A wall-clock finish time kept in the profile under that key, at full
// precision (a float of seconds since 1970 is off by up to a minute); an
// older float value of the key is still read. The default when absent.
void saveFinishTime(const char* key, double finish);
double loadFinishTime(const char* key, double absent);
// The countdown set to finish then; a finish of 0 or less (nothing stored)
// leaves it run out.
void restoreCountDown(cRealTimeCountDown& countDown, double finish);
