// One entry of a pack archive, read through minizip. Every entry object opens
// the archive anew, so entries of one pack can be read side by side. The size
// an entry declares is checked against the archive before anything trusts it,
// and reads never deliver more than that size.
#pragma once

#include "file/PackArchive.h"
#include "interfaces/IFile.h"

#include <string>

namespace Engine
{

class cZipFile : public iFile
{
  public:
    // Throws cNarrowString (and sets the last-error text) when the archive
    // cannot be opened, the entry cannot be found at its position, or the entry
    // cannot be opened or declares sizes the archive cannot hold.
    cZipFile(const std::u16string& packPath, const std::string& entryName,
             const sPackEntryPosition& position);
    ~cZipFile() override;

    int getSize() override { return m_pack != nullptr ? m_size : 0; }
    // Moves within the uncompressed data; the new position, or -1 (at the end)
    // for a target before the start or past the end. Moving backwards reopens
    // the entry and reads forward, since the compressed stream only runs one way.
    int seek(int offset, int origin) override;
    int read(void* buffer, int count) override;
    int write(const void*, int) override { return 0; }
    void close() override;
    int getPosition() override { return m_pack != nullptr ? m_position : 0; }

  private:
    [[noreturn]] void fail(const std::string& message);
    bool checkDeclaredSizes();
    bool restartEntry();
    void finishEntry();

    void* m_pack = nullptr;
    int m_size = 0;
    int m_position = 0;
    bool m_entryOpen = false;
    std::string m_packName;
    std::string m_entryName;
};

} // namespace Engine
