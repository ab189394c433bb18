// The Adler-32 checksum of zlib streams (RFC 1950), sixteen bytes at a time:
// the PNG row decoder checks its image data with it instead of zlib's own
// byte-by-byte loop, which cost it as much as undoing the filters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine
{

// The checksum of the bytes so far (1 before any) carried over size more bytes.
uint32_t adler32Update(uint32_t adler, const uint8_t* data, size_t size);

} // namespace Engine
