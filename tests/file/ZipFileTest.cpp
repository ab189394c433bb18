// Pack archives: reading and seeking entries, long names, entries whose
// declared sizes lie, archives that cannot be opened, and mutated archives
// that must never crash the reader.
#include "file/ZipFile.h"
#include "file/MemoryFile.h"
#include "file/PackFinder.h"
#include "support/file/FileTestSupport.h"

#include "EngineString.h"
#include "TextConversions.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace
{

// One entry as the finder reports it: its name and the position that the cZipFile constructor
// takes to reach it.
struct sListed {
    std::string name;
    sPackEntryPosition position;
};

// Walks the pack with packFinderFirst and packFinderNext. The finder handle is closed both on the
// normal path and when a step throws. The exception is then rethrown, so callers still see the
// finder's own errors.
std::vector<sListed> listPack(const std::string& path)
{
    std::vector<sListed> listed;
    void* pack = packFinderOpen(utf8ToWide(path));
    // One scratch entry is filled by every step, and push_back copies it, so each listed element
    // keeps the values of its own step.
    sListed entry;
    try {
        for (bool more = packFinderFirst(pack, entry.name, entry.position); more;
             more = packFinderNext(pack, entry.name, entry.position))
            listed.push_back(entry);
    } catch (...) {
        packFinderClose(pack);
        throw;
    }
    packFinderClose(pack);
    return listed;
}

// Builds text of exactly size bytes from numbered lines cut at the end, so different offsets hold
// different text. For size 0 the loop never runs and the result is empty.
std::string textOf(size_t size)
{
    std::string text;
    for (size_t i = 0; text.size() < size; ++i)
        text += "line " + std::to_string(i) + " of the pack entry\n";
    text.resize(size);
    return text;
}

// Each test gets its own temporary folder, a recorder of services rooted there, and a pack path
// inside it. Members start in declaration order, so folder exists before services and pack read
// its path.
class ZipFile : public ::testing::Test
{
  protected:
    fileTest::cTempFolder folder;
    fileTest::cServiceRecorder services{folder.path(), u"app"};
    std::string pack = folder.path() + "/test.pack";

    // Lists the pack again and opens the entry at index; at() throws std::out_of_range when the
    // pack has fewer entries.
    std::unique_ptr<cZipFile> openEntry(const std::string& path, size_t index = 0)
    {
        const std::vector<sListed> listed = listPack(path);
        return std::make_unique<cZipFile>(utf8ToWide(path), listed.at(index).name,
                                          listed.at(index).position);
    }
};

} // namespace

// Three entries: a stored one, a directory entry with no data, and a deflated one. The listing
// keeps archive order, so the directory comes back at index 1.
TEST_F(ZipFile, ReadsStoredAndDeflatedEntriesByPosition)
{
    const std::string big = textOf(100000);
    fileTest::makeZip(pack, {{"a.txt", "alpha", false}, {"dir/", "", false}, {"b.txt", big, true}});
    const std::vector<sListed> listed = listPack(pack);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1].name, "dir/");

    cZipFile stored(utf8ToWide(pack), listed[0].name, listed[0].position);
    EXPECT_EQ(stored.getSize(), 5);
    EXPECT_EQ(fileTest::readAll(stored), "alpha");

    cZipFile deflated(utf8ToWide(pack), listed[2].name, listed[2].position);
    EXPECT_EQ(deflated.getSize(), 100000);
    EXPECT_EQ(fileTest::readAll(deflated), big);
    // Entries are read-only, so write reports 0 bytes.
    EXPECT_EQ(deflated.write("x", 1), 0);
}

// All steps run on one entry, and some go backwards: 100 after 40000, and 49950 back to 0.
// Out-of-range seeks must return -1 and leave the position at the entry's end, 50000.
TEST_F(ZipFile, SeeksBothWaysWithinCompressedData)
{
    const std::string big = textOf(50000);
    fileTest::makeZip(pack, {{"big.txt", big}});
    auto entry = openEntry(pack);
    struct sStep {
        int offset, origin, result;
    };
    const std::vector<sStep> steps = {{40000, fileSeekSet, 40000}, {100, fileSeekSet, 100},
                                      {-50, fileSeekEnd, 49950},   {-49950, fileSeekCurrent, 0},
                                      {60000, fileSeekSet, -1},    {-1, fileSeekSet, -1},
                                      {1234, fileSeekSet, 1234}};
    for (const sStep& step : steps) {
        SCOPED_TRACE(testing::Message() << step.offset << "," << step.origin);
        EXPECT_EQ(entry->seek(step.offset, step.origin), step.result);
        if (step.result >= 0) {
            char chunk[16];
            // Every position tested lies at least 16 bytes before the end (49950 leaves 50), so
            // min(16, 50000 - result) is always a full 16.
            ASSERT_EQ(entry->read(chunk, 16), std::min(16, 50000 - step.result));
            EXPECT_EQ(std::string(chunk, 16), big.substr(static_cast<size_t>(step.result), 16));
            // Stepping back 16 restores the position just reached, so the next step's offset from
            // the current place starts there. From 49950, -49950 gives 0.
            entry->seek(-16, fileSeekCurrent);
        } else {
            EXPECT_EQ(entry->getPosition(), 50000);
        }
    }
    // After close the entry reports size 0 and a seek reports 0.
    entry->close();
    EXPECT_EQ(entry->getSize(), 0);
    EXPECT_EQ(entry->seek(0, fileSeekSet), 0);
}

