// File output for the content tools: every generated file goes through here so
// that folders are created on demand and a failed write stops the tool.
#pragma once

#include "xml/XMLEscape.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zdtools
{

// Writes the bytes to root / relative (a "/"-separated name), creating folders.
// Throws std::runtime_error on failure.
void writeFile(const std::filesystem::path& root, std::string_view relative,
               const std::vector<uint8_t>& bytes);
void writeText(const std::filesystem::path& root, std::string_view relative, std::string_view text);

} // namespace zdtools
