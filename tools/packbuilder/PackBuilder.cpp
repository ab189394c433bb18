/*
 * Zips every regular file under a folder, skipping any path with a dot-named part. Entries are
 * added in sorted relative-path order, deflated at level 9 and stamped with a fixed date, so entry
 * times never depend on when the build runs. The archive is built as "<pack>.part" and renamed
 * onto the pack only after zipClose succeeds, so a failed build never replaces the pack. ZipWriter
 * closes the handle if an exception leaves the scope. buildPack closes it itself to check the
 * result, then nulls it so it is not closed twice.
 */
#include "PackBuilder.h"

#include <minizip/zip.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zdtools::pack
{
namespace
{

// 1 January 2000, 00:00, in the MS-DOS date and time form zip entries carry.
constexpr uLong fixedDosDate = ((2000u - 1980u) << 25) | (1u << 21) | (1u << 16);

// Zip keeps sizes in 32 bits without its zip64 extension, which we never write.
constexpr uintmax_t maxEntrySize = 0xFFFFFFFEu;

// Any component starting with '.', such as "sounds/.cache/a.ogg", hides the whole path.
bool hidden(const std::filesystem::path& relative)
{
    for (const auto& part : relative)
        if (!part.empty() && part.string()[0] == '.')
            return true;
    return false;
}

std::vector<char> readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ZipWriter {
    zipFile handle;
    explicit ZipWriter(const std::filesystem::path& file)
        : handle(zipOpen(file.c_str(), APPEND_STATUS_CREATE))
    {
        if (handle == nullptr)
            throw std::runtime_error("cannot create " + file.string());
    }
    ~ZipWriter()
    {
        if (handle != nullptr)
            zipClose(handle, nullptr);
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;
};

} // namespace

std::vector<std::string> listPackEntries(const std::filesystem::path& folder)
{
    if (!std::filesystem::is_directory(folder))
        throw std::runtime_error(folder.string() + " is not a folder");
    std::vector<std::string> names;
    for (auto it = std::filesystem::recursive_directory_iterator(folder);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::filesystem::path relative = std::filesystem::relative(it->path(), folder);
        if (hidden(relative)) {
            // Pruning a hidden folder keeps the iterator from walking its contents at all.
            if (it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file())
            names.push_back(relative.generic_string());
    }
    // Sorting fixes the entry order whatever order the directory walk returns.
    std::sort(names.begin(), names.end());
    return names;
}

void buildPack(const std::filesystem::path& folder, const std::filesystem::path& packFile)
{
    const std::vector<std::string> names = listPackEntries(folder);
    // A bare file name has no parent, so nothing is created for it.
    if (!packFile.parent_path().empty())
        std::filesystem::create_directories(packFile.parent_path());
    const std::filesystem::path temporary = packFile.string() + ".part";
    {
        ZipWriter zip(temporary);
        for (const std::string& name : names) {
            const std::filesystem::path file = folder / name;
            // The size is checked before reading because the write call below takes the length as
            // unsigned.
            if (std::filesystem::file_size(file) > maxEntrySize)
                throw std::runtime_error(name + " is too large for a pack");
            const std::vector<char> bytes = readAll(file);
            zip_fileinfo info{};
            info.dosDate = fixedDosDate;
            // No extra fields or comment; any step failing throws and leaves only the ".part" file
            // behind.
            if (zipOpenNewFileInZip(zip.handle, name.c_str(), &info, nullptr, 0, nullptr, 0,
                                    nullptr, Z_DEFLATED, 9) != ZIP_OK ||
                zipWriteInFileInZip(zip.handle, bytes.data(),
                                    static_cast<unsigned>(bytes.size())) != ZIP_OK ||
                zipCloseFileInZip(zip.handle) != ZIP_OK)
                throw std::runtime_error("cannot add " + name + " to " + packFile.string());
        }
        const int closed = zipClose(zip.handle, nullptr);
        // Nulling the handle stops the destructor from closing the archive a second time.
        zip.handle = nullptr;
        if (closed != ZIP_OK)
            throw std::runtime_error("cannot finish " + packFile.string());
    }
    // Replaces any existing pack in one step.
    std::filesystem::rename(temporary, packFile);
}

} // namespace zdtools::pack
