// SHA-1 (FIPS 180-4) over one block of memory. The game needs it only for the
// fingerprints of the data it sends, so it carries its own few lines instead
// of a cryptography library that every start would have to load.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Engine
{

std::array<uint8_t, 20> sha1Digest(const uint8_t* data, size_t size);

} // namespace Engine
