// The named-sound table over the sound manager and a fake audio device: file
// choice, rests, limits, handles, and what bad tables and names get.
#include "system/GameSoundManager.h"

#include "Trace.h"
#include "math/Random.h"
#include "sound/SoundLibrary.h"
#include "sound/SoundManager.h"
#include "support/sound/SoundFixtures.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace Engine;
using namespace zdtest;

namespace
{

// Files whose names start with "bad" cannot be had at all.
class cPickyLibrary final : public iSoundLibrary
{
  public:
    cSoundResource* getSound(const std::string& name) override
    {
        // rfind at position 0 tests only for a "bad" prefix. Every other name comes from the
        // in-memory cache, whose size the last test reads.
        return name.rfind("bad", 0) == 0 ? nullptr : m_cache.getSound(name);
    }
    void releaseSound(cSoundResource* resource) override { m_cache.releaseSound(resource); }
    cSoundCache m_cache;
};

class GameSounds : public ::testing::Test
{
  protected:
    GameSounds()
    {
        // Each file has its own rate, so the buffer tells which one played.
        for (uint32_t rate : {8000u, 11025u, 22050u})
            m_files.add("s" + std::to_string(rate) + ".wav",
                        makeWave(1, rate, 8, toneSamples8(100, rate, 440, 0.5)));
        // The library is set before the sound manager and any table exist. The destructor undoes
        // this in reverse, table first.
        setSoundLibrary(&m_library);
        m_sound = std::make_unique<cSoundManager>();
        // A per-process trace file that the tests search for the table's lines; the destructor
        // removes it.
        m_tracePath = "/tmp/zd-gamesounds-" + std::to_string(getpid()) + ".trace";
        traceOpen(m_tracePath);
    }
    ~GameSounds() override
    {
        m_table.reset();
        m_sound.reset();
        setSoundLibrary(nullptr);
        traceClose();
        std::remove(m_tracePath.c_str());
    }

