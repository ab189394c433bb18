// The enciphered-file layer; see CryptFile.h.
#include "file/CryptFile.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Engine
{
namespace
{

constexpr std::array<uint8_t, 4> cryptTag = {'S', 'E', 'C', 'F'};
constexpr int tagSize = static_cast<int>(cryptTag.size());
// Changing the key makes every existing save unreadable.
constexpr std::array<uint8_t, 4> cryptKey = {0x5A, 0xC3, 0x96, 0x2D};
// Large enough that a save takes a handful of system calls, small enough to
// keep on hand for the life of the file object.
constexpr int scratchLimit = 65536;

// The key repeats every four bytes, so eight bytes at a time take one word:
// the key laid out from the phase the first byte has, twice over.
void applyKey(uint8_t* bytes, int count, int64_t keyStart)
{
    std::array<uint8_t, 8> pattern{};
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = cryptKey[static_cast<size_t>((keyStart + static_cast<int64_t>(i)) % 4)];
    uint64_t key = 0;
    std::memcpy(&key, pattern.data(), sizeof key);
    int i = 0;
    // Four words per step let the compiler use its vector registers.
    for (; count - i >= 32; i += 32) {
        std::array<uint64_t, 4> words{};
        std::memcpy(words.data(), bytes + i, sizeof words);
        for (uint64_t& word : words)
            word ^= key;
        std::memcpy(bytes + i, words.data(), sizeof words);
    }
    for (; count - i >= 8; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, sizeof word);
        word ^= key;
        std::memcpy(bytes + i, &word, sizeof word);
    }
    for (; i < count; ++i)
        bytes[i] ^= pattern[static_cast<size_t>(i % 8)];
}

} // namespace

cCryptFile::cCryptFile(std::unique_ptr<iFile> file) : m_file(std::move(file)) {}

cCryptFile::~cCryptFile()
{
    close();
}

cCryptFile::eLayout cCryptFile::layout()
{
    if (m_layout != eLayout::unknown)
        return m_layout;
    const int here = m_file->getPosition();
    std::array<uint8_t, 4> head{};
    m_file->seek(0, fileSeekSet);
    const int got = readFully(head.data(), tagSize);
    m_file->seek(std::max(here, 0), fileSeekSet);
    if (got == tagSize && head == cryptTag)
        m_layout = eLayout::enciphered;
    else
        m_layout = m_file->getSize() == 0 ? eLayout::empty : eLayout::plain;
    return m_layout;
}

int cCryptFile::readFully(uint8_t* buffer, int count)
{
    int done = 0;
    while (done < count) {
        const int got = m_file->read(buffer + done, count - done);
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

int cCryptFile::getSize()
{
    if (!m_file)
        return 0;
    const int size = m_file->getSize();
    return layout() == eLayout::enciphered ? std::max(size - tagSize, 0) : size;
}

int cCryptFile::seek(int offset, int origin)
{
    return m_file ? m_file->seek(offset, origin) : 0;
}

int cCryptFile::getPosition()
{
    return m_file ? m_file->getPosition() : 0;
}

bool cCryptFile::isEncrypted()
{
    return m_file && layout() == eLayout::enciphered;
}

int cCryptFile::read(void* buffer, int count)
{
    if (!m_file || buffer == nullptr || count <= 0)
        return 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    if (layout() != eLayout::enciphered)
        return readFully(bytes, count);
    int position = m_file->getPosition();
    if (position < 0)
        return 0;
    // Reading from inside the tag starts with the first content byte.
    if (position < tagSize) {
        m_file->seek(tagSize, fileSeekSet);
        position = tagSize;
    }
    // Deciphering block by block, while each block is still in the cache,
    // rather than passing over the whole buffer a second time.
    int done = 0;
    while (done < count) {
        const int chunk = std::min(count - done, scratchLimit);
        const int got = readFully(bytes + done, chunk);
        applyKey(bytes + done, got, int64_t{position} - tagSize + done);
        done += got;
        if (got < chunk)
            break;
    }
    return done;
}

int cCryptFile::write(const void* buffer, int count)
{
    if (!m_file || buffer == nullptr || count <= 0)
        return 0;
    const eLayout current = layout();
    if (current == eLayout::plain)
        return m_file->write(buffer, count);
    const int position = m_file->getPosition();
    if (position < 0)
        return 0;
    if (current == eLayout::empty) {
        if (m_file->seek(0, fileSeekSet) != 0 || m_file->write(cryptTag.data(), tagSize) != tagSize)
            return 0;
        m_layout = eLayout::enciphered;
    }
    // Writing into the tag would destroy it; content always starts after it.
    const int start = std::max(position, tagSize);
    if (m_file->getPosition() != start)
        m_file->seek(start, fileSeekSet);

    m_scratch.resize(static_cast<size_t>(std::min(count, scratchLimit)));
    const auto* source = static_cast<const uint8_t*>(buffer);
    int done = 0;
    while (done < count) {
        const int chunk = std::min(count - done, scratchLimit);
        std::memcpy(m_scratch.data(), source + done, static_cast<size_t>(chunk));
        applyKey(m_scratch.data(), chunk, int64_t{start} - tagSize + done);
        const int put = m_file->write(m_scratch.data(), chunk);
        if (put > 0)
            done += put;
        if (put != chunk)
            break;
    }
    return done;
}

void cCryptFile::close()
{
    if (!m_file)
        return;
    m_file->close();
    m_file.reset();
}

} // namespace Engine
