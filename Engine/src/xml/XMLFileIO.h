// Where XML documents and saved texts meet the files. While the engine's file
// manager exists, names are content names: reading finds them in the data
// folder, the packs or the per-user folder (enciphered files come back
// deciphered), and saving goes to the per-user folder, enciphered, replacing
// the old file only once the new one is complete. Without a file manager (tools,
// tests of the XML code alone) names are paths on disk, read directly and saved
// plain through a temporary file renamed over the old one.
//
// Reading refuses files above a size bound; every failure is logged and
// reported as false, never thrown.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine
{

// Far above any layout or table; a larger file is refused rather than read whole.
inline constexpr size_t kMaxXMLFileSize = 64u * 1024u * 1024u;

// False when the file cannot be opened or read, or is larger than kMaxXMLFileSize.
bool xmlReadFile(const std::string& path, std::string& bytes);
// Saves bytes as the whole new content of path. False, with a logged error and
// the old file untouched, when any step fails.
bool xmlWriteFile(const std::string& path, std::string_view bytes);
// Rewrites a file of the per-user folder in place, keeping its form (a plain file
// stays plain, an enciphered one enciphered); when the old content was longer,
// blocks of ten spaces cover the rest. Any other file is saved as xmlWriteFile
// saves it.
bool xmlRewriteFile(const std::string& path, std::string_view bytes);

} // namespace Engine
