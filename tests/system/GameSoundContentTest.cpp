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
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

using namespace Engine;
using zdtest::cFakeAudioDevice;
using zdtest::cFakeBuffer;
using zdtest::cFakeSource;

namespace
{

// The generated sounds and table live below the build folder. The last test reads the source
// tree's data folder instead.
const std::filesystem::path generatedData = std::filesystem::path(zdtest::binaryDir()) / "data";
// Far above encoder noise: about 20 dB below full scale.
constexpr int kAudiblePeak = 3000;

class GameSoundContent : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Without the generator's output the tests are skipped rather than failed; meteor.ogg
        // stands as the marker for the whole set.
        if (!std::filesystem::exists(generatedData / "sounds" / "meteor.ogg"))
            GTEST_SKIP() << "no generated sounds in " << generatedData << " (tools not built)";
        // A resource world over the generated folder is started, the engine's resources are
        // connected to it, and then the sound output opens. TearDown undoes these steps in
        // reverse, dropping the table before the sound manager it plays through.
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
        // Each call must be matched by one release() so the resource manager's hold on the file
        // ends when the test is done with it.
        return iResourceManager::instance()->getSound<cSoundResource>(file);
    }
    static void release(cSoundResource* sound)
    {
        iResourceManager* resources = iResourceManager::instance();
        // The manager releases by name, so the name registered for the pointer is looked up first.
        resources->releaseResource(resources->getResourceName(sound));
    }
    static std::vector<cFakeSource*> playingSources()
    {
        // Only sources still playing count. A source that is ended and followed by a sound manager
        // update should drop out before the next name is tried.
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
    // Every .ogg and .wav file in the generated sounds folder is expected to be mono with any
    // length; other extensions are not checked.
    for (const auto& entry : std::filesystem::directory_iterator(generatedData / "sounds")) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".ogg" || extension == ".wav")
            files["sounds/" + entry.path().filename().string()] = {1, 0};
    }
    // At least 12 files, so that a half-generated folder cannot pass with next to nothing checked.
    ASSERT_GE(files.size(), 12u);
    // Eight bars at 100 beats per minute, looped without a seam.
    files["music/menu.ogg"] = {2, 846720};

    for (const auto& [file, expected] : files) {
        SCOPED_TRACE(file);
        cSoundResource* sound = resource(file);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->getType(), RESOURCE_SOUND);
        // The fake device's buffer records the decoded rate, sample size, channels, byte count and
        // loudest sample, which is what the checks below read.
        const auto* buffer = static_cast<const cFakeBuffer*>(sound->getAudioBuffer());
        ASSERT_NE(buffer, nullptr) << "the file did not decode";
        EXPECT_EQ(buffer->m_sampleRate, 44100u);
        EXPECT_EQ(buffer->m_bits, 16u);
        EXPECT_EQ(buffer->m_channels, expected.channels);
        // 16-bit samples take 2 bytes per channel, so a stereo frame is 4 bytes. The menu music's
        // 846720 frames (19.2 s at 44100 Hz) must therefore be exactly 3386880 bytes.
        const uint32_t frameBytes = expected.channels * 2;
        EXPECT_EQ(buffer->m_dataSize % frameBytes, 0u);
        // 44100 × frameBytes / 50 is the byte count of 20 ms: 1764 for mono, 3528 for stereo.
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
    // The default-constructed table reads its own file from kTablePath. The test parses that same
    // file separately to walk every entry of it.
    m_table = std::make_unique<cGameSoundManager>();
    const cXML document(cGameSoundManager::kTablePath);
    cXML* sounds = nullptr;
    ASSERT_TRUE(document.getChild("sounds", sounds)) << "the table file is missing";
    cXML* entry = nullptr;
    unsigned names = 0;
    // getChildAt fails past the last entry, which ends the loop, and names counts the entries
    // walked.
    for (unsigned i = 0; sounds->getChildAt(i, entry); ++i, ++names) {
        const std::string name = wideToUtf8(entry->getAttribute("name"));
        const std::string file = wideToUtf8(entry->getAttribute("soundfile"));
        SCOPED_TRACE(name);
        ASSERT_TRUE(m_table->isDefined(name));
        // Exactly one playing source shows that this name started its sound. Ending that source
        // and updating the manager at the end of each pass leaves none playing for the next name.
        m_table->play(name, false);
        const std::vector<cFakeSource*> playing = playingSources();
        ASSERT_EQ(playing.size(), 1u) << "the name started no sound";
        // Asking the resource manager for the same file while the table holds it must give the
        // same resource. That is why the playing source's buffer is compared with this one's.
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

// Every sound name that the game asks for by literal or that its data files
// name (bullets' shots and hits, buttons' clicks, clickable map buildings,
// the spells' cooldown) is a name of the table, so each plays a file of our
// own instead of a "not found" line.
TEST_F(GameSoundContent, EveryNameTheGameOrItsDataAsksForIsInTheTable)
{
    // The set starts with the names the code asks for by literal. The scan below adds every sound
    // name that the data files hold.
    m_table = std::make_unique<cGameSoundManager>();
    std::set<std::string> names = {"add_health",
                                   "brief_page",
                                   "build_tower",
                                   "click_slot",
                                   "commander_in_turret",
                                   "explode_tower",
                                   "game_over",
                                   "invoke_wave",
                                   "joy_of_achievement",
                                   "large_enemies",
                                   "magic_freeze",
                                   "magic_repair",
                                   "magic_resurection",
                                   "meteor",
                                   "mission_completed",
                                   "money_din",
                                   "money_saund",
                                   "repair_tower",
                                   "sell_tower",
                                   "small_enemies",
                                   "start_castle_protected",
                                   "toxic_cloud",
                                   "upgrade_tower",
                                   "wave_boss_notification",
                                   "ui_button_click"};
    // Attributes of the data files that hold a sound name.
    const std::regex named(
        R"re(<sound\s[^>]*|\b(sound_on_click|cooldown_sound)=["']([a-z_0-9]+)["']|<sounds\s+click=["']([a-z_0-9]+)["'])re");
    // The first pattern matches one of three things. It takes either the opening text of a <sound
    // element ("\s" keeps <sounds out), a sound_on_click or cooldown_sound attribute (group 2), or
    // the click attribute of <sounds (group 3). The text of a <sound element is then searched with
    // this second pattern for its name, name_fast and name_end values.
    const std::regex inSound(R"re(\b(name|name_fast|name_end)=["']([a-z_0-9]+)["'])re");
    size_t fromData = 0;
    const std::filesystem::path data = std::filesystem::path(zdtest::sourceDir()) / "data";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        // soundmanager.xml is the table itself, so its own names are not counted as names asked
        // for.
        if (entry.path().extension() != ".xml" || entry.path().filename() == "soundmanager.xml")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        for (auto it = std::sregex_iterator(text.begin(), text.end(), named);
             it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            if (m[2].matched)
                names.insert(m[2].str()), ++fromData;
            else if (m[3].matched)
                names.insert(m[3].str()), ++fromData;
            else {
                // One <sound element can name several sounds, so every one of its name attributes
                // is collected.
                const std::string element = m[0].str();
                for (auto a = std::sregex_iterator(element.begin(), element.end(), inSound);
                     a != std::sregex_iterator(); ++a)
                    names.insert((*a)[2].str()), ++fromData;
            }
        }
    }
    // fromData counts matches, duplicates included. It fails the test if the patterns stop finding
    // anything in the data files.
    EXPECT_GE(fromData, 5u) << "the data files' sound names were not found";
    for (const std::string& name : names)
        EXPECT_TRUE(m_table->isDefined(name)) << "no sound for \"" << name << "\"";
}

} // namespace
