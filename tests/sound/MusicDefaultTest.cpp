// The music player: one looping piece at a time, on a fake device for the
// rules and on OpenAL Soft's null output for the looping itself.
#include "sound/Music.h"

#include "AudioSystem/AudioDevice.h"
#include "support/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Engine;
using namespace zdtest;

namespace
{

class Music : public ::testing::Test
{
  protected:
    Music()
    {
        m_files.add("a.ogg", encodeOggTone(4000, 2, 22050, 220, 0.3));
        m_files.add("b.wav", makeWave(1, 11025, 8, toneSamples8(1000, 11025, 440, 0.5)));
        m_files.add("broken.wav", tBytes(100, 1));
        EXPECT_TRUE(createAudioDevice());
        createMusicSource();
    }
    ~Music() override
    {
        destroyMusicSource();
        destroyAudioDevice();
    }
    static cFakeSource* source() { return cFakeAudioDevice::s_sources.front(); }
    static cFakeBuffer* buffer() { return static_cast<cFakeBuffer*>(source()->m_buffer); }

    cUseFakeAudio m_audio;
    cMemorySoundFiles m_files;
};

} // namespace

TEST_F(Music, EachPieceReplacesTheLastAndLoops)
{
    playMusicFile("a.ogg");
    ASSERT_TRUE(source()->isPlaying());
    EXPECT_TRUE(source()->isLooping());
    EXPECT_EQ(buffer()->m_channels, 2u);
    EXPECT_EQ(buffer()->m_dataSize, 4000u * 4);

    playMusicFile("b.wav");
    ASSERT_TRUE(source()->isPlaying());
    EXPECT_EQ(buffer()->m_bits, 8u);
    EXPECT_EQ(source()->m_playCalls, 2);

    playMusicFile("b.wav");
    EXPECT_EQ(source()->m_playCalls, 3) << "the same piece again starts over";
}

TEST_F(Music, APieceThatCannotPlayLeavesSilence)
{
    playMusicFile("a.ogg");
    playMusicFile("missing.ogg");
    EXPECT_FALSE(source()->isPlaying());
    EXPECT_FALSE(source()->hasBuffer());
    playMusicFile("a.ogg");
    playMusicFile("broken.wav");
    EXPECT_FALSE(source()->hasBuffer());
}

TEST_F(Music, ResumingNeverRestartsAStoppedPiece)
{
    playMusicFile("a.ogg");
    pauseMusic(true);
    EXPECT_TRUE(source()->isPaused());
    pauseMusic(false);
    EXPECT_TRUE(source()->isPlaying());
    stopMusic();
    pauseMusic(false);
    EXPECT_FALSE(source()->isPlaying());
    EXPECT_FALSE(isMusicPlaying());
    EXPECT_EQ(source()->m_playCalls, 2);
}

TEST_F(Music, VolumeIsTheSourceGain)
{
    setMusicVolume(0.35f);
    EXPECT_FLOAT_EQ(getMusicVolume(), 0.35f);
    playMusicFile("a.ogg");
    EXPECT_FLOAT_EQ(getMusicVolume(), 0.35f) << "the volume survives a new piece";
    setMusicVolume(2.0f);
    EXPECT_FLOAT_EQ(getMusicVolume(), 1.0f);
}

TEST(MusicWithoutDevice, EveryOperationIsHarmless)
{
    destroyMusicSource();
    playMusicFile("a.ogg");
    pauseMusic(true);
    stopMusic();
    setMusicVolume(0.5f);
    EXPECT_EQ(getMusicVolume(), 0.0f);
}

// On the real library a piece far shorter than the wait is still playing.
TEST(MusicOnOpenAL, ShortPieceKeepsLooping)
{
    cMemorySoundFiles files;
    files.add("short.wav", makeWave(2, 44100, 16, toneSamples16(2205, 2, 44100, 440, 0.3)));
    ASSERT_TRUE(createAudioDevice());
    createMusicSource();
    playMusicFile("short.wav");
    ASSERT_TRUE(isMusicPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(isMusicPlaying()) << "six lengths of the piece later";
    stopMusic();
    EXPECT_FALSE(isMusicPlaying());
    destroyMusicSource();
    destroyAudioDevice();
}
