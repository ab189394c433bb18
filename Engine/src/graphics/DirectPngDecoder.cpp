// The quickest road for the pictures the game ships (see ImageDecoding.h):
// zlib inflates the rows one by one into a small buffer, and the filters are
// undone there, where libpng's generic row code spends more time than zlib
// itself on the larger pictures of the start. The road takes a stream only
// when every chunk is one it knows and every checksum holds; anything else
// is left to libpng, which then reads it as it always did.
#include "graphics/ImageDecoding.h"

#include "graphics/Adler32.h"

#include <emmintrin.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Engine
{

namespace
{

constexpr size_t kSignatureBytes = 8;
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;

uint32_t bigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool chunkIs(const uint8_t* chunk, const char* type)
{
    return std::memcmp(chunk + 4, type, 4) == 0;
}

// Chunks that carry nothing drawn.
bool isHarmless(const uint8_t* chunk)
{
    return chunkIs(chunk, "tEXt") || chunkIs(chunk, "zTXt") || chunkIs(chunk, "iTXt") ||
           chunkIs(chunk, "pHYs") || chunkIs(chunk, "tIME");
}

// One chunk's payload.
struct sSpan {
    const uint8_t* bytes;
    uint32_t length;
};

// Walks the whole stream: the header, harmless chunks, one run of IDAT
// chunks, harmless chunks and an empty IEND that ends the data, every CRC
// right. Fills the IDAT payloads in order; false for anything else.
bool readLayout(const uint8_t* data, size_t size, std::vector<sSpan>& idat)
{
    enum { kBeforeImage, kInImage, kAfterImage } place = kBeforeImage;
    size_t position = kSignatureBytes;
    bool first = true;
    while (size - position >= 12) {
        const uint8_t* chunk = data + position;
        const uint32_t length = bigEndian32(chunk);
        if (length > kMaxChunkLength || length > size - position - 12)
            return false;
        const uint32_t stored = bigEndian32(chunk + 8 + length);
        if (crc32(crc32(0, nullptr, 0), chunk + 4, length + 4) != stored)
            return false;
        position += 12 + size_t(length);
        if (first) {
            if (!chunkIs(chunk, "IHDR") || length != 13)
                return false;
            first = false;
            continue;
        }
        if (chunkIs(chunk, "IDAT")) {
            if (place == kAfterImage)
                return false;
            place = kInImage;
            idat.push_back({chunk + 8, length});
            continue;
        }
        if (place == kInImage)
            place = kAfterImage;
        if (chunkIs(chunk, "IEND"))
            return place == kAfterImage && length == 0 && position == size;
        if (!isHarmless(chunk))
            return false;
    }
    return false;
}

// Feeds the IDAT payloads to zlib in order.
class cImageStream
{
  public:
    explicit cImageStream(const std::vector<sSpan>& chunks) : m_chunks(chunks) {}
    ~cImageStream()
    {
        if (m_open)
            inflateEnd(&m_stream);
    }
    cImageStream(const cImageStream&) = delete;
    cImageStream& operator=(const cImageStream&) = delete;

    // zlib leaves the data's checksum to the reader, which sums the rows
    // faster (Adler32.h) and compares at the end.
    bool open()
    {
        m_open = inflateInit(&m_stream) == Z_OK && inflateValidate(&m_stream, 0) == Z_OK;
        return m_open;
    }

    // Exactly size bytes of the image's data, never its end.
    bool read(uint8_t* out, size_t size)
    {
        m_stream.next_out = out;
        m_stream.avail_out = uInt(size);
        while (m_stream.avail_out > 0) {
            if (m_stream.avail_in == 0 && !nextChunk())
                return false;
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            // The data may end with the last byte asked for, no earlier.
            if (result == Z_STREAM_END && m_stream.avail_out == 0)
                m_ended = true;
            else if (result != Z_OK)
                return false;
        }
        m_adler = adler32Update(m_adler, out, size);
        return true;
    }

    // True when the data ends here, with its checksum, and nothing follows.
    bool atEnd()
    {
        uint8_t spare = 0;
        while (!m_ended) {
            m_stream.next_out = &spare;
            m_stream.avail_out = 1;
            if (m_stream.avail_in == 0 && !nextChunk())
                return false;
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            if (m_stream.avail_out == 0)
                return false;
            if (result == Z_STREAM_END)
                m_ended = true;
            else if (result != Z_OK)
                return false;
        }
        if (m_stream.avail_in != 0)
            return false;
        for (; m_next < m_chunks.size(); ++m_next)
            if (m_chunks[m_next].length != 0)
                return false;
        return storedChecksum() == m_adler;
    }

  private:
    // The last four bytes of the data, big-endian, wherever the chunks split them.
    uint32_t storedChecksum() const
    {
        uint32_t value = 0;
        int shift = 0;
        for (size_t chunk = m_chunks.size(); chunk-- > 0 && shift < 32;)
            for (uint32_t i = m_chunks[chunk].length; i-- > 0 && shift < 32; shift += 8)
                value |= uint32_t(m_chunks[chunk].bytes[i]) << shift;
        return value;
    }

    bool nextChunk()
    {
        while (m_next < m_chunks.size()) {
            const sSpan& chunk = m_chunks[m_next++];
            if (chunk.length == 0)
                continue;
            m_stream.next_in = const_cast<Bytef*>(chunk.bytes);
            m_stream.avail_in = chunk.length;
            return true;
        }
        return false;
    }

    const std::vector<sSpan>& m_chunks;
    size_t m_next = 0;
    z_stream m_stream{};
    bool m_open = false;
    bool m_ended = false;
    uint32_t m_adler = 1;
};

// The Paeth filter undone over 4-byte pixels past the first, the four
// channels of a pixel side by side in 16-bit lanes.
void paethRow4(uint8_t* row, const uint8_t* prior, size_t bytes)
{
    const __m128i zero = _mm_setzero_si128();
    const auto load = [&zero](const uint8_t* p) {
        int32_t word = 0;
        std::memcpy(&word, p, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero);
    };
    const auto absolute = [&zero](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    __m128i a = load(row);
    __m128i c = load(prior);
    for (size_t i = 4; i < bytes; i += 4) {
        const __m128i b = load(prior + i);
        const __m128i bc = _mm_sub_epi16(b, c);
        const __m128i ac = _mm_sub_epi16(a, c);
        const __m128i pa = absolute(bc);
        const __m128i pb = absolute(ac);
        const __m128i pc = absolute(_mm_add_epi16(bc, ac));
        // b when pb <= pc, else c; a when pa is the smallest.
        const __m128i notB = _mm_cmpgt_epi16(pb, pc);
        const __m128i bOrC = _mm_or_si128(_mm_and_si128(notB, c), _mm_andnot_si128(notB, b));
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i predicted =
            _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a));
        const __m128i sum = _mm_add_epi16(load(row + i), predicted);
        const __m128i packed = _mm_packus_epi16(_mm_and_si128(sum, _mm_set1_epi16(0xFF)), zero);
        const int32_t word = _mm_cvtsi128_si32(packed);
        std::memcpy(row + i, &word, 4);
        a = _mm_unpacklo_epi8(packed, zero);
        c = b;
    }
}

// Undoes one row's filter in place; prior is the row above, already undone
// (zeros above the first row). False for a filter PNG does not define.
template <size_t kPixelBytes>
bool unfilterRow(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t bytes)
{
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = kPixelBytes; i < bytes; ++i)
            row[i] = uint8_t(row[i] + row[i - kPixelBytes]);
        return true;
    case 2:
        for (size_t i = 0; i < bytes; ++i)
            row[i] = uint8_t(row[i] + prior[i]);
        return true;
    case 3:
        for (size_t i = 0; i < kPixelBytes; ++i)
            row[i] = uint8_t(row[i] + (prior[i] >> 1));
        for (size_t i = kPixelBytes; i < bytes; ++i)
            row[i] = uint8_t(row[i] + ((unsigned(row[i - kPixelBytes]) + prior[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < kPixelBytes; ++i)
            row[i] = uint8_t(row[i] + prior[i]);
        if constexpr (kPixelBytes == 4) {
            paethRow4(row, prior, bytes);
            return true;
        }
        for (size_t i = kPixelBytes; i < bytes; ++i) {
            const int a = row[i - kPixelBytes];
            const int b = prior[i];
            const int c = prior[i - kPixelBytes];
            const int pa = std::abs(b - c);
            const int pb = std::abs(a - c);
            const int pc = std::abs(a + b - 2 * c);
            const int predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            row[i] = uint8_t(row[i] + predicted);
        }
        return true;
    default:
        return false;
    }
}

// One undone row of the file's RGB or RGBA pixels into blue, green, red,
// alpha; a fully transparent pixel becomes all zero.
template <size_t kPixelBytes> void storeRow(const uint8_t* row, uint32_t width, uint8_t* out)
{
    if constexpr (kPixelBytes == 4) {
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t rgba = 0;
            std::memcpy(&rgba, row + size_t(x) * 4, 4);
            uint32_t bgra = (rgba & 0xFF00FF00u) | ((rgba >> 16) & 0xFFu) | ((rgba & 0xFFu) << 16);
            bgra &= (rgba & 0xFF000000u) == 0 ? 0u : 0xFFFFFFFFu;
            std::memcpy(out + size_t(x) * 4, &bgra, 4);
        }
    } else {
        for (uint32_t x = 0; x < width; ++x, row += 3, out += 4) {
            out[0] = row[2];
            out[1] = row[1];
            out[2] = row[0];
            out[3] = 0xFF;
        }
    }
}

template <size_t kPixelBytes>
bool decodeRows(cImageStream& stream, uint32_t width, uint32_t height, uint8_t* rows, size_t pitch)
{
    const size_t bytes = size_t(width) * kPixelBytes;
    // Each line: the filter byte, then the row.
    std::vector<uint8_t> lines(2 * (bytes + 1), 0);
    uint8_t* line = lines.data();
    uint8_t* prior = lines.data() + bytes + 1;
    for (uint32_t y = 0; y < height; ++y) {
        if (!stream.read(line, bytes + 1) ||
            !unfilterRow<kPixelBytes>(line[0], line + 1, prior + 1, bytes))
            return false;
        storeRow<kPixelBytes>(line + 1, width, rows + size_t(y) * pitch);
        std::swap(line, prior);
    }
    return stream.atEnd();
}

} // namespace

