// Replays the committed corpus of every fuzz target (tests/fuzz/corpus/<target>/:
// the seeds and every input a fuzzing run found to break something) through
// the same entry function the libFuzzer programs run. In the sanitizer build
// this is how CI holds every past finding fixed.
#include "fuzz/FuzzTarget.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Computed during static initialization, so sourceDir() must work before main. Reading the source
// tree replays the committed inputs directly.
const std::filesystem::path corpusRoot =
    std::filesystem::path(zdtest::sourceDir()) / "tests" / "fuzz" / "corpus";

// Regular files only, sorted so replay order and failure messages repeat from run to run. A
// missing folder sets error instead of throwing and yields an empty list, which the size check in
// the test then reports.
std::vector<std::filesystem::path> corpusFiles(const std::string& target)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(corpusRoot / target, error)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Binary mode keeps every byte unchanged. An unreadable file gives an empty string.
std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Parameterized by target name; each instance replays one corpus folder.
class FuzzCorpus : public testing::TestWithParam<const char*>
{
  protected:
    // Collects fuzz::fail reports instead of letting the default handler abort the test binary. A
    // broken input then becomes a test failure, and replay goes on with the next file.
    void SetUp() override
    {
        fuzz::setFailureHandler([this](const std::string& what) { m_failures.push_back(what); });
    }
    // Brings back print-and-abort, and drops the lambda that captured this before the fixture is
    // destroyed.
    void TearDown() override { fuzz::setFailureHandler(nullptr); }

    std::vector<std::string> m_failures;
};

TEST_P(FuzzCorpus, EveryCommittedInputReplaysClean)
{
    const fuzz::tEntry entry = fuzz::findTarget(GetParam());
    // findTarget gives null for a name that no ZD_FUZZ_TARGET registered in this binary.
    ASSERT_NE(entry, nullptr) << "no fuzz target named " << GetParam();
    const std::vector<std::filesystem::path> files = corpusFiles(GetParam());
    // Four is the least a corpus may hold. An empty list, as from a missing folder, fails here
    // instead of passing with nothing replayed.
    ASSERT_GE(files.size(), 4u) << "the seed corpus of " << GetParam() << " is missing";
    for (const std::filesystem::path& file : files) {
        const std::string bytes = readBytes(file);
        // Cleared for each file, so every reported failure names the input that raised it.
        m_failures.clear();
        // The entry must return 0, as libFuzzer entries do. The cast is needed because the string
        // holds char while entries take uint8_t.
        EXPECT_EQ(entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0)
            << file.filename();
        // Reports from fuzz::fail do not stop the loop; each one becomes its own non-fatal
        // failure, labelled with the file name.
        for (const std::string& failure : m_failures)
            ADD_FAILURE() << file.filename() << ": " << failure;
    }
}

// The targets whose committed corpora this binary replays: every one.
const char* const kReplayedTargets[] = {"xml_text",
                                        "xml_binary",
                                        "crypt_file",
                                        "zip_pack",
                                        "profile_value",
                                        "blaze_file",
                                        "blaze_bitmaps",
                                        "effect_mesh",
                                        "tga",
                                        "battle_save",
                                        "units_file",
                                        "level_file",
                                        "towers_hierarchy",
                                        "commander_text",
                                        "castle_upgrades",
                                        "mission_descriptions",
                                        "tutorial_key",
                                        "purchases",
                                        "event_store",
                                        "score_reply",
                                        "image",
                                        "server_message",
                                        "gift_list",
                                        "sound_file",
                                        "font_file",
                                        "profile_index",
                                        "towers_file",
                                        "bullets_file",
                                        "achievements_file",
                                        "magic_file",
                                        "tournament_reply",
                                        "png_direct",
                                        "social_reply",
                                        "backup_reply",
                                        "sock_framing"};

// Each instance is named after its target, such as xml_text, instead of an index; the names hold
// only letters and underscores, as gtest needs.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, testing::ValuesIn(kReplayedTargets),
                         [](const testing::TestParamInfo<const char*>& target) {
                             return std::string(target.param);
                         });

// A corpus folder without a target, or a target left out of the list above,
// would never be replayed.
TEST(FuzzTargets, EveryTargetAndCorpusIsReplayed)
{
    std::vector<std::string> folders;
    // Unlike corpusFiles, this overload has no error_code, so a missing corpus root throws and
    // fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(corpusRoot)) {
        if (entry.is_directory())
            folders.push_back(entry.path().filename().string());
    }
    std::vector<std::string> registered;
    for (const fuzz::sTarget& target : fuzz::targets())
        registered.push_back(target.name);
    // Sorted copies keep duplicates, so a target registered twice, or a folder without a target,
    // makes the first comparison fail.
    std::sort(folders.begin(), folders.end());
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(folders, registered);
    std::vector<std::string> replayed(std::begin(kReplayedTargets), std::end(kReplayedTargets));
    std::sort(replayed.begin(), replayed.end());
    // The replay list must match the registered targets exactly, so adding a target also means
    // adding it to kReplayedTargets.
    EXPECT_EQ(replayed, registered);
    // A fixed, sorted list compared against the sorted registrations, so a target that stops
    // registering is noticed even if its folder goes too.
    EXPECT_EQ(registered, (std::vector<std::string>{"achievements_file",
                                                    "backup_reply",
                                                    "battle_save",
                                                    "blaze_bitmaps",
                                                    "blaze_file",
                                                    "bullets_file",
                                                    "castle_upgrades",
                                                    "commander_text",
                                                    "crypt_file",
                                                    "effect_mesh",
                                                    "event_store",
                                                    "font_file",
                                                    "gift_list",
                                                    "image",
                                                    "level_file",
                                                    "magic_file",
                                                    "mission_descriptions",
                                                    "png_direct",
                                                    "profile_index",
                                                    "profile_value",
                                                    "purchases",
                                                    "score_reply",
                                                    "server_message",
                                                    "social_reply",
                                                    "sock_framing",
                                                    "sound_file",
                                                    "tga",
                                                    "tournament_reply",
                                                    "towers_file",
                                                    "towers_hierarchy",
                                                    "tutorial_key",
                                                    "units_file",
                                                    "xml_binary",
                                                    "xml_text",
                                                    "zip_pack"}));
}

} // namespace
