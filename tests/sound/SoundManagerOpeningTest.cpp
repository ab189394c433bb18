// The sound manager while the audio device is still opening on the engine's
// worker thread: it does not wait, and what is asked for meanwhile (sounds,
// music, pauses, volumes) is neither lost nor doubled once the device is there.
#include "sound/SoundManager.h"

#include "AudioSystem/AudioDevice.h"
#include "sound/Music.h"
#include "sound/SoundLibrary.h"
#include "sound/SoundResource.h"
#include "sound/SoundSettings.h"
#include "support/WaitUntil.h"
#include "support/sound/MapSoundSettings.h"
#include "support/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace Engine;
using namespace zdtest;

namespace
{

// Holds the fake device's opening until release; a watchdog releases it after
// the longest wait of a test, so a manager that waits for the device fails the
// test instead of hanging it, and no busy machine sees the device arrive early.
class cOpeningGate
{
  public:
    // Wraps the promise's future in a shared_future, because a plain future can only be moved to
    // one owner and two are needed here: the fake device waits on the copy in s_openGate, and the
    // watchdog waits on its own captured copy.
    cOpeningGate()
    {
        std::shared_future<void> released = m_promise.get_future().share();
        cFakeAudioDevice::s_openGate = released;
        // The watchdog's wait returns as soon as release() sets the promise, so in a passing test
        // the thread ends at once rather than waiting the full kLongestWaitSeconds.
        m_watchdog = std::thread([this, released] {
            if (released.wait_for(std::chrono::seconds(kLongestWaitSeconds)) !=
                std::future_status::ready)
                release();
        });
    }
    // Release comes before the join: the watchdog's wait then returns ready at once, whereas
    // joining first would hold every test's teardown for up to kLongestWaitSeconds.
    ~cOpeningGate()
    {
        release();
        m_watchdog.join();
    }
    // Copying is deleted because the watchdog thread captures this; a copy would share the promise
    // state while the thread still pointed at the original.
    cOpeningGate(const cOpeningGate&) = delete;
    cOpeningGate& operator=(const cOpeningGate&) = delete;

    // The test, the watchdog and the destructor may each call release(), sometimes from two
    // threads at once. call_once lets only the first of them set the promise, because a second
    // set_value would throw std::future_error.
    void release()
    {
        std::call_once(m_once, [this] { m_promise.set_value(); });
    }

  private:
    std::promise<void> m_promise;
    std::once_flag m_once;
    std::thread m_watchdog;
};

// Beep length in frames: 2205 frames at 22050 Hz is a tenth of a second, and as 16-bit mono it
// fills 4410 bytes, which is checked as kBeepFrames * 2 below.
constexpr uint32_t kBeepFrames = 2205;

class SoundManagerOpening : public ::testing::Test
{
  public:
    // Public: the table's cases act on the fixture.
    SoundManagerOpening()
    {
        // Installs the fixture's cache, so the sounds the manager looks up by name come from
        // m_files through this cache. The destructor uninstalls it only after finish() has
        // destroyed the manager.
        setSoundLibrary(&m_library);
        m_files.add("beep.wav",
                    makeWave(1, 22050, 16, toneSamples16(kBeepFrames, 1, 22050, 440, 0.5)));
        // Music file for playMusic, as an Ogg stream made in memory.
        m_files.add("theme.ogg", encodeOggTone(4000, 2, 22050, 220, 0.3));
    }
    ~SoundManagerOpening() override
    {
        // finish() runs before the library is uninstalled, so handles and the manager are torn
        // down while the cache they took resources from is still installed.
        finish();
        setSoundLibrary(nullptr);
    }