    void makeTable(const std::string& sounds)
    {
        // Wraps the entries in the soundmanager and sounds elements and builds the table from the
        // parsed document, replacing any earlier table.
        const std::string text = "<soundmanager><sounds>" + sounds + "</sounds></soundmanager>";
        const cXML document(text.c_str(), text.size());
        m_table = std::make_unique<cGameSoundManager>(document);
    }
    // The rates of the sounds the sources were started with, in source order.
    static std::vector<uint32_t> playingRates()
    {
        std::vector<uint32_t> rates;
        for (size_t i = 1; i < cFakeAudioDevice::s_sources.size(); ++i) {
            cFakeSource* source = cFakeAudioDevice::s_sources[i];
            if (source->isPlaying())
                rates.push_back(static_cast<cFakeBuffer*>(source->m_buffer)->m_sampleRate);
        }
        return rates;
    }
    static void endAll()
    {
        // Looping sources keep running; only one-shot sounds are ended, and a sound manager update
        // is still needed before the table sees them as ended.
        for (cFakeSource* source : cFakeAudioDevice::s_sources)
            if (!source->isLooping())
                source->end();
    }
    std::string trace() const
    {
        std::ifstream in(m_tracePath);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    cUseFakeAudio m_audio;
    cMemorySoundFiles m_files;
    cPickyLibrary m_library;
    std::unique_ptr<cSoundManager> m_sound;
    std::unique_ptr<cGameSoundManager> m_table;
    std::string m_tracePath;
};

} // namespace

// With a 0.5 s rest, a start at 0.3 s is refused and one at 0.6 s is accepted. update(0.3f) twice
// advances the table's own game time, with no wall clock involved.
TEST_F(GameSounds, TimeoutRestsTheGroupInGameTime)
{
    makeTable(R"(<s name="meteor" soundfile="s8000.wav" timeout="0.5"/>)");
    EXPECT_EQ(m_table->play("meteor", false), nullptr) << "fire-and-forget gives no handle";
    m_table->play("meteor", false);
    EXPECT_EQ(playingRates().size(), 1u) << "the second start within the rest is refused";
    m_table->update(0.3f);
    m_table->play("meteor", false);
    EXPECT_EQ(playingRates().size(), 1u);
    m_table->update(0.3f);
    m_table->play("meteor", false);
    EXPECT_EQ(playingRates().size(), 2u);
    EXPECT_NE(trace().find("\tsound\tmeteor"), std::string::npos);
}

// Two handles fill max_count 2. An ended sound still counts until the sound manager's update marks
// it ended and the table's update lets its handle go, in that order.
TEST_F(GameSounds, MaxCountKeepsHandlesUntilTheirSoundsEnd)
{
    makeTable(R"(<s name="coins" soundfile="s8000.wav" max_count="2"/>)");
    sSoundHandle* a = m_table->play("coins", false);
    sSoundHandle* b = m_table->play("coins", false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(m_table->play("coins", false), nullptr);
    endAll();
    EXPECT_EQ(m_table->play("coins", false), nullptr) << "ended, but not yet let go";
    m_sound->update();
    m_table->update(0.016f);
    EXPECT_NE(m_table->play("coins", false), nullptr);
}

// The turn order is s8000, s11025, s22050, and a refused play also advances it. Tracing it: play
// 8000, refused moves to 11025; play 22050, refused moves to 8000; play 11025, refused moves to
// 22050; play 8000.
TEST_F(GameSounds, FilesPlayInTurnAndARefusedCallStillTurns)
{
    makeTable(R"(<s name="build" soundfile="s8000.wav" timeout="1">)"
              R"(<f soundfile="s11025.wav"/><f soundfile="s22050.wav"/></s>)");
    std::vector<uint32_t> heard;
    for (int i = 0; i < 4; ++i) {
        m_table->play("build", false);
        heard.push_back(playingRates().back());
        endAll();
        m_sound->update();
        m_table->play("build", false); // refused: the group rests, but the turn moves on
        m_table->update(1.5f);
    }
    EXPECT_EQ(heard, (std::vector<uint32_t>{8000, 22050, 11025, 8000}));
}

// The expected sequence is drawn with the same seed, then the generator is reseeded. A match means
// each play takes exactly one randNext() % 3 and nothing else draws between plays.
TEST_F(GameSounds, RandomChoiceDrawsFromTheProgramGenerator)
{
    makeTable(R"(<s name="hit" random="1" soundfile="s8000.wav">)"
              R"(<f soundfile="s11025.wav"/><f soundfile="s22050.wav"/></s>)");
    const uint32_t rates[] = {8000, 11025, 22050};
    randSeed(77);
    std::vector<uint32_t> expected;
    for (int i = 0; i < 6; ++i)
        expected.push_back(rates[randNext() % 3]);
    randSeed(77);
    std::vector<uint32_t> heard;
    for (int i = 0; i < 6; ++i) {
        m_table->play("hit", false);
        heard.push_back(playingRates().back());
        endAll();
        m_sound->update();
    }
    EXPECT_EQ(heard, expected);
}

// A looping source never ends, so updates never let its handle go. Only stop frees the single
// max_count slot.
TEST_F(GameSounds, LoopingHandlesStayUntilStopped)
{
    makeTable(R"(<s name="fire" soundfile="s8000.wav" max_count="1"/>)");
    sSoundHandle* loop = m_table->play("fire", true);
    ASSERT_NE(loop, nullptr);
    for (int i = 0; i < 3; ++i) {
        m_sound->update();
        m_table->update(0.1f);
    }
    EXPECT_EQ(m_table->play("fire", true), nullptr) << "still held";
    m_table->stop(loop);
    EXPECT_TRUE(playingRates().empty());
    EXPECT_NE(m_table->play("fire", true), nullptr);
}

TEST_F(GameSounds, StoppingAHandleTheTableLetGoIsReported)
{
    makeTable(R"(<s name="coins" soundfile="s8000.wav" max_count="1"/>)");
    sSoundHandle* a = m_table->play("coins", false);
    ASSERT_NE(a, nullptr);
    endAll();
    m_sound->update();
    m_table->update(0.1f);
    // A handle the table never gave out, holding a null sound. Stopping it writes the warning
    // instead of touching any source.
    sSoundHandle other(nullptr, false);
    m_table->stop(&other);
    EXPECT_NE(trace().find("(WW) Kill sound failed: sound not found."), std::string::npos);
}

TEST_F(GameSounds, BadTablesAndNames)
{
    // The entries cover a duplicate name, a sound whose files all fail to load, an entry with no
    // file, and a negative max_count.
    makeTable(R"(<s name="dup" soundfile="s8000.wav"/><t name="dup" soundfile="s22050.wav"/>)"
              R"(<s name="empty" soundfile="bad1.wav"><f soundfile="bad2.wav"/></s>)"
              R"(<s name="none"/><s name="neg" soundfile="s11025.wav" max_count="-3"/>)");
    EXPECT_TRUE(m_table->isDefined("dup"));
    EXPECT_TRUE(m_table->hasSound("empty"));
    EXPECT_FALSE(m_table->isDefined("missing"));

    m_table->play("dup", false);
    EXPECT_EQ(playingRates(), (std::vector<uint32_t>{8000})) << "the first entry counts";
    endAll();
    m_sound->update();
    EXPECT_EQ(m_table->play("empty", false), nullptr);
    EXPECT_EQ(m_table->play("none", false), nullptr);
    EXPECT_EQ(m_table->play("missing", false), nullptr);
    // Asked twice so the checks below can show the not-found line is written only once.
    EXPECT_EQ(m_table->play("missing", false), nullptr);
    m_table->play("neg", false);
    EXPECT_EQ(playingRates(), (std::vector<uint32_t>{11025})) << "a negative limit is no limit";

    const std::string lines = trace();
    EXPECT_NE(lines.find("(WW) Sound name 'dup' already loaded."), std::string::npos);
    EXPECT_NE(lines.find("(WW) Sound 'bad1.wav' can't be loaded."), std::string::npos);
    // Once, however often it is asked for, with the table it is missing from.
    const std::string missing = "(WW) Sound name 'missing' not found in the sound table.";
    EXPECT_NE(lines.find(missing), std::string::npos) << lines;
    // find and rfind agreeing means the line occurs exactly once in the trace.
    EXPECT_EQ(lines.find(missing), lines.rfind(missing)) << lines;
}

// A missing file and a document without a sounds section both give an empty table rather than a
// failure.
TEST_F(GameSounds, MissingTableFileOrSectionGivesAnEmptyTable)
{
    m_table = std::make_unique<cGameSoundManager>("/nonexistent/soundmanager.xml");
    EXPECT_FALSE(m_table->isDefined("meteor"));
    EXPECT_EQ(m_table->play("meteor", false), nullptr);
    m_table.reset();
    const std::string text = "<soundmanager><other/></soundmanager>";
    const cXML document(text.c_str(), text.size());
    m_table = std::make_unique<cGameSoundManager>(document);
    EXPECT_FALSE(m_table->isDefined("other"));
}

TEST_F(GameSounds, SilentOutputStillAnswers)
{
    // With the sound manager gone before the table is built, play returns no handle and update
    // still runs without it.
    m_sound.reset();
    makeTable(R"(<s name="coins" soundfile="s8000.wav" max_count="1"/>)");
    EXPECT_EQ(m_table->play("coins", false), nullptr);
    m_table->update(0.1f);
}

TEST_F(GameSounds, TheTableReadsItsFilesAheadOneAFrameOnceTheOutputIsOpen)
{
    makeTable(R"(<s name="a" soundfile="s8000.wav"/><s name="b" soundfile="s11025.wav"/>)");
    // This one update reads only the first file ahead. Rewriting both files at 22050 Hz afterwards
    // shows "a" keeps what was read before (8000 Hz), while "b" is read at its play and gets the
    // new file.
    m_table->update(0.016f);
    // What is read stays as read: files changed on disk afterwards tell which
    // of them the update read.
    for (const char* name : {"s8000.wav", "s11025.wav"})
        m_files.add(name, makeWave(1, 22050, 8, toneSamples8(100, 22050, 440, 0.5)));
    m_table->play("a", false);
    m_table->play("b", false);
    EXPECT_EQ(playingRates(), (std::vector<uint32_t>{8000, 22050}))
        << "the first file was read ahead, the second only at its play";
}

TEST_F(GameSounds, AFileIsReadAheadOnlyOnceTheOutputIsOpen)
{
    m_sound.reset();
    makeTable(R"(<s name="a" soundfile="s8000.wav"/>)");
    // An update while no sound manager exists reads nothing. The first update after the manager
    // opens then reads "a" ahead, so the original 8000 Hz file plays, not the rewritten one.
    m_table->update(0.016f);
    m_sound = std::make_unique<cSoundManager>();
    m_table->update(0.016f);
    m_files.add("s8000.wav", makeWave(1, 22050, 8, toneSamples8(100, 22050, 440, 0.5)));
    m_table->play("a", false);
    EXPECT_EQ(playingRates(), (std::vector<uint32_t>{8000}))
        << "the silent frame did not use up the file's turn";
}

TEST_F(GameSounds, TheTableLetsGoOfEverythingItHolds)
{
    makeTable(
        R"(<s name="a" soundfile="s8000.wav" max_count="3"/><s name="b" soundfile="s8000.wav">)"
        R"(<f soundfile="s22050.wav"/></s>)");
    ASSERT_NE(m_table->play("a", true), nullptr);
    ASSERT_NE(m_table->play("a", false), nullptr);
    EXPECT_EQ(m_library.m_cache.size(), 2u);
    // Resetting the table must stop both sounds of "a", the looping one included, and bring the
    // library's cache back to empty.
    m_table.reset();
    EXPECT_TRUE(playingRates().empty()) << "its sounds were stopped";
    EXPECT_EQ(m_library.m_cache.size(), 0u) << "and its resources released";
}
