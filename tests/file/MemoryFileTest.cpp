// The in-memory file: the seek and read table, and reading a file whose
// declared size does not match what it delivers.
#include "file/MemoryFile.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;

namespace
{

std::vector<uint8_t> hundredBytes()
{
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}

// A file that claims one size and delivers another, as a damaged pack entry
// can.
class cLyingFile : public iFile
{
  public:
    cLyingFile(int declared, int real) : m_declared(declared), m_left(real) {}
    int getSize() override { return m_declared; }
    int seek(int, int) override { return 0; }
    int read(void* buffer, int count) override
    {
        const int n = std::min(count, m_left);
        std::memset(buffer, 'z', static_cast<size_t>(n));
        m_left -= n;
        return n;
    }
    int write(const void*, int) override { return 0; }
    void close() override {}

  private:
    int m_declared;
    int m_left;
};

} // namespace

TEST(MemoryFile, SeekAndReadTable)
{
    cMemoryFile file(hundredBytes());
    struct sStep {
        int offset, origin;
        int result, position;
    };
    // Origin 2 adds the offset to the end, as for every other kind of file.
    const std::vector<sStep> steps = {
        {120, fileSeekSet, -1, 100}, {-10, fileSeekEnd, 0, 90},  {5, fileSeekCurrent, 0, 95},
        {10, fileSeekEnd, -1, 100},  {-5, fileSeekSet, -1, 100}, {0, fileSeekSet, 0, 0},
        {100, fileSeekSet, 0, 100},  {40, fileSeekSet, 0, 40},   {7, 42, 0, 40}};
    for (const sStep& step : steps) {
        SCOPED_TRACE(testing::Message() << step.offset << "," << step.origin);
        EXPECT_EQ(file.seek(step.offset, step.origin), step.result);
        EXPECT_EQ(file.getPosition(), step.position);
    }
    file.seek(90, fileSeekSet);
    uint8_t buffer[20] = {};
    EXPECT_EQ(file.read(buffer, 20), 10);
    EXPECT_EQ(buffer[0], 90);
    EXPECT_EQ(buffer[9], 99);
    EXPECT_EQ(file.read(buffer, 20), 0);
    EXPECT_EQ(file.getSize(), 100);
    EXPECT_EQ(file.write(buffer, 1), 0);
    file.close();
    EXPECT_EQ(file.getData()[42], 42);
}

TEST(MemoryFile, WithoutAFileManagerItIsEmpty)
{
    cMemoryFile file("sounds/missing.ogg");
    uint8_t byte = 0;
    EXPECT_EQ(file.getSize(), 0);
    EXPECT_EQ(file.read(&byte, 1), 0);
}

TEST(MemoryFile, WholeReadTrustsTheDataNotTheDeclaredSize)
{
    struct sCase {
        int declared, real;
        size_t expected;
    };
    const std::vector<sCase> cases = {
        {1000, 1000, 1000},
        {1000, 10, 10},                           // shorter than declared: what came
        {10, 1000, 10},                           // longer: never past the declared size
        {cMemoryFile::maxSize, 3000000, 3000000}, // a huge claim costs only the real data
        {cMemoryFile::maxSize + 1, 10, 0},        // over the limit: refused
        {-5, 10, 0}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.declared << "/" << c.real);
        cLyingFile file(c.declared, c.real);
        const std::vector<uint8_t> data = readWholeFile(file, "test");
        EXPECT_EQ(data.size(), c.expected);
        EXPECT_LE(data.capacity(), std::max<size_t>(2 * c.expected, 1024 * 1024));
    }
}
