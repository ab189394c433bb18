// SHA-1 (see Sha1.h).
#include "net/Sha1.h"

#include <cstring>

namespace Engine
{

namespace
{

uint32_t rotateLeft(uint32_t value, int bits)
{
    // Only called with 1, 5 and 30 bits, so both shifts stay within 1..31.
    return (value << bits) | (value >> (32 - bits));
}

void compressBlock(uint32_t state[5], const uint8_t* block)
{
    // The block's 16 big-endian words are expanded into an 80-word message schedule.
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
               uint32_t(block[4 * i + 2]) << 8 | block[4 * i + 3];
    for (int i = 16; i < 80; ++i)
        w[i] = rotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    // Eighty rounds in four groups of twenty, each group with its own mixing function and
    // constant.
    for (int i = 0; i < 80; ++i) {
        uint32_t f = 0;
        uint32_t k = 0;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const uint32_t next = rotateLeft(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotateLeft(b, 30);
        b = a;
        a = next;
    }
    // The round results are added into the chaining state modulo 2^32, and that state carries on
    // to the next block.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

} // namespace

std::array<uint8_t, 20> sha1Digest(const uint8_t* data, size_t size)
{
    uint32_t state[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    size_t done = 0;
    // Whole 64-byte blocks are read straight from the input; done never exceeds size, so the
    // subtraction cannot wrap.
    for (; size - done >= 64; done += 64)
        compressBlock(state, data + done);
    // The rest, the 0x80 marker, zeros and the length in bits, big-endian,
    // in one block or two.
    uint8_t tail[128] = {};
    const size_t rest = size - done;
    if (rest > 0)
        std::memcpy(tail, data + done, rest);
    tail[rest] = 0x80;
    // With 55 bytes left, the rest, the marker and 8 length bytes fill exactly 64 (55 + 1 + 8).
    // With 56 bytes left they need 128.
    const size_t tailBytes = rest < 56 ? 64 : 128;
    const uint64_t bits = uint64_t(size) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailBytes - 1 - size_t(i)] = uint8_t(bits >> (8 * i));
    for (size_t at = 0; at < tailBytes; at += 64)
        compressBlock(state, tail + at);
    std::array<uint8_t, 20> digest{};
    for (size_t i = 0; i < 20; ++i)
        digest[i] = uint8_t(state[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

} // namespace Engine