int decodeDirectPngInto(const uint8_t* data, size_t size, const tPngCanvas& canvas)
{
    if (!isPlainPngStream(data, size))
        return kNotPlainPng;
    const uint8_t* header = data + kSignatureBytes + 8;
    const uint32_t width = bigEndian32(header);
    const uint32_t height = bigEndian32(header + 4);
    const uint8_t colour = header[9];
    // Compression and filter method 0 are the only ones PNG defines.
    if (header[10] != 0 || header[11] != 0 || width == 0 || height == 0 ||
        width > kMaxChunkLength || height > kMaxChunkLength ||
        uint64_t(width) * height > kMaxImagePixels)
        return kNotPlainPng;
    std::vector<sSpan> idat;
    if (!readLayout(data, size, idat))
        return kNotPlainPng;
    size_t pitch = 0;
    uint8_t* rows = canvas(width, height, pitch);
    if (rows == nullptr || pitch < size_t(width) * 4 || pitch > size_t(INT32_MAX))
        return kPlainPngNoRoom;
    cImageStream stream(idat);
    if (!stream.open())
        return kPlainPngDamaged;
    const bool whole = colour == 6 ? decodeRows<4>(stream, width, height, rows, pitch)
                                   : decodeRows<3>(stream, width, height, rows, pitch);
    return whole ? kPlainPngDecoded : kPlainPngDamaged;
}

} // namespace Engine
