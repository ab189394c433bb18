// The sound manager over a fake audio device whose sources end when the test
// says so: the source pool, handles, fire-and-forget sounds, pause and resume,
// and the volumes kept in the settings.
#include "sound/SoundManager.h"

#include "sound/Music.h"
#include "sound/SoundLibrary.h"
#include "sound/SoundSettings.h"
#include "support/sound/MapSoundSettings.h"
#include "support/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

using namespace Engine;
using namespace zdtest;

namespace
{

class SoundManager : public ::testing::Test
{
  protected:
    // The number given to the fake device caps how many sources it can make. 1000 is far above
    // kMaxSources plus the music source, so here the pool is bounded by kMaxSources alone.
    explicit SoundManager(int sources = 1000) : m_audio(sources)
    {
        setSoundLibrary(&m_library);
        m_files.add("beep.wav", makeWave(1, 22050, 16, toneSamples16(2205, 1, 22050, 440, 0.5)));
        // Music file for playMusic, as an Ogg stream made in memory.
        m_files.add("theme.ogg", encodeOggTone(4000, 2, 22050, 220, 0.3));
    }
    ~SoundManager() override
    {
        // The manager goes before its library is uninstalled, so it is torn down while the cache
        // is still installed.
        m_manager.reset();
        setSoundLibrary(nullptr);
    }

    // Unlike the opening tests, the device here opens while the manager is constructed, so each
    // test can expect isInitialized() right after this call.
    void start() { m_manager = std::make_unique<cSoundManager>(); }
    cSoundResource* beep()
    {
        // The first call takes the resource from the cache and later calls reuse it, so a test's
        // sounds share one resource.
        if (m_beep == nullptr)
            m_beep = m_library.getSound("beep.wav");
        return m_beep;
    }
    // The music player takes the first source the device makes; the pool the rest.
    static cFakeSource* musicSource() { return cFakeAudioDevice::s_sources.front(); }
    // at() is bounds-checked, so asking past the pool throws rather than reading beyond the
    // vector.
    static cFakeSource* poolSource(size_t i) { return cFakeAudioDevice::s_sources.at(1 + i); }
    // Only meaningful once the device has made the music source, because size() - 1 counts every
    // source after it.
    static size_t poolSize() { return cFakeAudioDevice::s_sources.size() - 1; }
    // Gives the first pool source that pick accepts, or nullptr if none does.
    static cFakeSource* sourceOf(bool (*pick)(cFakeSource*))
    {
        for (size_t i = 0; i < poolSize(); ++i)
            if (pick(poolSource(i)))
                return poolSource(i);
        return nullptr;
    }

    cUseFakeAudio m_audio;
    cMemorySoundFiles m_files;
    cSoundCache m_library;
    cSoundResource* m_beep = nullptr;
    std::unique_ptr<cSoundManager> m_manager;
};

class SoundManagerSmallPool : public SoundManager
{
  protected:
    SoundManagerSmallPool() : SoundManager(3) {}
};

} // namespace

TEST_F(SoundManager, PoolHoldsTwentyFourAndReusesFreedSlots)
{
    start();
    ASSERT_TRUE(m_manager->isInitialized());
    ASSERT_EQ(poolSize(), cSoundManager::kMaxSources);

    std::vector<std::unique_ptr<sSoundHandle>> handles;
    for (size_t i = 0; i < cSoundManager::kMaxSources; ++i) {
        handles.emplace_back(m_manager->createSound(beep(), false));
        ASSERT_TRUE(handles.back()->play()) << i;
    }
    // All kMaxSources slots hold playing handles, so this handle gets no source. It is still
    // returned, so the caller can play it later.
    std::unique_ptr<sSoundHandle> extra(m_manager->createAndPlay(beep(), false, true));
    ASSERT_NE(extra, nullptr) << "the handle comes back even without a free source";
    EXPECT_FALSE(extra->isPlaying());
    EXPECT_TRUE(handles[0]->isPlaying()) << "nothing playing is cut off";

    // This relies on the sounds taking slots in order, so the sixth handle is the one on pool
    // source 5.
    poolSource(5)->end();
    // A source that has ended is not freed until the next update, so the pool is still full.
    EXPECT_FALSE(extra->play()) << "an ended sound holds its slot until the update";
    m_manager->update();
    EXPECT_FALSE(handles[5]->isPlaying());
    ASSERT_TRUE(extra->play());
    EXPECT_TRUE(poolSource(5)->isPlaying()) << "the freed source is the one reused";
    EXPECT_EQ(poolSize(), cSoundManager::kMaxSources) << "no source is made while playing";
}

