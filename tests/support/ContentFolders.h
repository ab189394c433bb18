// The data folder as committed (`shipped`) and as the build generates it
// (`generated`), and a whole file read as text, for the tests that check the
// game's real content.
#pragma once

#include "support/BuildPaths.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace contentTest
{

inline const std::filesystem::path shipped = std::filesystem::path(zdtest::sourceDir()) / "data";
inline const std::filesystem::path generated = std::filesystem::path(zdtest::binaryDir()) / "data";

// Empty when the file cannot be read.
inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace contentTest
