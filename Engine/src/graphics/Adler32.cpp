// Adler-32 (see Adler32.h).
#include "graphics/Adler32.h"

#include <emmintrin.h>

#include <algorithm>

namespace Engine
{

namespace
{

constexpr uint32_t kModulus = 65521;
// Blocks of sixteen bytes summed before the sums are reduced: 5552 bytes, the
// most whose sums cannot overflow 32 bits.
constexpr size_t kBlocksPerRound = 347;

uint64_t sumLanes(__m128i v)
{
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
    return uint64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
}

} // namespace

uint32_t adler32Update(uint32_t adler, const uint8_t* data, size_t size)
{
    uint64_t s1 = adler & 0xFFFFu;
    uint64_t s2 = adler >> 16;
    const __m128i zero = _mm_setzero_si128();
    // The weight of each byte of a block in the second sum: 16 for the first,
    // 1 for the last.
    const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (size >= 16) {
        const size_t blocks = std::min(size / 16, kBlocksPerRound);
        __m128i bytes = zero;    // the first sum's growth, in two lanes
        __m128i before = zero;   // that growth before each block, added up
        __m128i weighted = zero; // each block's own weighted bytes
        for (size_t block = 0; block < blocks; ++block, data += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            before = _mm_add_epi32(before, bytes);
            bytes = _mm_add_epi32(bytes, _mm_sad_epu8(v, zero));
            weighted =
                _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), firstWeights));
            weighted =
                _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), lastWeights));
        }
        size -= blocks * 16;
        s2 += 16 * (s1 * blocks + sumLanes(before)) + sumLanes(weighted);
        s1 += sumLanes(bytes);
        s1 %= kModulus;
        s2 %= kModulus;
    }
    for (size_t i = 0; i < size; ++i) {
        s1 += data[i];
        s2 += s1;
    }
    return uint32_t(s2 % kModulus) << 16 | uint32_t(s1 % kModulus);
}

} // namespace Engine
