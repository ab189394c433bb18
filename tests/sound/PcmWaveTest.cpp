// The WAVE reader against well-formed and damaged files written by the test.
#include "Trace.h"
#include "sound/PcmData.h"
#include "support/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <unistd.h>

using namespace zdtest;

namespace
{

// 100 stereo 16-bit frames, 400 bytes. kMono8 is 101 one-byte frames, an odd size, so its data
// chunk carries a pad byte.
const tBytes kStereo16 = toneSamples16(100, 2, 22050, 440, 0.5);
const tBytes kMono8 = toneSamples8(101, 11025, 440, 0.5);
// The fmt body shared by most cases: tag 1, two channels, 22050 Hz, 16 bits.
const tBytes kFmtStereo16 = waveFormat(1, 2, 22050, 16);

// An fmt body with tag 0xFFFE followed by 24 extension bytes, in which only the two little-endian
// bytes of subFormat vary. The cases pass 1 for a block that decodes and 3 for one that is
// refused.
tBytes extensibleFormat(uint16_t subFormat)
{
    tBytes body = waveFormat(0xFFFE, 2, 22050, 16);
    const tBytes tail{22,
                      0,
                      16,
                      0,
                      3,
                      0,
                      0,
                      0,
                      uint8_t(subFormat),
                      uint8_t(subFormat >> 8),
                      0,
                      0,
                      0,
                      0,
                      0x10,
                      0,
                      0x80,
                      0,
                      0,
                      0xAA,
                      0,
                      0x38,
                      0x9B,
                      0x71};
    body.insert(body.end(), tail.begin(), tail.end());
    return body;
}

// A refused case sets only name, file and decodes. The format fields and samples stay at their
// defaults and are never read.
struct sWaveCase {
    const char* name;
    tBytes file;
    bool decodes;
    uint32_t bits = 0, channels = 0, rate = 0;
    // The samples the block must hold when it decodes.
    tBytes samples = {};
};

std::vector<sWaveCase> waveCases()
{
    const tBytes stereoData = waveChunk("data", kStereo16);
    // Three bytes, so the chunk gets a pad byte that the reader must skip to find the data chunk.
    tBytes oddBody{1, 2, 3};
    // Seven bytes are one whole 4-byte stereo frame plus three, so 4 bytes must survive.
    tBytes sevenBytes(kStereo16.begin(), kStereo16.begin() + 7);
    tBytes truncated = riffWave({waveChunk("fmt ", kFmtStereo16), waveChunk("data", kStereo16)});
    // The data chunk still declares 400 bytes, but only 390 remain. Rounded down to whole 4-byte
    // frames that is 388 bytes, which is kStereo16 less 12.
    truncated.resize(truncated.size() - 10);
    tBytes clampedSamples(kStereo16.begin(), kStereo16.end() - 12);
    return {
        {"16-bit stereo", makeWave(2, 22050, 16, kStereo16), true, 16, 2, 22050, kStereo16},
        {"8-bit mono", makeWave(1, 11025, 8, kMono8), true, 8, 1, 11025, kMono8},
        {"LIST before data",
         riffWave(
             {waveChunk("fmt ", kFmtStereo16), waveChunk("LIST", tBytes(30, 'x')), stereoData}),
         true, 16, 2, 22050, kStereo16},
        {"fact before data",
         riffWave({waveChunk("fmt ", kFmtStereo16), waveChunk("fact", tBytes(4, 0)), stereoData}),
         true, 16, 2, 22050, kStereo16},
        {"JUNK before fmt",
         riffWave({waveChunk("JUNK", tBytes(28, 0)), waveChunk("fmt ", kFmtStereo16), stereoData}),
         true, 16, 2, 22050, kStereo16},
        {"odd chunk with pad byte",
         riffWave({waveChunk("fmt ", kFmtStereo16), waveChunk("note", oddBody), stereoData}), true,
         16, 2, 22050, kStereo16},
        {"fmt with extension bytes",
         riffWave({waveChunk("fmt ",
                             [] {
                                 auto f = waveFormat(1, 2, 22050, 16);
                                 // Two zero bytes after the 16-byte body, which the reader must
                                 // accept.
                                 f.resize(18);
                                 return f;
                             }()),
                   stereoData}),
         true, 16, 2, 22050, kStereo16},
        {"extensible PCM", riffWave({waveChunk("fmt ", extensibleFormat(1)), stereoData}), true, 16,
         2, 22050, kStereo16},
        {"data size beyond the file is clamped", truncated, true, 16, 2, 22050, clampedSamples},
        {"part of a frame is dropped",
         riffWave({waveChunk("fmt ", kFmtStereo16), waveChunk("data", sevenBytes)}), true, 16, 2,
         22050, tBytes(kStereo16.begin(), kStereo16.begin() + 4)},
        {"streaming size 0xFFFFFFFF",
         riffWave({waveChunk("fmt ", kFmtStereo16), waveChunk("data", kStereo16, 0xFFFFFFFF)}),
         true, 16, 2, 22050, kStereo16},

        {"fmt of 1024 bytes",
         riffWave({waveChunk("fmt ",
                             [] {
                                 auto f = waveFormat(1, 2, 22050, 16);
                                 // The same body padded to 1024 bytes, which the reader refuses.
                                 f.resize(1024);
                                 return f;
                             }()),
                   stereoData}),
         false},
        {"fmt declaring 4 GiB", riffWave({waveChunk("fmt ", kFmtStereo16, 0xFFFFFFF0), stereoData}),
         false},
        {"fmt too short",
         riffWave({waveChunk("fmt ", tBytes(kFmtStereo16.begin(), kFmtStereo16.begin() + 14)),
                   stereoData}),
         false},
        {"float samples", riffWave({waveChunk("fmt ", waveFormat(3, 2, 22050, 32)), stereoData}),
         false},
        {"ADPCM", riffWave({waveChunk("fmt ", waveFormat(2, 2, 22050, 4)), stereoData}), false},
        {"extensible float", riffWave({waveChunk("fmt ", extensibleFormat(3)), stereoData}), false},
        {"24 bits", riffWave({waveChunk("fmt ", waveFormat(1, 2, 22050, 24)), stereoData}), false},
        {"six channels", riffWave({waveChunk("fmt ", waveFormat(1, 6, 22050, 16)), stereoData}),
         false},
        {"no channels", riffWave({waveChunk("fmt ", waveFormat(1, 0, 22050, 16)), stereoData}),
         false},
        {"rate 0", riffWave({waveChunk("fmt ", waveFormat(1, 2, 0, 16)), stereoData}), false},
        {"data before fmt", riffWave({stereoData, waveChunk("fmt ", kFmtStereo16)}), false},
        {"no data chunk", riffWave({waveChunk("fmt ", kFmtStereo16)}), false},
        {"empty data", riffWave({waveChunk("fmt ", kFmtStereo16), waveChunk("data", {})}), false},
        {"LIST runs past the end",
         riffWave({waveChunk("fmt ", kFmtStereo16), waveChunk("LIST", tBytes(8, 0), 0x7FFFFFFF),
                   stereoData}),
         false},
        {"not RIFF",
         [] {
             auto w = makeWave(2, 22050, 16, kStereo16);
             // The first byte of "RIFF" is replaced.
             w[0] = 'X';
             return w;
         }(),
         false},
        {"not WAVE",
         [] {
             auto w = makeWave(2, 22050, 16, kStereo16);
             // Offset 8 is the first byte of "WAVE", after "RIFF" and the 4-byte size.
             w[8] = 'A';
             return w;
         }(),
         false},
        {"header cut short", tBytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}, false},
        {"empty file", tBytes{}, false},
    };
}

} // namespace

