// The OpenAL device, buffers and sources on OpenAL Soft's null output.
#include "AudioSystem/OpenAL/AudioDeviceAL.h"
#include "AudioSystem/OpenAL/AudioBufferAL.h"
#include "AudioSystem/OpenAL/AudioSourceAL.h"
#include "support/WaitUntil.h"
#include "support/sound/SoundFixtures.h"

#include <AL/al.h>

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;
using namespace zdtest;

namespace
{

// Each test starts with the global device opened and destroys it afterwards. buffer() and source()
// take what the device creates, cast it to the OpenAL types and own it, so each buffer or source
// is deleted when its test ends.
class AudioDeviceAL : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(createAudioDevice()); }
    void TearDown() override { destroyAudioDevice(); }

    std::unique_ptr<cAudioBufferAL> buffer()
    {
        return std::unique_ptr<cAudioBufferAL>(
            static_cast<cAudioBufferAL*>(getAudioDevice()->createBuffer()));
    }
    std::unique_ptr<cAudioSourceAL> source()
    {
        return std::unique_ptr<cAudioSourceAL>(
            static_cast<cAudioSourceAL*>(getAudioDevice()->createSource()));
    }
    static ALint bufferValue(const cAudioBufferAL& b, ALenum what)
    {
        // Starts at -1, so a query that fails shows up as -1 rather than as a plausible value.
        ALint value = -1;
        alGetBufferi(b.getId(), what, &value);
        return value;
    }
};

} // namespace

TEST_F(AudioDeviceAL, OpensWithoutDistanceAttenuation)
{
    ASSERT_NE(getAudioDevice(), nullptr);
    // While a device is open, creating it again still reports success.
    EXPECT_TRUE(createAudioDevice()) << "a second call keeps the open device";
    // The device turns distance attenuation off, so a source's loudness does not depend on where
    // it is.
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_NONE);
}

TEST_F(AudioDeviceAL, BufferFormatsFollowDepthAndChannels)
{
    struct sCase {
        uint32_t bits, channels;
    };
    for (const sCase c : {sCase{8, 1}, sCase{16, 1}, sCase{8, 2}, sCase{16, 2}}) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.channels << " channels");
        auto b = buffer();
        // 100 frames of bits / 8 times channels bytes each; for 16 bits and 2 channels that is 2 *
        // 2 * 100 = 400 bytes.
        const tBytes samples(c.bits / 8 * c.channels * 100, 0x40);
        ASSERT_TRUE(b->create(22050, c.bits, c.channels, uint32_t(samples.size())));
        ASSERT_TRUE(b->setData(samples.data(), uint32_t(samples.size())));
        EXPECT_EQ(bufferValue(*b, AL_BITS), ALint(c.bits));
        EXPECT_EQ(bufferValue(*b, AL_CHANNELS), ALint(c.channels));
        EXPECT_EQ(bufferValue(*b, AL_FREQUENCY), 22050);
    }
}

TEST_F(AudioDeviceAL, BufferRefusesFormatsTheLibraryCannotTake)
{
    auto b = buffer();
    // Each of these is refused: 24-bit samples, 6 channels and a rate of 0. After all three no
    // buffer exists, so the id stays 0 and setData has nothing to fill.
    EXPECT_FALSE(b->create(22050, 24, 2, 0));
    EXPECT_FALSE(b->create(22050, 16, 6, 0));
    EXPECT_FALSE(b->create(0, 16, 2, 0));
    EXPECT_EQ(b->getId(), 0u);
    const uint8_t bytes[4] = {};
    EXPECT_FALSE(b->setData(bytes, 4)) << "no buffer to fill";
}

TEST_F(AudioDeviceAL, CreatingAgainReplacesTheBuffer)
{
    auto b = buffer();
    const tBytes samples(400, 0x10);
    ASSERT_TRUE(b->create(22050, 16, 2, 400));
    ASSERT_TRUE(b->setData(samples.data(), 400));
    const uint32_t first = b->getId();
    ASSERT_TRUE(b->create(11025, 8, 1, 0));
    ASSERT_NE(b->getId(), 0u);
    EXPECT_EQ(bufferValue(*b, AL_SIZE), 0) << "a fresh buffer holds no samples";
    // OpenAL may hand the freed name straight back, so the old id is checked only when it differs
    // from the new one.
    if (b->getId() != first) {
        EXPECT_FALSE(alIsBuffer(first)) << "the old buffer was deleted";
    }
}

TEST_F(AudioDeviceAL, SourceStatesAndProperties)
{
    auto b = buffer();
    // 22050 frames at 22050 Hz, one second of mono 440 Hz tone.
    const tBytes samples = toneSamples16(22050, 1, 22050, 440, 0.3);
    ASSERT_TRUE(b->create(22050, 16, 1, uint32_t(samples.size())));
    ASSERT_TRUE(b->setData(samples.data(), uint32_t(samples.size())));

    auto s = source();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->hasBuffer());
    s->setBuffer(b.get());
    EXPECT_TRUE(s->hasBuffer());

    s->setLooping(true);
    EXPECT_TRUE(s->isLooping());
    s->setGain(0.25f);
    EXPECT_FLOAT_EQ(s->getGain(), 0.25f);
    s->setPitch(1.5f);
    EXPECT_FLOAT_EQ(s->getPitch(), 1.5f);

    // Playing, paused and stopped exclude one another: after pause the source no longer counts as
    // playing, and after stop it is neither playing nor paused.
    s->play();
    EXPECT_TRUE(s->isPlaying());
    s->pause();
    EXPECT_TRUE(s->isPaused());
    EXPECT_FALSE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());

    s->detachBuffer();
    EXPECT_FALSE(s->hasBuffer());
}

// The null output mixes in real time, so a short sound that does not loop ends
// on its own while a looping one goes on.
TEST_F(AudioDeviceAL, ShortSoundEndsLoopingSoundGoesOn)
{
    auto b = buffer();
    const tBytes samples = toneSamples16(441, 1, 44100, 440, 0.3); // 10 ms
    ASSERT_TRUE(b->create(44100, 16, 1, uint32_t(samples.size())));
    ASSERT_TRUE(b->setData(samples.data(), uint32_t(samples.size())));
    auto once = source();
    auto looped = source();
    once->setBuffer(b.get());
    looped->setBuffer(b.get());
    looped->setLooping(true);
    once->play();
    looped->play();
    // waitUntil polls until the one-shot source stops. By then the looping source, which shares
    // the same buffer, must still be playing.
    EXPECT_TRUE(zdtest::waitUntil([&] { return !once->isPlaying(); }));
    EXPECT_FALSE(once->isPaused());
    EXPECT_TRUE(looped->isPlaying());
}

// There is no fixture here, so no global device exists. Closing a device twice and destroying a
// global device that was never created must both pass without failure.
TEST(AudioDeviceALClosed, CloseTwiceAndDestroyWithoutDeviceAreHarmless)
{
    cAudioDeviceAL device;
    ASSERT_TRUE(device.open());
    device.close();
    device.close();
    destroyAudioDevice();
    EXPECT_EQ(getAudioDevice(), nullptr);
}
