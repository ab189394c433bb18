// A file on disk, opened with the C library's low-level calls. Reads and writes
// go straight to the descriptor; callers that want fewer system calls hand over
// larger blocks (the enciphered layer does).
#pragma once

#include "interfaces/IFile.h"

#include <cstdint>
#include <string>

namespace Engine
{

class cRealFile : public iFile
{
  public:
    // access: fileAccessRead and/or fileAccessWrite; disposition:
    // fileCreateAlways (created or emptied, owner-only permissions) or any other
    // value for an existing file. Throws cNarrowString / cWideString
    // "Can't open file \"<path>\"." when the file cannot be opened.
    cRealFile(const std::string& path, uint32_t access, int disposition);
    cRealFile(const std::u16string& path, uint32_t access, int disposition);
    // Takes ownership of a descriptor that is already open.
    explicit cRealFile(int fd) : m_fd(fd) {}
    ~cRealFile() override;

    int getSize() override;
    int seek(int offset, int origin) override;
    int read(void* buffer, int count) override;
    int write(const void* buffer, int count) override;
    void close() override;

    // Pushes written data to the storage device; false when that failed.
    bool flushToDisk();

  private:
    int m_fd = -1;
};

} // namespace Engine
