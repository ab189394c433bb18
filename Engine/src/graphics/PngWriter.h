// A small PNG encoder for screenshots and generated test pictures: 8-bit RGBA,
// one IDAT chunk compressed with zlib. Input pixels are BGRA rows, top first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

std::vector<uint8_t> encodePng(const uint8_t* bgra, uint32_t width, uint32_t height);
// Writes through a temporary file and a rename, so a reader never sees half a file.
bool writePng(const std::string& path, const uint8_t* bgra, uint32_t width, uint32_t height);

} // namespace Engine
