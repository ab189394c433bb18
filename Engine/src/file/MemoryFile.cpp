// The in-memory file; see MemoryFile.h.
#include "file/MemoryFile.h"

#include "file/FileServices.h"
#include "interfaces/IFileManager.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Engine
{
namespace
{

// The first allocation is 1 MiB, so a file whose size is overstated does not cost its full size
// before any byte arrives.
constexpr size_t firstBlock = 1024 * 1024;

} // namespace

std::vector<uint8_t> readWholeFile(iFile& file, const std::string& name)
{
    const int declared = file.getSize();
    std::vector<uint8_t> data;
    // An empty file, or one whose size is unknown (negative), gives an empty vector without a
    // read.
    if (declared <= 0)
        return data;
    if (declared > cMemoryFile::maxSize) {
        fileServices().debugPrint("(EE) File '" + name + "' is too large to load (" +
                                  std::to_string(declared) + " bytes).");
        return data;
    }
    const auto wanted = static_cast<size_t>(declared);
    // The buffer starts at min(size, 1 MiB) and doubles, capped at the declared size. For
    // 3,000,000 bytes it grows 1,048,576, then 2,097,152, then 3,000,000, and never reads past the
    // declared size.
    data.resize(std::min(wanted, firstBlock));
    size_t got = 0;
    while (got < wanted) {
        if (got == data.size())
            data.resize(std::min(data.size() * 2, wanted));
        const int n = file.read(data.data() + got, static_cast<int>(data.size() - got));
        // A short file ends the loop, and the vector is cut to the bytes actually read.
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    data.resize(got);
    return data;
}

cMemoryFile::cMemoryFile(const std::string& path)
{
    iFileManager* manager = iFileManager::instance();
    // Without a file manager, or when the file is missing, the object holds no bytes.
    if (manager == nullptr)
        return;
    std::unique_ptr<iFile> file = manager->openFile(path, fileAccessRead);
    if (file)
        m_data = readWholeFile(*file, path);
}

cMemoryFile::cMemoryFile(std::vector<uint8_t> bytes) : m_data(std::move(bytes)) {}

bool readContentFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    iFileManager* files = iFileManager::instance();
    if (files == nullptr)
        return false;
    std::unique_ptr<iFile> file = files->openFile(name, fileAccessRead);
    if (!file)
        return false;
    bytes = readWholeFile(*file, name);
    // True once the file opens, even if reading gave fewer bytes than declared or none.
    return true;
}

int cMemoryFile::seek(int offset, int origin)
{
    // Computed in 64 bits so that position plus offset cannot overflow an int.
    const int64_t size = getSize();
    int64_t target = m_position;
    if (origin == fileSeekSet)
        target = offset;
    else if (origin == fileSeekCurrent)
        target = int64_t{m_position} + offset;
    else if (origin == fileSeekEnd)
        target = size + offset;
    // A target before the start or past the end puts the position at the end and reports -1.
    if (target < 0 || target > size) {
        m_position = static_cast<int>(size);
        return -1;
    }
    m_position = static_cast<int>(target);
    return 0;
}

int cMemoryFile::read(void* buffer, int count)
{
    if (buffer == nullptr || count <= 0)
        return 0;
    // Clamped to the bytes left after the position, so a read at the end returns 0.
    const int n = std::min(count, getSize() - m_position);
    if (n <= 0)
        return 0;
    std::memcpy(buffer, m_data.data() + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

} // namespace Engine
