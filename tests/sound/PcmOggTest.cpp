// The Ogg Vorbis decoder against streams encoded by the test, honest and not.
#include "sound/PcmData.h"
#include "support/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

using namespace zdtest;

namespace
{

// Root mean square of the 16-bit little-endian samples whose bytes lie in [firstByte, lastByte),
// scaled so that full scale is 1.0. It steps two bytes at a time and drops an odd last byte. An
// empty range gives 0 rather than dividing by zero.
double rms16(const Engine::sPcmData& pcm, size_t firstByte, size_t lastByte)
{
    double sum = 0;
    size_t count = 0;
    for (size_t i = firstByte; i + 1 < lastByte; i += 2) {
        // The low byte comes first and the cast to int16_t restores the sign: the bytes 0x00, 0x80
        // read as -32768.
        const auto s = int16_t(pcm.m_data[i] | (pcm.m_data[i + 1] << 8));
        sum += double(s) * s;
        ++count;
    }
    return count == 0 ? 0.0 : std::sqrt(sum / count) / 32768.0;
}

} // namespace

TEST(PcmOgg, DecodesEveryAnnouncedSample)
{
    struct sCase {
        int channels;
        uint32_t rate;
        uint32_t frames;
    };
    // One mono case and one stereo case, each at its own rate, so a mix-up of channel count with
    // rate shows in the fields checked below.
    for (const sCase c : {sCase{1, 22050, 11025}, sCase{2, 44100, 20000}}) {
        SCOPED_TRACE(c.channels);
        const tBytes ogg = encodeOggTone(c.frames, c.channels, c.rate, 440, 0.5);
        ASSERT_FALSE(ogg.empty());
        Engine::sPcmData pcm;
        ASSERT_TRUE(pcm.decodeOggVorbis(ogg));
        EXPECT_EQ(pcm.m_bitsPerSample, 16u);
        EXPECT_EQ(pcm.m_channels, uint32_t(c.channels));
        EXPECT_EQ(pcm.m_sampleRate, c.rate);
        // Two bytes per sample in each channel: the stereo case must give 20000 * 2 * 2 = 80000
        // bytes.
        EXPECT_EQ(pcm.m_byteSize, c.frames * c.channels * 2u);
        // A sine of amplitude 0.5 has an RMS of about 0.354 when it decoded right.
        EXPECT_NEAR(rms16(pcm, pcm.m_byteSize / 4, pcm.m_byteSize * 3 / 4), 0.354, 0.05);
    }
}

// The last page claims ten more seconds than the stream holds: decoding ends
// where the samples end, with what it got. (The stream spans several pages:
// the announced length is the last page's position less the first one's.)
TEST(PcmOgg, StreamShorterThanAnnouncedEndsTheDecode)
{
    const uint32_t frames = 60000;
    tBytes ogg = encodeOggTone(frames, 1, 16000, 300, 0.5);
    setLastGranule(ogg, frames + 160000);
    Engine::sPcmData pcm;
    ASSERT_TRUE(pcm.decodeOggVorbis(ogg));
    // The block must hold 60000 frames, give or take 2048, at two bytes per mono frame: more than
    // 115904 bytes and at most 124096. The inflated length must not be decoded as silence.
    EXPECT_GT(pcm.m_byteSize, (frames - 2048) * 2u);
    EXPECT_LE(pcm.m_byteSize, (frames + 2048) * 2u);
}

TEST(PcmOgg, RefusesWhatCannotPlay)
{
    Engine::sPcmData pcm;
    // Three channels are refused.
    EXPECT_FALSE(pcm.decodeOggVorbis(encodeOggTone(4000, 3, 22050, 440, 0.5))) << "three channels";

    tBytes huge = encodeOggTone(60000, 2, 22050, 440, 0.5);
    // 2^40 frames: the announced length alone is enough for a refusal.
    setLastGranule(huge, int64_t(1) << 40);
    EXPECT_FALSE(pcm.decodeOggVorbis(huge)) << "a length beyond the decoded-size limit";

    tBytes headerOnly = encodeOggTone(4000, 1, 22050, 440, 0.5);
    // Only the first 200 bytes of an otherwise good stream remain.
    headerOnly.resize(200);
    EXPECT_FALSE(pcm.decodeOggVorbis(headerOnly));
    // A WAVE file is not Ogg, so the Ogg decoder refuses it.
    EXPECT_FALSE(pcm.decodeOggVorbis(makeWave(1, 22050, 16, toneSamples16(10, 1, 22050, 1, 1))));
    EXPECT_FALSE(pcm.decodeOggVorbis(tBytes{}));
    // After a refused decode no block is held, even though earlier calls on the same object also
    // failed.
    EXPECT_EQ(pcm.m_data, nullptr);
}

TEST(PcmOgg, DamagedStreamsNeverCrash)
{
    const tBytes good = encodeOggTone(3000, 2, 22050, 440, 0.5);
    // A fixed seed makes every run damage the stream the same way, so a failure can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 400; ++round) {
        tBytes file = good;
        // From one to six bytes are overwritten each round, and every fourth round the stream is
        // also cut to a random shorter length, which may be zero.
        const int flips = 1 + int(random() % 6);
        for (int i = 0; i < flips; ++i)
            file[random() % file.size()] = uint8_t(random());
        if (round % 4 == 0)
            file.resize(random() % file.size());
        // An exact-size heap copy lets a read past the end be caught. The size is at least 1, so
        // an empty file still gets a valid allocation.
        auto exact = std::make_unique<uint8_t[]>(std::max<size_t>(file.size(), 1));
        std::memcpy(exact.get(), file.data(), file.size());
        Engine::sPcmData pcm;
        if (pcm.decodeOggVorbis({exact.get(), file.size()})) {
            ASSERT_GT(pcm.m_byteSize, 0u);
            // What is accepted never exceeds the 3000 stereo 16-bit frames that were encoded:
            // 12000 bytes. It always holds whole frames.
            ASSERT_LE(pcm.m_byteSize, 3000u * 2 * 2);
            ASSERT_EQ(pcm.m_byteSize % (pcm.m_channels * 2), 0u);
        }
    }
}

TEST(PcmData, LoadTriesWaveThenOgg)
{
    cMemorySoundFiles files;
    files.add("a.wav", makeWave(1, 8000, 8, toneSamples8(50, 8000, 440, 0.5)));
    files.add("b.ogg", encodeOggTone(2000, 1, 8000, 440, 0.5));
    files.add("c.bin", tBytes(500, 0x55));

    Engine::sPcmData pcm;
    // load takes the WAVE reader for an 8-bit file.
    ASSERT_TRUE(pcm.load("a.wav"));
    EXPECT_EQ(pcm.m_bitsPerSample, 8u);
    // The Ogg file decodes to 16 bits: 2000 mono frames give 4000 bytes.
    ASSERT_TRUE(pcm.load("b.ogg"));
    EXPECT_EQ(pcm.m_bitsPerSample, 16u);
    EXPECT_EQ(pcm.m_byteSize, 4000u);
    // Bytes that are neither WAVE nor Ogg are refused, as is a name absent from the in-memory
    // files, and no block is left behind.
    EXPECT_FALSE(pcm.load("c.bin"));
    EXPECT_FALSE(pcm.load("missing.wav"));
    EXPECT_EQ(pcm.m_data, nullptr);
}
