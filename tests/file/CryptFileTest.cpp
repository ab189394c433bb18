// The enciphered-file layer: exact bytes on disk, reading from any position,
// plain files passing through, and large or piecemeal writes giving the same
// bytes as one write.
#include "file/CryptFile.h"
#include "file/RealFile.h"
#include "support/file/FileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

using namespace Engine;
using fileTest::readBytes;
using fileTest::writeBytes;

namespace
{

// The key is part of the save format: changing it makes every existing save
// unreadable, so the test holds its own copy.
constexpr std::array<uint8_t, 4> savedKey = {0x5A, 0xC3, 0x96, 0x2D};

// Builds the expected disk bytes: the four-byte "SECF" tag, then each content byte XORed with
// savedKey[i % 4]. The index counts from the first content byte, not from the file start, so 'a'
// (0x61) at content 0 becomes 0x61 ^ 0x5A = 0x3B.
std::string encipherByHand(const std::string& content)
{
    std::string bytes = "SECF";
    for (size_t i = 0; i < content.size(); ++i)
        bytes += static_cast<char>(static_cast<uint8_t>(content[i]) ^ savedKey[i % 4]);
    return bytes;
}

std::unique_ptr<cCryptFile> openLayer(const std::string& path, int disposition)
{
    // The disposition chooses between starting a new file (fileCreateAlways) and opening the
    // existing one (fileOpenExisting). Both open for reading and writing, so one helper serves
    // every test.
    return std::make_unique<cCryptFile>(
        std::make_unique<cRealFile>(path, fileAccessRead | fileAccessWrite, disposition));
}

std::string patternOf(size_t size)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return text;
}

class CryptFile : public ::testing::Test
{
  protected:
    fileTest::cTempFolder folder;
    std::string path = folder.path() + "/save.bin";
};

} // namespace

TEST_F(CryptFile, EmptyFileIsWrittenEncipheredAndReadsBack)
{
    // The cases cover ordinary text, a single byte, a zero and a 0xff byte, and 70001 bytes.
    const std::vector<std::string> contents = {"abcde", "x", std::string("\0\xff\x10", 3),
                                               patternOf(70001) /* spans several blocks */};
    for (const std::string& content : contents) {
        SCOPED_TRACE(content.size());
        {
            auto file = openLayer(path, fileCreateAlways);
            EXPECT_EQ(file->write(content.data(), static_cast<int>(content.size())),
                      static_cast<int>(content.size()));
        }
        // Reading back happens through a fresh layer, which has to detect the tag itself.
        EXPECT_EQ(readBytes(path), encipherByHand(content));

        auto file = openLayer(path, fileOpenExisting);
        EXPECT_TRUE(file->isEncrypted());
        // The reported size excludes the four tag bytes.
        EXPECT_EQ(file->getSize(), static_cast<int>(content.size()));
        EXPECT_EQ(fileTest::readAll(*file), content);
    }
}

TEST_F(CryptFile, FiveBytesBecomeTagAndKeyedBytes)
{
    {
        auto file = openLayer(path, fileCreateAlways);
        file->write("\x61\x62\x63\x64\x65", 5);
    }
    const std::string bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 9u);
    EXPECT_EQ(bytes.substr(0, 4), "SECF");
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<uint8_t>(bytes[4 + i]), (0x61 + i) ^ savedKey[i % 4]) << i;
}

TEST_F(CryptFile, ReadingFromAPositionUsesThatPositionsKeyByte)
{
    const std::string content = "0123456789abcdef";
    writeBytes(path, encipherByHand(content));
    struct sCase {
        int position;
        std::string expected;
    };
    // Positions count the tag; a position inside the tag reads from the
    // first content byte.
    const std::vector<sCase> cases = {{0, content},
                                      {2, content},
                                      {4, content},
                                      {6, content.substr(2)},
                                      {7, content.substr(3)},
                                      {19, content.substr(15)},
                                      {20, ""}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.position);
        auto file = openLayer(path, fileOpenExisting);
        file->seek(c.position, fileSeekSet);
        EXPECT_EQ(fileTest::readAll(*file), c.expected);
    }
}

TEST_F(CryptFile, WritingInsideAnEncipheredFileKeysByPosition)
{
    writeBytes(path, encipherByHand("0123456789"));
    {
        auto file = openLayer(path, fileOpenExisting);
        // Content bytes 5 and 6 are keyed with savedKey[1] and savedKey[2], the same as if they
        // had been written in one pass from the start.
        file->seek(9, fileSeekSet); // content byte 5
        EXPECT_EQ(file->write("XY", 2), 2);
        file->seek(1, fileSeekSet); // inside the tag: lands on content byte 0
        EXPECT_EQ(file->write("A", 1), 1);
    }
    EXPECT_EQ(readBytes(path), encipherByHand("A1234XY789"));
}

TEST_F(CryptFile, PiecemealWritesGiveTheBytesOfOneWrite)
{
    const std::string content = patternOf(1000);
    {
        auto file = openLayer(path, fileCreateAlways);
        size_t done = 0;
        // Chunk sizes cycle 1, 2, …, 13, 1, … (91 bytes a cycle). Most chunks start at a position
        // whose key index is not 0, which checks that the key index follows the position, not the
        // chunk start.
        for (size_t step = 1; done < content.size(); step = step % 13 + 1) {
            const size_t n = std::min(step, content.size() - done);
            ASSERT_EQ(file->write(content.data() + done, static_cast<int>(n)), static_cast<int>(n));
            done += n;
        }
    }
    EXPECT_EQ(readBytes(path), encipherByHand(content));
}

TEST_F(CryptFile, PlainFilesPassThroughUnchanged)
{
    writeBytes(path, "0123456789");
    {
        auto file = openLayer(path, fileOpenExisting);
        EXPECT_FALSE(file->isEncrypted());
        EXPECT_EQ(file->getSize(), 10);
        EXPECT_EQ(fileTest::readAll(*file), "0123456789");
        // A file without the tag stays plain when written, so the appended "ab" lands on disk as
        // it is.
        EXPECT_EQ(file->write("ab", 2), 2);
    }
    EXPECT_EQ(readBytes(path), "0123456789ab");
}

TEST_F(CryptFile, ShortFileIsPlainAndTheTestKeepsThePosition)
{
    // Three bytes are shorter than the four-byte tag, so the file counts as plain.
    writeBytes(path, "SEC");
    auto file = openLayer(path, fileOpenExisting);
    file->seek(2, fileSeekSet);
    EXPECT_FALSE(file->isEncrypted());
    // Checking for the tag must restore the caller's position, here 2, which leaves only "C" to
    // read.
    EXPECT_EQ(file->getPosition(), 2);
    EXPECT_EQ(fileTest::readAll(*file), "C");
}

TEST_F(CryptFile, WithoutAWrappedFileEverythingIsZero)
{
    // With no wrapped file, every call returns 0 or false instead of failing, and close is still
    // allowed.
    cCryptFile file(nullptr);
    char byte = 0;
    EXPECT_EQ(file.getSize(), 0);
    EXPECT_EQ(file.read(&byte, 1), 0);
    EXPECT_EQ(file.write("a", 1), 0);
    EXPECT_EQ(file.seek(3, fileSeekSet), 0);
    EXPECT_FALSE(file.isEncrypted());
    file.close();
}
