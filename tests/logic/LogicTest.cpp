/*
 * Checks cLogic's frame step against a manual clock: the order of the game's frame, render and
 * update callbacks, the bounded and time-scaled update time, pausing, suspension, frame-rate
 * counting and profile reloading. SetUp installs the clock first, then builds a fresh timer and
 * logic, and points the engine's HTTP transport at a counter. Each step advances the clock, then
 * runs one frame, so the transport pumps and the recorded callbacks can be counted per frame.
 */
#include <gtest/gtest.h>

#include "Platform.h"
#include "SceneObject.h"
#include "interfaces/IEngine.h"
#include "logic/Logic.h"
#include "logic/Timer.h"
#include "net/IHttpTransport.h"

#include <string>
#include <vector>

namespace
{

class cCountingTransport : public Engine::iHttpTransport
{
  public:
    void update() override { ++updates; }
    int updates = 0;
};

// Sets the referenced flag from its destructor, so the test sees when a discarded object is
// deleted. The flag must outlive the object.
class cDeathWatch : public Engine::cSceneObject
{
  public:
    explicit cDeathWatch(bool& deleted) : m_deleted(deleted) {}
    ~cDeathWatch() override { m_deleted = true; }

  private:
    bool& m_deleted;
};

// A minimal engine so the frame step finds its transport.
class cTestEngine : public Engine::iEngine
{
  public:
    void run() override {}
    void* getWindowHandle() override { return nullptr; }
    void* getInstanceHandle() override { return nullptr; }
    bool isNetworkAvailable() override { return false; }
};

class LogicTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Engine::platform::setClock(&m_clock);
        // With limits {15, 200}, a 2000 ms frame is cut to 1/15 s of update time.
        m_timer = new Engine::cTimer({15.0f, 200.0f});
        m_logic = new Engine::cLogic();
        m_engine.m_httpTransport = &m_transport;
        m_logic->setRenderCallback([this] { m_calls.push_back("render"); });
        m_logic->setUpdateCallback([this](float dt) {
            m_calls.push_back("update");
            m_lastDt = dt;
        });
        m_logic->setFrameCallback([this] { m_calls.push_back("frame"); });
    }
    // Deletes the logic before the timer, the reverse of creation.
    void TearDown() override
    {
        delete m_logic;
        delete m_timer;
        Engine::clearRegistries();
        Engine::platform::setClock(nullptr);
    }

    // The clock advance is the only passage of time, so the frame that follows measures workMs.
    void step(int64_t workMs)
    {
        m_clock.advanceMs(workMs);
        m_logic->frameStep();
    }

    Engine::platform::cManualClock m_clock{1'000'000};
    cTestEngine m_engine;
    cCountingTransport m_transport;
    Engine::cTimer* m_timer = nullptr;
    Engine::cLogic* m_logic = nullptr;
    std::vector<std::string> m_calls;
    float m_lastDt = -1.0f;
};

TEST_F(LogicTest, WorldAdvancesAfterTheFrameIsDrawn)
{
    // The frame callback runs first, then drawing, then the world update; the transport is pumped
    // once per step.
    step(10);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"frame", "render", "update"}));
    EXPECT_EQ(m_transport.updates, 1);
}

TEST_F(LogicTest, UpdateGetsTheBoundedFrameTime)
{
    // 2000 ms exceeds the bound, so dt is 1/15 s. Then 20 ms at time scale 2 gives 0.020 × 2 =
    // 0.040 s.
    step(2000);
    EXPECT_FLOAT_EQ(m_lastDt, 1.0f / 15.0f);
    m_timer->setTimeScale(2.0f);
    step(20);
    EXPECT_NEAR(m_lastDt, 0.040f, 1e-5f);
}

// While paused, only the frame callback is skipped. The pause callback receives each change, true
// and then false.
TEST_F(LogicTest, PausedFramesStillRenderAndUpdateButSkipFrameWork)
{
    std::vector<bool> pauses;
    m_logic->setPauseCallback([&](bool paused) { pauses.push_back(paused); });
    m_logic->setPaused(true);
    EXPECT_TRUE(m_logic->isPaused());
    step(10);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"render", "update"}));
    m_logic->setPaused(false);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(LogicTest, FramesPerSecondCountOnlyUnpausedFrames)
{
    // Twenty 20 ms frames, that is 1000 / 20 = 50 frames per second. Paused frames then bring the
    // count to exactly zero.
    for (int i = 0; i < 20; ++i)
        step(20);
    EXPECT_NEAR(m_logic->m_fps, 50.0f, 5.0f);
    m_logic->setPaused(true);
    for (int i = 0; i < 20; ++i)
        step(20);
    EXPECT_EQ(m_logic->m_fps, 0.0f);
}

// A suspended frame runs no game callback and leaves the timer's time unchanged. It still deletes
// discarded objects and pumps the transport once.
TEST_F(LogicTest, SuspendedFrameOnlyPumpsTransportAndDeletesDiscarded)
{
    bool deleted = false;
    Engine::discard(new cDeathWatch(deleted));
    m_logic->setSuspended(true);
    const float timeBefore = m_timer->getTime();
    step(10);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(m_transport.updates, 1);
    EXPECT_EQ(m_timer->getTime(), timeBefore);
}

TEST_F(LogicTest, ReloadProfileCallsTheGame)
{
    int reloads = 0;
    // Called before any callback is set, so the count stays at one.
    m_logic->reloadProfile();
    m_logic->setReloadProfileCallback([&] { ++reloads; });
    m_logic->reloadProfile();
    EXPECT_EQ(reloads, 1);
}

} // namespace
