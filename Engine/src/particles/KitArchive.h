// The kit's serialisation archive over bytes in memory: the primitives of the
// effect files (little-endian dwords and floats, one-byte booleans, strings
// with a 1-, 3- or 7-byte length prefix). Reading is bounded by the bytes
// present: a short read throws CException with the counts asked and
// delivered, and every count a record announces is checked against what is
// left before anything is allocated for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace BlazeParticles::Kit
{

// The archive's own failure (a short read or write).
class CException : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// Names, layer names and file names are short; longer strings are damage.
constexpr uint32_t kMaxStringLength = 4096;

class CArchive
{
  public:
    CArchive(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // Copies exactly bytes bytes or throws.
    void Read(void* buffer, size_t bytes);
    uint32_t ReadDword();
    int32_t ReadInt() { return static_cast<int32_t>(ReadDword()); }
    float ReadFloat();
    bool ReadBool();
    uint8_t ReadByte();
    // Strings longer than maxLength are refused (CException).
    std::string ReadString(uint32_t maxLength = kMaxStringLength);
    // A view of the next bytes, which are then consumed.
    const uint8_t* ReadBlock(size_t bytes);

    // A count read from the file, of records of at least minBytes each: the
    // records must fit in what is left, or CException names what.
    uint32_t ReadCount(size_t minBytes, const char* what);

    size_t GetPosition() const { return m_position; }
    size_t GetRemaining() const { return m_size - m_position; }

  private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// The writing half, into a growing block (tests and the content tool's
// counterpart; the game writes no effect files).
class CArchiveWriter
{
  public:
    void Write(const void* buffer, size_t bytes);
    void WriteDword(uint32_t value);
    void WriteFloat(float value);
    void WriteByte(uint8_t value);
    void WriteString(const std::string& text);
    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }

  private:
    std::vector<uint8_t> m_bytes;
};

} // namespace BlazeParticles::Kit
