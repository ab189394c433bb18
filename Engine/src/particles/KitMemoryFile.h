// A kit file held in memory: either a window onto a caller's block, for
// reading (effect streams, pictures inside effect files), or a block of its
// own that grows as it is written (128 bytes first, then doubled each time
// it is too small).
#pragma once

#include "particles/KitFile.h"

namespace BlazeParticles::Kit
{

class CMemoryFile : public CAbstractFile
{
  public:
    // An empty file of its own, for writing.
    CMemoryFile();
    // Reads the caller's block, which must outlive the file; writes nothing.
    CMemoryFile(const void* data, int length);
    ~CMemoryFile() override;
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

    // Copies what remains from the position on, at most bytes.
    int Read(void* buffer, int bytes) override;
    // The bytes written: all of them, or 0 for a file over a caller's block,
    // a count that would take the file past 2 GB, or memory refused.
    int Write(const void* buffer, int bytes) override;
    // The new position, kept inside 0 .. length.
    int Seek(int offset, int origin) override;
    int GetPosition() override { return m_position; }
    int GetLength() override { return m_length; }

    int GetCapacity() const { return m_capacity; }
    const unsigned char* GetData() const { return m_data; }

  private:
    int m_length = 0;
    int m_capacity = 0;
    int m_position = 0;
    unsigned char* m_data = nullptr;
    bool m_ownsData = true;
};

} // namespace BlazeParticles::Kit
