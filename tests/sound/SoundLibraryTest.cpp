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

TEST(SoundCache, InstalledLibraryAnswersInsteadOfTheBuiltInOne)
{
    cSoundCache mine;
    setSoundLibrary(&mine);
    EXPECT_EQ(&soundLibrary(), &mine);
    setSoundLibrary(nullptr);
    EXPECT_NE(&soundLibrary(), &mine);
}
