// zlib streams and SHA-1 digests (see DataCodec.h).
#include "net/DataCodec.h"

#include "net/Sha1.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace Engine
{

namespace
{

// Output is collected through a buffer of this size.
constexpr size_t kChunkBytes = 0x20000;

// zlib counts in 32-bit units; larger inputs go in pieces.
uInt pieceOf(size_t remaining)
{
    return static_cast<uInt>(std::min<size_t>(remaining, UINT_MAX));
}

// Feeds the input to the stream in pieces and hands each chunk of output to
// `take` until `step` (given whether all input is in) answers anything but
// Z_OK; answers its last result, or Z_STREAM_ERROR once `take` refuses a chunk.
template <typename tStep, typename tTake>
int pumpStream(z_stream& stream, const uint8_t* data, size_t size, tStep step, tTake take)
{
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[kChunkBytes]);
    size_t fed = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        if (stream.avail_in == 0 && fed < size) {
            stream.next_in = const_cast<Bytef*>(data + fed);
            stream.avail_in = pieceOf(size - fed);
            fed += stream.avail_in;
        }
        stream.next_out = chunk.get();
        stream.avail_out = static_cast<uInt>(kChunkBytes);
        result = step(fed == size);
        if (!take(chunk.get(), kChunkBytes - stream.avail_out))
            return Z_STREAM_ERROR;
    }
    return result;
}

} // namespace

bool deflateZlib(const uint8_t* data, size_t size, std::vector<uint8_t>& out, int level)
{
    out.clear();
    z_stream stream{};
    if (deflateInit(&stream, std::clamp(level, 0, 9)) != Z_OK)
        return false;
    out.reserve(static_cast<size_t>(deflateBound(&stream, static_cast<uLong>(size))));
    const int result = pumpStream(
        stream, data, size,
        [&stream](bool allIn) {
            const int step = deflate(&stream, allIn ? Z_FINISH : Z_NO_FLUSH);
            return step == Z_BUF_ERROR ? Z_OK : step;
        },
        [&out](const uint8_t* chunk, size_t produced) {
            out.insert(out.end(), chunk, chunk + produced);
            return true;
        });
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        out.clear();
        return false;
    }
    return true;
}

bool inflateZlib(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t maxBytes)
{
    out.clear();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    // With no input left, inflate still drains what it holds; it answers
    // Z_BUF_ERROR once nothing moves, which ends a truncated stream.
    const int result = pumpStream(
        stream, data, size, [&stream](bool) { return inflate(&stream, Z_NO_FLUSH); },
        [&out, maxBytes](const uint8_t* chunk, size_t produced) {
            if (produced > maxBytes - out.size())
                return false;
            out.insert(out.end(), chunk, chunk + produced);
            return true;
        });
    const bool whole =
        result == Z_STREAM_END && stream.avail_in == 0 && stream.total_in == uLong(size);
    inflateEnd(&stream);
    if (!whole)
        out.clear();
    return whole;
}

std::string sha1Hex(const uint8_t* data, size_t size)
{
    const std::array<uint8_t, 20> digest = sha1Digest(data, size);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (const uint8_t byte : digest) {
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0f];
    }
    return text;
}

} // namespace Engine
