// The decoder's stream functions over a file object.
#include "file/OggCallbacks.h"
#include "file/MemoryFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

using namespace Engine;

namespace
{

cMemoryFile thousandBytes()
{
    // A fresh file for each use, so every read starts at position 0 of 1000 bytes.
    return cMemoryFile(std::vector<uint8_t>(1000, 0x42));
}

} // namespace

// The callback returns whole items, capped by the file: 1000 bytes give 250 items of 4 and 333
// items of 3, the last byte being too few for an item; an item size of 0 gives 0.
TEST(OggCallbacks, ReadsWholeItemsOnly)
{
    std::vector<uint8_t> buffer(65536);
    struct sCase {
        size_t itemSize, itemCount, expected;
    };
    const std::vector<sCase> cases = {{1, 65536, 1000}, {4, 300, 250}, {3, 1000, 333}, {0, 10, 0}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.itemSize);
        cMemoryFile file = thousandBytes();
        EXPECT_EQ(oggReadCallback(buffer.data(), c.itemSize, c.itemCount, &file), c.expected);
    }
}

// Seek returns 0 on success and -1 on failure; tell gives the current position.
TEST(OggCallbacks, SeekAndTellAgreeWithTheFile)
{
    cMemoryFile file = thousandBytes();
    EXPECT_EQ(oggSeekCallback(&file, 0, SEEK_END), 0);
    EXPECT_EQ(oggTellCallback(&file), 1000);
    EXPECT_EQ(oggSeekCallback(&file, 100, SEEK_SET), 0);
    uint8_t buffer[10];
    oggReadCallback(buffer, 1, 10, &file);
    // The position, not the size: the decoder may ask at any time.
    EXPECT_EQ(oggTellCallback(&file), 110);
    EXPECT_EQ(oggSeekCallback(&file, -10, SEEK_CUR), 0);
    EXPECT_EQ(oggTellCallback(&file), 100);

    EXPECT_EQ(oggSeekCallback(&file, 5000, SEEK_SET), -1);
    EXPECT_EQ(oggSeekCallback(&file, 0, 7), -1);
    // An offset past the range of the file's int seek is refused, like 5000 bytes and origin 7.
    EXPECT_EQ(oggSeekCallback(&file, int64_t{INT_MAX} + 1, SEEK_SET), -1);
    // Close returns 0, and the file can still be asked its size afterwards.
    EXPECT_EQ(oggCloseCallback(&file), 0);
    EXPECT_EQ(file.getSize(), 1000);
}
