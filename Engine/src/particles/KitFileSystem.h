// The kit's file opener: the one place the kit turns a name into an open
// file. Names may use backslashes (effect files name their pictures so);
// they are opened with slashes, below the base folder when one is set (the
// game sets none: its effect files come as streams of its file manager).
#pragma once

#include <string>

namespace BlazeParticles::Kit
{

class CFile;

class CFileSystem
{
  public:
    // False for a null path, while disabled, or when the path does not name
    // a readable regular file.
    bool Open(CFile& file, const char* path);

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    void SetBaseFolder(std::string folder) { m_baseFolder = std::move(folder); }

  private:
    bool m_enabled = true;
    std::string m_baseFolder;
};

// The one opener, made on first use.
CFileSystem& GetFileSystem();

} // namespace BlazeParticles::Kit