// 251 + 4 makes a 255-byte name, and 7 + 289 + 4 makes a 300-byte name with a folder part. Both
// must come back whole, and the longer one must still open its data.
TEST_F(ZipFile, LongEntryNamesArriveWholeAndTerminated)
{
    const std::string name255 = std::string(251, 'n') + ".xml";
    const std::string name300 = "folder/" + std::string(289, 'm') + ".xml";
    fileTest::makeZip(pack, {{name255, "a"}, {name300, "b"}});
    const std::vector<sListed> listed = listPack(pack);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, name255);
    EXPECT_EQ(listed[1].name, name300);
    cZipFile entry(utf8ToWide(pack), listed[1].name, listed[1].position);
    EXPECT_EQ(fileTest::readAll(entry), "b");
}

// makeLyingZip writes the data's true checksum but a chosen uncompressed size. getSize reports the
// declared value, while a whole read delivers min(declared, 3000) bytes. A declared size that the
// compressed bytes could never produce makes opening throw a cNarrowString.
TEST_F(ZipFile, DeclaredSizesThatLieAreHandledSafely)
{
    const std::string data = textOf(3000);
    struct sCase {
        const char* what;
        uint32_t declared;
        bool opens;
        size_t delivered; // bytes a whole read gets
    };
    const std::vector<sCase> cases = {
        {"true size", 3000, true, 3000},
        {"bigger than the data, within what deflate allows", 5000, true, 3000},
        {"smaller than the data", 100, true, 100},
        {"far bigger than the compressed bytes can hold", 2000000000u, false, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        fileTest::makeLyingZip(pack, "lie.txt", data, c.declared, fileTest::crcOf(data));
        if (!c.opens) {
            EXPECT_THROW(openEntry(pack), cNarrowString);
            continue;
        }
        auto entry = openEntry(pack);
        // The declared size is reported even when it is false: 5000 for 3000 real bytes.
        EXPECT_EQ(entry->getSize(), static_cast<int>(c.declared));
        const std::vector<uint8_t> whole = readWholeFile(*entry, "lie.txt");
        ASSERT_EQ(whole.size(), c.delivered);
        EXPECT_EQ(std::string(whole.begin(), whole.end()), data.substr(0, c.delivered));
    }
}

// Flipping the lowest bit of the stored checksum must not cost any data: the read still delivers
// every byte, and a debug line mentioning "checksum" is recorded.
TEST_F(ZipFile, ADamagedChecksumIsReported)
{
    const std::string data = textOf(500);
    fileTest::makeLyingZip(pack, "bad.txt", data, 500, fileTest::crcOf(data) ^ 1u);
    auto entry = openEntry(pack);
    EXPECT_EQ(fileTest::readAll(*entry), data);
    ASSERT_FALSE(services.debugLines.empty());
    EXPECT_NE(services.debugLines.back().find("checksum"), std::string::npos);
}

// The entry claims 0x7FFFFFF0 compressed bytes while holding four. The listing still finds it, but
// opening it must throw, and the same text must reach the error service.
TEST_F(ZipFile, EntriesClaimingMoreThanTheArchiveAreRefused)
{
    fileTest::makeZipClaimingCompressedSize(pack, "claim.txt", "tiny", 0x7FFFFFF0u);
    auto listed = listPack(pack);
    ASSERT_EQ(listed.size(), 1u);
    try {
        cZipFile entry(utf8ToWide(pack), listed[0].name, listed[0].position);
        FAIL() << "opened";
    } catch (const cNarrowString& error) {
        const std::string expected = "Can't open file 'claim.txt' in the '" + pack + "' pack.";
        EXPECT_EQ(error.text(), expected);
        ASSERT_FALSE(services.errorTexts.empty());
        EXPECT_EQ(services.errorTexts.back(), expected);
    }
}

// Two open failures in the pack's own wording: a pack path that does not exist, and an existing
// one-entry pack where the name 'y.xml' and the position {999999, 5} find nothing.
TEST_F(ZipFile, OpenFailuresCarryThePacksMessages)
{
    const std::string missing = folder.path() + "/missing.pack";
    try {
        cZipFile entry(utf8ToWide(missing), "x.xml", {});
        FAIL() << "opened";
    } catch (const cNarrowString& error) {
        EXPECT_EQ(error.text(), "Can't open pack file '" + missing + "'");
    }
    fileTest::makeZip(pack, {{"x.xml", "x"}});
    try {
        cZipFile entry(utf8ToWide(pack), "y.xml", {999999, 5});
        FAIL() << "opened";
    } catch (const cNarrowString& error) {
        EXPECT_EQ(error.text(), "Can't find file 'y.xml' in the '" + pack + "' pack.");
    }
}

// Keeping only the first half of the pack's bytes makes packFinderOpen throw a cWideString. It
// must also show exactly one message box, whose two recorded parts, joined by "|", are both that
// message.
TEST_F(ZipFile, FinderShowsAndThrowsForAnArchiveThatCannotBeOpened)
{
    fileTest::makeZip(pack, {{"x.xml", textOf(2000)}});
    const std::string bytes = fileTest::readBytes(pack);
    fileTest::writeBytes(pack, bytes.substr(0, bytes.size() / 2));
    const std::u16string message = u"Pack file \"" + utf8ToWide(pack) +
                                   u"\" cannot be opened: it is not a readable zip archive.";
    try {
        packFinderOpen(utf8ToWide(pack));
        FAIL() << "opened";
    } catch (const cWideString& error) {
        EXPECT_EQ(error.text(), message);
    }
    ASSERT_EQ(services.messageBoxes.size(), 1u);
    EXPECT_EQ(services.messageBoxes[0], wideToUtf8(message) + "|" + wideToUtf8(message));
}

// An archive with no entries lists nothing and throws nothing.
TEST_F(ZipFile, EmptyArchiveListsNothing)
{
    fileTest::makeZip(pack, {});
    EXPECT_TRUE(listPack(pack).empty());
}

// Random byte changes and truncations of a valid pack: every outcome must be
// one of the reader's own errors or data, never a crash (the sanitizer build
// watches the memory side).
TEST_F(ZipFile, MutatedArchivesNeverCrashTheReader)
{
    // Two deflated text entries and a stored binary one in a folder, so the mutations hit both
    // kinds of data.
    fileTest::makeZip(pack, {{"a.txt", textOf(3000)},
                             {"dir/b.bin", std::string(4000, '\x7f'), false},
                             {"c.xml", textOf(20000)}});
    const std::string original = fileTest::readBytes(pack);
    // A fixed seed makes the 400 rounds the same on every run.
    fileTest::cTestRandom random(20240601);
    int readable = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bytes = original;
        // Every fifth round (round % 5 == 4) cuts the bytes to a random length below the full
        // size. The other rounds overwrite 1 to 8 random places with random bytes.
        if (round % 5 == 4) {
            bytes.resize(random.below(static_cast<uint32_t>(bytes.size())));
        } else {
            const uint32_t changes = 1 + random.below(8);
            for (uint32_t i = 0; i < changes; ++i)
                bytes[random.below(static_cast<uint32_t>(bytes.size()))] =
                    static_cast<char>(random.next() & 0xFF);
        }
        fileTest::writeBytes(pack, bytes);
        // The finder may throw a cNarrowString, cWideString or C string. Each entry's own errors
        // are caught inside the loop, so the remaining entries are still tried.
        try {
            for (const sListed& entry : listPack(pack)) {
                try {
                    cZipFile file(utf8ToWide(pack), entry.name, entry.position);
                    // Counts entries whose whole read returned any bytes. The seek back to 0 and
                    // second read then repeat the data from the start.
                    readable += static_cast<int>(readWholeFile(file, entry.name).size() > 0);
                    file.seek(0, fileSeekSet);
                    fileTest::readAll(file);
                } catch (const cNarrowString&) {
                }
            }
        } catch (const cNarrowString&) {
        } catch (const cWideString&) {
        } catch (const char*) {
        }
    }
    // At least one entry must read across all rounds, so the test cannot pass with every archive
    // failing at once.
    EXPECT_GT(readable, 0);
}
