// Compression and fingerprints for data the game sends: zlib streams (deflate in
// the RFC 1950 wrapper) and SHA-1 digests as lower-case hexadecimal text. The
// compressed bytes depend on the zlib version, so only a round trip through
// inflateZlib tells whether two streams hold the same data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

// Compresses size bytes at data as one zlib stream at the given level (0 to 9)
// into out (replaced). False, with out empty, when zlib refuses.
bool deflateZlib(const uint8_t* data, size_t size, std::vector<uint8_t>& out, int level = 9);

// Decompresses one whole zlib stream into out (replaced). False, with out empty,
// for a damaged or truncated stream, bytes after its end, or an output larger than
// maxBytes.
bool inflateZlib(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t maxBytes);

// The SHA-1 digest of size bytes at data: 40 lower-case hexadecimal digits.
std::string sha1Hex(const uint8_t* data, size_t size);

} // namespace Engine
