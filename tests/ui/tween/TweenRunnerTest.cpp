// The tween runner: stepping, delays, events and their order, completion, and
// listeners that change the runner (or delete tweens, or the runner itself)
// while it walks its lists.
#include "ui/tween/TweenRunner.h"

#include "Trace.h"
#include "interfaces/ITime.h"
#include "ui/tween/Easing.h"
#include "ui/tween/TweenListener.h"
#include "ui/tween/TweenParam.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tween;

namespace
{

// Writes "<event> <name>" for every call, then runs the hook, if any.
class cRecorder : public TweenListener
{
  public:
    using Hook = std::function<void(TweenRunner::Event, TweenParam*)>;

    // Drives TweenRunner with tweens and listeners it is only given pointers to, then checks the
    // event log, the values written and the trace file. cRecorder appends one "<prefix><event>
    // <name>" line per event to a shared log, naming tweens through the fixture's pointer-to-name
    // map, then runs an optional hook. The hooks let tests remove, add, clear, free or delete
    // things in the middle of a step. Each fixture opens its own trace file, which tests search
    // for warning text, and deletes it afterwards. Tweens live in the tests' unique_ptrs, on the
    // stack or, for self-deleting ones, on the heap, so the runner must not free them.
    cRecorder(std::vector<std::string>& log, std::map<const TweenParam*, std::string>& names,
              std::string prefix = "")
        : m_log(log), m_names(names), m_prefix(std::move(prefix))
    {
    }

    void onStart(TweenParam* tween) override { record(TweenRunner::kStartEvent, tween); }
    void onStep(TweenParam* tween) override { record(TweenRunner::kStepEvent, tween); }
    bool onComplete(TweenParam* tween) override
    {
        record(TweenRunner::kCompleteEvent, tween);
        // Never claims the tween; cSelfDeletingTween returns true, and only after deleting itself.
        return false;
    }

    // Runs after the line is logged, so the log always shows the event that triggered a hook;
    // assigning nullptr turns it off.
    Hook m_hook;

  private:
    void record(TweenRunner::Event event, TweenParam* tween)
    {
        // Indexed by the event value, so start, step and complete must be 0, 1 and 2; a tween
        // missing from the name map logs as "?".
        static const char* const kinds[] = {"start", "step", "complete"};
        const auto name = m_names.find(tween);
        m_log.push_back(m_prefix + kinds[event] + " " +
                        (name != m_names.end() ? name->second : std::string("?")));
        if (m_hook)
            m_hook(event, tween);
    }

    std::vector<std::string>& m_log;
    std::map<const TweenParam*, std::string>& m_names;
    std::string m_prefix;
};

// A tween that watches its own events and deletes itself once complete, as the
// game's marker tweens do.
class cSelfDeletingTween : public TweenParam, public TweenListener
{
  public:
    // Must be created with new, since onComplete ends in delete this; it eases target from 0 to 10
    // with Expo out.
    cSelfDeletingTween(TweenRunner& runner, float* target, float duration, int& deleted)
        : TweenParam(duration, kExpo, kEaseOut), m_runner(runner), m_deleted(deleted)
    {
        addProperty(target, 0.0f, 10.0f);
    }
    ~cSelfDeletingTween() override { ++m_deleted; }

    void onStart(TweenParam*) override {}
    void onStep(TweenParam*) override {}
    // As a runner listener it hears every tween's completion but acts only on its own: it first
    // leaves the listener list, so the runner no longer holds a pointer to it, then deletes itself
    // and returns true.
    bool onComplete(TweenParam* tween) override
    {
        if (tween != this)
            return false;
        m_runner.removeListener(this);
        delete this;
        return true;
    }

  private:
    TweenRunner& m_runner;
    int& m_deleted;
};

class TweenRunnerTest : public ::testing::Test
{
  protected:
    TweenRunnerTest()
    {
        // The process id keeps test processes running side by side from writing to one trace file.
        m_tracePath = "/tmp/zd-tweens-" + std::to_string(getpid()) + ".trace";
        Engine::traceOpen(m_tracePath);
    }
    ~TweenRunnerTest() override
    {
        Engine::traceClose();
        std::remove(m_tracePath.c_str());
    }

