// The profile object and its index, driven the way the game drives it: one
// object at a time, replaced to select, create or reset a profile, and
// checked on the deciphered files the store leaves on disk.
#include "support/logic/ProfileTestSupport.h"

#include "Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Engine;
using profileTest::cProfileWorld;
using profileTest::viewIndex;

namespace
{

using tEntries = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> namesOf(const cProfile& profile)
{
    std::vector<std::string> names;
    profile.getProfileNames(names);
    return names;
}

} // namespace

// The world must outlive the profile object made in the inner scope, because every file check
// after that scope reads through it.
TEST(Profile, FirstStartCreatesProfileOneAndSavesItEnciphered)
{
    cProfileWorld world;
    {
        // With no index on disk, the constructor makes profile ID 1 and writes the index at once,
        // as the checks below show. The value file appears only when the object closes.
        cProfile profile("user");
        EXPECT_EQ(profile.getCurrentProfileId(), "00000001");
        EXPECT_EQ(profile.getFilePath(), "profiles/00000001.xml");
        const auto index = viewIndex(world.text("profiles.xml"));
        ASSERT_TRUE(index.parsed);
        // NextID is one past the highest ID given out. ID 1 was just given, so it is 2.
        EXPECT_EQ(index.nextId, "2");
        EXPECT_EQ(index.currentUser, "user");
        // The index marks the profile as playing while an object is open. After the close it reads
        // "0".
        EXPECT_EQ(index.nowPlaying, "1");
        EXPECT_EQ(index.profiles, (tEntries{{"user", "1"}}));
        // There is no backup yet because the first index write had no earlier version to keep.
        // There is no value file yet because values are written only on close.
        EXPECT_FALSE(world.has("profiles.xml.backup"));
        EXPECT_FALSE(world.has("00000001.xml"));
        // The hook ran at the start and again for the new profile.
        EXPECT_EQ(cProfileWorld::newProfileRuns, 2);
        // The loaded hook ran once, for the new profile's values.
        EXPECT_EQ(cProfileWorld::loadedRuns, 1);
        // A value set now must reach the value file on close. The check after the scope finds it
        // there as v="40".
        profileValueMaps.ints["stars"] = 40;
    }
    // Both files start with the same four-byte header once written. world.text is used elsewhere
    // to read their deciphered content.
    EXPECT_EQ(world.raw("profiles.xml").substr(0, 4), "SECF");
    EXPECT_EQ(world.raw("00000001.xml").substr(0, 4), "SECF");
    EXPECT_EQ(viewIndex(world.text("profiles.xml")).nowPlaying, "0");
    // The close rewrote the index and moved the version written at start, still marked as playing,
    // into the backup.
    EXPECT_EQ(viewIndex(world.text("profiles.xml.backup")).nowPlaying, "1");
    EXPECT_NE(world.text("00000001.xml").find("v=\"40\""), std::string::npos);
    EXPECT_TRUE(profileValueMaps.ints.empty()) << "closing empties the maps";
    // No temporary file is left behind.
    for (const std::string& name : world.names())
        EXPECT_NE(name[0], '.') << name;
}