    // The engine's start: the device begins opening, then the manager is made.
    void startWhileOpening()
    {
        // The gate must exist before the opening starts, so the fake device's open finds
        // s_openGate set and blocks on it until deviceArrives().
        m_gate = std::make_unique<cOpeningGate>();
        startOpeningAudioDevice();
        // Same order as the engine: the opening is already under way when the manager is
        // constructed, so the manager sees a device that is still opening instead of one that is
        // open.
        m_manager = std::make_unique<cSoundManager>();
    }
    // The worker finishes; the next update takes the device over.
    void deviceArrives()
    {
        m_gate->release();
        // The worker thread ends the opening at some later moment, so this loop spins until it
        // has. Only then can the update below find a finished device and take it over.
        while (audioDeviceOpening())
            std::this_thread::yield();
        m_manager->update();
    }
    void finish()
    {
        // Order matters here. Handles are deleted while their manager still exists, and the
        // manager goes before the gate. The gate's destructor then releases any opening still held
        // and joins the watchdog. Every pointer ends null, so the table-driven tests can call
        // startWhileOpening() again for their next case.
        m_handles.clear();
        m_manager.reset();
        m_gate.reset();
    }
    // Takes ownership, so the handle is deleted in finish() before the manager. It returns the
    // same pointer so a call can be wrapped inline. A null handle is stored harmlessly.
    sSoundHandle* keep(sSoundHandle* handle)
    {
        m_handles.emplace_back(handle);
        return handle;
    }
    // The cache keeps one resource per name, so every call returns the same resource.
    cSoundResource* beep() { return m_library.getSound("beep.wav"); }

    // The music player takes the first source the device makes. This may only be called after the
    // device has arrived, because front() on an empty vector is undefined.
    static cFakeSource* musicSource() { return cFakeAudioDevice::s_sources.front(); }
    // Index 0 is skipped because it is the music source; the rest is the manager's pool.
    // Captureless lambdas convert to the function-pointer filter.
    static std::vector<cFakeSource*> pool(bool (*pick)(cFakeSource*))
    {
        std::vector<cFakeSource*> picked;
        for (size_t i = 1; i < cFakeAudioDevice::s_sources.size(); ++i)
            if (pick(cFakeAudioDevice::s_sources[i]))
                picked.push_back(cFakeAudioDevice::s_sources[i]);
        return picked;
    }
    static size_t playingCount()
    {
        return pool([](cFakeSource* s) { return s->isPlaying(); }).size();
    }
    static size_t pausedCount()
    {
        return pool([](cFakeSource* s) { return s->isPaused(); }).size();
    }

    // Declaration order sets teardown order: members are destroyed in reverse. So the handles,
    // manager and gate go first, the cache and files after them, and the fake audio last of all.
    cUseFakeAudio m_audio;
    cMemorySoundFiles m_files;
    cSoundCache m_library;
    std::unique_ptr<cOpeningGate> m_gate;
    std::unique_ptr<cSoundManager> m_manager;
    std::vector<std::unique_ptr<sSoundHandle>> m_handles;
};

} // namespace

TEST_F(SoundManagerOpening, SoundsAskedForInTheFirstFramePlayOnceTheDeviceIsThere)
{
    startWhileOpening();
    // While the device is still opening, the constructor must return at once, in a state that is
    // neither initialized nor failed.
    EXPECT_TRUE(m_manager->isWaitingForDevice()) << "the manager does not wait for the device";
    EXPECT_FALSE(m_manager->isInitialized());
    // Sources are made only by the device, so an empty list shows nothing has touched the device
    // yet.
    EXPECT_TRUE(cFakeAudioDevice::s_sources.empty());

    // The first frame asks for a fire-and-forget sound, a looping one and music.
    m_manager->playSound("beep.wav");
    sSoundHandle* looped = keep(m_manager->createSound(beep(), true));
    ASSERT_NE(looped, nullptr) << "a handle is made before the samples can be read";
    ASSERT_TRUE(looped->play());
    EXPECT_TRUE(looped->play()) << "asking twice keeps one request";
    EXPECT_TRUE(looped->isPlaying());
    m_manager->playMusic("theme.ogg");
    EXPECT_EQ(beep()->getAudioBuffer(), nullptr) << "no samples without a device";
    // An update while the device is still opening must not make sources or drop the requests made
    // so far.
    m_manager->update();
    EXPECT_TRUE(cFakeAudioDevice::s_sources.empty()) << "nothing before the device is open";

    deviceArrives();
    ASSERT_TRUE(m_manager->isInitialized());
    EXPECT_FALSE(m_manager->isWaitingForDevice());
    // On arrival the pool is filled to exactly kMaxSources, on top of the music source at index 0.
    EXPECT_EQ(pool([](cFakeSource*) { return true; }).size(), cSoundManager::kMaxSources);
    const std::vector<cFakeSource*> playing = pool([](cFakeSource* s) { return s->isPlaying(); });
    // The two pool sources playing are the fire-and-forget beep and the looped handle. The music
    // plays on index 0, outside the pool.
    ASSERT_EQ(playing.size(), 2u) << "each sound asked for plays, once";
    for (cFakeSource* source : playing) {
        EXPECT_EQ(source->m_playCalls, 1);
        const auto* samples = static_cast<const cFakeBuffer*>(source->m_buffer);
        ASSERT_NE(samples, nullptr);
        EXPECT_EQ(samples->m_dataSize, kBeepFrames * 2) << "the beep's samples";
        // A peak above zero shows the buffer holds the tone's samples and is not silence.
        EXPECT_GT(samples->m_peak, 0);
    }
    EXPECT_NE(playing[0]->isLooping(), playing[1]->isLooping());
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_TRUE(musicSource()->isPlaying());
    EXPECT_EQ(m_manager->getMusicFile(), "theme.ogg");

    // From then on the manager is as if the device had been there from the start.
    cFakeSource* once = playing[0]->isLooping() ? playing[1] : playing[0];
    // Ending the non-looping source and then updating is the path a fire-and-forget sound takes
    // after arrival, the same as in a manager that had its device from the start.
    once->end();
    m_manager->update();
    EXPECT_FALSE(once->hasBuffer()) << "the fire-and-forget sound is freed at its end";
    m_manager->playSound(beep());
    EXPECT_EQ(playingCount(), 2u);
}

