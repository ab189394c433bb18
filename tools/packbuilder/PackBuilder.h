// Builds a pack: a zip archive of every file below a folder, entries named by
// their "/"-separated path relative to the folder, in byte order, deflated,
// each stamped with the same fixed date, so one folder always gives the same
// bytes. Names beginning with "." (files or folders) are left out, as the
// game's file manager ignores them too.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zdtools::pack
{

// The relative names that a pack of the folder holds, in entry order.
std::vector<std::string> listPackEntries(const std::filesystem::path& folder);

// Throws std::runtime_error when a file cannot be read or the pack written.
void buildPack(const std::filesystem::path& folder, const std::filesystem::path& packFile);

} // namespace zdtools::pack
