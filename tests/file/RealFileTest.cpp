// The disk file: open failures, owner-only creation, the three seek origins and
// behaviour after closing.
#include "file/RealFile.h"
#include "support/file/FileTestSupport.h"

#include "EngineString.h"
#include "TextConversions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Engine;

// Both constructor overloads are tried: the narrow path must throw a cNarrowString and the wide
// path a cWideString, and each message quotes the path in the form it was given.
TEST(RealFile, MissingFileThrowsItsPathInBothForms)
{
    fileTest::cTempFolder folder;
    const std::string path = folder.path() + "/missing.txt";
    try {
        cRealFile file(path, fileAccessRead, fileOpenExisting);
        // Reached only if the constructor returns normally, which a missing file must not allow.
        FAIL() << "no exception";
    } catch (const cNarrowString& error) {
        EXPECT_EQ(error.text(), "Can't open file \"" + path + "\".");
    }
    try {
        cRealFile file(utf8ToWide(path), fileAccessRead, fileOpenExisting);
        FAIL() << "no exception";
    } catch (const cWideString& error) {
        EXPECT_EQ(error.text(), u"Can't open file \"" + utf8ToWide(path) + u"\".");
    }
}

// Opening an existing file with fileCreateAlways must empty it, and a file made from nothing must
// get mode 0600, read and write for the owner only.
TEST(RealFile, CreatedFilesAreOwnerOnlyAndEmptied)
{
    fileTest::cTempFolder folder;
    const std::string path = folder.path() + "/new.bin";
    fileTest::writeBytes(path, "old content");
    ::chmod(path.c_str(), 0644);
    {
        // The size is checked while the handle is still open, and the inner block closes it before
        // the second file is made.
        cRealFile file(path, fileAccessWrite, fileCreateAlways);
        EXPECT_EQ(file.getSize(), 0);
    }
    const std::string fresh = folder.path() + "/fresh.bin";
    cRealFile file(fresh, fileAccessRead | fileAccessWrite, fileCreateAlways);
    // The fresh file was never given a mode by chmod, so 0600 can only come from how cRealFile
    // created it.
    EXPECT_EQ(fileTest::permissionsOf(fresh), 0600u);
}

// Each seek starts where the previous one left off. From 0: set 4 gives 4, then +2 from the
// current place gives 6, and -3 from the end of 10 gives 7. Zero from the end gives 10, and -20
// from the start fails with -1. The unknown origin 9 counts from the start, so it gives 5.
TEST(RealFile, SeekOriginsFollowTheCLibrary)
{
    fileTest::cTempFolder folder;
    const std::string path = folder.path() + "/ten.bin";
    fileTest::writeBytes(path, "0123456789");
    cRealFile file(path, fileAccessRead, fileOpenExisting);
    struct sCase {
        int offset, origin, result;
    };
    const std::vector<sCase> cases = {
        {4, fileSeekSet, 4},  {2, fileSeekCurrent, 6}, {-3, fileSeekEnd, 7},
        {0, fileSeekEnd, 10}, {-20, fileSeekSet, -1},  {5, 9, 5} /* unknown origin: start */};
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "," << c.origin);
        EXPECT_EQ(file.seek(c.offset, c.origin), c.result);
    }
    // The last seek put the position at 5, so one byte read gives '5' and moves it to 6, while
    // getSize still reports all 10 bytes.
    char byte = 0;
    ASSERT_EQ(file.read(&byte, 1), 1);
    EXPECT_EQ(byte, '5');
    EXPECT_EQ(file.getSize(), 10);
    EXPECT_EQ(file.getPosition(), 6);
}

// read returns the bytes actually read: 3 of the 10 asked for, then 0 at the end. After close, a
// second close is accepted, and size, seek, read and write all report 0.
TEST(RealFile, ShortReadsAndClosedFiles)
{
    fileTest::cTempFolder folder;
    const std::string path = folder.path() + "/short.bin";
    fileTest::writeBytes(path, "abc");
    cRealFile file(path, fileAccessRead, fileOpenExisting);
    char buffer[10];
    EXPECT_EQ(file.read(buffer, 10), 3);
    EXPECT_EQ(file.read(buffer, 10), 0);
    file.close();
    file.close();
    EXPECT_EQ(file.getSize(), 0);
    // On a closed file seek reports 0, not the -1 that an out-of-range seek gives on an open file.
    EXPECT_EQ(file.seek(1, fileSeekSet), 0);
    EXPECT_EQ(file.read(buffer, 1), 0);
    EXPECT_EQ(file.write("x", 1), 0);
}
