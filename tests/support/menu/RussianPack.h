// The Russian pack the build made, installed where the game looks for a
// player's packs (the per-user folder), as a Russian player installs it.
#pragma once

#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"

#include <filesystem>
#include <system_error>

namespace zdtest
{

inline bool installRussianPack(const cProgramRunner& run)
{
    const std::filesystem::path pack = std::filesystem::path(builtDataDir()) / "lang" / "ru.pack";
    const std::filesystem::path folder = std::filesystem::path(run.path("user")) / "Zirudorave";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return !error && std::filesystem::copy_file(pack, folder / "ru.pack", error) && !error;
}

} // namespace zdtest
