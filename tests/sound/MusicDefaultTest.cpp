// The music player: one looping piece at a time, on a fake device for the
// rules and on OpenAL Soft's null output for the looping itself.
#include "sound/Music.h"

#include "AudioSystem/AudioDevice.h"
#include "sound/PcmData.h"
#include "support/WaitUntil.h"
#include "support/sound/MixingClock.h"
#include "support/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// A piece longer than a quarter second streams: what the queue gets, chunk
// after chunk, is the piece decoded whole and then its start again.
TEST_F(Music, ALongPieceStreamsTheSamplesOfTheWholeDecodeAndLoops)
{
    const tBytes piece = encodeOggTone(30000, 2, 22050, 330, 0.4);
    m_files.add("long.ogg", piece);
    sPcmData whole;
    ASSERT_TRUE(whole.decodeOggVorbis(piece));
    const std::vector<uint8_t> expected(whole.m_data, whole.m_data + whole.m_byteSize);

    playMusicFile("long.ogg");
    cFakeSource* s = source();
    ASSERT_TRUE(s->isPlaying());
    EXPECT_FALSE(s->isLooping()) << "a queue that looped would repeat its first chunks";
    ASSERT_EQ(s->m_queue.size(), 2u) << "only two chunks are decoded before it plays";
    std::vector<uint8_t> heard;
    auto hear = [&](size_t from) {
        for (size_t i = from; i < s->m_queue.size(); ++i) {
            const auto& data = static_cast<cFakeBuffer*>(s->m_queue[i])->m_data;
            heard.insert(heard.end(), data.begin(), data.end());
        }
    };
    hear(0);
    for (int update = 0; update < 60 && heard.size() < expected.size() * 2; ++update) {
        s->m_played = 1;
        const size_t kept = s->m_queue.size() - 1;
        updateMusic();
        ASSERT_LE(s->m_queue.size(), 8u);
        hear(kept);
    }
    ASSERT_GE(heard.size(), expected.size() * 2);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), heard.begin()));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), heard.begin() + expected.size()))
        << "the second time round begins with the first sample";
    EXPECT_EQ(s->m_playCalls, 1);
}

// A frame longer than the queue lets the piece run dry: the next update fills
// the queue and plays on, unless the music was paused meanwhile.
TEST_F(Music, AStreamThatRanDryPlaysOnUnlessPaused)
{
    m_files.add("long.ogg", encodeOggTone(30000, 1, 22050, 330, 0.4));
    playMusicFile("long.ogg");
    cFakeSource* s = source();
    auto runDry = [s] {
        s->m_played = int(s->m_queue.size());
        s->end();
    };
    runDry();
    updateMusic();
    EXPECT_TRUE(isMusicPlaying());
    EXPECT_FALSE(s->m_queue.empty());
    EXPECT_EQ(s->m_playCalls, 2);

    runDry();
    pauseMusic(true);
    updateMusic();
    EXPECT_FALSE(isMusicPlaying());
    pauseMusic(false);
    updateMusic();
    EXPECT_TRUE(isMusicPlaying());

    stopMusic();
    updateMusic();
    EXPECT_FALSE(isMusicPlaying());
    EXPECT_TRUE(s->m_queue.empty());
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

// On the real library a piece of 50 ms still plays once six of its lengths are
// mixed.
TEST(MusicOnOpenAL, ShortPieceKeepsLooping)
{
    cMemorySoundFiles files;
    files.add("short.wav", makeWave(2, 44100, 16, toneSamples16(2205, 2, 44100, 440, 0.3)));
    ASSERT_TRUE(createAudioDevice());
    createMusicSource();
    playMusicFile("short.wav");
    ASSERT_TRUE(isMusicPlaying());
    const int64_t start = mixedNanoseconds();
    ASSERT_GE(start, 0) << "the library shows no mixing clock";
    ASSERT_TRUE(waitUntil([&] { return mixedNanoseconds() - start >= 300 * kNanosecondsPerMs; }));
    EXPECT_TRUE(isMusicPlaying()) << "six lengths of the piece later";
    stopMusic();
    EXPECT_FALSE(isMusicPlaying());
    destroyMusicSource();
    destroyAudioDevice();
}

// On the real library a streamed piece plays on for as long as it is updated,
// well past the two chunks it started with.
TEST(MusicOnOpenAL, StreamedPieceKeepsPlayingWhileUpdated)
{
    cMemorySoundFiles files;
    files.add("long.ogg", encodeOggTone(8000 * 10, 1, 8000, 440, 0.3));
    ASSERT_TRUE(createAudioDevice());
    createMusicSource();
    playMusicFile("long.ogg");
    ASSERT_TRUE(isMusicPlaying());
    const int64_t start = mixedNanoseconds();
    ASSERT_GE(start, 0) << "the library shows no mixing clock";
    // Updated as the frames would, until 0.8 s are mixed.
    ASSERT_TRUE(waitUntil([&] {
        updateMusic();
        return mixedNanoseconds() - start >= 800 * kNanosecondsPerMs;
    }));
    EXPECT_TRUE(isMusicPlaying()) << "0.8 s mixed, with half a second decoded at the start";
    pauseMusic(true);
    EXPECT_FALSE(isMusicPlaying());
    pauseMusic(false);
    EXPECT_TRUE(isMusicPlaying());
    stopMusic();
    EXPECT_FALSE(isMusicPlaying());
    destroyMusicSource();
    destroyAudioDevice();
}
