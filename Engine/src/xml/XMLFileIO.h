// Where XML documents and saved texts meet the disk. Reading takes a whole file
// into memory, refusing files above a size bound; writing replaces a file whole by
// way of a temporary file in the same folder, so a crash mid-save leaves the old
// file intact. The file manager takes these over (pack lookup, enciphered saves).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Far above any layout or table; a larger file is refused rather than read whole.
inline constexpr size_t kMaxXMLFileSize = 64u * 1024u * 1024u;

// False when the file cannot be opened or read, or is larger than kMaxXMLFileSize.
bool xmlReadFile(const std::string& path, std::string& bytes);
// Writes path + ".tmp", flushes and closes it, then renames it over path. False, with
// a logged error and the old file untouched, when any step fails.
bool xmlWriteFile(const std::string& path, std::string_view bytes);

} // namespace Engine
