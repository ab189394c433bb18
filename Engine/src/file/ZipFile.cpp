// Pack entries; see ZipFile.h.
#include "file/ZipFile.h"

#include "EngineString.h"
#include "TextConversions.h"
#include "file/FileServices.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <minizip/unzip.h>
#include <system_error>
#include <vector>

namespace Engine
{
namespace
{

// Deflate cannot expand data by more than about 1032 to 1; an entry claiming
// more is lying about its size.
constexpr uint64_t maxDeflateRatio = 1032;
constexpr uint64_t smallEntrySlack = 1024;
constexpr int skipBlock = 16384;

} // namespace

cZipFile::cZipFile(const std::u16string& packPath, const std::string& entryName,
                   const sPackEntryPosition& position)
    : m_packName(wideToUtf8(packPath)), m_entryName(entryName)
{
    m_pack = openPackArchive(m_packName);
    if (m_pack == nullptr)
        fail("Cant't open pack file '" + m_packName + "'");
    unz64_file_pos where{position.directoryOffset, position.entryNumber};
    if (unzGoToFilePos64(m_pack, &where) != UNZ_OK)
        fail("Cant't find file '" + m_entryName + "' in the '" + m_packName + "' pack.");
    const std::string cannotOpen =
        "Cant't open file '" + m_entryName + "' in the '" + m_packName + "' pack.";
    if (!checkDeclaredSizes() || unzOpenCurrentFile(m_pack) != UNZ_OK)
        fail(cannotOpen);
    m_entryOpen = true;
}

cZipFile::~cZipFile()
{
    close();
}

void cZipFile::fail(const std::string& message)
{
    close();
    fileServices().setLastErrorText(message);
    fileServices().debugPrint(message);
    throw cNarrowString(message);
}

bool cZipFile::checkDeclaredSizes()
{
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(m_pack, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    std::error_code error;
    const uint64_t archiveSize = std::filesystem::file_size(m_packName, error);
    const uint64_t packed = info.compressed_size;
    const uint64_t unpacked = info.uncompressed_size;
    const char* problem = nullptr;
    if (error)
        problem = "the archive's size cannot be read";
    else if ((info.flag & 1) != 0)
        problem = "the entry is password-protected";
    else if (packed > archiveSize)
        problem = "the entry claims more bytes than the archive holds";
    else if (unpacked > static_cast<uint64_t>(INT_MAX))
        problem = "the entry is too large";
    else if (info.compression_method == 0 && unpacked != packed)
        problem = "a stored entry's two sizes differ";
    else if (info.compression_method == Z_DEFLATED &&
             unpacked > packed * maxDeflateRatio + smallEntrySlack)
        problem = "the entry claims more data than its compressed bytes can hold";
    if (problem != nullptr) {
        fileServices().debugPrint("(EE) Pack entry '" + m_entryName + "' in '" + m_packName +
                                  "' refused: " + problem + ".");
        return false;
    }
    m_size = static_cast<int>(unpacked);
    return true;
}

int cZipFile::read(void* buffer, int count)
{
    if (m_pack == nullptr || !m_entryOpen || buffer == nullptr || count <= 0)
        return 0;
    const int wanted = std::min(count, m_size - m_position);
    if (wanted <= 0)
        return 0;
    const int got = unzReadCurrentFile(m_pack, buffer, static_cast<unsigned>(wanted));
    if (got < 0) {
        fileServices().debugPrint("(EE) Pack entry '" + m_entryName + "' in '" + m_packName +
                                  "' cannot be decompressed.");
        return 0;
    }
    m_position += got;
    if (m_position == m_size)
        finishEntry();
    return got;
}

// Closing the entry after its last byte lets minizip compare the checksum of
// what was delivered with the one the archive stores.
void cZipFile::finishEntry()
{
    m_entryOpen = false;
    if (unzCloseCurrentFile(m_pack) == UNZ_CRCERROR)
        fileServices().debugPrint("(EE) Pack entry '" + m_entryName + "' in '" + m_packName +
                                  "' is damaged: its checksum does not match.");
}

bool cZipFile::restartEntry()
{
    if (m_entryOpen)
        unzCloseCurrentFile(m_pack);
    m_entryOpen = unzOpenCurrentFile(m_pack) == UNZ_OK;
    m_position = 0;
    return m_entryOpen;
}

int cZipFile::seek(int offset, int origin)
{
    if (m_pack == nullptr)
        return 0;
    int64_t target = offset;
    if (origin == fileSeekCurrent)
        target = int64_t{m_position} + offset;
    else if (origin == fileSeekEnd)
        target = int64_t{m_size} + offset;
    bool inRange = target >= 0 && target <= m_size;
    if (!inRange)
        target = m_size;
    if (target == m_position)
        return inRange ? m_position : -1;
    if (target < m_position && !restartEntry())
        return -1;
    const int64_t distance = target - m_position;
    std::vector<char> scratch(static_cast<size_t>(std::min<int64_t>(distance, skipBlock)));
    while (m_position < target) {
        const int step = static_cast<int>(std::min<int64_t>(target - m_position, skipBlock));
        if (read(scratch.data(), step) <= 0)
            return -1;
    }
    return inRange ? m_position : -1;
}

void cZipFile::close()
{
    if (m_pack == nullptr)
        return;
    if (m_entryOpen)
        unzCloseCurrentFile(m_pack);
    unzClose(m_pack);
    m_pack = nullptr;
    m_entryOpen = false;
}

} // namespace Engine
