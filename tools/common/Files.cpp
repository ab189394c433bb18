/*
 * Joins a "/"-separated name onto the output root, creates any missing folders, writes the bytes
 * in binary with truncation, and turns a failed write into an exception; writeText sends text down
 * the same path as raw bytes.
 */
#include "Files.h"

#include <fstream>
#include <stdexcept>

namespace zdtools
{

void writeFile(const std::filesystem::path& root, std::string_view relative,
               const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path path = root / std::filesystem::path(std::string(relative));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, so a failure while flushing buffered bytes is caught as well as a
    // failed open or write.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void writeText(const std::filesystem::path& root, std::string_view relative, std::string_view text)
{
    writeFile(root, relative, std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace zdtools