// The device refuses a third source, so the pool stops at 2 and a third sound finds no slot.
TEST_F(SoundManagerSmallPool, PoolEndsWhereTheDeviceRunsOutOfSources)
{
    start();
    EXPECT_EQ(poolSize(), 2u);
    std::unique_ptr<sSoundHandle> a(m_manager->createAndPlay(beep(), false, true));
    std::unique_ptr<sSoundHandle> b(m_manager->createAndPlay(beep(), false, true));
    std::unique_ptr<sSoundHandle> c(m_manager->createAndPlay(beep(), false, true));
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_FALSE(c->isPlaying());
}

TEST_F(SoundManagerSmallPool, PlayingAHeldHandleRestartsItsOwnSource)
{
    start();
    std::unique_ptr<sSoundHandle> a(m_manager->createAndPlay(beep(), false, true));
    cFakeSource* source = sourceOf([](cFakeSource* s) { return s->isPlaying(); });
    ASSERT_NE(source, nullptr);
    source->end();
    // Playing a held handle again reuses its source (two play calls on the same source), so it
    // still takes one slot.
    ASSERT_TRUE(a->play());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->m_playCalls, 2);
    std::unique_ptr<sSoundHandle> b(m_manager->createAndPlay(beep(), false, true));
    EXPECT_TRUE(b->isPlaying()) << "the restarted handle kept one slot only";
}

// Deleting a handle without stopping it first used to leave its slot pointing
// at freed memory, lost to every later sound.
TEST_F(SoundManagerSmallPool, DeletingAHandleFreesItsSlot)
{
    start();
    sSoundHandle* a = m_manager->createAndPlay(beep(), true, true);
    std::unique_ptr<sSoundHandle> b(m_manager->createAndPlay(beep(), true, true));
    cFakeSource* aSource = sourceOf([](cFakeSource* s) { return s->m_buffer != nullptr; });
    delete a;
    EXPECT_FALSE(aSource->isPlaying());
    EXPECT_FALSE(aSource->hasBuffer());
    // With a pool of 2, c can only play if deleting a gave its slot back at once.
    std::unique_ptr<sSoundHandle> c(m_manager->createAndPlay(beep(), false, true));
    EXPECT_TRUE(c->isPlaying());
    // The update after the delete must leave b's looping source alone.
    m_manager->update();
    EXPECT_TRUE(b->isPlaying());
}

TEST_F(SoundManager, PauseHoldsSoundsAndResumeLeavesEndedOnesEnded)
{
    start();
    std::unique_ptr<sSoundHandle> going(m_manager->createAndPlay(beep(), false, true));
    std::unique_ptr<sSoundHandle> ended(m_manager->createAndPlay(beep(), false, true));
    cFakeSource* goingSource = poolSource(0);
    cFakeSource* endedSource = poolSource(1);
    // This sound ends before the pause, so the pause and resume must tell it apart from one still
    // going.
    endedSource->end();

    m_manager->setPaused(true);
    EXPECT_TRUE(goingSource->isPaused());
    m_manager->setPaused(true);
    EXPECT_TRUE(goingSource->isPaused()) << "pausing twice changes nothing";
    m_manager->update();
    EXPECT_TRUE(ended->isPlaying()) << "while paused the update frees nothing";

    m_manager->setPaused(false);
    EXPECT_TRUE(goingSource->isPlaying());
    EXPECT_FALSE(endedSource->isPlaying()) << "a sound that had ended is not started again";
    // One play call means the resume did not start the ended source again.
    EXPECT_EQ(endedSource->m_playCalls, 1);
    m_manager->update();
    EXPECT_FALSE(ended->isPlaying());
    EXPECT_TRUE(going->isPlaying());
}

