// The built-in sound cache: one resource per name whatever its case, shared by
// reference count and deleted with the last reference.
#include "sound/SoundLibrary.h"

#include "support/sound/SoundFixtures.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace zdtest;

TEST(SoundCache, SharesOneResourcePerNameUntilTheLastRelease)
{
    cUseFakeAudio audio;
    cMemorySoundFiles files;
    files.add("Sounds/Click.wav", makeWave(1, 8000, 8, toneSamples8(10, 8000, 440, 0.5)));
    ASSERT_TRUE(createAudioDevice());
    {
        cSoundCache cache;
        cSoundResource* first = cache.getSound("Sounds/Click.wav");
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first->getAudioBuffer(), nullptr) << "loaded by the name as given";
        EXPECT_EQ(cache.getSound("sounds/click.WAV"), first);
        EXPECT_EQ(cache.size(), 1u);
        cache.releaseSound(first);
        EXPECT_EQ(cache.size(), 1u);
        cache.releaseSound(first);
        EXPECT_EQ(cache.size(), 0u);

        cSoundResource* kept = cache.getSound("other.wav");
        EXPECT_EQ(kept->getAudioBuffer(), nullptr) << "a missing file gives a silent resource";
        cache.releaseSound(nullptr);
        EXPECT_EQ(cache.size(), 1u);
    }
    destroyAudioDevice();
}

// Naming a sound reads nothing: the file is decoded when its samples are first
// asked for, and only that once, also when it could not be read then.
TEST(SoundCache, SoundsAreDecodedOnceWhenFirstAskedFor)
{
    cUseFakeAudio audio;
    cMemorySoundFiles files;
    ASSERT_TRUE(createAudioDevice());
    {
        cSoundCache cache;
        cSoundResource* named = cache.getSound("late.wav");
        cSoundResource* asked = cache.getSound("early.wav");
        EXPECT_EQ(asked->getAudioBuffer(), nullptr);
        const auto tone = makeWave(1, 8000, 8, toneSamples8(10, 8000, 440, 0.5));
        files.add("late.wav", tone);
        files.add("early.wav", tone);
        iAudioBuffer* buffer = named->getAudioBuffer();
        ASSERT_NE(buffer, nullptr) << "decoded when asked, not when named";
        EXPECT_EQ(named->getAudioBuffer(), buffer);
        EXPECT_EQ(asked->getAudioBuffer(), nullptr) << "a failed decode is not tried again";
    }
    destroyAudioDevice();
}

TEST(SoundCache, InstalledLibraryAnswersInsteadOfTheBuiltInOne)
{
    cSoundCache mine;
    setSoundLibrary(&mine);
    EXPECT_EQ(&soundLibrary(), &mine);
    setSoundLibrary(nullptr);
    EXPECT_NE(&soundLibrary(), &mine);
}
