// The game's own sounds as the engine loads them: the named-sound table read
// from the generated data folder resolves every name through the resource
// manager to a decoded, audible buffer, and every generated sound file
// decodes to what the generator wrote (format, length, not silence).
#include "system/GameSoundManager.h"

#include "logic/EngineResources.h"
#include "sound/SoundManager.h"
#include "sound/SoundResource.h"
#include "support/BuildPaths.h"
#include "support/resource/ResourceTestSupport.h"
#include "support/sound/FakeAudioDevice.h"
#include "xml/XML.h"

#include "TextConversions.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Engine;
using zdtest::cFakeAudioDevice;
using zdtest::cFakeBuffer;
using zdtest::cFakeSource;

namespace
{

const std::filesystem::path generatedData = std::filesystem::path(zdtest::binaryDir()) / "data";
// Far above encoder noise: about 20 dB below full scale.
constexpr int kAudiblePeak = 3000;

class GameSoundContent : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(generatedData / "sounds" / "meteor.ogg"))
            GTEST_SKIP() << "no generated sounds in " << generatedData << " (tools not built)";
        m_world.start(generatedData.string());
        connectEngineResources();
        m_sound = std::make_unique<cSoundManager>();
    }
    void TearDown() override
    {
        m_table.reset();
        m_sound.reset();
        disconnectEngineResources();
        m_world.stop();
    }

    // The resource manager's resource for a file; the caller releases it.
    static cSoundResource* resource(const std::string& file)
    {
        return iResourceManager::instance()->getSound<cSoundResource>(file);
    }
    static void release(cSoundResource* sound)
    {
        iResourceManager* resources = iResourceManager::instance();
        resources->releaseResource(resources->getResourceName(sound));
    }
    static std::vector<cFakeSource*> playingSources()
    {
        std::vector<cFakeSource*> playing;
        for (cFakeSource* source : cFakeAudioDevice::s_sources)
            if (source->isPlaying())
                playing.push_back(source);
        return playing;
    }

    zdtest::cUseFakeAudio m_audio;
    resTest::cResourceWorld m_world;
    std::unique_ptr<cSoundManager> m_sound;
    std::unique_ptr<cGameSoundManager> m_table;
};

TEST_F(GameSoundContent, EveryGeneratedSoundDecodesAudibly)
{
    struct sExpected {
        uint32_t channels;
        uint32_t frames; // 0: any length
    };
    std::map<std::string, sExpected> files;
    for (const auto& entry : std::filesystem::directory_iterator(generatedData / "sounds")) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".ogg" || extension == ".wav")
            files["sounds/" + entry.path().filename().string()] = {1, 0};
    }
    ASSERT_GE(files.size(), 12u);
    // Eight bars at 100 beats per minute, looped without a seam.
    files["music/menu.ogg"] = {2, 846720};

    for (const auto& [file, expected] : files) {
        SCOPED_TRACE(file);
        cSoundResource* sound = resource(file);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->getType(), RESOURCE_SOUND);
        const auto* buffer = static_cast<const cFakeBuffer*>(sound->getAudioBuffer());
        ASSERT_NE(buffer, nullptr) << "the file did not decode";
        EXPECT_EQ(buffer->m_sampleRate, 44100u);
        EXPECT_EQ(buffer->m_bits, 16u);
        EXPECT_EQ(buffer->m_channels, expected.channels);
        const uint32_t frameBytes = expected.channels * 2;
        EXPECT_EQ(buffer->m_dataSize % frameBytes, 0u);
        EXPECT_GT(buffer->m_dataSize, 44100u * frameBytes / 50) << "at least 20 ms";
        if (expected.frames != 0) {
            EXPECT_EQ(buffer->m_dataSize, expected.frames * frameBytes);
        }
        EXPECT_GT(buffer->m_peak, kAudiblePeak) << "silent";
        release(sound);
    }
}

TEST_F(GameSoundContent, EveryNameOfTheTablePlaysItsGeneratedFile)
{
    m_table = std::make_unique<cGameSoundManager>();
    const cXML document(cGameSoundManager::kTablePath);
    cXML* sounds = nullptr;
    ASSERT_TRUE(document.getChild("sounds", sounds)) << "the table file is missing";
    cXML* entry = nullptr;
    unsigned names = 0;
    for (unsigned i = 0; sounds->getChildAt(i, entry); ++i, ++names) {
        const std::string name = wideToUtf8(entry->getAttribute("name"));
        const std::string file = wideToUtf8(entry->getAttribute("soundfile"));
        SCOPED_TRACE(name);
        ASSERT_TRUE(m_table->isDefined(name));
        m_table->play(name, false);
        const std::vector<cFakeSource*> playing = playingSources();
        ASSERT_EQ(playing.size(), 1u) << "the name started no sound";
        cSoundResource* shared = resource(file);
        EXPECT_EQ(playing[0]->m_buffer, shared->getAudioBuffer())
            << "the table plays the resource manager's own resource";
        const auto* buffer = static_cast<const cFakeBuffer*>(playing[0]->m_buffer);
        EXPECT_GT(buffer->m_peak, kAudiblePeak);
        release(shared);
        playing[0]->end();
        m_sound->update();
    }
    EXPECT_GE(names, 12u);
    EXPECT_TRUE(m_table->isDefined("ui_button_click")) << "the buttons' default click";
    // Names the code asks for by literal, each with a sound of our own.
    for (const char* name : {"brief_page", "money_din", "build_tower", "meteor"})
        EXPECT_TRUE(m_table->isDefined(name)) << name;
}

} // namespace
