// The pack builder: a folder becomes a zip that minizip lists in byte order,
// with every file's bytes, a fixed date and no hidden names; the same folder
// always gives the same bytes.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#include <fstream>

#if defined(ZD_HAVE_TOOLS)

namespace
{

using namespace contenttest;

// Creates missing parent folders first, then writes in binary mode so the zero bytes and 0xff in
// the test data land unchanged.
void put(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

class PackBuilder : public testing::Test
{
  protected:
    // The source mixes nested, empty, large and binary files with three hidden names that must all
    // be left out: a dotfile, a top-level dot folder and a nested dot folder.
    void SetUp() override
    {
        put(source.path() / "sys" / "constants.xml", "<constants/>");
        put(source.path() / "b.txt", "bee");
        put(source.path() / "a" / "nested" / "deep.bin", std::string("\0\1\2\3\xff", 5));
        put(source.path() / "empty.dat", "");
        // 200000 identical bytes compress to very little, which the size check in the first test
        // relies on.
        put(source.path() / "big.txt", std::string(200000, 'z'));
        put(source.path() / ".hidden", "no");
        put(source.path() / ".git" / "config", "no");
        put(source.path() / "a" / ".cache" / "x", "no");
    }
    TempDir source;
    TempDir out;
};

TEST_F(PackBuilder, ListsEveryVisibleFileInByteOrder)
{
    const auto pack = out.path() / "data.pack";
    ASSERT_EQ(runProgram(zdtest::packbuilderProgram(), {source.path().string(), pack.string()}), 0);
    const auto entries = readZip(pack);
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name);
    // The expected order is plain byte order of the full relative paths, so "a/nested/deep.bin"
    // comes before "b.txt".
    EXPECT_EQ(names, (std::vector<std::string>{"a/nested/deep.bin", "b.txt", "big.txt", "empty.dat",
                                               "sys/constants.xml"}));
    for (const auto& e : entries) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.data, readBytes(source.path() / e.name));
        EXPECT_EQ(e.dosDate, entries.front().dosDate) << "every entry carries the same fixed date";
    }
    // A pack under 20000 bytes is only possible if big.txt was stored compressed.
    EXPECT_LT(std::filesystem::file_size(pack), 200000u / 10) << "entries are compressed";
    // After a successful run, no .part file may remain beside the pack.
    EXPECT_FALSE(std::filesystem::exists(pack.string() + ".part"));
}

TEST_F(PackBuilder, SameFolderGivesSameBytes)
{
    const auto first = out.path() / "1.pack";
    const auto second = out.path() / "2.pack";
    ASSERT_EQ(runProgram(zdtest::packbuilderProgram(), {source.path().string(), first.string()}),
              0);
    // Setting b.txt's modification time two days back between the runs shows whether file times
    // reach the pack.
    std::filesystem::last_write_time(source.path() / "b.txt",
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(48));
    ASSERT_EQ(runProgram(zdtest::packbuilderProgram(), {source.path().string(), second.string()}),
              0);
    EXPECT_EQ(readBytes(first), readBytes(second));
}

TEST_F(PackBuilder, MissingFolderFailsWithoutAPack)
{
    const auto pack = out.path() / "x.pack";
    EXPECT_NE(runProgram(zdtest::packbuilderProgram(),
                         {(source.path() / "absent").string(), pack.string()}),
              0);
    // A run that exits with an error must leave no pack at the output path.
    EXPECT_FALSE(std::filesystem::exists(pack));
    EXPECT_NE(runProgram(zdtest::packbuilderProgram(), {source.path().string()}), 0);
}

TEST(LanguagePacks, RussianPackHoldsTheStringTable)
{
    const auto pack = std::filesystem::path(zdtest::builtDataDir()) / "lang" / "ru.pack";
    const auto entries = readZip(pack);
    // The Russian pack must hold the string table and nothing else.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "sys/strings.xml");
    const auto table = parseXml(entries[0].data);
    EXPECT_GT(table->children.size(), 10u);
}

} // namespace

#endif
