// Damaged files on the player's disk: value files cut short, emptied or
// garbled, with and without a backup; an index that no longer parses, with
// and without its backup. Whatever the damage, no profile and no saved value
// may be lost, no backup may be replaced by a damaged file, and no ID may be
// given twice.
#include "support/logic/ProfileTestSupport.h"

#include "Profile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

using namespace Engine;
using profileTest::cProfileWorld;
using profileTest::valueFile;
using profileTest::valueLine;
using profileTest::viewIndex;

namespace
{

using tEntries = std::vector<std::pair<std::string, std::string>>;

// Saves the profile "P" (ID 1) twice, with stars 100 and then 200, so that the
// backup holds 100 and the value file 200.
void saveTwice()
{
    cProfile profile("P");
    profileValueMaps.ints["stars"] = 100;
    // The first save creates the value file with 100. The second moves that content into the
    // backup and writes 200.
    ASSERT_TRUE(profile.save());
    profileValueMaps.ints["stars"] = 200;
    ASSERT_TRUE(profile.save());
    // Without this, leaving the scope would save once more and the backup would hold 200 as well.
    profile.setSaveDisabled(true);
}

int starsOf(const char* name)
{
    cProfile profile(name);
    // The profile is only loaded, never saved, so calling starsOf leaves the files as they were;
    // at() throws if stars is missing.
    profile.setSaveDisabled(true);
    return profileValueMaps.ints.at("stars");
}

} // namespace

