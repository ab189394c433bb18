/*
 * Reads either a caller's block or a block of its own that grows as it is written. The position
 * stays within 0 .. length for reads and seeks, and writes push the length forward.
 */
#include "particles/KitMemoryFile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace BlazeParticles::Kit
{

namespace
{

// The first block a written file takes.
constexpr int kFirstCapacity = 128;

} // namespace

CMemoryFile::CMemoryFile() = default;

// A negative length counts as 0. The block is not owned, so it is never freed and Write refuses
// it.
CMemoryFile::CMemoryFile(const void* data, int length)
    : m_length(std::max(length, 0)), m_data(static_cast<unsigned char*>(const_cast<void*>(data))),
      m_ownsData(false)
{
}

CMemoryFile::~CMemoryFile()
{
    if (m_ownsData)
        std::free(m_data);
}

int CMemoryFile::Read(void* buffer, int bytes)
{
    // A negative count gives a negative n, and so 0 bytes.
    const int n = std::min(m_length - m_position, bytes);
    if (n <= 0)
        return 0;
    std::memcpy(buffer, m_data + m_position, size_t(n));
    m_position += n;
    return n;
}

int CMemoryFile::Write(const void* buffer, int bytes)
{
    if (!m_ownsData || bytes <= 0)
        return 0;
    // The end is taken in 64 bits so that position plus count cannot overflow an int.
    const int64_t end = int64_t(m_position) + bytes;
    if (end > INT_MAX)
        return 0;
    if (end > m_capacity) {
        // Example: the first write of 200 bytes grows the capacity from 0 to 128 and then to 256.
        int64_t capacity = m_capacity == 0 ? kFirstCapacity : m_capacity;
        while (capacity < end)
            capacity *= 2;
        // The last doubling may pass 2 GB; the block stops there.
        capacity = std::min<int64_t>(capacity, INT_MAX);
        auto* grown = static_cast<unsigned char*>(std::realloc(m_data, size_t(capacity)));
        if (grown == nullptr)
            return 0;
        m_data = grown;
        m_capacity = int(capacity);
    }
    // Writing before the end overwrites bytes there; the length grows only past its old value.
    std::memcpy(m_data + m_position, buffer, size_t(bytes));
    m_position = int(end);
    m_length = std::max(m_length, m_position);
    return bytes;
}

int CMemoryFile::Seek(int offset, int origin)
{
    int64_t target;
    switch (origin) {
    case kSeekStart:
        target = offset;
        break;
    case kSeekCurrent:
        target = int64_t(m_position) + offset;
        break;
    case kSeekEnd:
        target = m_length;
        break;
    default:
        return -1;
    }
    // The target is clamped to the file: seeking to -5 gives 0, and seeking past the end gives the
    // length. A seek never lengthens the file.
    m_position = int(std::clamp<int64_t>(target, 0, m_length));
    return m_position;
}

} // namespace BlazeParticles::Kit
