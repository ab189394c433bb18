// Opening pack archives; see PackArchive.h.
#include "file/PackArchive.h"

#include <cstdio>
#include <minizip/unzip.h>

std::map<std::string, Engine::sPackEntryPosition> packEntryPositions;

namespace Engine
{
namespace
{

// minizip's own open takes the name as it is; this one adds close-on-exec and
// chooses the mode from minizip's flags.
voidpf ZCALLBACK openPackStream(voidpf, const void* name, int mode)
{
    if (name == nullptr)
        return nullptr;
    const char* flags = nullptr;
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
        flags = "rbe";
    else if ((mode & ZLIB_FILEFUNC_MODE_EXISTING) != 0)
        flags = "r+be";
    else if ((mode & ZLIB_FILEFUNC_MODE_CREATE) != 0)
        flags = "wbe";
    if (flags == nullptr)
        return nullptr;
    return std::fopen(static_cast<const char*>(name), flags);
}

} // namespace

void* openPackArchive(const std::string& path)
{
    zlib_filefunc64_def io;
    fill_fopen64_filefunc(&io);
    io.zopen64_file = openPackStream;
    return unzOpen2_64(path.c_str(), &io);
}

} // namespace Engine
