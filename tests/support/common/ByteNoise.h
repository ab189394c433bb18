// Reproducible noise bytes for tests: the same seed gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zdtest
{

inline std::vector<uint8_t> byteNoise(size_t count, uint32_t seed)
{
    std::vector<uint8_t> out(count);
    for (uint8_t& byte : out) {
        seed = seed * 1103515245u + 12345u;
        byte = uint8_t(seed >> 16);
    }
    return out;
}

} // namespace zdtest