TEST(Profile, ScriptedCreateSelectAndDelete)
{
    cProfileWorld world;
    auto profile = std::make_unique<cProfile>("Player");
    // Select must bring this value back later, after Guest has changed the shared maps.
    profileValueMaps.ints["stars"] = 11;
    // reset destroys the only object, which saves Player. A new object can only be built after
    // this, because one object may exist at a time.
    profile.reset();

    // Create: a name the index does not hold yet.
    profile = std::make_unique<cProfile>("Guest");
    // Guest takes ID 2 because NextID was 2 after Player was created.
    EXPECT_EQ(profile->getCurrentProfileId(), "00000002");
    EXPECT_EQ(profileValueMaps.ints["stars"], 5) << "a new profile starts from the defaults";
    profileValueMaps.ints["stars"] = 22;
    profile.reset();
    auto index = viewIndex(world.text("profiles.xml"));
    EXPECT_EQ(index.nextId, "3");
    // Entries are listed sorted by name, not in the order they were created.
    EXPECT_EQ(index.profiles, (tEntries{{"Guest", "2"}, {"Player", "1"}}));

    // Select: the other profile's values come back.
    profile = std::make_unique<cProfile>("Player");
    // Selecting Player reloads its value file, so Guest's 22 in the shared maps gives way to the
    // 11 saved earlier.
    EXPECT_EQ(profileValueMaps.ints["stars"], 11);
    EXPECT_EQ(namesOf(*profile), (std::vector<std::string>{"Guest", "Player"}));
    profile.reset();
    // Guest's value file was written when its object closed.
    EXPECT_TRUE(world.has("00000002.xml"));

    // Names differing in case are two profiles, upper case first.
    profile = std::make_unique<cProfile>("player");
    // The new name "player" gets its own ID, 3, as the index check below shows.
    EXPECT_EQ(namesOf(*profile), (std::vector<std::string>{"Guest", "Player", "player"}));
    profile.reset();

    // Delete another profile while Player is current.
    profile = std::make_unique<cProfile>("Player");
    // Deleting a profile other than the current one leaves the current name as it is. The files of
    // ID 2 are gone once the object closes.
    profile->deleteProfile("Guest");
    EXPECT_EQ(profile->getName(), "Player");
    // An unknown name changes nothing and does not throw.
    profile->deleteProfile("nobody");
    profile.reset();
    EXPECT_FALSE(world.has("00000002.xml"));
    // The deleted profile's backup goes with its value file.
    EXPECT_FALSE(world.has("00000002.xml.backup"));
    EXPECT_TRUE(world.has("00000001.xml"));
    index = viewIndex(world.text("profiles.xml"));
    EXPECT_EQ(index.profiles, (tEntries{{"Player", "1"}, {"player", "3"}}));
    EXPECT_EQ(index.currentUser, "Player");

    // IDs are never given twice.
    profile = std::make_unique<cProfile>("Zed");
    // Zed gets 4, not the freed 2. NextID only grows, so a deleted ID is not handed out again.
    EXPECT_EQ(profile->getCurrentProfileId(), "00000004");
    profile.reset();
}

TEST(Profile, DeletingTheCurrentProfileMakesTheFirstRemainingCurrent)
{
    cProfileWorld world;
    // Each object is destroyed at the end of its iteration, which keeps to the one-object rule.
    // The loop creates IDs 1 to 3.
    for (const char* name : {"Player", "Guest", "Zed"})
        cProfile created(name);
    cProfile profile("Player");
    profile.deleteProfile("Player");
    // With Player deleted, the first remaining name in sorted order, Guest, becomes current, and
    // the index is rewritten to say so.
    EXPECT_EQ(profile.getName(), "Guest");
    EXPECT_EQ(viewIndex(world.text("profiles.xml")).currentUser, "Guest");
}

TEST(Profile, DeletingByIdNeverTouchesFilesOfAnotherId)
{
    cProfileWorld world;
    // Some names share a digit prefix with a deleted ID: 00000010 and 00000012 with 00000001,
    // 00000120 with 00000012, and 123456789 with 12345678. Deletion must match the whole formatted
    // ID, not a prefix of it.
    const std::vector<std::string> files = {
        "00000001.xml",  "00000001.xml.backup", "00000001.xml1.7", "00000001_event_storage.xml",
        "00000001.save", "00000010.xml",        "00000012.xml",    "00000120.xml",
        "12345678.xml",  "12345678.save",       "123456789.xml",   "123456789.save"};
    for (const std::string& file : files)
        world.plant(file, profileTest::valueFile({}));
    // The planted index lists six profiles, sets NextID to 123456790 and makes "one" current.
    world.plant("profiles.xml", profileTest::indexFile({{"one", 1},
                                                        {"ten", 10},
                                                        {"twelve", 12},
                                                        {"more", 120},
                                                        {"eight", 12345678},
                                                        {"nine", 123456789}},
                                                       "123456790", "one"));
    {
        cProfile profile("one");
        // Deleting the current profile removes every file of ID 1 whose name goes on with "." or
        // "_". That covers the backup, the versioned copy, the event storage and the save.
        profile.deleteProfile("one");
    }
    {
        cProfile profile("ten");
        // Deleting twelve while ten is current removes 00000012.xml but keeps 00000010.xml and
        // 00000120.xml.
        profile.deleteProfile("twelve");
    }
    {
        cProfile profile("ten");
        // eight's ID 12345678 is the first eight digits of nine's 123456789, yet nine's files must
        // survive.
        profile.deleteProfile("eight");
    }
    for (const std::string& file : files) {
        // The files expected gone are exactly those of IDs 1, 12 and 12345678.
        const bool deleted = file.rfind("00000001.", 0) == 0 || file.rfind("00000001_", 0) == 0 ||
                             file == "00000012.xml" || file.rfind("12345678.", 0) == 0;
        EXPECT_EQ(world.has(file), !deleted) << file;
    }
    cProfile profile("ten");
    // An ID longer than eight digits is read back whole.
    EXPECT_EQ(profile.getHeaders().at("nine"), 123456789u);
    // IDs are padded to eight digits, as "00000001" shows, but a longer ID is printed in full, not
    // cut.
    EXPECT_EQ(cProfile::formatProfileId(123456789), "123456789");
}

