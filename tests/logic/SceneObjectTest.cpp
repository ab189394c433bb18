/*
 * Tests the scene-object registries that the engine's free functions fill and walk: early update,
 * late update, fading, draw and discard. It also tests parent links, which pass deactivation down
 * to children. cProbe writes each lifecycle callback as "name:callback" and counts its own
 * destructions. The fixture installs a manual clock so each cTimer frame lasts an exact time, and
 * TearDown clears every registry so pointers from one test are never walked in the next. The
 * update passes run only while nothing is fading.
 */
#include <gtest/gtest.h>

#include "Platform.h"
#include "SceneObject.h"
#include "logic/Timer.h"

#include <string>
#include <vector>

namespace
{

class cProbe : public Engine::cSceneObject
{
  public:
    // Every argument is optional. A null log skips the notes, and a null counter skips counting
    // deaths.
    explicit cProbe(std::vector<std::string>* log = nullptr, std::string name = {},
                    int* deaths = nullptr)
        : m_log(log), m_name(std::move(name)), m_deaths(deaths)
    {
    }
    ~cProbe() override
    {
        if (m_deaths != nullptr)
            ++*m_deaths;
    }
    void earlyUpdate() override { note("early"); }
    void lateUpdate() override { note("late"); }
    void onActivate() override { note("activate"); }
    void onDeactivate() override { note("deactivate"); }
    void onShow() override { note("show"); }
    void onHide() override { note("hide"); }