TEST(PcmWave, DecodesWhatItCanAndRefusesTheRest)
{
    for (const sWaveCase& c : waveCases()) {
        SCOPED_TRACE(c.name);
        Engine::sPcmData pcm;
        // Each case must be accepted or refused as listed. A wrong verdict stops the loop, since
        // the checks below would be meaningless.
        ASSERT_EQ(pcm.readWave(c.file), c.decodes);
        if (!c.decodes) {
            // A refusal leaves no block and a zero size.
            EXPECT_EQ(pcm.m_data, nullptr);
            EXPECT_EQ(pcm.m_byteSize, 0u);
            continue;
        }
        EXPECT_EQ(pcm.m_bitsPerSample, c.bits);
        EXPECT_EQ(pcm.m_channels, c.channels);
        EXPECT_EQ(pcm.m_sampleRate, c.rate);
        ASSERT_EQ(pcm.m_byteSize, c.samples.size());
        // The samples are compared byte for byte, so pad bytes, extra chunks and clamping must not
        // shift or add data.
        EXPECT_EQ(std::memcmp(pcm.m_data, c.samples.data(), c.samples.size()), 0);
    }
}

namespace
{

// The diagnostic lines written while a test body runs, read back from a
// trace file of its own.
std::vector<std::string> debugLinesOf(const std::function<void()>& body)
{
    // mkstemp replaces the trailing XXXXXX with a unique name and creates the file. The descriptor
    // is closed because the trace is opened again by path.
    char path[] = "/tmp/zirudorave-wave-trace-XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0)
        close(fd);
    Engine::traceOpen(path);
    body();
    Engine::traceClose();
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        if (line.find("\tdebug\t") != std::string::npos)
            lines.push_back(line.substr(line.find("\tdebug\t") + 7));
    // The trace file is removed once read, so runs leave no files behind.
    std::remove(path);
    return lines;
}

} // namespace

