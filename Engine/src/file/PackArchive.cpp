// Opening pack archives; see PackArchive.h.
#include "file/PackArchive.h"

#include <climits>
#include <cstdio>
#include <minizip/unzip.h>
#include <zlib.h>

std::map<std::string, Engine::sPackEntryPosition> packEntryPositions;

namespace Engine
{
namespace
{

// minizip's own open takes the name as it is; this one adds close-on-exec and
// chooses the mode from minizip's flags.
// Deflate cannot expand data by more than about 1032 to 1; an entry claiming
// more is lying about its size.
constexpr uint64_t maxDeflateRatio = 1032;
constexpr uint64_t smallEntrySlack = 1024;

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

const char* packEntryProblem(void* pack, uint64_t archiveSize)
{
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(pack, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return "its header cannot be read";
    const uint64_t packed = info.compressed_size;
    const uint64_t unpacked = info.uncompressed_size;
    if ((info.flag & 1) != 0)
        return "the entry is password-protected";
    if (packed > archiveSize)
        return "the entry claims more bytes than the archive holds";
    if (unpacked > static_cast<uint64_t>(INT_MAX))
        return "the entry is too large";
    if (info.compression_method == 0 && unpacked != packed)
        return "a stored entry's two sizes differ";
    if (info.compression_method == Z_DEFLATED &&
        unpacked > packed * maxDeflateRatio + smallEntrySlack)
        return "the entry claims more data than its compressed bytes can hold";
    return nullptr;
}

} // namespace Engine
