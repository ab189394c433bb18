/*
 * Implements the archive over a CAbstractFile. Every typed read goes through Read, which asks the
 * file for no more than what is left, counts what it gets and throws CException when a read comes
 * up short. Need and ReadCount reject sizes too large for the bytes that are left before anything
 * is allocated. Every typed write goes through Write. Dwords are little-endian, and
 * encodeStringPrefix writes the length prefix that ReadString decodes. CArchiveWriter's sink adds
 * each write to the end of a byte vector.
 */
#include "particles/KitArchive.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace BlazeParticles::Kit
{

namespace
{

// A short read or write: the counts asked and transferred.
[[noreturn]] void throwShort(const char* verb, const char* past, size_t asked, size_t done)
{
    char text[128];
    std::snprintf(text, sizeof text, "Archive serialization error: Cannot %s %zu bytes, %zu %s",
                  verb, asked, done, past);
    throw CException(text);
}

[[noreturn]] void throwShortRead(size_t asked, size_t delivered)
{
    throwShort("read", "readed", asked, delivered);
}

[[noreturn]] void throwShortWrite(size_t asked, size_t written)
{
    throwShort("write", "writed", asked, written);
}

void putDword(uint32_t value, uint8_t* bytes)
{
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
    bytes[2] = uint8_t(value >> 16);
    bytes[3] = uint8_t(value >> 24);
}

// The length prefix of a string of n bytes, written into prefix; returns
// its size (1, 3 or 7).
size_t encodeStringPrefix(size_t n, uint8_t prefix[7])
{
    // Lengths of 255 and up need the 0xFF escape; lengths of 65534 and up also fill the next two
    // bytes with 0xFF, which makes ReadString read a dword. For example, 300 is written as FF 2C
    // 01.
    if (n < 255) {
        prefix[0] = uint8_t(n);
        return 1;
    }
    prefix[0] = 0xFF;
    if (n < 65534) {
        prefix[1] = uint8_t(n);
        prefix[2] = uint8_t(n >> 8);
        return 3;
    }
    prefix[1] = 0xFF;
    prefix[2] = 0xFF;
    putDword(uint32_t(n), prefix + 3);
    return 7;
}

} // namespace

CArchive::CArchive(CAbstractFile& file) : m_file(&file)
{
    // Set once, when the archive is built; a negative difference, such as a length of -1 from a
    // failing stream, gives zero bytes to read.
    m_available = size_t(std::max(file.GetLength() - file.GetPosition(), 0));
}

CArchive::CArchive(const uint8_t* data, size_t size)
{
    // The memory file takes an int length, so any bytes past INT_MAX cannot be read.
    m_block.emplace(data, int(std::min<size_t>(size, INT_MAX)));
    m_file = &*m_block;
    m_available = size_t(m_block->GetLength());
}

void CArchive::Read(void* buffer, size_t bytes)
{
    // Asks for no more than is left, and counts a negative result from the file as zero. With 2
    // bytes left, a 4-byte read gets 2 bytes and then throws, reporting 4 asked and 2 delivered.
    const size_t wanted = std::min(bytes, GetRemaining());
    const int got = wanted > 0 ? std::max(m_file->Read(buffer, int(wanted)), 0) : 0;
    m_consumed += size_t(got);
    if (size_t(got) != bytes) {
        // Nothing after a short read is trusted.
        m_consumed = std::max(m_consumed, m_available);
        throwShortRead(bytes, size_t(got));
    }
}

void CArchive::Need(size_t bytes)
{
    // Checked before callers allocate, so a large length taken from damaged data throws instead of
    // resizing a buffer.
    if (bytes > GetRemaining()) {
        const size_t available = GetRemaining();
        m_consumed = m_available;
        throwShortRead(bytes, available);
    }
}

void CArchive::ReadBytes(std::vector<uint8_t>& out, size_t bytes)
{
    Need(bytes);
    out.resize(bytes);
    if (bytes > 0)
        Read(out.data(), bytes);
}

void CArchive::Skip(size_t bytes)
{
    Need(bytes);
    // The file is moved only after Need has checked the bytes are there, and the count is kept in
    // step with it.
    m_file->Skip(int(bytes));
    m_consumed += bytes;
}

uint32_t CArchive::ReadDword()
{
    uint8_t bytes[4];
    Read(bytes, 4);
    // Bytes 01 02 03 04 give 0x04030201.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

float CArchive::ReadFloat()
{
    const uint32_t bits = ReadDword();
    float value;
    // Copies the bits unchanged, so NaN payloads and -0 come through as written.
    std::memcpy(&value, &bits, 4);
    return value;
}

uint8_t CArchive::ReadByte()
{
    uint8_t value;
    Read(&value, 1);
    return value;
}

bool CArchive::ReadBool()
{
    return ReadByte() != 0;
}

std::string CArchive::ReadString(uint32_t maxLength)
{
    uint32_t length = ReadByte();
    if (length == 0xFF) {
        uint8_t word[2];
        Read(word, 2);
        length = uint32_t(word[0]) | uint32_t(word[1]) << 8;
        // 0xFFFE or 0xFFFF in the 16-bit field means the real length follows as a dword.
        if (length >= 0xFFFE)
            length = ReadDword();
    }
    if (length == 0)
        return {};
    if (length > maxLength) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "Archive serialization error: string of %u bytes is longer than %u", length,
                      maxLength);
        throw CException(text);
    }
    // A length within maxLength can still be more than the file holds; it is refused here before
    // the string is allocated.
    Need(length);
    std::string text(length, '\0');
    Read(text.data(), length);
    return text;
}

uint32_t CArchive::ReadCount(size_t minBytes, const char* what)
{
    const uint32_t count = ReadDword();
    // The product is taken in 64 bits so a count such as 0x40000000 times 28 bytes cannot wrap
    // around to a small number.
    if (uint64_t(count) * uint64_t(minBytes) > uint64_t(GetRemaining())) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Archive serialization error: %u %s announced, %zu bytes left", count, what,
                      GetRemaining());
        throw CException(text);
    }
    return count;
}

void CArchive::Write(const void* buffer, size_t bytes)
{
    if (bytes == 0)
        return;
    // A block larger than INT_MAX is not passed to the file; zero is counted as written, so the
    // write throws.
    const int written =
        bytes <= size_t(INT_MAX) ? std::max(m_file->Write(buffer, int(bytes)), 0) : 0;
    m_consumed += size_t(written);
    if (size_t(written) != bytes)
        throwShortWrite(bytes, size_t(written));
}

void CArchive::WriteDword(uint32_t value)
{
    uint8_t bytes[4];
    putDword(value, bytes);
    Write(bytes, 4);
}

void CArchive::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    WriteDword(bits);
}

void CArchive::WriteByte(uint8_t value)
{
    Write(&value, 1);
}

void CArchive::WriteString(const std::string& text)
{
    uint8_t prefix[7];
    // An empty string writes only its one-byte zero prefix, since Write returns at once for zero
    // bytes.
    Write(prefix, encodeStringPrefix(text.size(), prefix));
    Write(text.data(), text.size());
}

int CArchiveWriter::sByteSink::Write(const void* buffer, int count)
{
    // Returns the full count, so the archive never sees a short write from this sink.
    if (count <= 0)
        return 0;
    const auto* begin = static_cast<const uint8_t*>(buffer);
    bytes.insert(bytes.end(), begin, begin + count);
    return count;
}

} // namespace BlazeParticles::Kit
