// The all-or-nothing save: the old file stays whole until the new content is
// complete, and a save that fails or is interrupted leaves it untouched.
#include "file/AtomicFile.h"
#include "support/file/FileTestSupport.h"

#include "EngineString.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Engine;
using fileTest::readBytes;
using fileTest::writeBytes;

namespace
{

// Every test starts with the target already holding oldContent, so each assertion that the old
// file survived compares against these bytes.
class AtomicFile : public ::testing::Test
{
  protected:
    fileTest::cTempFolder folder;
    std::string target = folder.path() + "/profiles.xml";
    std::string oldContent = "<profiles old=\"1\"/>";

    void SetUp() override { writeBytes(target, oldContent); }
    // Only the target: no temporary file may be left behind.
    void expectOnlyTarget()
    {
        EXPECT_EQ(fileTest::folderNames(folder.path()), std::vector<std::string>{"profiles.xml"});
    }
};

} // namespace

TEST_F(AtomicFile, TheOldFileStaysWholeUntilTheSaveCloses)
{
    // eStart::empty starts the new content from nothing, unlike copyOfTarget, which starts from
    // the target's bytes.
    cAtomicFile file(target, cAtomicFile::eStart::empty);
    EXPECT_EQ(file.write("new", 3), 3);
    EXPECT_EQ(readBytes(target), oldContent);
    file.close();
    EXPECT_TRUE(file.isCommitted());
    EXPECT_EQ(readBytes(target), "new");
    // The committed file ends up with owner-only read and write permissions.
    EXPECT_EQ(fileTest::permissionsOf(target), 0600u);
    expectOnlyTarget();
}

TEST_F(AtomicFile, AWriteThatFailsPartWayKeepsTheOldFile)
{
    const std::string big(64 * 1024, 'n');
    {
        cAtomicFile file(target, cAtomicFile::eStart::empty);
        // The limit is declared after the file, so it is released before the file's destructor
        // runs. It caps writes at 1000 bytes, which forces the 64 KiB write to come back short.
        fileTest::cFileSizeLimit limit(1000);
        const int size = static_cast<int>(big.size());
        EXPECT_LT(file.write(big.data(), size), size);
        // After a short write, close does not commit, and the temporary file is removed.
        file.close();
        EXPECT_FALSE(file.isCommitted());
    }
    EXPECT_EQ(readBytes(target), oldContent);
    expectOnlyTarget();
}

TEST_F(AtomicFile, AnErrorThrownDuringTheSaveKeepsTheOldFile)
{
    try {
        // The exception leaves the scope without close, so the destructor has to discard the
        // half-written content.
        cAtomicFile file(target, cAtomicFile::eStart::empty);
        file.write("half", 4);
        throw std::runtime_error("the saver failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(readBytes(target), oldContent);
    expectOnlyTarget();
}

TEST_F(AtomicFile, RewritingInPlaceStartsFromTheOldContent)
{
    {
        cAtomicFile file(target, cAtomicFile::eStart::copyOfTarget);
        // oldContent is 19 bytes, and the copy starts that size.
        EXPECT_EQ(file.getSize(), static_cast<int>(oldContent.size()));
        // Overwriting byte 1 turns the 'p' into 'P'. Leaving the scope without an exception
        // commits even without an explicit close.
        file.seek(1, fileSeekSet);
        file.write("P", 1);
    }
    EXPECT_EQ(readBytes(target), "<Profiles old=\"1\"/>");
    expectOnlyTarget();
    // copyOfTarget on a target that does not exist throws cNarrowString and creates no temporary
    // file.
    EXPECT_THROW(cAtomicFile(folder.path() + "/missing.xml", cAtomicFile::eStart::copyOfTarget),
                 cNarrowString);
    expectOnlyTarget();
}

TEST_F(AtomicFile, ANewFileAppearsOnlyByTheRename)
{
    // A save killed before its rename must leave no empty file behind.
    const std::string fresh = folder.path() + "/fresh.xml";
    {
        cAtomicFile file(fresh, cAtomicFile::eStart::empty);
        file.write("x", 1);
        // Before close the new name does not exist at all, not even as an empty file.
        EXPECT_FALSE(fileTest::fileExists(fresh));
        file.close();
    }
    EXPECT_EQ(readBytes(fresh), "x");
    const std::string dropped = folder.path() + "/dropped.xml";
    try {
        cAtomicFile file(dropped, cAtomicFile::eStart::empty);
        EXPECT_FALSE(fileTest::fileExists(dropped));
        throw std::runtime_error("the saver failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(fileTest::fileExists(dropped));
}

TEST_F(AtomicFile, AFolderThatCannotBeWrittenThrows)
{
    // An unwritable folder is reported by a throw from the constructor, not by a failed write.
    EXPECT_THROW(cAtomicFile(folder.path() + "/no/such/folder/x.xml", cAtomicFile::eStart::empty),
                 cNarrowString);
}