TEST(Profile, DeletingTheLastProfileRemovesTheIndexAndStartsOver)
{
    cProfileWorld world;
    {
        cProfile profile("Solo");
    }
    {
        cProfile profile("Solo");
        profile.deleteProfile("Solo");
        // With the only profile deleted, no profile is current: the name is empty and the ID
        // getter throws a C string.
        EXPECT_EQ(profile.getName(), "");
        EXPECT_THROW(profile.getCurrentProfileId(), const char*);
    }
    EXPECT_FALSE(world.has("profiles.xml"));
    // The index file is removed, but its backup stays on disk.
    EXPECT_TRUE(world.has("profiles.xml.backup"));
    EXPECT_FALSE(world.has("00000001.xml"));
    cProfile again("Next");
    // With no index, numbering starts again at 1.
    EXPECT_EQ(again.getCurrentProfileId(), "00000001");
    // The backup still lists Solo, yet the new object starts from no index and does not bring Solo
    // back.
    EXPECT_EQ(namesOf(again), std::vector<std::string>{"Next"}) << "deleted profiles stay deleted";
}

TEST(Profile, DisabledOrDeletedObjectsWriteNothingWhenClosed)
{
    cProfileWorld world;
    {
        cProfile profile("A");
    }
    {
        cProfile profile("B");
    }
    // These raw bytes are the reference for the later closes. 00000001.xml is A's value file.
    const std::string index = world.raw("profiles.xml");
    const std::string values = world.raw("00000001.xml");
    {
        cProfile profile("A");
        profileValueMaps.ints["stars"] = 99;
        // With saving disabled the close writes nothing, so the 99 is lost and the value file
        // keeps its bytes.
        profile.setSaveDisabled(true);
        EXPECT_TRUE(profile.isSaveDisabled());
    }
    EXPECT_EQ(world.raw("00000001.xml"), values);
    {
        cProfile profile("A");
        profileValueMaps.ints["stars"] = 99;
        // B leaves the index, so the index changes while A's value file stays the same.
        profile.deleteProfile("B");
        // A deleted object saves its index only: the values in memory are A's,
        // whichever profile is current now.
        EXPECT_TRUE(profile.save());
    }
    // The save reported success, yet A's value file still holds the earlier bytes.
    EXPECT_EQ(world.raw("00000001.xml"), values);
    EXPECT_NE(world.raw("profiles.xml"), index);
}

TEST(Profile, SaveRefreshesTheBackupWithThePreviousVersion)
{
    cProfileWorld world;
    cProfile profile("A");
    profileValueMaps.ints["stars"] = 1;
    // The first save creates the value file. The second one rotates this version into the backup.
    ASSERT_TRUE(profile.save());
    const std::string first = world.text("00000001.xml");
    profileValueMaps.ints["stars"] = 2;
    ASSERT_TRUE(profile.save());
    // Each save keeps the version it replaces, so the backup equals the first save's text.
    EXPECT_EQ(world.text("00000001.xml.backup"), first);
    EXPECT_NE(world.text("00000001.xml").find("v=\"2\""), std::string::npos);
}