TEST_F(SoundManager, WhilePausedOnlyLoopingSoundsWaitForTheResume)
{
    start();
    m_manager->setPaused(true);
    std::unique_ptr<sSoundHandle> once(m_manager->createSound(beep(), false));
    std::unique_ptr<sSoundHandle> looped(m_manager->createSound(beep(), true));
    EXPECT_FALSE(once->play());
    m_manager->playSound(beep());
    ASSERT_TRUE(looped->play());
    // The dropped fire-and-forget beep and the refused non-looping handle leave the looped handle
    // as the only source with a buffer.
    cFakeSource* loopSource = sourceOf([](cFakeSource* s) { return s->hasBuffer(); });
    ASSERT_NE(loopSource, nullptr);
    EXPECT_FALSE(loopSource->isPlaying()) << "nothing is heard while paused";
    EXPECT_EQ(sourceOf([](cFakeSource* s) { return s->hasBuffer() && !s->isLooping(); }), nullptr)
        << "fire-and-forget sounds are dropped";

    m_manager->setPaused(false);
    EXPECT_TRUE(loopSource->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
}

TEST_F(SoundManager, FireAndForgetSoundsAreDeletedWhenTheyEnd)
{
    start();
    m_manager->playSound("beep.wav");
    // The name form and the resource form both start sounds that free themselves; they take pool
    // sources 0 and 1 in order.
    m_manager->playSound(beep());
    ASSERT_TRUE(poolSource(0)->isPlaying());
    ASSERT_TRUE(poolSource(1)->isPlaying());
    // Each ended sound is freed at the next update, and only that one: source 1 keeps its buffer
    // until it ends.
    poolSource(0)->end();
    m_manager->update();
    EXPECT_FALSE(poolSource(0)->hasBuffer());
    EXPECT_TRUE(poolSource(1)->hasBuffer());
    poolSource(1)->end();
    m_manager->update();
    EXPECT_FALSE(poolSource(1)->hasBuffer());
}

TEST_F(SoundManager, HandleAndOverallVolumeReachPlayingSources)
{
    start();
    m_manager->setSoundVolume(0.5f);
    std::unique_ptr<sSoundHandle> a(m_manager->createSound(beep(), true));
    a->m_volume = 0.5f;
    a->m_pitch = 1.25f;
    ASSERT_TRUE(a->play());
    // A source's gain is the handle volume times the overall volume: 0.5 × 0.5 = 0.25. Pitch
    // passes through as given.
    EXPECT_FLOAT_EQ(poolSource(0)->getGain(), 0.25f);
    EXPECT_FLOAT_EQ(poolSource(0)->getPitch(), 1.25f);
    EXPECT_TRUE(poolSource(0)->isLooping());
    a->m_volume = 1.0f;
    m_manager->setSoundVolume(0.8f);
    // The update brings the changed handle field and the changed overall volume to the playing
    // source: 1.0 × 0.8 = 0.8.
    m_manager->update();
    EXPECT_FLOAT_EQ(poolSource(0)->getGain(), 0.8f);
}

TEST_F(SoundManager, VolumesFromSettingsAreBroughtIntoRangeAndSavedAtShutdown)
{
    struct sCase {
        float stored, expected;
    };
    for (const sCase c :
         {sCase{1.5f, 1.0f}, sCase{-0.5f, 0.0f}, sCase{NAN, 1.0f}, sCase{0.4f, 0.4f}}) {
        SCOPED_TRACE(c.stored);
        cMapSoundSettings settings;
        settings.m_values["Sound/Sound"] = c.stored;
        settings.m_values["Sound/Music"] = c.stored;
        // The settings are installed before start(), because the manager reads the volumes when it
        // is constructed.
        setSoundSettings(&settings);
        start();
        EXPECT_FLOAT_EQ(m_manager->getSoundVolume(), c.expected);
        EXPECT_FLOAT_EQ(getMusicVolume(), c.expected);

        m_manager->setSoundVolume(0.3f);
        setMusicVolume(0.6f);
        // Destroying the manager saves both volumes, so this must come before the settings are
        // uninstalled.
        m_manager.reset();
        setSoundSettings(nullptr);
        EXPECT_FLOAT_EQ(settings.m_values["Sound/Sound"], 0.3f);
        EXPECT_FLOAT_EQ(settings.m_values["Sound/Music"], 0.6f);
    }
}

TEST_F(SoundManager, VolumeSettersClampWhatTheyAreGiven)
{
    start();
    m_manager->setSoundVolume(3.0f);
    EXPECT_FLOAT_EQ(m_manager->getSoundVolume(), 1.0f);
    m_manager->setSoundVolume(-1.0f);
    EXPECT_FLOAT_EQ(m_manager->getSoundVolume(), 0.0f);
    setMusicVolume(0.7f);
    // Unlike a NaN read from the settings, a NaN handed to the setter is ignored and the volume
    // stays 0.7.
    setMusicVolume(NAN);
    EXPECT_FLOAT_EQ(getMusicVolume(), 0.7f);
}

TEST_F(SoundManager, SilentWithoutAnAudioOutput)
{
    cFakeAudioDevice::s_openSucceeds = false;
    start();
    EXPECT_FALSE(m_manager->isInitialized());
    EXPECT_EQ(m_manager->createSound("beep.wav", false), nullptr);
    EXPECT_EQ(m_manager->createSound(beep(), false), nullptr);
    m_manager->playSound("beep.wav");
    m_manager->playMusic("theme.ogg");
    m_manager->setPaused(true);
    m_manager->update();
    EXPECT_TRUE(cFakeAudioDevice::s_sources.empty());
    EXPECT_EQ(getMusicVolume(), 0.0f);
    m_manager->setSoundVolume(0.5f);
    EXPECT_FLOAT_EQ(m_manager->getSoundVolume(), 0.5f);
}

TEST_F(SoundManager, SoundsWithoutSamplesMakeNoHandle)
{
    start();
    // A file the library cannot find still gives a resource, but one with no samples. The manager
    // refuses to make a handle for it, by resource or by name.
    cSoundResource* missing = m_library.getSound("missing.wav");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getType(), RESOURCE_SOUND);
    EXPECT_EQ(missing->getAudioBuffer(), nullptr);
    EXPECT_EQ(m_manager->createSound(missing, false), nullptr);
    EXPECT_EQ(m_manager->createSound("missing.wav", false), nullptr);
    m_manager->playSound(missing);
    EXPECT_EQ(sourceOf([](cFakeSource* s) { return s->hasBuffer(); }), nullptr);
}

TEST_F(SoundManager, MusicStartedWhilePausedStaysPausedUntilTheResume)
{
    start();
    m_manager->setPaused(true);
    // Music started while paused begins paused, loops, and starts at the resume. stopMusic then
    // takes its buffer off the source.
    m_manager->playMusic("theme.ogg");
    EXPECT_EQ(m_manager->getMusicFile(), "theme.ogg");
    EXPECT_TRUE(musicSource()->isPaused());
    EXPECT_TRUE(musicSource()->isLooping());
    m_manager->setPaused(false);
    EXPECT_TRUE(musicSource()->isPlaying());
    m_manager->stopMusic();
    EXPECT_FALSE(musicSource()->hasBuffer());
}
