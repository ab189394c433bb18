// Reading and saving whole files for the XML code (see XMLFileIO.h).
#include "xml/XMLFileIO.h"

#include "file/FilePaths.h"
#include "interfaces/IFileManager.h"
#include "xml/XMLSupport.h"

#include <cstdio>
#include <limits>
#include <memory>

namespace Engine
{

namespace
{

// Closes through the deleter, so every early return releases the file.
struct sFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using tFile = std::unique_ptr<std::FILE, sFileCloser>;

constexpr size_t kBlockSize = 64 * 1024;

// Reads in blocks up to the bound instead of trusting a size query: the bound then
// holds for pipes, pack entries that lie about their size and files that grow
// while being read.
template <typename ReadBlock>
bool readBounded(const std::string& path, std::string& bytes, ReadBlock readBlock)
{
    // Bytes collect in a local string, so the caller's bytes stay untouched when reading fails or
    // the bound is hit.
    std::string data;
    std::string block(kBlockSize, '\0');
    for (;;) {
        // readBlock returns a negative number on error, 0 at the end and otherwise the count read.
        const long got = readBlock(block.data(), block.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        // Checked before appending, so data never passes the bound: a file of exactly
        // kMaxXMLFileSize bytes is read, one byte more is refused.
        if (data.size() + static_cast<size_t>(got) > kMaxXMLFileSize) {
            xmlDiagnostic("(EE) XML file " + path + " is larger than " +
                          std::to_string(kMaxXMLFileSize) + " bytes; not read");
            return false;
        }
        data.append(block.data(), static_cast<size_t>(got));
    }
    bytes = std::move(data);
    return true;
}

bool readFromDisk(const std::string& path, std::string& bytes)
{
    // Binary mode keeps line ends exactly as stored.
    tFile file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    return readBounded(path, bytes, [&file](char* buffer, size_t size) -> long {
        const size_t got = std::fread(buffer, 1, size, file.get());
        // A zero count with no error flag is the end of the file.
        if (got == 0 && std::ferror(file.get()))
            return -1;
        return static_cast<long>(got);
    });
}

bool readFromFileManager(iFileManager& files, const std::string& path, std::string& bytes)
{
    try {
        // openFile may throw; the catch below logs it and returns false.
        std::unique_ptr<iFile> file = files.openFile(path, fileAccessRead);
        if (!file)
            return false;
        return readBounded(path, bytes, [&file](char* buffer, size_t size) -> long {
            // size is at most kBlockSize, so the int cast holds; the file's return value is passed
            // through as readBounded expects it.
            return file->read(buffer, static_cast<int>(size));
        });
    } catch (...) {
        xmlDiagnostic("(EE) Cannot read file. Filename: " + path + ": " +
                      describeCurrentException());
        return false;
    }
}

bool writeToDisk(const std::string& path, std::string_view bytes)
{
    // The temporary sits beside the target, so the old file is only replaced by the rename after a
    // complete write.
    const std::string temporary = path + ".tmp";
    tFile file(std::fopen(temporary.c_str(), "wb"));
    if (!file) {
        xmlDiagnostic("(EE) Cannot create file. Filename: " + temporary);
        return false;
    }
    // Flushing here reports buffered write errors before the close.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                         std::fflush(file.get()) == 0;
    // Released first so the deleter does not close the file a second time; a failing fclose also
    // counts as a failed write.
    const bool closed = std::fclose(file.release()) == 0;
    // On any failure the temporary is removed and the target keeps its old content.
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        xmlDiagnostic("(EE) Cannot write file. Filename: " + path);
        return false;
    }
    return true;
}

bool writeAll(iFile& file, std::string_view bytes)
{
    // The file interface counts in int; a larger buffer is refused rather than cut short.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;
    const int count = static_cast<int>(bytes.size());
    // Nothing to write counts as success.
    return count == 0 || file.write(bytes.data(), count) == count;
}

// The file object commits its content when it is closed after writes that all
// succeeded; a failed write makes the close throw the new content away.
bool writeToFileManager(iFileManager& files, const std::string& path, std::string_view bytes)
{
    try {
        std::unique_ptr<iFile> file = files.openCryptFile(path, true);
        const bool written = writeAll(*file, bytes);
        // Closed whether or not the write succeeded, so the file object decides before returning
        // whether the new content is kept.
        file->close();
        if (written)
            return true;
    } catch (...) {
        xmlDiagnostic("(EE) Cannot write file. Filename: " + path + ": " +
                      describeCurrentException());
        return false;
    }
    xmlDiagnostic("(EE) Cannot write file. Filename: " + path);
    return false;
}

bool rewriteInPlace(iFileManager& files, const std::string& path, std::string_view bytes)
{
    try {
        // No file to open means nothing to rewrite, so it is saved as a new file.
        std::unique_ptr<iFile> file = files.openFile(path, fileAccessRead | fileAccessWrite);
        if (!file)
            return writeToFileManager(files, path, bytes);
        // Sizes and positions both count content bytes: the tag of an enciphered
        // file is left out of the position.
        const long tag = file->isEncrypted() ? 4 : 0;
        const long oldSize = file->getSize();
        file->seek(0, fileSeekSet);
        bool written = writeAll(*file, bytes);
        // Example: an enciphered file after writing 100 bytes reports position 104, so end is 100.
        const long end = file->getPosition() - tag;
        if (written && end < oldSize) {
            const std::string blanks(10, ' ');
            // Ceiling of the gap in blocks of ten: old size 125 and end 100 give 24/10+1 = 3
            // blocks, 30 spaces covering the 25 old bytes.
            for (long blocks = (oldSize - end - 1) / 10 + 1; written && blocks > 0; --blocks)
                written = writeAll(*file, blanks);
        }
        file->close();
        if (written)
            return true;
    } catch (...) {
        xmlDiagnostic("(EE) Cannot write file. Filename: " + path + ": " +
                      describeCurrentException());
        return false;
    }
    xmlDiagnostic("(EE) Cannot write file. Filename: " + path);
    return false;
}

} // namespace

bool xmlReadFile(const std::string& path, std::string& bytes)
{
    // While a file manager exists, names are content names; otherwise they are disk paths.
    if (iFileManager* files = iFileManager::instance(); files != nullptr)
        return readFromFileManager(*files, path, bytes);
    return readFromDisk(path, bytes);
}

bool xmlWriteFile(const std::string& path, std::string_view bytes)
{
    if (iFileManager* files = iFileManager::instance(); files != nullptr)
        return writeToFileManager(*files, path, bytes);
    return writeToDisk(path, bytes);
}

bool xmlRewriteFile(const std::string& path, std::string_view bytes)
{
    iFileManager* files = iFileManager::instance();
    if (files == nullptr)
        return writeToDisk(path, bytes);
    // The folded name decides; only per-user files are rewritten in place.
    if (!files->isUserFile(foldCase(path)))
        return writeToFileManager(*files, path, bytes);
    return rewriteInPlace(*files, path, bytes);
}

} // namespace Engine
