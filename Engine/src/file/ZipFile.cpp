// Pack entries; see ZipFile.h.
#include "file/ZipFile.h"

#include "EngineString.h"
#include "TextConversions.h"
#include "file/FileServices.h"

#include <algorithm>
#include <filesystem>
#include <minizip/unzip.h>
#include <system_error>
#include <vector>

namespace Engine
{
namespace
{

// Skipping forward decompresses and discards in pieces of at most this size, so the scratch buffer
// stays bounded; skipping 40000 bytes reads 16384, 16384, then 7232.
constexpr int skipBlock = 16384;

} // namespace

cZipFile::cZipFile(const std::u16string& packPath, const std::string& entryName,
                   const sPackEntryPosition& position)
    : m_packName(wideToUtf8(packPath)), m_entryName(entryName)
{
    m_pack = openPackArchive(m_packName);
    if (m_pack == nullptr)
        fail("Can't open pack file '" + m_packName + "'");
    // The stored directory position lets minizip jump straight to the entry without searching the
    // archive by name.
    unz64_file_pos where{position.directoryOffset, position.entryNumber};
    if (unzGoToFilePos64(m_pack, &where) != UNZ_OK)
        fail("Can't find file '" + m_entryName + "' in the '" + m_packName + "' pack.");
    const std::string cannotOpen =
        "Can't open file '" + m_entryName + "' in the '" + m_packName + "' pack.";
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
    // A throwing constructor never runs the destructor, so the archive handle is released here
    // before the throw.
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
    // A null problem means the entry is accepted; an archive whose size cannot be read refuses the
    // entry as well.
    const char* problem =
        error ? "the archive's size cannot be read" : packEntryProblem(m_pack, archiveSize);
    if (problem != nullptr) {
        fileServices().debugPrint("(EE) Pack entry '" + m_entryName + "' in '" + m_packName +
                                  "' refused: " + problem + ".");
        return false;
    }
    m_size = static_cast<int>(info.uncompressed_size);
    return true;
}

int cZipFile::read(void* buffer, int count)
{
    if (m_pack == nullptr || !m_entryOpen || buffer == nullptr || count <= 0)
        return 0;
    // Reads stop at the declared size: with size 100 and position 90, asking for 50 bytes requests
    // only 10.
    const int wanted = std::min(count, m_size - m_position);
    if (wanted <= 0)
        return 0;
    const int got = unzReadCurrentFile(m_pack, buffer, static_cast<unsigned>(wanted));
    // A decompression error returns 0, the same as the end, and leaves the position unchanged.
    if (got < 0) {
        fileServices().debugPrint("(EE) Pack entry '" + m_entryName + "' in '" + m_packName +
                                  "' cannot be decompressed.");
        return 0;
    }
    m_position += got;
    // Once the entry is finished, m_entryOpen is false, so later reads return 0 until restartEntry
    // reopens the entry.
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
    // A target outside the entry still moves to the end but reports -1: with size 100, seeking to
    // 150 from the start reads up to 100 and returns -1.
    bool inRange = target >= 0 && target <= m_size;
    if (!inRange)
        target = m_size;
    if (target == m_position)
        return inRange ? m_position : -1;
    // Moving backwards reopens the entry at 0 and reads forward again: going from 80 back to 20
    // decompresses 20 bytes.
    if (target < m_position && !restartEntry())
        return -1;
    const int64_t distance = target - m_position;
    std::vector<char> scratch(static_cast<size_t>(std::min<int64_t>(distance, skipBlock)));
    while (m_position < target) {
        const int step = static_cast<int>(std::min<int64_t>(target - m_position, skipBlock));
        // A decompression error, or an entry that is already finished, yields 0 here and ends the
        // seek with -1.
        if (read(scratch.data(), step) <= 0)
            return -1;
    }
    return inRange ? m_position : -1;
}

void cZipFile::close()
{
    // Repeated calls do nothing, so the destructor is harmless after an explicit close or after
    // fail.
    if (m_pack == nullptr)
        return;
    if (m_entryOpen)
        unzCloseCurrentFile(m_pack);
    unzClose(m_pack);
    m_pack = nullptr;
    m_entryOpen = false;
}

} // namespace Engine
