// Fuzz target: the enciphered-file reader. The input is a file's whole content,
// read through the layer from memory and from disk, whole, in uneven pieces
// and from positions inside; every way must give what deciphering the bytes
// by hand gives. Enciphering that content again into a new file must give a
// tagged file that deciphers to it (for an enciphered input: the input itself).
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorld.h"

#include "file/CryptFile.h"
#include "file/MemoryFile.h"
#include "file/RealFile.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

// Deciphering XORs each content byte with this key, cycling every four bytes and counting from the
// first byte after the tag.
constexpr std::array<uint8_t, 4> kCipherKey = {0x5A, 0xC3, 0x96, 0x2D};
constexpr size_t kTagSize = 4;

// True only when the input starts with the whole four-byte tag; an input shorter than the tag
// never matches.
bool hasTag(const std::string& bytes)
{
    return bytes.compare(0, kTagSize, "SECF") == 0;
}

// What the layer must deliver for a file holding these bytes.
std::string contentOf(const std::string& bytes)
{
    // Bytes without the tag are the content as they stand.
    if (!hasTag(bytes))
        return bytes;
    std::string content = bytes.substr(kTagSize);
    // The index restarts at zero after the tag, so content byte 5 is XORed with kCipherKey[1].
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(static_cast<uint8_t>(content[i]) ^ kCipherKey[i % 4]);
    return content;
}

// Reads until a read returns fewer bytes than asked, cycling through the piece sizes from the
// seed's place, so each seed cuts the same file at other boundaries.
std::string readInPieces(iFile& file, size_t seed)
{
    static constexpr int pieces[] = {1, 3, 4, 7, 64, 1000, 70000};
    std::string out;
    // Sized for the largest piece, 70000 bytes.
    std::vector<char> buffer(70000);
    for (size_t k = seed;; ++k) {
        const int want = pieces[k % std::size(pieces)];
        const int got = file.read(buffer.data(), want);
        // A count below zero or above the request ends the read and appends a marker to what was
        // read.
        if (got < 0 || got > want)
            return out + "<bad count>";
        out.append(buffer.data(), static_cast<size_t>(got));
        // A short read is taken as the end; if a read fills its request exactly at the end, the
        // next read returns 0.
        if (got < want)
            return out;
    }
}

using tOpen = std::function<std::unique_ptr<iFile>()>;

// Each pass opens the file again, so no pass starts from a position another pass left behind.
void checkReads(const std::string& where, const tOpen& open, const std::string& bytes)
{
    const std::string expected = contentOf(bytes);
    const size_t tag = hasTag(bytes) ? kTagSize : 0;
    {
        cCryptFile file(open());
        if (file.isEncrypted() != hasTag(bytes))
            fuzz::fail(where + ": the tag is misjudged");
        if (file.getSize() != static_cast<int>(expected.size()))
            fuzz::fail(where + ": the size is " + std::to_string(file.getSize()) + ", not " +
                       std::to_string(expected.size()));
        const std::vector<uint8_t> whole = readWholeFile(file, where);
        if (std::string(whole.begin(), whole.end()) != expected)
            fuzz::fail(where + ": a whole read differs from the content");
    }
    // Seeds 0 to 2 give three different splits of the same content.
    for (size_t seed = 0; seed < 3; ++seed) {
        cCryptFile file(open());
        if (readInPieces(file, seed) != expected)
            fuzz::fail(where + ": a read in pieces differs from the content");
    }
    // Positions count the tag; a position inside the tag reads from the start.
    const size_t starts[] = {0, 1, tag, tag + 1, tag + 3, bytes.size() / 2, bytes.size()};
    for (const size_t start : starts) {
        if (start > bytes.size())
            continue;
        cCryptFile file(open());
        file.seek(static_cast<int>(start), fileSeekSet);
        // For a tagged 10-byte file the starts are 0, 1, 4, 5, 7, 5 and 10, and starts 1 and 7
        // must read the content from offsets 0 and 3.
        const size_t from = start < tag ? 0 : start - tag;
        if (readInPieces(file, start) != expected.substr(from))
            fuzz::fail(where + ": a read from position " + std::to_string(start) +
                       " differs from the content");
    }
}

int fuzzCryptFile(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkReads(
        "memory file",
        [&bytes] {
            return std::make_unique<cMemoryFile>(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        },
        bytes);

    fuzz::cWorld world;
    // Without a ready world only the memory pass has run.
    if (!world.ready())
        return 0;
    const std::string path = world.userFolder() + "input.bin";
    fuzz::cWorld::writeFile(path, bytes);
    checkReads(
        "disk file",
        [&path] { return std::make_unique<cRealFile>(path, fileAccessRead, fileOpenExisting); },
        bytes);

    const std::string content = contentOf(bytes);
    const std::string copyPath = world.userFolder() + "copy.bin";
    {
        // fileCreateAlways gives a fresh file, so the copy holds only what this loop writes.
        cCryptFile copy(std::make_unique<cRealFile>(copyPath, fileAccessRead | fileAccessWrite,
                                                    fileCreateAlways));
        size_t done = 0;
        for (size_t k = 0; done < content.size(); ++k) {
            // Pieces run 1, 2, 4 up to 65536 bytes and repeat every 17 writes, each cut to what
            // remains.
            const size_t piece = std::min(content.size() - done, size_t{1} << (k % 17));
            if (copy.write(content.data() + done, static_cast<int>(piece)) !=
                static_cast<int>(piece))
                fuzz::fail("a write through the layer was cut short");
            done += piece;
        }
    }
    const std::string written = fuzz::cWorld::readFile(copyPath);
    // Empty content must leave the copy empty, with no tag; other content must be tagged and
    // decipher back.
    if (content.empty() ? !written.empty() : !hasTag(written) || contentOf(written) != content)
        fuzz::fail("the enciphered copy does not decipher to the content");
    // Enciphering is the same XOR as deciphering, so for tagged input with content the copy must
    // equal the input byte for byte.
    if (hasTag(bytes) && !content.empty() && written != bytes)
        fuzz::fail("enciphering the content again does not give the input back");
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("crypt_file", fuzzCryptFile)