    // A linear tween from 0 to 1 on the given float, named for the log.
    std::unique_ptr<TweenParam> makeTween(const std::string& name, float* target,
                                          float duration = 1.0f, float delay = 0.0f)
    {
        auto tween = std::make_unique<TweenParam>(duration, kLinear, kEaseIn, delay);
        tween->addProperty(target, 0.0f, 1.0f);
        // Events carry this raw pointer, which is how cRecorder finds the name; the returned
        // unique_ptr keeps ownership.
        m_names[tween.get()] = name;
        return tween;
    }

    // Hands back the lines so far and leaves the log empty, so each check sees only the events
    // since the previous one.
    std::vector<std::string> takeLog()
    {
        std::vector<std::string> log;
        log.swap(m_log);
        return log;
    }

    std::string trace() const
    {
        std::ifstream in(m_tracePath);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> m_log;
    std::map<const TweenParam*, std::string> m_names;
    // Declared after m_log and m_names, which it binds by reference, so they are built first;
    // m_runner comes after it and is destroyed before it.
    cRecorder m_recorder{m_log, m_names};
    TweenRunner m_runner;
    std::string m_tracePath;
};

using Log = std::vector<std::string>;

TEST_F(TweenRunnerTest, StepsToTheEndAndCompletesOnce)
{
    float x = -1.0f;
    auto tween = makeTween("a", &x);
    m_runner.addListener(&m_recorder);
    m_runner.addTween(tween.get());

    m_runner.step(0.4f);
    EXPECT_FLOAT_EQ(x, 0.4f);
    EXPECT_EQ(takeLog(), (Log{"start a", "step a"}));
    m_runner.step(0.4f);
    EXPECT_FLOAT_EQ(x, 0.8f);
    EXPECT_EQ(takeLog(), (Log{"step a"}));
    // The three steps sum to 1.2, but m_elapsed stops at the duration of 1 and x lands exactly on
    // 1, with the completion reported in this same step.
    m_runner.step(0.4f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(tween->m_elapsed, 1.0f);
    EXPECT_EQ(takeLog(), (Log{"step a", "complete a"}));
    EXPECT_FALSE(m_runner.hasTween(tween.get()));
    EXPECT_EQ(m_runner.getTweenCount(), 0u);

    // A completed tween has left the runner, so further steps write nothing and report nothing.
    m_runner.step(0.4f);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenRunnerTest, DelayRunsOutBeforeEasingStarts)
{
    float x = -1.0f;
    auto tween = makeTween("a", &x, 1.0f, 0.5f);
    m_runner.addListener(&m_recorder);
    m_runner.addTween(tween.get());

    // Delay 0.5: after 0.3 the tween is started but still waiting; after 0.6 it is running, yet
    // m_elapsed is 0 and x untouched, so the 0.1 past the delay is not eased.
    m_runner.step(0.3f);
    EXPECT_FALSE(tween->m_running);
    EXPECT_TRUE(tween->m_started);
    m_runner.step(0.3f);
    EXPECT_TRUE(tween->m_running);
    EXPECT_EQ(tween->m_elapsed, 0.0f);
    EXPECT_EQ(x, -1.0f);
    EXPECT_EQ(takeLog(), (Log{"start a"}));

    m_runner.step(0.3f);
    EXPECT_FLOAT_EQ(x, 0.3f);
    EXPECT_EQ(takeLog(), (Log{"step a"}));
}

TEST_F(TweenRunnerTest, EventsReachEveryListenerInOrderForEveryTween)
{
    float x = 0.0f, y = 0.0f;
    auto a = makeTween("a", &x, 0.5f);
    auto b = makeTween("b", &y, 1.0f);
    cRecorder second(m_log, m_names, "2:");
    m_runner.addListener(&m_recorder);
    m_runner.addListener(&second);
    m_runner.addTween(a.get());
    m_runner.addTween(b.get());

    // A duration of 0.5 lets a finish within this one step; each listener hears an event before
    // the next event is sent, and a finishes entirely before b starts.
    m_runner.step(0.5f);
    EXPECT_EQ(takeLog(), (Log{"start a", "2:start a", "step a", "2:step a", "complete a",
                              "2:complete a", "start b", "2:start b", "step b", "2:step b"}));
    EXPECT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(TweenRunnerTest, ATweenAddedTwiceStepsTwiceAndLeavesWhole)
{
    float x = 0.0f;
    auto a = makeTween("a", &x);
    m_runner.addListener(&m_recorder);
    m_runner.addTween(a.get());
    // The runner keeps both entries: each advances a by 0.25 per step, yet start and complete are
    // reported once, and both entries are gone at the end.
    m_runner.addTween(a.get());

    m_runner.step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    m_runner.step(0.25f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(takeLog(), (Log{"start a", "step a", "step a", "step a", "step a", "complete a"}));
    EXPECT_EQ(m_runner.getTweenCount(), 0u);
}

TEST_F(TweenRunnerTest, SelfDeletingTweensLeaveNothingBehind)
{
    int deleted = 0;
    float values[3] = {};
    const float durations[3] = {0.1f, 0.2f, 0.2f};
    for (int i = 0; i < 3; ++i) {
        // Each tween also listens, so it hears the other tweens' completions; the recorder added
        // after them shows that a listener deleting itself mid-event does not make the runner skip
        // the next listener.
        auto* tween = new cSelfDeletingTween(m_runner, &values[i], durations[i], deleted);
        m_runner.addTween(tween);
        m_runner.addListener(tween);
    }
    // A listener after them is still told of the completion.
    int completions = 0;
    m_recorder.m_hook = [&](TweenRunner::Event event, TweenParam*) {
        completions += event == TweenRunner::kCompleteEvent;
    };
    m_runner.addListener(&m_recorder);

    // Durations 0.1, 0.2, 0.2: the first step completes only the first tween, and the second step
    // completes the other two in one walk.
    m_runner.step(0.1f);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(values[0], 10.0f);
    m_runner.step(0.1f);
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(values[1], 10.0f);
    EXPECT_EQ(values[2], 10.0f);
    EXPECT_EQ(m_runner.getTweenCount(), 0u);
    m_runner.step(0.1f);
    EXPECT_EQ(completions, 3);
}

TEST_F(TweenRunnerTest, ATweenRemovedByACallbackIsNotTouchedAgain)
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    auto a = makeTween("a", &x);
    auto b = makeTween("b", &y);
    auto c = makeTween("c", &z);
    m_runner.addListener(&m_recorder);
    m_runner.addTween(a.get());
    m_runner.addTween(b.get());
    m_runner.addTween(c.get());
    m_runner.step(0.25f);
    takeLog();

    // While b steps, it drops the tween before it and the one after it, and
    // both are freed at once.
    m_recorder.m_hook = [&](TweenRunner::Event event, TweenParam* tween) {
        if (event == TweenRunner::kStepEvent && tween == b.get()) {
            m_runner.removeTween(a.get());
            m_runner.removeTween(c.get());
            a.reset();
            c.reset();
        }
    };
    // a steps before b's hook frees it, and c is dropped before its turn, so z keeps the 0.25 from
    // the first step; the runner must not read either freed tween again.
    m_runner.step(0.25f);
    EXPECT_EQ(takeLog(), (Log{"step a", "step b"}));
    EXPECT_FLOAT_EQ(z, 0.25f);
    EXPECT_EQ(m_runner.getTweenCount(), 1u);

    m_recorder.m_hook = nullptr;
    // b had 0.5 of its 1 s left, so this step completes it.
    m_runner.step(0.5f);
    EXPECT_EQ(takeLog(), (Log{"step b", "complete b"}));
    EXPECT_EQ(y, 1.0f);
}

TEST_F(TweenRunnerTest, ATweenRemovedOnStartNeverSteps)
{
    float x = -1.0f;
    auto a = makeTween("a", &x);
    m_runner.addListener(&m_recorder);
    m_runner.addTween(a.get());
    // Removing the tween in its start event stops it before its first step: nothing is written,
    // and m_started reads false afterwards.
    m_recorder.m_hook = [&](TweenRunner::Event event, TweenParam* tween) {
        if (event == TweenRunner::kStartEvent)
            m_runner.removeTween(tween);
    };
    m_runner.step(0.5f);
    EXPECT_EQ(takeLog(), (Log{"start a"}));
    EXPECT_EQ(x, -1.0f);
    EXPECT_FALSE(a->m_started);
    EXPECT_EQ(m_runner.getTweenCount(), 0u);
}

TEST_F(TweenRunnerTest, ATweenAddedByACallbackStartsAtTheNextStep)
{
    float x = 0.0f, y = -1.0f;
    auto a = makeTween("a", &x, 0.5f);
    auto next = makeTween("next", &y);
    m_runner.addListener(&m_recorder);
    m_runner.addTween(a.get());
    // A tween added during a completion is listed at once but does not start within that same
    // step.
    m_recorder.m_hook = [&](TweenRunner::Event event, TweenParam* tween) {
        if (event == TweenRunner::kCompleteEvent && tween == a.get())
            m_runner.addTween(next.get());
    };

    m_runner.step(0.5f);
    EXPECT_EQ(takeLog(), (Log{"start a", "step a", "complete a"}));
    EXPECT_EQ(y, -1.0f);
    EXPECT_TRUE(m_runner.hasTween(next.get()));

    m_runner.step(0.5f);
    EXPECT_EQ(takeLog(), (Log{"start next", "step next"}));
    EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(TweenRunnerTest, ACompletedTweenAddedAgainOnCompletionRunsAgain)
{
    float x = 0.0f;
    auto a = makeTween("a", &x, 0.5f);
    m_runner.addListener(&m_recorder);
    m_runner.addTween(a.get());
    int rounds = 0;
    // On the first completion only, the hook rewinds m_elapsed and m_started and adds the tween
    // back, so it starts over at the next step.
    m_recorder.m_hook = [&](TweenRunner::Event event, TweenParam* tween) {
        if (event == TweenRunner::kCompleteEvent && ++rounds < 2) {
            tween->m_elapsed = 0.0f;
            tween->m_started = false;
            m_runner.addTween(tween);
        }
    };
    m_runner.step(0.5f);
    EXPECT_TRUE(m_runner.hasTween(a.get()));
    m_runner.step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    m_runner.step(0.25f);
    EXPECT_EQ(takeLog(), (Log{"start a", "step a", "complete a", "start a", "step a", "step a",
                              "complete a"}));
    EXPECT_EQ(m_runner.getTweenCount(), 0u);
}

TEST_F(TweenRunnerTest, ClearingFromACallbackStopsTheWalk)
{
    float x = 0.0f, y = -1.0f;
    auto a = makeTween("a", &x);
    auto b = makeTween("b", &y);
    cRecorder second(m_log, m_names, "2:");
    m_runner.addListener(&m_recorder);
    m_runner.addListener(&second);
    m_runner.addTween(a.get());
    m_runner.addTween(b.get());
    // clear() in the first step event stops the walk at once: the second listener never hears step
    // a, and b never starts.
    m_recorder.m_hook = [&](TweenRunner::Event event, TweenParam*) {
        if (event == TweenRunner::kStepEvent)
            m_runner.clear();
    };

    m_runner.step(0.5f);
    EXPECT_EQ(takeLog(), (Log{"start a", "2:start a", "step a"}));
    EXPECT_EQ(y, -1.0f);
    EXPECT_EQ(m_runner.getTweenCount(), 0u);

    // The cleared runner has no listeners either.
    m_runner.addTween(b.get());
    m_runner.step(0.5f);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(TweenRunnerTest, DeletingTheRunnerFromACallbackEndsTheStep)
{
    float x = 0.0f, y = -1.0f;
    auto a = makeTween("a", &x);
    auto b = makeTween("b", &y);
    auto runner = std::make_unique<TweenRunner>();
    cRecorder second(m_log, m_names, "2:");
    runner->addListener(&m_recorder);
    runner->addListener(&second);
    runner->addTween(a.get());
    runner->addTween(b.get());
    // The runner is freed during its own step, so step must return without touching it; raw keeps
    // the pointer for the call because runner becomes null.
    m_recorder.m_hook = [&](TweenRunner::Event event, TweenParam*) {
        if (event == TweenRunner::kStepEvent)
            runner.reset();
    };

    TweenRunner* raw = runner.get();
    raw->step(0.5f);
    EXPECT_EQ(runner, nullptr);
    EXPECT_EQ(takeLog(), (Log{"start a", "2:start a", "step a"}));
    EXPECT_EQ(y, -1.0f);
}

TEST_F(TweenRunnerTest, ListenersRemovedOrAddedDuringAnEventTakeEffectAtOnceOrNext)
{
    float x = 0.0f;
    auto a = makeTween("a", &x);
    cRecorder second(m_log, m_names, "2:");
    cRecorder late(m_log, m_names, "late:");
    m_runner.addListener(&m_recorder);
    m_runner.addListener(&second);
    m_runner.addTween(a.get());
    // A removal takes effect at once, so second never hears start a; late, added in the same
    // event, already hears this step's step event.
    m_recorder.m_hook = [&](TweenRunner::Event event, TweenParam*) {
        if (event == TweenRunner::kStartEvent) {
            m_runner.removeListener(&m_recorder);
            m_runner.removeListener(&second);
            m_runner.addListener(&late);
        }
    };

    m_runner.step(0.25f);
    EXPECT_EQ(takeLog(), (Log{"start a", "late:step a"}));
}

TEST_F(TweenRunnerTest, RemoveListenerDropsEveryEntry)
{
    float x = 0.0f;
    auto a = makeTween("a", &x);
    cRecorder second(m_log, m_names, "2:");
    m_runner.addListener(&m_recorder);
    m_runner.addListener(&second);
    // Listed twice, m_recorder hears every event twice; one removeListener call drops both
    // entries.
    m_runner.addListener(&m_recorder);
    m_runner.addTween(a.get());
    m_runner.step(0.25f);
    EXPECT_EQ(takeLog(), (Log{"start a", "2:start a", "start a", "step a", "2:step a", "step a"}));

    m_runner.removeListener(&m_recorder);
    m_runner.step(0.25f);
    EXPECT_EQ(takeLog(), (Log{"2:step a"}));
}

TEST_F(TweenRunnerTest, RemovedTweenStopsWhereItIs)
{
    float x = 0.0f;
    auto a = makeTween("a", &x);
    m_runner.addListener(&m_recorder);
    m_runner.addTween(a.get());
    m_runner.step(0.25f);
    // removeTween leaves x where the last step put it.
    m_runner.removeTween(a.get());
    m_runner.step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_EQ(takeLog(), (Log{"start a", "step a"}));
}

TEST_F(TweenRunnerTest, AStepFromInsideAStepIsRefused)
{
    float x = 0.0f;
    auto a = makeTween("a", &x);
    m_runner.addListener(&m_recorder);
    m_runner.addTween(a.get());
    // The nested call is refused: a advances only by the outer 0.25, and the refusal is written to
    // the trace.
    m_recorder.m_hook = [&](TweenRunner::Event event, TweenParam*) {
        if (event == TweenRunner::kStepEvent)
            m_runner.step(0.25f);
    };
    m_runner.step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(a->m_elapsed, 0.25f);
    EXPECT_NE(trace().find("stepped from inside its own step"), std::string::npos);
}

TEST_F(TweenRunnerTest, NegativeOrNaNFrameTimesCountAsZero)
{
    float x = 0.0f;
    auto a = makeTween("a", &x);
    m_runner.addTween(a.get());
    m_runner.step(0.5f);
    // Both frame times are treated as 0, so m_elapsed stays at 0.5.
    m_runner.step(-0.25f);
    m_runner.step(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(a->m_elapsed, 0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_NE(trace().find("is not a frame time"), std::string::npos);
}

TEST_F(TweenRunnerTest, AnUnusableDurationCompletesAtOnceWithAWarning)
{
    const float durations[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
    // Each duration gets a fresh tween; even a step of 0 reports start, step and complete and
    // writes the final value.
    m_runner.addListener(&m_recorder);
    for (float duration : durations) {
        SCOPED_TRACE(duration);
        float x = -1.0f;
        auto a = makeTween("a", &x, duration);
        m_runner.addTween(a.get());
        m_runner.step(0.0f);
        EXPECT_EQ(x, 1.0f);
        EXPECT_EQ(takeLog(), (Log{"start a", "step a", "complete a"}));
        EXPECT_EQ(m_runner.getTweenCount(), 0u);
    }
    // The warning spells the duration, 0 or nan, into its text.
    EXPECT_NE(trace().find("Tween duration 0 s is not a usable time"), std::string::npos);
    EXPECT_NE(trace().find("Tween duration nan s"), std::string::npos);
}

TEST_F(TweenRunnerTest, UnknownCurvesAreReportedAtTheStart)
{
    float x = 5.0f;
    // Transition 12 and equation 3 are both unknown: the target gets 0, as in the TweenParam
    // tests, and each is reported on its own.
    TweenParam tween(1.0f, 12, 3);
    tween.addProperty(&x, 1.0f, 2.0f);
    m_runner.addTween(&tween);
    m_runner.step(0.5f);
    EXPECT_EQ(x, 0.0f);
    const std::string lines = trace();
    EXPECT_NE(lines.find("Tween transition 12 is unknown"), std::string::npos);
    EXPECT_NE(lines.find("Tween equation kind 3 is unknown"), std::string::npos);
}

TEST_F(TweenRunnerTest, ANaNDelayEndsAtTheFirstStep)
{
    float x = -1.0f;
    auto a = makeTween("a", &x, 1.0f, std::numeric_limits<float>::quiet_NaN());
    m_runner.addTween(a.get());
    // A NaN delay counts as over at the first step, which eases nothing; the second step of 0.25
    // puts x at 0.25.
    m_runner.step(0.25f);
    EXPECT_TRUE(a->m_running);
    m_runner.step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_NE(trace().find("Tween delay is not a number"), std::string::npos);
}

TEST_F(TweenRunnerTest, ExpoTweenLandsExactlyOnItsTarget)
{
    float x = 0.0f;
    TweenParam tween(0.35f, kExpo, kEaseOut);
    tween.addProperty(&x, 12.3f, 456.7f);
    m_runner.addTween(&tween);
    // 0.35 s is 21 frames of 1/60; up to 30 are allowed for the rounding of the summed frame
    // times, and the value must then equal 456.7 exactly.
    for (int frame = 0; frame < 30 && m_runner.getTweenCount() != 0; ++frame)
        m_runner.step(1.0f / 60.0f);
    EXPECT_EQ(m_runner.getTweenCount(), 0u);
    EXPECT_EQ(x, 456.7f);
}

TEST_F(TweenRunnerTest, NotifyListenersIgnoresUnknownKinds)
{
    float x = 0.0f;
    auto a = makeTween("a", &x);
    m_runner.addListener(&m_recorder);
    // Kinds 3 and −1 reach no listener, which also keeps cRecorder's name table from being indexed
    // out of range.
    m_runner.notifyListeners(a.get(), 3);
    m_runner.notifyListeners(a.get(), -1);
    EXPECT_TRUE(takeLog().empty());
    m_runner.notifyListeners(a.get(), TweenRunner::kCompleteEvent);
    EXPECT_EQ(takeLog(), (Log{"complete a"}));
}

// A frame timer that reports a fixed frame time.
class cFixedTime final : public Engine::iTime
{
  public:
    // Every delta getter reports the given time and the setters do nothing; getFps divides by it,
    // so the delta must not be 0.
    explicit cFixedTime(float delta) : m_delta(delta) {}
    void tick() override {}
    void reset() override {}
    float getDeltaTime() const override { return m_delta; }
    float getRealDeltaTime() const override { return m_delta; }
    float getTimeScale() const override { return 1.0f; }
    void setTimeScale(float) override {}
    float getMinFps() const override { return 15.0f; }
    void setMinFps(float) override {}
    float getGameDeltaTime() const override { return m_delta; }
    float getFps() const override { return 1.0f / m_delta; }
    float getTime() const override { return 0.0f; }
    bool takeFrameDue() override { return false; }
    bool setFrameDue(bool) override { return false; }

  private:
    float m_delta;
};

TEST_F(TweenRunnerTest, UpdateStepsByTheFrameTimeOfTheEngineTimer)
{
    float x = 0.0f;
    auto a = makeTween("a", &x);
    m_runner.addTween(a.get());
    {
        // update() takes its step from the engine timer: two updates of 0.125 move x to 0.25 while
        // this timer exists.
        cFixedTime timer(0.125f);
        m_runner.update();
        m_runner.update();
    }
    EXPECT_FLOAT_EQ(x, 0.25f);
    // Without a timer there is no time to add.
    m_runner.update();
    EXPECT_FLOAT_EQ(x, 0.25f);
}

} // namespace