TEST(ProfileRecovery, DamagedValueFileFallsBackToItsBackupAndIsKeptAside)
{
    struct sDamage {
        const char* what;
        std::function<std::string(const std::string&)> apply;
    };
    // Each damage receives the saved text of the value file. Each round builds a fresh world, so
    // no damage sees another's leftovers.
    const std::vector<sDamage> damages = {
        {"cut in half", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
        {"cut before the end tag", [](const std::string& t) { return t.substr(0, t.rfind("</")); }},
        {"garbled", [](const std::string& t) { return "<props><p n=\"x" + t; }},
        {"binary junk", [](const std::string&) { return std::string("\x01\x02\xff\xfe", 4); }},
    };
    for (const sDamage& damage : damages) {
        cProfileWorld world;
        saveTwice();
        const std::string backup = world.text("00000001.xml.backup");
        const std::string damaged = damage.apply(world.text("00000001.xml"));
        world.plant("00000001.xml", damaged);

        // The backup's 100 loads, and the damaged-file hook does not run because a backup existed.
        EXPECT_EQ(starsOf("P"), 100) << damage.what;
        EXPECT_EQ(cProfileWorld::damagedRuns, 0) << damage.what;
        // The value file is rewritten with the backup's content, and the damaged text is kept
        // under the 1.7 suffix.
        EXPECT_EQ(world.text("00000001.xml"), backup) << damage.what << ": repaired";
        EXPECT_EQ(world.text("00000001.xml1.7"), damaged) << damage.what;
        EXPECT_EQ(world.raw("00000001.xml1.7").substr(0, 4), "SECF");
        // Exactly one warning per damaged load.
        EXPECT_EQ(world.diagnosticsWith("(WW) Profile file has been corrupted"), 1);
    }
}

TEST(ProfileRecovery, DamagedValueFileWithoutBackupRunsTheHookOnce)
{
    cProfileWorld world;
    saveTwice();
    world.erase("00000001.xml.backup");
    // The line is cut off and there is no backup, so the value 300 cannot be recovered.
    world.plant("00000001.xml", "<props><p n=\"stars\" v=\"300\" t=\"Int\"");
    {
        cProfile profile("P");
        // The hook runs only when a damaged value file has no backup to fall back on.
        EXPECT_EQ(cProfileWorld::damagedRuns, 1);
        // The profile starts over from the new-profile defaults, where stars is 5.
        EXPECT_EQ(profileValueMaps.ints.at("stars"), 5) << "the new-profile defaults";
        profileValueMaps.ints["stars"] = 7;
    }
    // The damaged file was kept aside; it never became a backup.
    EXPECT_EQ(world.text("00000001.xml1.7"), "<props><p n=\"stars\" v=\"300\" t=\"Int\"");
    // The save of 7 on leaving did not copy the damaged file into a backup.
    EXPECT_FALSE(world.has("00000001.xml.backup"));
    EXPECT_EQ(starsOf("P"), 7);
    EXPECT_EQ(cProfileWorld::damagedRuns, 1);
}

TEST(ProfileRecovery, EmptyValueFileNeverWinsOverAGoodBackup)
{
    struct sEmpty {
        const char* what;
        std::string bytes;
        bool encipher;
    };
    // Only the blanks case is planted with the encipher flag set; the other two are planted as the
    // raw bytes shown.
    const std::vector<sEmpty> empties = {
        {"no bytes", "", false},
        {"only the tag", "SECF", false},
        {"only blanks", " \n\t\r ", true},
    };
    for (const sEmpty& empty : empties) {
        cProfileWorld world;
        saveTwice();
        const std::string backup = world.text("00000001.xml.backup");
        world.plant("00000001.xml", empty.bytes, empty.encipher);
        {
            cProfile profile("P");
            // An empty value file is treated like a missing one, not a damaged one: the backup's
            // 100 loads and the hook stays silent.
            EXPECT_EQ(profileValueMaps.ints.at("stars"), 100) << empty.what;
            EXPECT_EQ(cProfileWorld::damagedRuns, 0) << empty.what;
            profileValueMaps.ints["stars"] = 150;
        }
        // Saving 150 did not copy the empty file over the backup, which still holds 100.
        EXPECT_EQ(world.text("00000001.xml.backup"), backup) << empty.what;
        EXPECT_EQ(starsOf("P"), 150) << empty.what;
        EXPECT_FALSE(world.has("00000001.xml1.7")) << empty.what << ": nothing to keep";
    }
}

TEST(ProfileRecovery, InterruptedSaveLosesAtMostTheLastSave)
{
    // A save cut short between the backup and the value file (a crash on a
    // system that does not keep the rename atomic): the value file is partial.
    cProfileWorld world;
    saveTwice();
    const std::string newest = world.text("00000001.xml");
    // The backup already holds the newest content, and the value file stops before "stars", as if
    // the rename had been cut short.
    world.plant("00000001.xml.backup", newest);
    world.plant("00000001.xml", newest.substr(0, newest.find("stars")));
    // The backup's 200 is loaded, and the value file is rewritten to match it.
    EXPECT_EQ(starsOf("P"), 200);
    EXPECT_EQ(world.text("00000001.xml"), newest);
}

TEST(ProfileRecovery, ValueFileDamagedWhileLoadedNeverReplacesTheBackup)
{
    cProfileWorld world;
    saveTwice();
    const std::string backup = world.text("00000001.xml.backup");
    {
        cProfile profile("P");
        // The file is damaged while the profile is loaded. The save still succeeds, the damaged
        // text is kept aside, and the backup keeps 100.
        world.plant("00000001.xml", "<props><p");
        profileValueMaps.ints["stars"] = 300;
        EXPECT_TRUE(profile.save());
        EXPECT_EQ(world.text("00000001.xml.backup"), backup);
        EXPECT_EQ(world.text("00000001.xml1.7"), "<props><p");
        profile.setSaveDisabled(true);
    }
    EXPECT_EQ(starsOf("P"), 300);
}

TEST(ProfileRecovery, TheFirstDamagedVersionIsKept)
{
    cProfileWorld world;
    saveTwice();
    world.plant("00000001.xml", "<first");
    EXPECT_EQ(starsOf("P"), 100);
    world.plant("00000001.xml", "<second");
    // The second damage again loads the backup's 100, but the kept copy stays the first damage.
    EXPECT_EQ(starsOf("P"), 100);
    EXPECT_EQ(world.text("00000001.xml1.7"), "<first");
}

TEST(ProfileRecovery, ValueFileMissingBesideItsBackupLoadsTheBackup)
{
    cProfileWorld world;
    saveTwice();
    // With the value file gone, loading reads the backup directly.
    world.erase("00000001.xml");
    EXPECT_EQ(starsOf("P"), 100);
}

namespace
{

// Four profiles A to D (IDs 1 to 4) with stars 10 to 40, saved; the index
// backup therefore lacks D, created last.
void makeFourProfiles(cProfileWorld& world)
{
    // Each profile is saved as it leaves its scope. The index backup is one save behind, so it
    // lacks D.
    int stars = 10;
    for (const char* name : {"A", "B", "C", "D"}) {
        cProfile profile(name);
        profileValueMaps.ints["stars"] = stars;
        stars += 10;
    }
    ASSERT_EQ(viewIndex(world.text("profiles.xml")).profiles.size(), 4u);
}

} // namespace

TEST(ProfileRecovery, DamagedIndexIsRestoredFromItsBackupAndTheValueFiles)
{
    cProfileWorld world;
    makeFourProfiles(world);
    // The planted backup lists A to C with NextID 4 and C as CurrentUser.
    world.plant("profiles.xml.backup",
                profileTest::indexFile({{"A", 1}, {"B", 2}, {"C", 3}}, "4", "C"));
    const std::string index = world.text("profiles.xml");
    // Cutting the last 20 bytes removes the closing tags, so the index no longer parses.
    world.plant("profiles.xml", index.substr(0, index.size() - 20));
    {
        cProfile profile("B");
        EXPECT_EQ(profileValueMaps.ints.at("stars"), 20);
        // D appears even though the backup does not list it; it is found from its value file.
        // NextID becomes 5, one past the highest ID, 4.
        EXPECT_EQ(profile.getHeaders(),
                  (std::map<std::string, uint32_t>{{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}}));
        EXPECT_EQ(profile.getNextId(), 5u);
    }
    EXPECT_GE(world.diagnosticsWith("profiles.xml' does not parse: "), 1)
        << "the parser's reason comes with the file's name";
    EXPECT_EQ(starsOf("D"), 40);
    cProfile fresh("E");
    EXPECT_EQ(fresh.getCurrentProfileId(), "00000005");
    // The damaged index never became the backup.
    EXPECT_TRUE(viewIndex(world.text("profiles.xml.backup")).parsed);
}

TEST(ProfileRecovery, IndexWithoutUsableBackupIsRebuiltFromTheValueFiles)
{
    struct sCase {
        const char* what;
        std::string index;
        std::string backup; // "<none>" for no backup file
    };
    // In the second case the index is the empty string and the backup is cut inside its first tag.
    const std::vector<sCase> cases = {
        {"damaged, no backup", "<Profiles NextID=\"2\"><Profile Name=", "<none>"},
        {"damaged, damaged backup", "", "<Profiles"},
        {"missing", "<none>", "<none>"},
        {"names unescaped by an old writer",
         "<Profiles NextID=\"5\" CurrentUser=\"a&b\"><Profile Name=\"a&b\" ID=\"1\" /></Profiles>",
         "<none>"},
    };
    for (const sCase& entry : cases) {
        cProfileWorld world;
        makeFourProfiles(world);
        // Files of other kinds also carry IDs that must not be given again.
        world.plant("00000009.save", "battle");
        // The backup left by makeFourProfiles is removed so that each case alone decides whether a
        // backup exists.
        world.erase("profiles.xml.backup");
        if (entry.index != "<none>")
            world.plant("profiles.xml", entry.index);
        else
            world.erase("profiles.xml");
        if (entry.backup != "<none>")
            world.plant("profiles.xml.backup", entry.backup);
        {
            cProfile profile("C");
            EXPECT_EQ(profile.getCurrentProfileId(), "00000003") << entry.what;
            EXPECT_EQ(profileValueMaps.ints.at("stars"), 30) << entry.what;
            EXPECT_EQ(profile.getHeaders(),
                      (std::map<std::string, uint32_t>{{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}}))
                << entry.what;
        }
        EXPECT_EQ(starsOf("A"), 10) << entry.what;
        cProfile fresh("E");
        if (entry.backup != "<none>") {
            // A damaged backup is kept under the 1.7 suffix before the rebuilt index replaces it.
            EXPECT_EQ(world.text("profiles.xml.backup1.7"), entry.backup)
                << entry.what << ": kept aside before it was replaced";
        }
        EXPECT_EQ(fresh.getCurrentProfileId(), "00000010") << entry.what;
        const auto index = viewIndex(world.text("profiles.xml"));
        EXPECT_TRUE(index.parsed) << entry.what;
        EXPECT_EQ(index.nextId, "11") << entry.what;
    }
}

TEST(ProfileRecovery, WithNeitherIndexReadableTheProfileWrittenLastIsNamed)
{
    struct sFile {
        const char* file;
        const char* recordedName;
        int writtenSecondsAgo;
        bool damaged = false;
    };
    const char* const none = "<none>";
    const char* const damaged = "<Profiles";
    const char* const readable = "<Profiles CurrentUser=\"\"></Profiles>";
    const struct {
        const char* what;
        std::vector<sFile> files; // one ID each
        const char* index;
        const char* backup;
        const char* expected; // empty: none to open
    } cases[] = {
        {"the newer of two",
         {{"00000001.xml", "A", 60}, {"00000002.xml", "B", 30}},
         damaged,
         damaged,
         "B"},
        {"time, not ID",
         {{"00000001.xml", "A", 30}, {"00000002.xml", "B", 60}},
         damaged,
         none,
         "A"},
        {"equal times: the later ID",
         {{"00000001.xml", "A", 30}, {"00000002.xml", "B", 30}},
         damaged,
         "",
         "B"},
        {"a backup alone counts",
         {{"00000001.xml", "A", 60}, {"00000002.xml.backup", "B", 30}},
         damaged,
         damaged,
         "B"},
        {"a name taken: the one loading gives",
         {{"00000001.xml", "A", 60}, {"00000002.xml", "A", 30}},
         damaged,
         damaged,
         "A 2"},
        {"no recorded name", {{"00000004.xml", "", 30}}, damaged, damaged, "00000004"},
        {"values lost are passed over",
         {{"00000001.xml", "A", 60}, {"00000002.xml", "B", 30, true}},
         damaged,
         damaged,
         "A"},
        {"neither index on disk", {{"00000001.xml", "A", 30}}, none, none, "A"},
        {"the index readable", {{"00000001.xml", "A", 30}}, readable, damaged, ""},
        {"the backup readable", {{"00000001.xml", "A", 30}}, damaged, readable, ""},
        {"no value file", {}, damaged, damaged, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cProfileWorld world;
        // File times are set relative to now, so the order comes only from writtenSecondsAgo.
        const auto now = std::filesystem::file_time_type::clock::now();
        for (const sFile& file : c.files) {
            // A damaged value file holds just "<props". Otherwise an empty value file is planted,
            // carrying the recorded name.
            world.plant(file.file, file.damaged ? "<props" : valueFile({}, file.recordedName));
            std::filesystem::last_write_time(world.folder() + file.file,
                                             now - std::chrono::seconds(file.writtenSecondsAgo));
        }
        for (const auto& [name, text] :
             {std::pair{"profiles.xml", c.index}, std::pair{"profiles.xml.backup", c.backup}}) {
            if (std::string(text) != none)
                world.plant(name, text);
        }
        // A name is returned only when neither index parses and some value file or backup is
        // readable. With two readable candidates, the newer wins; equal times go to the higher ID.
        // A taken name gets " 2", and a file without a name is listed by its ID.
        const std::string recovered = cProfile::readRecoveredUser();
        EXPECT_EQ(recovered, c.expected);
        if (recovered.empty())
            continue;
        // Loading lists the profile under that very name: none is made.
        cProfile profile(recovered.c_str());
        profile.setSaveDisabled(true);
        // Loading the recovered name lists exactly one profile per planted file, so no extra
        // profile was made.
        EXPECT_EQ(profile.getProfileCount(), c.files.size());
        EXPECT_EQ(cProfileWorld::newProfileRuns, 1) << "the construction's own run alone";
    }
}

TEST(ProfileRecovery, AnEmptyOrUnreadableNameRecordIsWrittenAgain)
{
    // The three records are empty, cut inside the attribute, and missing the name attribute.
    const char* const damaged[] = {"", "<profile name=", "<profile/>"};
    for (const char* record : damaged) {
        SCOPED_TRACE(record);
        cProfileWorld world;
        saveTwice();
        // The .name file beside the value file records the profile's name.
        ASSERT_NE(world.text("00000001.name").find("name=\"P\""), std::string::npos);
        world.plant("00000001.name", record);
        {
            cProfile profile("P");
            ASSERT_TRUE(profile.save());
            profile.setSaveDisabled(true);
        }
        // The save rewrote the damaged record with the name.
        EXPECT_NE(world.text("00000001.name").find("<profile name=\"P\""), std::string::npos)
            << world.text("00000001.name");
        // With the index gone the profile is found under its name again.
        world.erase("profiles.xml");
        world.erase("profiles.xml.backup");
        world.restart();
        // Both index files are gone, so P can only be found through its rewritten name record.
        cProfile again("Other");
        again.setSaveDisabled(true);
        EXPECT_EQ(again.getHeaders().count("P"), 1u);
    }
}

TEST(ProfileRecovery, ValueFilesWithoutARecordedNameAreListedByTheirId)
{
    cProfileWorld world;
    // ID 5 records the name "00000003", which ID 3 already uses, so it is listed as "00000003 2".
    // "0000003.xml" has seven digits and is not listed. New gets 6, one past the highest ID.
    world.plant("00000003.xml", valueFile({valueLine("stars", "33", "Int")}));
    world.plant("00000004.xml.backup", valueFile({valueLine("stars", "44", "Int")}));
    world.plant("00000005.xml", valueFile({}, "00000003"));
    world.plant("0000003.xml", valueFile({}));
    world.plant("profiles.xml", "garbage");
    {
        cProfile profile("New");
        EXPECT_EQ(profile.getHeaders(),
                  (std::map<std::string, uint32_t>{
                      {"00000003", 3}, {"00000003 2", 5}, {"00000004", 4}, {"New", 6}}));
    }
    EXPECT_EQ(starsOf("00000003"), 33);
    EXPECT_EQ(starsOf("00000004"), 44);
}

TEST(ProfileRecovery, ValidIndexStillKeepsNewIdsClearOfFilesOnDisk)
{
    cProfileWorld world;
    // Ghost's file has ID 7 but the index does not list it. B gets 8, and its stars of 5 are the
    // default, not Ghost's 77.
    world.plant("00000007.xml", valueFile({valueLine("stars", "77", "Int")}, "Ghost"));
    world.plant("profiles.xml", profileTest::indexFile({{"A", 1}}, "2", "A"));
    cProfile profile("B");
    EXPECT_EQ(profile.getCurrentProfileId(), "00000008");
    EXPECT_EQ(profile.getProfileCount(), 2u) << "a readable index is trusted for its list";
    EXPECT_EQ(profileValueMaps.ints.at("stars"), 5);
}

TEST(ProfileRecovery, NextIdAtTheEndOfItsRangeNeverRepeatsAnId)
{
    cProfileWorld world;
    // The index holds ID 0 and the largest uint32_t, and NextID also sits at that largest value.
    world.plant("profiles.xml",
                profileTest::indexFile({{"A", 0}, {"B", 4294967295u}}, "4294967295", "A"));
    {
        cProfile profile("C");
    }
    cProfile profile("D");
    std::set<uint32_t> ids;
    for (const auto& entry : profile.getHeaders())
        ids.insert(entry.second);
    // Four distinct IDs show that C and D did not reuse 0 or the largest value.
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(profile.getHeaders().at("D"), 2u) << "C took 1, the first free ID after the wrap";
}

TEST(ProfileRecovery, MutatedFilesNeverCrashTheStore)
{
    cProfileWorld world;
    {
        cProfile profile("P");
        // Assigning empty maps also drops the new-profile defaults, so only the three values below
        // are saved.
        profileValueMaps = {};
        profileValueMaps.strings["name"] = "a<b>&c";
        profileValueMaps.floats["f"] = 1.5f;
        profileValueMaps.colors["c"] = cColor(0xFF102030u);
    }
    const std::string values = world.text("00000001.xml");
    const std::string index = world.text("profiles.xml");
    // A fixed seed makes every run apply the same mutations.
    fileTest::cTestRandom random(20241212);
    for (int round = 0; round < 60; ++round) {
        std::string mutatedValues = values;
        std::string mutatedIndex = index;
        for (std::string* text : {&mutatedValues, &mutatedIndex}) {
            // Each file gets one to six edits. An edit overwrites a byte, erases up to eight
            // bytes, or truncates the text; edits stop once the text is empty.
            const uint32_t edits = 1 + random.below(6);
            for (uint32_t i = 0; i < edits && !text->empty(); ++i) {
                const uint32_t at = random.below(static_cast<uint32_t>(text->size()));
                switch (random.below(3)) {
                case 0:
                    (*text)[at] = static_cast<char>(random.below(256));
                    break;
                case 1:
                    text->erase(at, 1 + random.below(8));
                    break;
                default:
                    text->resize(at);
                    break;
                }
            }
        }
        world.plant("00000001.xml", mutatedValues);
        world.plant("profiles.xml", mutatedIndex);
        EXPECT_NO_THROW({
            cProfile profile("P");
            EXPECT_GE(profile.getProfileCount(), 1u);
        });
        // Whatever the damage, the index on disk parses again after the load.
        EXPECT_TRUE(viewIndex(world.text("profiles.xml")).parsed) << round;
        // The good files are restored, so each round mutates the originals instead of piling
        // damage onto earlier rounds.
        world.plant("00000001.xml", values);
        world.plant("profiles.xml", index);
    }
}