// Each case makes requests while the device is opening, then checks what plays or stays paused on
// arrival and after a resume. The rules match a manager that had its device from the start.
TEST_F(SoundManagerOpening, WhatHappensBeforeTheDeviceIsKept)
{
    struct sCase {
        const char* what;
        std::function<void(SoundManagerOpening&)> meanwhile;
        // playing and paused count pool sources only; the two music flags are checked separately
        // on index 0.
        size_t playing, paused;
        bool musicPlaying, musicPaused;
        // After a resume that follows the device's arrival.
        size_t playingAfterResume;
    };
    const auto once = [](SoundManagerOpening& t) { t.m_manager->playSound(t.beep()); };
    const std::vector<sCase> cases = {
        {"stopped before the device",
         [](SoundManagerOpening& t) {
             sSoundHandle* h = t.keep(t.m_manager->createSound(t.beep(), true));
             h->play();
             h->stop();
             EXPECT_FALSE(h->isPlaying());
         },
         0, 0, false, false, 0},
        {"handle deleted before the device",
         [](SoundManagerOpening& t) {
             // The handle dies when this lambda returns, still requested, so its request must
             // vanish with it rather than play later on an unowned slot.
             std::unique_ptr<sSoundHandle> h(t.m_manager->createSound(t.beep(), true));
             h->play();
         },
         0, 0, false, false, 0},
        {"asked for, then paused",
         [once](SoundManagerOpening& t) {
             once(t);
             t.m_manager->setPaused(true);
         },
         0, 1, false, false, 1},
        {"asked for while paused, not looping",
         [once](SoundManagerOpening& t) {
             t.m_manager->setPaused(true);
             once(t);
             // While paused, non-looping requests are dropped: the fire-and-forget beep is lost
             // and play() reports false. That matches
             // WhilePausedOnlyLoopingSoundsWaitForTheResume.
             EXPECT_FALSE(t.keep(t.m_manager->createSound(t.beep(), false))->play());
         },
         0, 0, false, false, 0},
        {"looping, asked for while paused",
         [](SoundManagerOpening& t) {
             t.m_manager->setPaused(true);
             EXPECT_TRUE(t.keep(t.m_manager->createSound(t.beep(), true))->play());
         },
         0, 1, false, false, 1},
        {"paused and resumed",
         [once](SoundManagerOpening& t) {
             t.m_manager->setPaused(true);
             t.m_manager->setPaused(false);
             once(t);
         },
         1, 0, false, false, 1},
        {"more than the pool",
         [once](SoundManagerOpening& t) {
             for (size_t i = 0; i < cSoundManager::kMaxSources + 6; ++i)
                 once(t);
         },
         cSoundManager::kMaxSources, 0, false, false, cSoundManager::kMaxSources},
        {"a sound without samples",
         [](SoundManagerOpening& t) { t.m_manager->playSound("missing.wav"); }, 0, 0, false, false,
         0},
        {"music", [](SoundManagerOpening& t) { t.m_manager->playMusic("theme.ogg"); }, 0, 0, true,
         false, 0},
        {"music, then stopped",
         [](SoundManagerOpening& t) {
             t.m_manager->playMusic("theme.ogg");
             t.m_manager->stopMusic();
         },
         0, 0, false, false, 0},
        {"music while paused",
         [](SoundManagerOpening& t) {
             t.m_manager->setPaused(true);
             t.m_manager->playMusic("theme.ogg");
         },
         0, 0, false, true, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh manager and gate, and finish() at the end tears them down, so
        // no case's requests leak into the next.
        startWhileOpening();
        ASSERT_TRUE(m_manager->isWaitingForDevice());
        c.meanwhile(*this);
        deviceArrives();
        ASSERT_TRUE(m_manager->isInitialized());
        EXPECT_EQ(playingCount(), c.playing);
        EXPECT_EQ(pausedCount(), c.paused);
        EXPECT_EQ(musicSource()->isPlaying(), c.musicPlaying);
        EXPECT_EQ(musicSource()->isPaused(), c.musicPaused);
        m_manager->setPaused(false);
        EXPECT_EQ(playingCount(), c.playingAfterResume);
        EXPECT_EQ(musicSource()->isPlaying(), c.musicPlaying || c.musicPaused);
        finish();
    }
}

TEST_F(SoundManagerOpening, VolumesSetMeanwhileReachTheSourcesOrTheSettings)
{
    // The profile sets its volumes during the first frames, maybe before the
    // device is there; the run may even end before it is.
    for (const bool arrives : {true, false}) {
        SCOPED_TRACE(arrives ? "the device arrives" : "the run ends first");
        cMapSoundSettings settings;
        settings.m_values["Sound/Sound"] = 0.9f;
        settings.m_values["Sound/Music"] = 0.4f;
        setSoundSettings(&settings);
        startWhileOpening();
        ASSERT_TRUE(m_manager->isWaitingForDevice());
        EXPECT_FLOAT_EQ(getMusicVolume(), 0.4f) << "the stored volume reads back meanwhile";
        EXPECT_FLOAT_EQ(m_manager->getSoundVolume(), 0.9f);
        setMusicVolume(0.6f);
        setMusicVolume(NAN);
        m_manager->setSoundVolume(0.3f);
        EXPECT_FLOAT_EQ(getMusicVolume(), 0.6f);
        if (arrives) {
            deviceArrives();
            EXPECT_FLOAT_EQ(musicSource()->getGain(), 0.6f);
            // With a handle volume of 1, the gain checked next is just the overall sound volume
            // set while waiting: 0.3.
            EXPECT_NE(keep(m_manager->createAndPlay(beep(), false, true)), nullptr);
            EXPECT_FLOAT_EQ(pool([](cFakeSource* s) { return s->isPlaying(); }).at(0)->getGain(),
                            0.3f);
        } else {
            // The worker is let go, but the manager is destroyed with no update in between, so it
            // never takes the device over. The volumes must still reach the settings.
            m_gate->release();
        }
        // The manager writes both volumes to the settings when it is destroyed. It must go before
        // setSoundSettings(nullptr), or there would be nowhere to write them.
        m_manager.reset();
        setSoundSettings(nullptr);
        EXPECT_FLOAT_EQ(settings.m_values["Sound/Music"], 0.6f);
        EXPECT_FLOAT_EQ(settings.m_values["Sound/Sound"], 0.3f);
        // Once the manager is gone, the music volume reads 0 and not the last value it held.
        EXPECT_EQ(getMusicVolume(), 0.0f) << "no volume held past the manager";
        finish();
    }
}

TEST_F(SoundManagerOpening, ADeviceThatFailsToOpenLeavesTheManagerSilent)
{
    // This fake switch makes the worker's opening fail, so deviceArrives() delivers a failure
    // instead of a device.
    cFakeAudioDevice::s_openSucceeds = false;
    startWhileOpening();
    m_manager->playSound(beep());
    sSoundHandle* looped = keep(m_manager->createSound(beep(), true));
    ASSERT_TRUE(looped->play());
    m_manager->playMusic("theme.ogg");
    deviceArrives();
    EXPECT_FALSE(m_manager->isInitialized());
    EXPECT_FALSE(m_manager->isWaitingForDevice());
    EXPECT_FALSE(looped->isPlaying());
    EXPECT_FALSE(looped->play());
    EXPECT_EQ(m_manager->createSound(beep(), false), nullptr);
    EXPECT_TRUE(cFakeAudioDevice::s_sources.empty());
    // With no device the music volume reads 0, as in SilentWithoutAnAudioOutput.
    EXPECT_EQ(getMusicVolume(), 0.0f);
}

// The engine's start leaves the device for later: frames without sound never
// open it, and the first sound or music asked for, or the game's own call,
// starts it; what was asked for plays once it is there.
TEST_F(SoundManagerOpening, ADeferredDeviceOpensAtTheFirstRequestOrTheGamesCall)
{
    struct sCase {
        const char* what;
        std::function<void(SoundManagerOpening&)> ask;
        size_t playing;
        bool musicPlaying;
    };
    const std::vector<sCase> cases = {
        {"a fire-and-forget sound",
         [](SoundManagerOpening& t) { t.m_manager->playSound(t.beep()); }, 1, false},
        {"a handle played",
         [](SoundManagerOpening& t) {
             ASSERT_TRUE(t.keep(t.m_manager->createSound(t.beep(), true))->play());
         },
         1, false},
        {"music", [](SoundManagerOpening& t) { t.m_manager->playMusic("theme.ogg"); }, 0, true},
        {"the game's call", [](SoundManagerOpening& t) { t.m_manager->startOpeningDevice(); }, 0,
         false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The open counter is static, so it is reset for each case; each case then must show
        // exactly one open.
        cFakeAudioDevice::s_opens = 0;
        m_gate = std::make_unique<cOpeningGate>();
        // The gate is released at once, so an opening, once started, is never held. The gate is
        // still made so s_openGate holds a ready future.
        m_gate->release();
        deferAudioDeviceOpening();
        m_manager = std::make_unique<cSoundManager>();
        EXPECT_TRUE(m_manager->isWaitingForDevice());
        // Frames without sound, a pause and volumes open nothing.
        m_manager->setPaused(true);
        m_manager->setPaused(false);
        m_manager->setSoundVolume(0.5f);
        for (int frame = 0; frame < 3; ++frame)
            m_manager->update();
        std::unique_ptr<sSoundHandle> unplayed(m_manager->createSound(beep(), false));
        EXPECT_NE(unplayed, nullptr);
        // A deferred device already counts as opening, although the zero on the next line shows no
        // open has been tried.
        EXPECT_TRUE(audioDeviceOpening());
        EXPECT_EQ(cFakeAudioDevice::s_opens, 0);
        EXPECT_FALSE(m_manager->isInitialized());

        c.ask(*this);
        // The opening begins on the worker thread.
        ASSERT_TRUE(zdtest::waitUntil([] { return cFakeAudioDevice::s_opens != 0; }));
        ASSERT_EQ(cFakeAudioDevice::s_opens, 1);
        deviceArrives();
        // The arrival takes over the device that was already opened and does not open a second
        // one.
        EXPECT_EQ(cFakeAudioDevice::s_opens, 1);
        ASSERT_TRUE(m_manager->isInitialized());
        EXPECT_EQ(playingCount(), c.playing);
        EXPECT_EQ(musicSource()->isPlaying(), c.musicPlaying);
        // The unkept handle is deleted here, before finish() destroys the manager.
        unplayed.reset();
        finish();
    }
    // A run that ends before anything asked for the device never opens it.
    cFakeAudioDevice::s_opens = 0;
    deferAudioDeviceOpening();
    m_manager = std::make_unique<cSoundManager>();
    m_manager->update();
    m_manager.reset();
    // Destroying the manager of a deferred, never-asked-for run leaves no opening pending and no
    // device behind.
    EXPECT_FALSE(audioDeviceOpening());
    EXPECT_EQ(getAudioDevice(), nullptr);
    EXPECT_EQ(cFakeAudioDevice::s_opens, 0);
}
