#include "particles/KitArchive.h"

#include <cstdio>
#include <cstring>

namespace BlazeParticles::Kit
{

namespace
{

[[noreturn]] void throwShortRead(size_t asked, size_t delivered)
{
    char text[128];
    std::snprintf(text, sizeof text,
                  "Archive serialization error: Cannot read %zu bytes, %zu readed", asked,
                  delivered);
    throw CException(text);
}

} // namespace

void CArchive::Read(void* buffer, size_t bytes)
{
    const size_t available = GetRemaining();
    if (bytes > available) {
        if (available > 0)
            std::memcpy(buffer, m_data + m_position, available);
        m_position = m_size;
        throwShortRead(bytes, available);
    }
    if (bytes > 0)
        std::memcpy(buffer, m_data + m_position, bytes);
    m_position += bytes;
}

const uint8_t* CArchive::ReadBlock(size_t bytes)
{
    const size_t available = GetRemaining();
    if (bytes > available) {
        m_position = m_size;
        throwShortRead(bytes, available);
    }
    const uint8_t* block = m_data + m_position;
    m_position += bytes;
    return block;
}

uint32_t CArchive::ReadDword()
{
    uint8_t bytes[4];
    Read(bytes, 4);
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

float CArchive::ReadFloat()
{
    const uint32_t bits = ReadDword();
    float value;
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
    const uint8_t* bytes = ReadBlock(length);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

uint32_t CArchive::ReadCount(size_t minBytes, const char* what)
{
    const uint32_t count = ReadDword();
    if (uint64_t(count) * uint64_t(minBytes) > uint64_t(GetRemaining())) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Archive serialization error: %u %s announced, %zu bytes left", count, what,
                      GetRemaining());
        throw CException(text);
    }
    return count;
}

void CArchiveWriter::Write(const void* buffer, size_t bytes)
{
    const auto* begin = static_cast<const uint8_t*>(buffer);
    m_bytes.insert(m_bytes.end(), begin, begin + bytes);
}

void CArchiveWriter::WriteDword(uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                              uint8_t(value >> 24)};
    Write(bytes, 4);
}

void CArchiveWriter::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    WriteDword(bits);
}

void CArchiveWriter::WriteByte(uint8_t value)
{
    Write(&value, 1);
}

void CArchiveWriter::WriteString(const std::string& text)
{
    const size_t n = text.size();
    if (n < 255) {
        WriteByte(uint8_t(n));
    } else if (n < 65534) {
        WriteByte(0xFF);
        WriteByte(uint8_t(n));
        WriteByte(uint8_t(n >> 8));
    } else {
        WriteByte(0xFF);
        WriteByte(0xFF);
        WriteByte(0xFF);
        WriteDword(uint32_t(n));
    }
    Write(text.data(), n);
}

} // namespace BlazeParticles::Kit