TEST(PcmWave, ADataChunkLongerThanTheFileIsPlayedWithOneWarning)
{
    tBytes cut = riffWave({waveChunk("fmt ", kFmtStereo16), waveChunk("data", kStereo16)});
    // The data chunk declares 400 bytes and the file holds 390.
    cut.resize(cut.size() - 10);
    const tBytes whole = riffWave({waveChunk("fmt ", kFmtStereo16), waveChunk("data", kStereo16)});
    Engine::sPcmData pcm;
    std::vector<std::string> lines = debugLinesOf([&] {
        EXPECT_TRUE(pcm.readWave(cut, "sounds/cut.wav"));
        EXPECT_TRUE(pcm.readWave(whole, "sounds/whole.wav"));
    });
    // Exactly one line: the cut file warns, the whole one stays silent.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "(WW) WAVE file 'sounds/cut.wav' is cut short: its data chunk declares " +
                            std::to_string(kStereo16.size()) + " bytes, the file holds " +
                            std::to_string(kStereo16.size() - 10) + "; what is there is played.");
}

TEST(PcmWave, ReadingAgainReplacesTheBlock)
{
    Engine::sPcmData pcm;
    ASSERT_TRUE(pcm.readWave(makeWave(2, 22050, 16, kStereo16)));
    // A second read replaces the 400-byte stereo block with the 101-byte mono one.
    ASSERT_TRUE(pcm.readWave(makeWave(1, 11025, 8, kMono8)));
    EXPECT_EQ(pcm.m_byteSize, kMono8.size());
    // A failed read also drops the block it held.
    EXPECT_FALSE(pcm.readWave(tBytes{1, 2, 3}));
    EXPECT_EQ(pcm.m_data, nullptr);
    // free on an empty block leaves the size at zero.
    pcm.free();
    EXPECT_EQ(pcm.m_byteSize, 0u);
}

// Random damage to a good file never crashes the reader or makes it read past
// the bytes it was given; whatever it accepts is a playable block.
TEST(PcmWave, DamagedFilesNeverCrash)
{
    // The LIST body is 9 bytes, odd, so the damage can also land on a pad byte the reader has to
    // skip.
    const tBytes good = riffWave({waveChunk("fmt ", kFmtStereo16), waveChunk("LIST", tBytes(9, 1)),
                                  waveChunk("data", kStereo16)});
    // Seed 7 makes the 3000 rounds repeat exactly from run to run.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        tBytes file = good;
        // From one to eight bytes are overwritten, and every third round the file is also cut to a
        // random shorter length.
        const int flips = 1 + int(random() % 8);
        for (int i = 0; i < flips; ++i)
            file[random() % file.size()] = uint8_t(random());
        if (round % 3 == 0)
            file.resize(random() % file.size());
        // An exact-size copy lets the sanitizers catch any read past the end.
        auto exact = std::make_unique<uint8_t[]>(std::max<size_t>(file.size(), 1));
        std::memcpy(exact.get(), file.data(), file.size());
        Engine::sPcmData pcm;
        // An accepted block must meet the rules checked by the playback code in the other tests: 8
        // or 16 bits, one or two channels, and a size greater than zero.
        if (pcm.readWave({exact.get(), file.size()})) {
            ASSERT_TRUE(pcm.m_bitsPerSample == 8 || pcm.m_bitsPerSample == 16);
            ASSERT_TRUE(pcm.m_channels == 1 || pcm.m_channels == 2);
            ASSERT_GT(pcm.m_byteSize, 0u);
            // The samples are copied from the file, so the block can never be larger than the
            // bytes given.
            ASSERT_LE(pcm.m_byteSize, file.size());
            // Whole frames only: 4 bytes per frame for 16-bit stereo, 1 for 8-bit mono.
            ASSERT_EQ(pcm.m_byteSize % (pcm.m_channels * pcm.m_bitsPerSample / 8), 0u);
        }
    }
}
