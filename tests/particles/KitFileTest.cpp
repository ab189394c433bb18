// The kit's files, file opener and log: memory files, windows over another
// file, files opened by name, and the log's lines.
#include "particles/KitFile.h"
#include "blazeparticles/BlazeParticles.h"
#include "particles/KitArchive.h"
#include "particles/KitFileSystem.h"
#include "particles/KitLog.h"
#include "particles/KitMemoryFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

using namespace BlazeParticles;

namespace
{

// Returns count bytes holding 0, 1, 2, and so on, so the value of any byte read tells where it
// came from; beyond 256 bytes the uint8_t values wrap back to 0.
std::vector<uint8_t> countingBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t(0));
    return bytes;
}

// A folder of its own below the temporary folder, gone with the fixture.
struct sTempFolder {
    // Naming the folder after the process id keeps test processes that run at the same time apart.
    // Removing it first clears anything an earlier process with the same id left behind.
    sTempFolder()
        : path(std::filesystem::temp_directory_path() /
               ("zd_kitfile_" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~sTempFolder() { std::filesystem::remove_all(path); }
    // Creates any subfolders in name, writes the bytes and returns the full path. The stream is
    // flushed and closed when out leaves scope, so the file is complete before the caller opens
    // it.
    std::filesystem::path write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const auto file = path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file;
    }
    std::filesystem::path path;
};

// The kit's log lines written while it lives.
struct sLogLines {
    // The lambda captures this, so the destructor must reset the sink before lines is destroyed.
    // An sLogLines catches every kit message only while it lives.
    sLogLines()
    {
        SetMessageSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~sLogLines() { SetMessageSink({}); }
    std::vector<std::string> lines;
};

} // namespace

// Each case seeks, then reads into a 32-byte buffer. For {7, 5, 3, 10}, only bytes 7..9 remain, so
// 3 come and the position stops at the length 10. A seek of -3 clamps to 0, a seek of 40 clamps to
// 10, and a read of -1 bytes delivers nothing and leaves the position alone.
TEST(KitMemoryFile, ReadsStopAtTheEnd)
{
    const std::vector<uint8_t> bytes = countingBytes(10);
    const struct {
        int seek, read, got, position;
    } cases[] = {
        {0, 4, 4, 4},   {0, 10, 10, 10}, {0, 25, 10, 10}, {7, 5, 3, 10},
        {10, 1, 0, 10}, {-3, 2, 2, 2},   {40, 1, 0, 10},  {3, -1, 0, 3},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh file, so a clamped position can't carry over into the next case.
        Kit::CMemoryFile file(bytes.data(), int(bytes.size()));
        file.Seek(c.seek, Kit::kSeekStart);
        uint8_t out[32] = {};
        EXPECT_EQ(file.Read(out, c.read), c.got) << c.seek << " " << c.read;
        EXPECT_EQ(file.GetPosition(), c.position) << c.seek << " " << c.read;
        if (c.got > 0) {
            // Because the bytes count up, the last byte delivered must be the one just before the
            // new position.
            EXPECT_EQ(out[c.got - 1], bytes[size_t(c.position - 1)]);
        }
        // At the end nothing more comes.
        file.Seek(0, Kit::kSeekEnd);
        EXPECT_EQ(file.Read(out, 1), 0);
    }
}

// Capacity is 0 until the first write, then starts at 128 and doubles until the length fits. 329
// needs 512, and 5929 doubles three times in one write, through 2048 and 4096 to 8192. A zero-byte
// write changes neither length nor capacity.
TEST(KitMemoryFile, AWrittenFileGrowsFrom128ByDoubling)
{
    const struct {
        int write, length, capacity;
    } steps[] = {
        {1, 1, 128},      {127, 128, 128}, {1, 129, 256},      {200, 329, 512},
        {600, 929, 1024}, {0, 929, 1024},  {5000, 5929, 8192},
    };
    Kit::CMemoryFile file;
    EXPECT_EQ(file.GetCapacity(), 0);
    uint8_t value = 0;
    for (const auto& step : steps) {
        std::vector<uint8_t> chunk(size_t(step.write));
        // value carries on across chunks and wraps at 256, so byte i of the file equals
        // uint8_t(i), as checked after the loop.
        for (uint8_t& b : chunk)
            b = value++;
        EXPECT_EQ(file.Write(chunk.data(), step.write), step.write);
        EXPECT_EQ(file.GetLength(), step.length) << step.write;
        EXPECT_EQ(file.GetCapacity(), step.capacity) << step.write;
    }
    // What was written reads back in order.
    file.Seek(0, Kit::kSeekStart);
    std::vector<uint8_t> back(5929);
    ASSERT_EQ(file.Read(back.data(), int(back.size())), 5929);
    for (size_t i = 0; i < back.size(); ++i)
        ASSERT_EQ(back[i], uint8_t(i)) << i;
    // Writing over the middle keeps the length.
    file.Seek(10, Kit::kSeekStart);
    // Bytes 10 and 11 lie inside the 5929 already written, so the length stays and only those
    // bytes change.
    EXPECT_EQ(file.Write("ab", 2), 2);
    EXPECT_EQ(file.GetLength(), 5929);
    EXPECT_EQ(file.GetData()[10], 'a');

    // A file over a caller's block only reads.
    const std::vector<uint8_t> block = countingBytes(4);
    // Wraps the caller's block: writes deliver 0 and leave both the length and the block's bytes
    // as they were.
    Kit::CMemoryFile reading(block.data(), int(block.size()));
    EXPECT_EQ(reading.Write("xy", 2), 0);
    EXPECT_EQ(reading.GetLength(), 4);
    EXPECT_EQ(block[0], 0);
}

// Positions are relative to the window's start and clamp to 0..20 from every origin. The
// current-origin cases chain: after kSeekEnd leaves 20, -3 gives 17; 17 + 12 = 29 clamps to 20; 20
// - 50 clamps to 0.
TEST(KitInFile, AWindowNeverReadsOrSeeksOutsideItself)
{
    // A window of bytes 10 .. 29 of a 40-byte file.
    const std::vector<uint8_t> bytes = countingBytes(40);
    const struct {
        int offset, origin, position;
    } seeks[] = {
        {0, Kit::kSeekStart, 0},     {5, Kit::kSeekStart, 5},     {-4, Kit::kSeekStart, 0},
        {25, Kit::kSeekStart, 20},   {99, Kit::kSeekEnd, 20},     {-3, Kit::kSeekCurrent, 17},
        {12, Kit::kSeekCurrent, 20}, {-50, Kit::kSeekCurrent, 0},
    };
    Kit::CMemoryFile inner(bytes.data(), int(bytes.size()));
    Kit::CInFile window(&inner, 10, 20);
    EXPECT_EQ(window.GetPosition(), 0);
    // Making the window seeks the inner file to the window's start, inner byte 10.
    EXPECT_EQ(inner.GetPosition(), 10);
    EXPECT_EQ(window.GetLength(), 20);
    for (const auto& s : seeks) {
        // The inner memory file answers the new position: the window's one.
        EXPECT_EQ(window.Seek(s.offset, s.origin), s.position) << s.offset << " " << s.origin;
        EXPECT_EQ(window.GetPosition(), s.position);
    }
    // Window position p holds inner byte 10 + p. For {15, 10, 5}, only 5 of the window's 20 bytes
    // remain from 15, so the read stops there even though the inner file has more.
    const struct {
        int seek, read, got;
    } reads[] = {{0, 5, 5}, {15, 10, 5}, {19, 4, 1}, {20, 1, 0}};
    for (const auto& r : reads) {
        window.Seek(r.seek, Kit::kSeekStart);
        uint8_t out[32] = {};
        EXPECT_EQ(window.Read(out, r.read), r.got) << r.seek;
        EXPECT_EQ(window.GetPosition(), r.seek + r.got);
        if (r.got > 0) {
            EXPECT_EQ(out[0], 10 + r.seek);
            EXPECT_EQ(out[r.got - 1], 10 + r.seek + r.got - 1);
        }
    }
    // The window cannot be read past its end even when the inner file goes on.
    window.Seek(18, Kit::kSeekStart);
    uint8_t out[8] = {};
    EXPECT_EQ(window.Read(out, 8), 2);
    EXPECT_EQ(window.Read(out, 8), 0);
    // The reads delivered 2 and then 0 bytes, so the inner file rests at 10 + 20 = 30, the
    // window's end, with 10 bytes still after it.
    EXPECT_EQ(inner.GetPosition(), 30);

    try {
        // A size below -1 throws CException from the constructor. The message names the size and
        // the -1 bound.
        Kit::CInFile invalid(&inner, 0, -2);
        ADD_FAILURE() << "a window of size -2 was made";
    } catch (const Kit::CException& error) {
        EXPECT_STREQ(error.what(), "CInFile : Requested size is invalid (-2 < -1)");
    }
    // A size of -1 (a stream without a length) is an empty window.
    Kit::CInFile empty(&inner, 0, -1);
    EXPECT_EQ(empty.Read(out, 4), 0);
}

// The base folder is put in front of relative names, and both slashes and backslashes separate
// folders, so all three spellings reach one file. A missing file, a folder and an empty name fail.
// GetFileName keeps the name as passed, not the resolved path.
TEST(KitFile, OpensWithSlashesAndReadsTheWholeFile)
{
    sTempFolder folder;
    const std::vector<uint8_t> bytes = countingBytes(300);
    folder.write("effects/sub/fx.bin", bytes);
    Kit::CFileSystem& files = Kit::GetFileSystem();
    files.SetBaseFolder(folder.path.string());
    const struct {
        const char* path;
        bool opens;
    } cases[] = {
        {"effects\\sub\\fx.bin", true}, {"effects/sub\\fx.bin", true},
        {"effects/sub/fx.bin", true},   {"effects\\sub\\none.bin", false},
        {"effects\\sub", false},        {"", false},
    };
    for (const auto& c : cases) {
        Kit::CFile file;
        EXPECT_EQ(file.Open(c.path), c.opens) << c.path;
        EXPECT_EQ(file.IsOpen(), c.opens) << c.path;
        // A failed open leaves a closed file whose reads deliver 0 and whose name is empty.
        if (!c.opens) {
            uint8_t out[4];
            EXPECT_EQ(file.Read(out, 4), 0);
            EXPECT_EQ(file.GetFileName(), "");
            continue;
        }
        EXPECT_EQ(file.GetFileName(), c.path);
        EXPECT_EQ(file.GetLength(), 300);
        std::vector<uint8_t> back(400);
        EXPECT_EQ(file.Read(back.data(), 400), 300);
        back.resize(300);
        EXPECT_EQ(back, bytes);
        // This file's Seek gives back 0 rather than the position, so the position is checked
        // through GetPosition. 300 - 20 gives 280, and 500 clamps to the length 300.
        EXPECT_EQ(file.Seek(-20, Kit::kSeekCurrent), 0);
        EXPECT_EQ(file.GetPosition(), 280);
        EXPECT_EQ(file.Seek(500, Kit::kSeekStart), 0);
        EXPECT_EQ(file.GetPosition(), 300);
        // A file opened by name takes no writes, and once it is closed every read delivers 0.
        EXPECT_EQ(file.Write("x", 1), 0);
        file.Close();
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.Read(back.data(), 1), 0);
    }
    // Without a base folder the path is taken as it is.
    files.SetBaseFolder("");
    Kit::CFile direct;
    // With the base folder emptied, an absolute path opens as given.
    EXPECT_TRUE(direct.Open((folder.path / "effects/sub/fx.bin").string().c_str()));
    // With the file system disabled, even an existing file fails to open. It is enabled again
    // because GetFileSystem hands out one shared object that other tests use.
    files.SetEnabled(false);
    Kit::CFile disabled;
    EXPECT_FALSE(disabled.Open((folder.path / "effects/sub/fx.bin").string().c_str()));
    files.SetEnabled(true);
    Kit::CFile none;
    // A null name fails rather than throwing.
    EXPECT_FALSE(none.Open(nullptr));
}

