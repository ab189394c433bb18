// The pack finder; see PackFinder.h.
#include "file/PackFinder.h"

#include "EngineString.h"
#include "TextConversions.h"
#include "file/FileServices.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <minizip/unzip.h>
#include <vector>

namespace Engine
{
namespace
{

enum class eEntry { ok, noName, error };

// minizip refuses to open an archive without entries, which is still a valid
// archive (a pack tool may well write one). Such a pack gets this handle,
// which lists nothing.
char emptyPack;

uint32_t little(const std::string& bytes, size_t at, int width)
{
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// True for an archive whose end record (found the way a zip reader finds it,
// searching back over a possible comment) counts no entries at all.
bool isEmptyArchive(const std::string& path)
{
    constexpr size_t endRecord = 22;
    constexpr size_t maxComment = 65535;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (!in || size < static_cast<std::streamoff>(endRecord) ||
        size > static_cast<std::streamoff>(endRecord + maxComment))
        return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size))
        return false;
    for (size_t at = bytes.size() - endRecord + 1; at-- > 0;) {
        if (bytes.compare(at, 4, "PK\x05\x06") != 0)
            continue;
        return at + endRecord + little(bytes, at + 20, 2) == bytes.size() &&
               little(bytes, at + 8, 2) == 0 && little(bytes, at + 10, 2) == 0 &&
               little(bytes, at + 12, 4) == 0;
    }
    return false;
}

// Names that fit this buffer (nearly all) are read together with the entry's
// header in one call.
constexpr size_t shortName = 256;

// A name longer than the first buffer is read again with a buffer sized from
// the entry's own length field, so names of any length (up to the format's
// 65535 bytes) arrive whole and always terminated. A zero byte inside the
// name ends it, as it would end a C string.
eEntry readCurrent(void* pack, std::string& name, sPackEntryPosition& position)
{
    unz_file_info64 info;
    std::array<char, shortName> first{};
    if (unzGetCurrentFileInfo64(pack, &info, first.data(), static_cast<uLong>(first.size()),
                                nullptr, 0, nullptr, 0) != UNZ_OK)
        return eEntry::noName;
    if (info.size_filename < first.size()) {
        name.assign(first.data(), strnlen(first.data(), info.size_filename));
    } else {
        std::vector<char> buffer(info.size_filename + 1, '\0');
        if (unzGetCurrentFileInfo64(pack, nullptr, buffer.data(), static_cast<uLong>(buffer.size()),
                                    nullptr, 0, nullptr, 0) != UNZ_OK)
            return eEntry::noName;
        name.assign(buffer.data(), strnlen(buffer.data(), info.size_filename));
    }
    unz64_file_pos where;
    if (unzGetFilePos64(pack, &where) != UNZ_OK)
        return eEntry::error;
    position.directoryOffset = where.pos_in_zip_directory;
    position.entryNumber = where.num_of_file;
    return eEntry::ok;
}

} // namespace

void* packFinderTryOpen(const std::u16string& path, std::string& reason)
{
    errno = 0;
    const std::string diskPath = wideToUtf8(path);
    void* pack = openPackArchive(diskPath);
    if (pack != nullptr)
        return pack;
    const int error = errno;
    if (isEmptyArchive(diskPath))
        return &emptyPack;
    reason = error != 0 ? std::strerror(error) : "it is not a readable zip archive";
    return nullptr;
}

void* packFinderOpen(const std::u16string& path)
{
    std::string reason;
    if (void* pack = packFinderTryOpen(path, reason))
        return pack;
    const std::u16string message =
        u"Pack file \"" + path + u"\" cannot be opened: " + utf8ToWide(reason) + u".";
    const std::string text = wideToUtf8(message);
    fileServices().showMessageBox(text, text);
    throw cWideString(message);
}

bool packFinderFirst(void* pack, std::string& name, sPackEntryPosition& position)
{
    if (pack == &emptyPack)
        return false;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(pack, &global) == UNZ_OK && global.number_entry == 0)
        return false;
    const int result = unzGoToFirstFile(pack);
    if (result == UNZ_END_OF_LIST_OF_FILE)
        return false;
    if (result != UNZ_OK) {
        fileServices().debugPrint("Pack finder raise error during begin of search.");
        return false;
    }
    if (readCurrent(pack, name, position) != eEntry::ok) {
        fileServices().debugPrint(
            "Pack finder raise error during begin of search. (File name can't be obtained.)");
        return false;
    }
    return true;
}

bool packFinderNext(void* pack, std::string& name, sPackEntryPosition& position)
{
    if (pack == &emptyPack)
        return false;
    const int result = unzGoToNextFile(pack);
    if (result == UNZ_END_OF_LIST_OF_FILE)
        return false;
    if (result != UNZ_OK)
        throw "Pack finder raise error during search.";
    if (readCurrent(pack, name, position) != eEntry::ok)
        throw "Pack finder raise error during search. (File name can't be obtained.)";
    return true;
}

int packFinderClose(void* pack)
{
    if (pack == &emptyPack)
        return 0;
    if (unzClose(pack) != UNZ_OK)
        throw cNarrowString("Error has occurred while closing zip find.");
    return 0;
}

} // namespace Engine
