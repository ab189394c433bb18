// The sound generator: same bytes on every run; every Ogg stream decodes with
// vorbisfile to the length it declares, is audible and does not clip; the
// interface clicks are WAV only; the menu music is a stereo loop of eight bars.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#if defined(ZD_HAVE_TOOLS)

namespace
{

using namespace contenttest;

const std::filesystem::path soundDataDir = zdtest::builtDataDir();

TEST(SoundGen, SameBytesOnEveryRun)
{
    // The build ran the generator once already: a second run must write the
    // same bytes.
    TempDir first;
    ASSERT_EQ(runProgram(zdtest::soundgenProgram(), {first.path().string()}), 0);
    EXPECT_EQ(compareWithBuilt(first.path(), zdtest::builtDataDir()), "");
}

TEST(SoundGen, EffectsDecodeToShortAudibleSounds)
{
    const char* const effects[] = {
        "build_tower", "upgrade_tower", "sell_tower",  "repair_tower",      "explode_tower",
        "money_din",   "meteor",        "invoke_wave", "mission_completed", "game_over"};
    for (const char* name : effects) {
        SCOPED_TRACE(name);
        int64_t declared = 0;
        const Pcm pcm =
            decodeOgg(readBytes(soundDataDir / "sounds" / (std::string(name) + ".ogg")), &declared);
        EXPECT_EQ(pcm.channels, 1);
        EXPECT_EQ(pcm.rate, 44100);
        EXPECT_EQ(static_cast<int64_t>(pcm.frames()), declared);
        EXPECT_GT(pcm.frames(), 44100u / 50);
        EXPECT_LT(pcm.frames(), 44100u * 4);
        EXPECT_GT(pcm.rms(), 0.01) << "silent";
        EXPECT_LT(pcm.peak(), 0.999) << "clipped";
    }
}

TEST(SoundGen, ClicksAreShortAudibleWavsWithoutOggTwins)
{
    for (const char* name : {"ui_click", "click_slot"}) {
        SCOPED_TRACE(name);
        const Pcm wav =
            decodeWav(readBytes(soundDataDir / "sounds" / (std::string(name) + ".wav")));
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.rate, 44100);
        EXPECT_GT(wav.frames(), 44100u / 50);
        EXPECT_LT(wav.frames(), 44100u * 4);
        EXPECT_GT(wav.rms(), 0.01);
        EXPECT_LT(wav.peak(), 0.999) << "clipped";
        // The sound table names the WAV; an Ogg copy would ship unused.
        EXPECT_FALSE(
            std::filesystem::exists(soundDataDir / "sounds" / (std::string(name) + ".ogg")));
    }
}

TEST(SoundGen, MenuMusicIsAStereoLoopOfEightBars)
{
    int64_t declared = 0;
    const Pcm music = decodeOgg(readBytes(soundDataDir / "music" / "menu.ogg"), &declared);
    EXPECT_EQ(music.channels, 2);
    EXPECT_EQ(music.rate, 44100);
    // Eight bars of four beats at 100 beats per minute.
    EXPECT_EQ(declared, 8 * 4 * 60 * 44100 / 100);
    EXPECT_EQ(static_cast<int64_t>(music.frames()), declared);
    EXPECT_GT(music.rms(), 0.05);
    EXPECT_LT(music.peak(), 0.999);
    // Both halves of the loop carry sound: no silent stretch at the seam.
    const size_t half = music.samples.size() / 2;
    Pcm firstHalf = music;
    firstHalf.samples.resize(half);
    Pcm secondHalf = music;
    secondHalf.samples.erase(secondHalf.samples.begin(),
                             secondHalf.samples.begin() + static_cast<long>(half));
    EXPECT_GT(firstHalf.rms(), 0.03);
    EXPECT_GT(secondHalf.rms(), 0.03);
}

TEST(SoundGen, DecoderRejectsDamagedStreams)
{
    std::vector<uint8_t> bytes = readBytes(soundDataDir / "sounds" / "build_tower.ogg");
    bytes.resize(20);
    EXPECT_THROW(decodeOgg(bytes), std::runtime_error);
}

} // namespace

#endif