TEST(Profile, ReadsIndexNumbersAsTheGameWroteThem)
{
    cProfileWorld world;
    // The planted NextID is written in hex, "0x10", and is read as 16.
    world.plant("profiles.xml", profileTest::indexFile({{"Old", 3}}, "0x10", "Old"));
    {
        cProfile profile("New");
        EXPECT_EQ(profile.getCurrentProfileId(), "00000016");
        // New took ID 16, so NextID moves on to 17.
        EXPECT_EQ(profile.getNextId(), 17u);
    }
    // A plain (not enciphered) index is read too; a repeated name keeps its
    // first ID and an entry without an ID has ID 0.
    world.plant("profiles.xml",
                "<Profiles NextID=\"9\"><Profile Name=\"X\" ID=\"4\"/>"
                "<Profile Name=\"X\" ID=\"5\"/>"
                "<Profile Name=\"Y\"/></Profiles>",
                false);
    // X is found by its first entry, with ID 4. The later X with ID 5 is dropped.
    cProfile profile("X");
    EXPECT_EQ(profile.getHeaders(), (std::map<std::string, uint32_t>{{"X", 4}, {"Y", 0}}));
}

TEST(Profile, NamesOfAnyCharactersRoundTrip)
{
    // The names hold markup characters, an entity-like text, characters beyond the basic plane,
    // control characters and outer spaces. Each must come back as a separate key, unchanged.
    const std::vector<std::string> names = {"Player One", "a<b>&\"c'd",     "&lt;",
                                            "Zoë 😀🎮",     "tab\tand\nline", "  padded  "};
    cProfileWorld world;
    for (const std::string& name : names)
        cProfile profile(name.c_str());
    for (const std::string& name : names) {
        cProfile profile(name.c_str());
        // The count stays at six, so no two names merged after escaping, trimming or decoding.
        EXPECT_EQ(profile.getProfileCount(), names.size()) << name;
        EXPECT_EQ(profile.getHeaders().count(name), 1u) << name;
        // Saving is disabled so that the close of each select writes nothing.
        profile.setSaveDisabled(true);
    }
    // The UTF-16 constructor names the same profile as the UTF-8 text, since no seventh entry
    // appears.
    cProfile wide(u"Zoë 😀🎮");
    EXPECT_EQ(wide.getProfileCount(), names.size());
    bool readOk = false;
    // The constructor has already written the index with this name as current, while the object is
    // still open.
    EXPECT_EQ(cProfile::readCurrentUser(&readOk, nullptr, false), "Zoë 😀🎮");
    EXPECT_TRUE(readOk);
}

TEST(Profile, ReadCurrentUserReportsWhatTheIndexHolds)
{
    cProfileWorld world;
    bool readOk = true;
    bool valueFile = true;
    const bool noBackup = false;
    EXPECT_EQ(cProfile::readCurrentUser(&readOk, &valueFile, noBackup), "");
    EXPECT_TRUE(readOk && valueFile) << "no index: the flags keep the caller's values";

    {
        cProfile profile("Anna");
    }
    // After Anna closes, the index is read whole and both flags are set true.
    EXPECT_EQ(cProfile::readCurrentUser(&readOk, &valueFile, noBackup), "Anna");
    EXPECT_TRUE(readOk);
    EXPECT_TRUE(valueFile);
    {
        cProfile profile("Bert");
    }
    const bool useBackup = true;
    // readOk may be null. The backup holds the index written when Bert was opened, which already
    // names Bert.
    EXPECT_EQ(cProfile::readCurrentUser(nullptr, &valueFile, useBackup), "Bert");
    EXPECT_TRUE(cProfile::indexExists());
    EXPECT_TRUE(cProfile::backupIndexExists());

    // The index is cut off mid-element. CurrentUser is still recovered from it, but both flags
    // turn false.
    world.plant("profiles.xml", "<Profiles CurrentUser=\"Cleo\"><Profile Name=\"Cl");
    EXPECT_EQ(cProfile::readCurrentUser(&readOk, &valueFile, noBackup), "Cleo");
    EXPECT_FALSE(readOk);
    EXPECT_FALSE(valueFile);
}

TEST(Profile, OnlyOneObjectAtATime)
{
    cProfileWorld world;
    cProfile profile("A");
    EXPECT_EQ(cProfile::instance(), &profile);
    try {
        // The second construction throws a C string, and the first object stays the registered
        // instance.
        cProfile second("B");
        ADD_FAILURE() << "a second object was built";
    } catch (const char* error) {
        EXPECT_STREQ(error, "Object already exist.");
    }
    EXPECT_EQ(cProfile::instance(), &profile);
}