TEST(KitFile, AMissingFileLeavesOneLineInTheLog)
{
    // The one line quotes the name exactly as passed, backslashes included.
    sLogLines log;
    Kit::CFile file;
    EXPECT_FALSE(file.Open("no\\such\\file.blaze"));
    EXPECT_FALSE(file.IsOpen());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "CFile::Open(...) : Unable to open file 'no\\such\\file.blaze'");
}

// The archive's layout: 4 bytes each for the dword and the float, 1 for the byte, then 3 prefix
// bytes plus 300 for the long string and a single length byte for the empty one, 313 in all.
TEST(KitArchive, WritesThroughAFileAndReadsBack)
{
    Kit::CMemoryFile file;
    {
        // Inside its own block, the writing archive is done before the file is rewound and read.
        Kit::CArchive out(file);
        out.WriteDword(0x01020304);
        out.WriteFloat(1.5f);
        out.WriteByte(7);
        out.WriteString(std::string(300, 'k'));
        out.WriteString("");
        EXPECT_EQ(out.GetPosition(), 4u + 4 + 1 + 303 + 1);
    }
    // A first byte of 4 shows that the dword is stored low byte first.
    EXPECT_EQ(file.GetData()[0], 4);
    file.Seek(0, Kit::kSeekStart);
    Kit::CArchive in(file);
    EXPECT_EQ(in.GetRemaining(), 313u);
    EXPECT_EQ(in.ReadDword(), 0x01020304u);
    EXPECT_EQ(in.ReadFloat(), 1.5f);
    // The byte 7 written above reads back as true.
    EXPECT_TRUE(in.ReadBool());
    EXPECT_EQ(in.ReadString(), std::string(300, 'k'));
    EXPECT_EQ(in.ReadString(), "");
    EXPECT_EQ(in.GetRemaining(), 0u);

    // A file that takes nothing fails the write with the counts.
    const uint8_t block[4] = {};
    // A memory file over a caller's block takes nothing, so the archive's 4-byte write throws with
    // the counts asked and written.
    Kit::CMemoryFile readOnly(block, 4);
    Kit::CArchive refused(readOnly);
    try {
        refused.WriteDword(1);
        ADD_FAILURE() << "a write to a read-only file passed";
    } catch (const Kit::CException& error) {
        EXPECT_STREQ(error.what(), "Archive serialization error: Cannot write 4 bytes, 0 writed");
    }
}

