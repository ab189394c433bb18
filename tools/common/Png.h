// A small PNG encoder for the content tools: 8-bit RGBA, one IDAT chunk, no
// ancillary chunks (no time stamp, no gamma), so the same pixels always give
// the same bytes. The game decodes these files with its own image decoder.
#pragma once

#include <cstdint>
#include <vector>

namespace zdtools
{

// rgba holds width * height * 4 bytes, rows top to bottom, straight alpha.
// Throws std::runtime_error when the sizes do not match or zlib fails.
std::vector<uint8_t> encodePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);

} // namespace zdtools
