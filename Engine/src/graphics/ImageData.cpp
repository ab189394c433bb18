// Image sniffing and decoding into texels (see ImageData.h).
#include "graphics/ImageData.h"

#include "EngineString.h"
#include "Log.h"
#include "graphics/GraphicsDebug.h"
#include "graphics/ImageDecoding.h"

#include <cstring>

namespace Engine
{

using namespace platform::gpu;

namespace
{

// Returns false when the data is shorter than the prefix, so memcmp never reads past size.
bool startsWith(const uint8_t* data, size_t size, std::initializer_list<uint8_t> prefix)
{
    if (size < prefix.size())
        return false;
    return std::memcmp(data, prefix.begin(), prefix.size()) == 0;
}

// The PVR tag is four bytes at offset 44, and the data must be longer than 48 bytes.
bool hasPvrTag(const uint8_t* data, size_t size)
{
    return size > 48 && std::memcmp(data + 44, "PVR!", 4) == 0;
}

// Little-endian: the bytes 0x34, 0x12 read as 0x1234.
uint16_t read16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

} // namespace

// The checks run in order (RAW, JPEG, PNG on three bytes, JNG, then the PVR tag), and the first
// match wins.
eImageKind sniffImage(const uint8_t* data, size_t size)
{
    if (data == nullptr)
        return eImageKind::Unknown;
    if (startsWith(data, size, {'R', 'A', 'W'}))
        return eImageKind::Raw;
    if (startsWith(data, size, {0xFF, 0xD8}))
        return eImageKind::Jpeg;
    if (startsWith(data, size, {0x89, 0x50, 0x4E}))
        return eImageKind::Png;
    if (startsWith(data, size, {0x8B, 0x4A, 0x4E, 0x47}))
        return eImageKind::Jng;
    if (hasPvrTag(data, size))
        return eImageKind::Pvr;
    return eImageKind::Unknown;
}

// Needs at least 4 bytes. PNG is checked here on four prefix bytes, where sniffImage checks three.
bool isImageData(const uint8_t* data, int size)
{
    if (data == nullptr || size <= 3)
        return false;
    size_t n = size_t(size);
    return startsWith(data, n, {'R', 'A', 'W'}) || startsWith(data, n, {0x8B, 0x4A, 0x4E, 0x47}) ||
           startsWith(data, n, {0x89, 0x50, 0x4E, 0x47}) || startsWith(data, n, {0xFF, 0xD8}) ||
           hasPvrTag(data, n);
}

// A RAW picture is "RAW", a kind byte, then width and height as little-endian 16-bit values, with
// texels from byte 8. Kinds 1, 2 and 3 pick 16-bit formats; any other kind means A8R8G8B8.
bool decodeRawImage(const uint8_t* data, size_t size, sDecodedImage& out)
{
    out = sDecodedImage();
    if (data == nullptr || size < 8 || !startsWith(data, size, {'R', 'A', 'W'}))
        return false;
    uint8_t kind = data[3];
    uint32_t width = read16(data + 4);
    uint32_t height = read16(data + 6);
    uint32_t format = kind == 1   ? kFormatR5G6B5
                      : kind == 2 ? kFormatA4R4G4B4
                      : kind == 3 ? kFormatA1R5G5B5
                                  : kFormatA8R8G8B8;
    // For example, kind 1 at 4x2 needs 4*2*2 = 16 texel bytes, so at least 24 bytes in all. size -
    // 8 cannot wrap because size >= 8 was checked above.
    size_t bytes = size_t(width) * height * bytesPerPixel(format);
    if (width == 0 || height == 0 || size - 8 < bytes) {
        graphicsDebugPrint("RAW picture shorter than its size says");
        return false;
    }
    out.texels.assign(data + 8, data + 8 + bytes);
    uint8_t* t = out.texels.data();
    if (format == kFormatA8R8G8B8) {
        // Stored red, green, blue, alpha; texels want blue first.
        for (size_t i = 0; i < bytes; i += 4)
            std::swap(t[i], t[i + 2]);
    } else if (format == kFormatA4R4G4B4) {
        // Stored with red in the top nibble and alpha in the bottom one.
        for (size_t i = 0; i < bytes; i += 2) {
            uint16_t value = read16(t + i);
            // Rotates the nibbles so alpha moves from the bottom to the top: 0x1234 becomes
            // 0x4123.
            uint16_t moved = uint16_t((value >> 4) | ((value & 0xF) << 12));
            t[i] = uint8_t(moved);
            t[i + 1] = uint8_t(moved >> 8);
        }
    }
    out.width = width;
    out.height = height;
    out.format = format;
    return true;
}

namespace
{

std::string& imageProblem()
{
    static std::string text;
    return text;
}

// Every failing branch records a reason in imageProblem for lastImageProblem.
bool decodeKnownImage(const uint8_t* data, size_t size, sDecodedImage& out)
{
    switch (sniffImage(data, size)) {
    case eImageKind::Raw:
        if (decodeRawImage(data, size, out))
            return true;
        imageProblem() = "its RAW header is damaged or its rows are cut short";
        return false;
    case eImageKind::Jpeg: {
        // decodeJpeg takes an int length, so a larger buffer is clamped to INT32_MAX.
        int length = size > size_t(INT32_MAX) ? INT32_MAX : int(size);
        decodeJpeg(data, length, out.width, out.height, out.texels);
        // A JPEG counts as decoded only when it reports a non-zero width and height.
        if (out.width != 0 && out.height != 0)
            return true;
        imageProblem() = "its JPEG data cannot be decoded";
        return false;
    }
    case eImageKind::Png:
    case eImageKind::Jng:
        // A stream libmng cannot read is a bad picture, not a reason to stop the game.
        try {
            // Failure in the PNG family arrives as a thrown C string and is caught here.
            decodePngFamily(data, size, out.width, out.height, out.texels);
        } catch (const char* message) {
            imageProblem() = pngFamilyProblem() + " (" + message + ")";
            graphicsDebugPrint(message);
            return false;
        }
        return true;
    case eImageKind::Pvr:
        imageProblem() = "PVR pictures are not read";
        return false;
    default:
        imageProblem() = "it is no PNG, JNG, JPEG or RAW picture";
        return false;
    }
}

} // namespace

// out is reset before decoding and again on failure, so a failed call always leaves zero size and
// no texels. The problem text is cleared first, so it describes only this call.
bool decodeImage(const uint8_t* data, size_t size, sDecodedImage& out)
{
    out = sDecodedImage();
    imageProblem().clear();
    if (decodeKnownImage(data, size, out))
        return true;
    out = sDecodedImage();
    return false;
}

bool decodeImageInto(const uint8_t* data, size_t size, const tTexelCanvas& canvas,
                     sDecodedImage& out)
{
    // Pictures other than PNG and JNG are decoded fully into memory first, then copied row by row
    // into the canvas.
    const eImageKind kind = sniffImage(data, size);
    if (kind != eImageKind::Png && kind != eImageKind::Jng) {
        if (!decodeImage(data, size, out))
            return false;
        size_t pitch = 0;
        uint8_t* rows = canvas(out.width, out.height, out.format, pitch);
        if (rows == nullptr)
            return false;
        // The canvas pitch may exceed the packed row: a 3-pixel-wide A8R8G8B8 row copies 12 bytes
        // to each pitch step.
        const size_t rowBytes = size_t(out.width) * bytesPerPixel(out.format);
        for (uint32_t y = 0; y < out.height; ++y)
            std::memcpy(rows + size_t(y) * pitch, out.texels.data() + size_t(y) * rowBytes,
                        rowBytes);
        return true;
    }
    // PNG and JNG are decoded straight into the canvas rows. The canvas is given out.format as the
    // reset image holds it.
    out = sDecodedImage();
    imageProblem().clear();
    bool given = false;
    try {
        decodePngFamilyInto(data, size, [&](uint32_t width, uint32_t height, size_t& pitch) {
            out.width = width;
            out.height = height;
            uint8_t* rows = canvas(width, height, out.format, pitch);
            given = rows != nullptr;
            return rows;
        });
    } catch (const char* message) {
        // A canvas that gave no rows is the caller's failure, not the picture's.
        if (!given && out.width != 0)
            return false;
        // This point is reached only when the picture itself failed: the reason is recorded and
        // out is cleared. When the canvas gave no rows, the earlier return keeps out's size and
        // records no reason.
        imageProblem() = pngFamilyProblem() + " (" + message + ")";
        graphicsDebugPrint(message);
        out = sDecodedImage();
        return false;
    }
    return true;
}

// Empty after any successful decodeImage or decodeImageInto, since both clear it before decoding.
const std::string& lastImageProblem()
{
    return imageProblem();
}

// The first two bytes are read as a little-endian 16-bit value. widen scales a field of the given
// width to 0..255, so a 5-bit 31 gives 255 and 16 gives 16*255/31 = 131.
uint32_t texelArgb(uint32_t format, const uint8_t* t)
{
    auto widen = [](uint32_t value, uint32_t bits) { return value * 255u / ((1u << bits) - 1u); };
    uint32_t v = uint32_t(t[0] | (t[1] << 8));
    switch (format) {
    case kFormatR5G6B5:
        // R5G6B5 has no alpha, so alpha is forced to 0xFF.
        return 0xFF000000u | widen(v >> 11, 5) << 16 | widen((v >> 5) & 63, 6) << 8 |
               widen(v & 31, 5);
    case kFormatA4R4G4B4:
        return widen(v >> 12, 4) << 24 | widen((v >> 8) & 15, 4) << 16 |
               widen((v >> 4) & 15, 4) << 8 | widen(v & 15, 4);
    case kFormatA1R5G5B5:
        // The top bit gives either full alpha or none.
        return (v & 0x8000 ? 0xFF000000u : 0u) | widen((v >> 10) & 31, 5) << 16 |
               widen((v >> 5) & 31, 5) << 8 | widen(v & 31, 5);
    default:
        // Four-byte texels are stored blue, green, red, alpha and are packed here as 0xAARRGGBB.
        return uint32_t(t[3]) << 24 | uint32_t(t[2]) << 16 | uint32_t(t[1]) << 8 | t[0];
    }
}

// Zero or positive results return quietly. A negative one, for example -5, builds text ending
// "error -5", which is printed, stored as the log text and thrown as a cNarrowString.
void checkDirect3DResult(int32_t result, const std::string& description)
{
    if (result >= 0)
        return;
    std::string text =
        "Direct3D function call failed\n" + description + "\nerror " + std::to_string(result);
    graphicsDebugPrint(text);
    getLogText() = text;
    throw cNarrowString(text);
}

} // namespace Engine