  private:
    void note(const char* what)
    {
        if (m_log != nullptr)
            m_log->push_back(m_name + ":" + what);
    }
    std::vector<std::string>* m_log;
    std::string m_name;
    int* m_deaths;
};

class SceneObjectTest : public ::testing::Test
{
  protected:
    // The clock is set before any timer in the test body reads it.
    void SetUp() override { Engine::platform::setClock(&m_clock); }
    void TearDown() override
    {
        // Empties every registry so that stack objects of this test, already gone, are never
        // walked again.
        Engine::clearRegistries();
        Engine::platform::setClock(nullptr);
    }
    // A timer whose next frame lasts exactly the given time.
    void tickFrame(Engine::cTimer& timer, int64_t ms)
    {
        // Advancing the clock just before the tick makes that frame last exactly ms milliseconds.
        m_clock.advanceMs(ms);
        timer.tick();
    }
    Engine::platform::cManualClock m_clock;
};

TEST_F(SceneObjectTest, NoUpdatesWhileAnythingFades)
{
    std::vector<std::string> log;
    cProbe updated(&log, "a");
    cProbe fading;
    fading.m_fadeMode = cProbe::kFadeIn;
    Engine::addToEarlyUpdate(&updated);
    Engine::addToLateUpdate(&updated);
    Engine::addToFading(&fading);
    // A fading object blocks both update passes. Once its mode is none, one fade pass lets the
    // updates run again.
    Engine::runUpdatePasses();
    EXPECT_TRUE(log.empty());
    fading.m_fadeMode = cProbe::kFadeNone;
    Engine::runFadePass();
    Engine::runUpdatePasses();
    EXPECT_EQ(log, (std::vector<std::string>{"a:early", "a:late"}));
}

TEST_F(SceneObjectTest, FadeInIsNotClamped)
{
    Engine::cTimer timer({1.0f, 1000.0f});
    cProbe object;
    object.m_fadeLevel = 0.0f;
    object.m_fadeSpeed = 2.0f;
    object.m_fadeMode = cProbe::kFadeIn;
    Engine::addToFading(&object);
    // At speed 2, a 300 ms frame adds 0.6. The second frame reaches 1.2 with no clamp at 1, and
    // the mode goes back to none.
    tickFrame(timer, 300);
    Engine::runFadePass();
    EXPECT_NEAR(object.m_fadeLevel, 0.6f, 1e-4f);
    tickFrame(timer, 300);
    Engine::runFadePass();
    EXPECT_NEAR(object.m_fadeLevel, 1.2f, 1e-4f);
    EXPECT_EQ(object.m_fadeMode, cProbe::kFadeNone);
}

TEST_F(SceneObjectTest, ChildInFadingSetNeverFades)
{
    Engine::cTimer timer({1.0f, 1000.0f});
    cProbe parent;
    cProbe child;
    child.setParent(&parent);
    child.m_fadeMode = cProbe::kFadeOut;
    Engine::addToFading(&child);
    tickFrame(timer, 300);
    // A child with a parent keeps its level of 1 in the fading set, yet it still counts as fading.
    Engine::runFadePass();
    EXPECT_EQ(child.m_fadeLevel, 1.0f);
    // Still fading: the update passes stay blocked.
    std::vector<std::string> log;
    cProbe updated(&log, "u");
    Engine::addToEarlyUpdate(&updated);
    Engine::runUpdatePasses();
    EXPECT_TRUE(log.empty());
    child.setParent(nullptr);
}

TEST_F(SceneObjectTest, FadeOutWithDiscardDeletesOnceAtFlush)
{
    Engine::cTimer timer({1.0f, 1000.0f});
    int deaths = 0;
    auto* object = new cProbe(nullptr, "", &deaths);
    // At speed 10, a 200 ms frame lowers the level by 2 from its starting 1, which ends the fade.
    // Discard mode then leaves the object inactive.
    object->m_fadeMode = cProbe::kFadeOutDiscard;
    object->m_fadeSpeed = 10.0f;
    Engine::addToFading(object);
    tickFrame(timer, 200);
    Engine::runFadePass();
    EXPECT_FALSE(object->m_active);
    Engine::discard(object);
    // A second flush after one discard must not delete the object again; deaths counts destructor
    // calls.
    Engine::flushDiscarded();
    Engine::flushDiscarded();
    EXPECT_EQ(deaths, 1);
}

// Walks run in address order; an array gives three objects in a known order.
class cRemover : public Engine::cSceneObject
{
  public:
    // Counts its own updates and, when it has a victim, removes it from the early-update registry
    // in the middle of the walk.
    void earlyUpdate() override
    {
        ++updates;
        if (victim != nullptr)
            Engine::removeFromEarlyUpdate(victim);
    }
    cSceneObject* victim = nullptr;
    int updates = 0;
};

TEST_F(SceneObjectTest, PendingRemovalSkipsTheObjectInThatWalk)
{
    // Array elements sit in ascending address order, so objects[0] runs first and removes
    // objects[2] before its turn.
    cRemover objects[3];
    objects[0].victim = &objects[2];
    for (cRemover& object : objects)
        Engine::addToEarlyUpdate(&object);
    Engine::runUpdatePasses();
    EXPECT_EQ(objects[1].updates, 1);
    EXPECT_EQ(objects[2].updates, 0);
    // The removal lasts, so objects[2] stays at zero updates while objects[0] reaches two.
    Engine::runUpdatePasses();
    EXPECT_EQ(objects[0].updates, 2);
    EXPECT_EQ(objects[2].updates, 0);
}

TEST_F(SceneObjectTest, InactiveObjectsLeaveTheDrawRegistry)
{
    cProbe shown;
    cProbe hidden;
    hidden.m_active = false;
    Engine::addToDraw(&shown);
    Engine::addToDraw(&hidden);
    std::vector<Engine::cSceneObject*> drawn;
    // The inactive object is not drawn and is dropped from the draw registry, so making it active
    // later does not bring it back.
    Engine::drawRegistered([&](Engine::cSceneObject* object) { drawn.push_back(object); });
    EXPECT_EQ(drawn, std::vector<Engine::cSceneObject*>{&shown});
    hidden.m_active = true;
    drawn.clear();
    Engine::drawRegistered([&](Engine::cSceneObject* object) { drawn.push_back(object); });
    EXPECT_EQ(drawn, std::vector<Engine::cSceneObject*>{&shown});
}

TEST_F(SceneObjectTest, ParentDeactivationPropagates)
{
    std::vector<std::string> log;
    cProbe parent(&log, "p");
    cProbe child(&log, "c");
    parent.m_active = false;
    // Attaching to an inactive parent makes the child inactive and calls only onDeactivate.
    // Detaching it calls onShow, then onActivate.
    child.setParent(&parent);
    EXPECT_FALSE(child.isActive());
    EXPECT_EQ(log, (std::vector<std::string>{"c:deactivate"}));
    log.clear();
    child.setParent(nullptr);
    EXPECT_TRUE(child.isActive());
    EXPECT_EQ(log, (std::vector<std::string>{"c:show", "c:activate"}));
}

TEST_F(SceneObjectTest, DeletedObjectLeavesEveryRegistry)
{
    std::vector<std::string> log;
    {
        // Destroyed at the end of this scope; its destructor takes it out of both registries, so
        // the later walks never touch it.
        cProbe gone(&log, "gone");
        Engine::addToEarlyUpdate(&gone);
        Engine::addToDraw(&gone);
    }
    Engine::runUpdatePasses();
    int drawn = 0;
    Engine::drawRegistered([&](Engine::cSceneObject*) { ++drawn; });
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(drawn, 0);
}

} // namespace
