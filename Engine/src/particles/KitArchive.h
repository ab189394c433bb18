// The kit's serialisation archive over one of its files (KitFile.h): the
// primitives of the effect files (little-endian dwords and floats, one-byte
// booleans, strings with a 1-, 3- or 7-byte length prefix), read or written.
// Reading is bounded by the bytes the file holds: a short read throws
// CException with the counts asked and delivered, and every count a record
// announces is checked against what is left before anything is allocated
// for it.
#pragma once

#include "particles/KitException.h"
#include "particles/KitMemoryFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace BlazeParticles::Kit
{

// Names, layer names and file names are short; longer strings are damage.
constexpr uint32_t kMaxStringLength = 4096;

class CArchive
{
  public:
    // Reads or writes the file from its position on; the file must outlive
    // the archive and is not moved by anyone else meanwhile.
    explicit CArchive(CAbstractFile& file);
    // Reads the caller's block through a memory file of its own.
    CArchive(const uint8_t* data, size_t size);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    // Copies exactly bytes bytes or throws.
    void Read(void* buffer, size_t bytes);
    uint32_t ReadDword();
    int32_t ReadInt() { return static_cast<int32_t>(ReadDword()); }
    float ReadFloat();
    bool ReadBool();
    uint8_t ReadByte();
    // Strings longer than maxLength are refused (CException).
    std::string ReadString(uint32_t maxLength = kMaxStringLength);
    // The next bytes into out (resized to them).
    void ReadBytes(std::vector<uint8_t>& out, size_t bytes);
    // Passes over the next bytes, which must be there.
    void Skip(size_t bytes);

    // A count read from the file, of records of at least minBytes each: the
    // records must fit in what is left, or CException names what.
    uint32_t ReadCount(size_t minBytes, const char* what);

    // Writes exactly bytes bytes or throws.
    void Write(const void* buffer, size_t bytes);
    void WriteDword(uint32_t value);
    void WriteFloat(float value);
    void WriteByte(uint8_t value);
    void WriteString(const std::string& text);

    // Bytes consumed (read or written) since the archive began.
    size_t GetPosition() const { return m_consumed; }
    // What is left to read of the file.
    size_t GetRemaining() const { return m_consumed < m_available ? m_available - m_consumed : 0; }

  private:
    // Throws the short read when fewer bytes are left.
    void Need(size_t bytes);

    std::optional<CMemoryFile> m_block;
    CAbstractFile* m_file;
    // The file's bytes from the starting position on, when reading began.
    size_t m_available;
    size_t m_consumed = 0;
};

// An archive writing into a growing block kept as a byte vector (tests and
// the mesh writer, which hand the bytes on).
class CArchiveWriter
{
  public:
    CArchiveWriter() : m_archive(m_sink) {}
    void Write(const void* buffer, size_t bytes) { m_archive.Write(buffer, bytes); }
    void WriteDword(uint32_t value) { m_archive.WriteDword(value); }
    void WriteFloat(float value) { m_archive.WriteFloat(value); }
    void WriteByte(uint8_t value) { m_archive.WriteByte(value); }
    void WriteString(const std::string& text) { m_archive.WriteString(text); }
    const std::vector<uint8_t>& GetBytes() const { return m_sink.bytes; }

  private:
    // Appends what is written; reads nothing.
    struct sByteSink : CAbstractFile {
        int Read(void*, int) override { return 0; }
        int Write(const void* buffer, int count) override;
        int Seek(int, int) override { return -1; }
        int GetPosition() override { return int(bytes.size()); }
        int GetLength() override { return int(bytes.size()); }
        std::vector<uint8_t> bytes;
    };
    sByteSink m_sink;
    CArchive m_archive;
};

} // namespace BlazeParticles::Kit