TEST(Profile, AnObjectWithoutANameNeitherReadsNorWrites)
{
    cProfileWorld world;
    {
        cProfile profile("A");
    }
    const std::string index = world.raw("profiles.xml");
    {
        // An empty name gives an object with no profiles that refuses to save. Its close leaves
        // the index bytes unchanged.
        cProfile nameless("");
        EXPECT_EQ(nameless.getProfileCount(), 0u);
        EXPECT_FALSE(nameless.save());
    }
    EXPECT_EQ(world.raw("profiles.xml"), index);
}

TEST(Profile, AFailedSaveKeepsThePreviousFilesAndNeverThrows)
{
    cProfileWorld world;
    {
        cProfile profile("A");
    }
    const std::string values = world.text("00000001.xml");
    auto profile = std::make_unique<cProfile>("A");
    // 400 strings of 200 characters make the value file over 80,000 bytes, far more than the limit
    // below allows.
    for (int i = 0; i < 400; ++i)
        profileValueMaps.strings["key" + std::to_string(i)] = std::string(200, 'x');
    {
        fileTest::cFileSizeLimit limit(4096);
        // The close that reset triggers tries to save again and fails as well, without throwing.
        EXPECT_FALSE(profile->save());
        EXPECT_NO_THROW(profile.reset());
    }
    // The value file and the backup both still hold the text of A's first close. The failed
    // attempts neither replaced the file nor rotated the backup.
    EXPECT_EQ(world.text("00000001.xml"), values);
    EXPECT_EQ(world.text("00000001.xml.backup"), values);
    for (const std::string& name : world.names())
        EXPECT_NE(name[0], '.') << name;
    EXPECT_EQ(world.diagnosticsWith("(EE) Profile not saved"), 2)
        << "the save and the close each report the failure";
}

// A save tells why it did not land: the disk's room, or a failure of
// another kind, such as a rename that cannot replace the file (the write
// itself went through: the save still did not land).
TEST(Profile, AFailedSaveTellsItsCause)
{
    cProfileWorld world;
    auto profile = std::make_unique<cProfile>("A");
    // A save that lands clears the failure cause to none.
    ASSERT_TRUE(profile->save());
    EXPECT_EQ(profile->getSaveFailure(), eSaveFailure::none);
    const std::string values = world.text("00000001.xml");
    {
        // A 16-byte limit is too small for the value file, and the cause is reported as noSpace.
        fileTest::cFileSizeLimit limit(16);
        EXPECT_FALSE(profile->save());
    }
    EXPECT_EQ(profile->getSaveFailure(), eSaveFailure::noSpace);

    // The value file's place taken by a folder the rename cannot replace.
    world.erase("00000001.xml");
    std::filesystem::create_directories(world.folder() + "00000001.xml/kept");
    EXPECT_FALSE(profile->save()) << "a save that did not land is no success";
    EXPECT_EQ(profile->getSaveFailure(), eSaveFailure::other);
    // The folder is removed so the path is free again.
    std::filesystem::remove_all(world.folder() + "00000001.xml");

    EXPECT_TRUE(profile->save()) << "the next save that can land does";
    EXPECT_EQ(profile->getSaveFailure(), eSaveFailure::none);
    // The text equals the earlier successful save, because no value changed in between.
    EXPECT_EQ(world.text("00000001.xml"), values);
}

TEST(Profile, AFullDiskAtStartStillGivesAWorkingProfile)
{
    cProfileWorld world;
    {
        cProfile profile("A");
    }
    const std::string index = world.text("profiles.xml");
    std::unique_ptr<cProfile> profile;
    {
        // The index write at construction fails under the 8-byte limit, yet the constructor does
        // not throw and the index keeps A's version.
        fileTest::cFileSizeLimit limit(8);
        EXPECT_NO_THROW(profile = std::make_unique<cProfile>("B"));
    }
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(world.text("profiles.xml"), index);
    // B still has ID 2 in memory, even though the index write failed.
    EXPECT_EQ(profile->getCurrentProfileId(), "00000002");
    EXPECT_TRUE(profile->save()) << "the index is written once there is room";
    // Once saved, the index holds both A and B.
    EXPECT_EQ(viewIndex(world.text("profiles.xml")).profiles.size(), 2u);
}
