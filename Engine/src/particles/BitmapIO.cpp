/*
 * Turns image bytes into 32-bit pixels stored blue, green, red, alpha, with rows from the top.
 * Load sends data that IsTGA accepts to LoadTGA and everything else to the engine's PNG-family
 * decoder. LoadTGA reads the header, skips the ID field and builds a palette for colour-mapped
 * pictures. It then pulls each pixel through cTgaReader, which keeps the read position and the
 * run-length packet state across rows. Both paths start from Clear, so a failed decode leaves an
 * empty image.
 */
#include "particles/BitmapIO.h"

#include "graphics/ImageDecoding.h"

#include <cstring>

namespace BlazeParticles
{

namespace
{

constexpr size_t kHeaderBytes = 18;

struct sTgaHeader {
    uint8_t idLength;
    uint8_t imageType;
    uint16_t mapLength;
    uint8_t mapEntrySize;
    int16_t width;
    int16_t height;
    uint8_t depth;
    uint8_t descriptor;
};

// Picks the fields used here out of the little-endian header; the caller must already have checked
// that kHeaderBytes bytes exist. Width and height are signed, so sizes above 32767 come out
// negative and IsTGA refuses them.
sTgaHeader readHeader(const uint8_t* data)
{
    sTgaHeader header;
    header.idLength = data[0];
    header.imageType = data[2];
    header.mapLength = uint16_t(data[5] | data[6] << 8);
    header.mapEntrySize = data[7];
    header.width = int16_t(data[12] | data[13] << 8);
    header.height = int16_t(data[14] | data[15] << 8);
    header.depth = data[16];
    header.descriptor = data[17];
    return header;
}

// The bytes of one decode, read from the front; every read is bounded.
class cTgaReader
{
  public:
    cTgaReader(const uint8_t* data, size_t size, size_t position, bool rle, size_t pixelBytes)
        : m_data(data), m_size(size), m_position(position), m_rle(rle), m_pixelBytes(pixelBytes)
    {
    }

    size_t Remaining() const { return m_size - m_position; }
    bool Skip(size_t bytes)
    {
        if (bytes > m_size - m_position)
            return false;
        m_position += bytes;
        return true;
    }
    bool Read(uint8_t* out, size_t bytes)
    {
        if (bytes > m_size - m_position)
            return false;
        std::memcpy(out, m_data + m_position, bytes);
        m_position += bytes;
        return true;
    }
    // One pixel's bytes, through the run-length packets when the image has them.
    bool ReadPixel(uint8_t* out)
    {
        if (!m_rle)
            return Read(out, m_pixelBytes);
        // A packet byte's high bit picks a run, where one stored pixel repeats, or a raw stretch
        // of separately stored pixels; the low seven bits plus one give the length. For 0x83 (131)
        // that is 131 - 127 = 4 copies, and for 0x02 it is three raw pixels. The state survives
        // between calls, so a packet may run on across rows.
        if (m_left == 0) {
            uint8_t packet;
            if (!Read(&packet, 1))
                return false;
            m_run = (packet & 0x80) != 0;
            m_left = m_run ? packet - 127 : packet + 1;
            if (!Read(m_kept, m_pixelBytes))
                return false;
        } else if (!m_run && !Read(m_kept, m_pixelBytes)) {
            return false;
        }
        --m_left;
        std::memcpy(out, m_kept, m_pixelBytes);
        return true;
    }

