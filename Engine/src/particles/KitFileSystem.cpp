#include "particles/KitFileSystem.h"

#include "particles/KitFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace BlazeParticles::Kit
{

bool CFileSystem::Open(CFile& file, const char* path)
{
    if (path == nullptr || !m_enabled)
        return false;
    std::string name = path;
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::string full = m_baseFolder.empty() ? name : m_baseFolder + "/" + name;
    // A folder opens as a stream here and would only fail its reads; it is
    // no file to open.
    std::error_code error;
    if (!std::filesystem::is_regular_file(full, error))
        return false;
    std::FILE* stream = std::fopen(full.c_str(), "rb");
    if (stream == nullptr)
        return false;
    file.Attach(stream);
    return true;
}

CFileSystem& GetFileSystem()
{
    static CFileSystem fileSystem;
    return fileSystem;
}

} // namespace BlazeParticles::Kit
