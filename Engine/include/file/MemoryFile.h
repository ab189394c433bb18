// A whole file read into memory, for decoders that want to seek freely (sound
// and image files). The file is found through the file manager, so loose files,
// enciphered files and pack entries all work; a file that cannot be opened
// gives an empty memory file.
#pragma once

#include "interfaces/IFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

class cMemoryFile : public iFile
{
  public:
    // Files above this size are refused (the memory file stays empty): no game
    // file comes near it, and a damaged pack must not be able to claim gigabytes.
    static constexpr int maxSize = 256 * 1024 * 1024;

    explicit cMemoryFile(const std::string& path);
    explicit cMemoryFile(std::vector<uint8_t> bytes);

    int getSize() override { return static_cast<int>(m_data.size()); }
    // 0 on success. A target before the start or past the end moves to the end
    // and gives -1.
    int seek(int offset, int origin) override;
    int read(void* buffer, int count) override;
    int write(const void*, int) override { return 0; }
    // The data stays until the object is destroyed.
    void close() override {}
    int getPosition() override { return m_position; }

    const uint8_t* getData() const { return m_data.data(); }

  private:
    std::vector<uint8_t> m_data;
    int m_position = 0;
};

// Reads a newly opened file object whole, at most
// cMemoryFile::maxSize bytes (a larger file gives nothing and a debug line
// naming it). The buffer grows with the data that actually arrives instead of
// trusting the size the file declares, so a lying pack entry costs no more
// than its real content.
std::vector<uint8_t> readWholeFile(iFile& file, const std::string& name);

// Reads a content file whole through the file manager (data folder, packs,
// per-user folder, enciphered files alike), as readWholeFile does; false when
// there is no file manager or no such file.
bool readContentFile(const std::string& name, std::vector<uint8_t>& bytes);

} // namespace Engine