  private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position;
    bool m_rle;
    size_t m_pixelBytes;
    int m_left = 0;
    bool m_run = false;
    uint8_t m_kept[4] = {};
};

// Widens each 5-bit field by shifting it left three, so 0x1F becomes 248; the value's top bit is
// not read, and the alpha argument fills the alpha byte.
uint32_t from16(uint16_t value, uint8_t alpha)
{
    const uint32_t r = ((value >> 10) & 0x1F) << 3;
    const uint32_t g = ((value >> 5) & 0x1F) << 3;
    const uint32_t b = (value & 0x1F) << 3;
    return b | g << 8 | r << 16 | uint32_t(alpha) << 24;
}

} // namespace

void CBitmapIO::Clear()
{
    m_width = 0;
    m_height = 0;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
}

// Only the length, the depth and positive dimensions are checked, so Load reads any data passing
// them as TGA and never offers it to the PNG-family decoder.
bool CBitmapIO::IsTGA(const uint8_t* data, size_t size)
{
    if (size < kHeaderBytes)
        return false;
    const sTgaHeader header = readHeader(data);
    const bool depthKnown =
        header.depth == 8 || header.depth == 16 || header.depth == 24 || header.depth == 32;
    return depthKnown && header.width > 0 && header.height > 0;
}

bool CBitmapIO::Load(const uint8_t* data, size_t size, uint8_t alpha)
{
    Clear();
    if (IsTGA(data, size))
        return LoadTGA(data, size, alpha);
    // A C string thrown by the decoder becomes false; the result is kept only with a nonzero size,
    // at most kMaxPixels pixels and exactly four bytes per pixel.
    try {
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> pixels;
        Engine::decodePngFamily(data, size, width, height, pixels);
        if (width == 0 || height == 0 || uint64_t(width) * height > kMaxPixels ||
            pixels.size() != size_t(width) * height * 4)
            return false;
        m_width = int(width);
        m_height = int(height);
        m_pixels = std::move(pixels);
        return true;
    } catch (const char*) {
        return false;
    }
}

bool CBitmapIO::LoadTGA(const uint8_t* data, size_t size, uint8_t alpha)
{
    Clear();
    if (!IsTGA(data, size))
        return false;
    const sTgaHeader header = readHeader(data);
    // Without descriptor bit 0x20 the stream starts at the bottom row. Image type bit 8 marks
    // run-length encoding; of the remaining kinds, 3 is greyscale.
    const bool rightToLeft = (header.descriptor & 0x10) != 0;
    const bool topFirst = (header.descriptor & 0x20) != 0;
    const size_t pixelBytes = header.depth / 8;
    const bool rle = (header.imageType & 8) != 0;
    const int kind = header.imageType & ~8;
    const uint64_t pixelCount = uint64_t(header.width) * uint64_t(header.height);
    if (pixelCount > kMaxPixels)
        return false;

    cTgaReader reader(data, size, kHeaderBytes, rle, pixelBytes);
    if (!reader.Skip(header.idLength))
        return false;

    // Zero-filled, so an index past the colour map's entries gives an all-zero pixel.
    uint32_t palette[256] = {};
    const bool colourMapped = header.depth == 8 && kind != 3;
    if (colourMapped) {
        if (header.mapLength > 256)
            return false;
        for (int i = 0; i < header.mapLength; ++i) {
            uint8_t entry[4] = {};
            switch (header.mapEntrySize) {
            case 15:
            case 16:
                if (!reader.Read(entry, 2))
                    return false;
                palette[i] = from16(uint16_t(entry[0] | entry[1] << 8), alpha);
                break;
            case 24:
                if (!reader.Read(entry, 3))
                    return false;
                palette[i] = entry[0] | entry[1] << 8 | entry[2] << 16 | uint32_t(alpha) << 24;
                break;
            case 32:
                if (!reader.Read(entry, 4))
                    return false;
                palette[i] = entry[0] | entry[1] << 8 | entry[2] << 16 | uint32_t(entry[3]) << 24;
                break;
            default:
                return false;
            }
        }
    }

    // The smallest stream that can cover the picture: every pixel stored, or
    // one packet of a byte and a pixel per 128 pixels.
    const uint64_t leastBytes =
        rle ? (pixelCount + 127) / 128 * (1 + pixelBytes) : pixelCount * pixelBytes;
    // Checked before the pixel buffer is allocated. A raw 256 by 256 picture at 24 bits needs
    // 196608 bytes here; run-length encoded, it needs 512 packets of 4 bytes, which is 2048.
    if (leastBytes > reader.Remaining())
        return false;

    const int width = header.width;
    const int height = header.height;
    std::vector<uint8_t> pixels(size_t(pixelCount) * 4);
    for (int row = 0; row < height; ++row) {
        // With a height of 4 and bit 0x20 clear, stream row 0 lands in row 3.
        const int targetRow = topFirst ? row : height - 1 - row;
        for (int column = 0; column < width; ++column) {
            const int targetColumn = rightToLeft ? width - 1 - column : column;
            uint8_t in[4] = {};
            if (!reader.ReadPixel(in))
                return false;
            uint32_t value;
            // Each case puts blue in the low byte and alpha in the high byte; the default case is
            // 32-bit and keeps the stored alpha.
            switch (header.depth) {
            case 8:
                value = kind == 3 ? in[0] | in[0] << 8 | in[0] << 16 | uint32_t(in[0] | alpha) << 24
                                  : palette[in[0]];
                break;
            case 16:
                value = from16(uint16_t(in[0] | in[1] << 8), alpha);
                break;
            case 24:
                value = in[0] | in[1] << 8 | in[2] << 16 | uint32_t(alpha) << 24;
                break;
            default:
                value = in[0] | in[1] << 8 | in[2] << 16 | uint32_t(in[3]) << 24;
                break;
            }
            uint8_t* out = &pixels[(size_t(targetRow) * width + targetColumn) * 4];
            out[0] = uint8_t(value);
            out[1] = uint8_t(value >> 8);
            out[2] = uint8_t(value >> 16);
            out[3] = uint8_t(value >> 24);
        }
    }
    // The members change only after every pixel has been read, so a truncated stream leaves the
    // image cleared.
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
    return true;
}

} // namespace BlazeParticles