// The sink gets each line bare, and the file gets the same text after an 11-character "[hh:mm:ss]
// " stamp. Each Indent adds four spaces, and a message with newlines gives one line per piece,
// with the trailing newline adding none. The third Unindent stays at 0, and a disabled log writes
// nowhere.
TEST(KitLog, LinesAreIndentedAndStampedInTheFile)
{
    sTempFolder folder;
    const auto path = (folder.path / "kit.log").string();
    sLogLines log;
    Kit::CLog& kitLog = Kit::GetLog();
    ASSERT_TRUE(kitLog.SetFile(path, true));
    kitLog.Printf("top %d", 1);
    kitLog.Indent();
    kitLog.Printf("inner");
    kitLog.Indent();
    kitLog.Printf("two\nlines\n");
    kitLog.Unindent();
    kitLog.Unindent();
    kitLog.Unindent();
    EXPECT_EQ(kitLog.GetIndent(), 0);
    kitLog.SetDisabled(true);
    kitLog.Printf("not written");
    kitLog.SetDisabled(false);
    kitLog.SetFile("", false);

    const std::vector<std::string> expected = {"top 1", "    inner", "        two",
                                               "        lines"};
    EXPECT_EQ(log.lines, expected);
    std::ifstream in(path);
    std::vector<std::string> fileLines;
    for (std::string line; std::getline(in, line);)
        fileLines.push_back(line);
    ASSERT_EQ(fileLines.size(), expected.size());
    // The pattern allows hours up to 29, so it checks the stamp's shape rather than a real time.
    const std::regex stamp(R"(\[[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\] )");
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(std::regex_match(fileLines[i].substr(0, 11), stamp)) << fileLines[i];
        EXPECT_EQ(fileLines[i].substr(11), expected[i]);
    }
}

// The log and its buffer are shared and may already have grown in earlier tests, so only a lower
// bound is checked.
TEST(KitLog, TheBufferDoublesUntilAMessageFits)
{
    sLogLines log;
    Kit::CLog& kitLog = Kit::GetLog();
    const int first = kitLog.GetBufferSize();
    EXPECT_GE(first, Kit::CLog::kFirstBufferSize);
    // A message of exactly the room a buffer leaves fits; one more character
    // doubles it.
    const std::string fits(size_t(first - 3), 'a');
    kitLog.Printf("%s", fits.c_str());
    EXPECT_EQ(kitLog.GetBufferSize(), first);
    // 3 × first characters don't fit in 2 × first, so the buffer doubles twice, to 4 × first.
    const std::string longer(size_t(first * 3), 'b');
    kitLog.Printf("%s", longer.c_str());
    EXPECT_EQ(kitLog.GetBufferSize(), first * 4);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], fits);
    EXPECT_EQ(log.lines[1], longer);
}
