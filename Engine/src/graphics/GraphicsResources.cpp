// Device resources and the image probes of the graphics device: buffers,
// textures from image bytes or empty, isImageData and the two mask readers.
#include "graphics/Graphics.h"

#include "graphics/GraphicsDebug.h"
#include "graphics/ImageData.h"
#include "graphics/ImageDecoding.h"

#include <cstring>

namespace Engine
{

using namespace platform::gpu;

// Each index takes two bytes, so 1000 indices ask the device for 2000 bytes. The default pool asks
// for a dynamic buffer first. Only when the device reports it is out of video memory does it try
// once more with a static buffer, and that second result is returned as it is.
int32_t cGraphics::createIndexBuffer(uint32_t indexCount, std::unique_ptr<iIndexBuffer>& out,
                                     ePool pool)
{
    bool dynamic = pool == kPoolDefault;
    int32_t result = m_device->createIndexBuffer(indexCount * 2, dynamic, out);
    if (result == kErrOutOfVideoMemory && pool == kPoolDefault)
        result = m_device->createIndexBuffer(indexCount * 2, false, out);
    return result;
}

int32_t cGraphics::createVertexBuffer(uint32_t vertexCount, uint32_t vertexSize, uint32_t fvf,
                                      std::unique_ptr<iVertexBuffer>& out, ePool pool)
{
    // The size is computed in 64 bits, so a product that does not fit in 32 bits is refused with
    // the out-of-memory code instead of wrapping. For example, 70000 vertices of 65536 bytes make
    // about 4.6e9 bytes and are refused.
    uint64_t bytes = uint64_t(vertexCount) * vertexSize;
    if (bytes > UINT32_MAX)
        return kErrOutOfVideoMemory;
    bool dynamic = pool == kPoolDefault;
    int32_t result = m_device->createVertexBuffer(uint32_t(bytes), fvf, dynamic, out);
    if (result == kErrOutOfVideoMemory && pool == kPoolDefault)
        result = m_device->createVertexBuffer(uint32_t(bytes), fvf, false, out);
    return result;
}

// Decodes the bytes straight into a texture through decodeImageInto's canvas callback. imageSize
// is written whatever happens, with the size the decoder recorded. On failure, out is empty and
// the device or lock error is returned when there was one, else kErrInvalidCall.
int32_t cGraphics::decodeToTexture(const uint8_t* data, size_t size, std::unique_ptr<iTexture>& out,
                                   int imageSize[2])
{
    out.reset();
    int32_t result = kErrInvalidCall;
    // The texture is made once the size is known, exactly the picture's size,
    // and the picture decoded into its locked texels, writing every one.
    auto canvas = [&](uint32_t width, uint32_t height, uint32_t format, size_t& pitch) -> uint8_t* {
        // The device's code is kept in result so that this failure is what the caller gets back.
        result = m_device->createTextureToFill(width, height, format, out);
        if (result < 0)
            return nullptr;
        sLockedRect locked;
        // A texture that cannot be locked is dropped, so out never holds a texture the picture was
        // not written into.
        if (out->lock(locked, false) < 0) {
            out.reset();
            result = kErrInvalidCall;
            return nullptr;
        }
        pitch = size_t(locked.pitch);
        return static_cast<uint8_t*>(locked.bits);
    };
    sDecodedImage image;
    const bool decoded = decodeImageInto(data, size, canvas, image);
    imageSize[0] = int(image.width);
    imageSize[1] = int(image.height);
    // The canvas leaves the texture locked, so it is unlocked here before the success check; a
    // decode that fails after the lock still unlocks before the texture is released.
    if (out)
        out->unlock();
    if (!decoded || !out) {
        out.reset();
        graphicsDebugPrint("Failed to create texture");
        return result < 0 ? result : kErrInvalidCall;
    }
    return kOk;
}

int32_t cGraphics::createTexture(const uint8_t* data, int size, std::unique_ptr<iTexture>& out,
                                 ePool pool, int imageSize[2], int width, int height)
{
    // With data given, pool, width and height are not used, because the texture takes the
    // picture's size. A null imageSize is replaced by a local pair, and a negative size reads as
    // zero bytes.
    if (data != nullptr) {
        int ignored[2] = {0, 0};
        return decodeToTexture(data, size > 0 ? size_t(size) : 0, out,
                               imageSize != nullptr ? imageSize : ignored);
    }
    (void)pool;
    // With no data, an empty A8R8G8B8 texture of width x height is made, with negative sides
    // clamped to 0. A failing result throws through checkDirect3DResult instead of returning.
    int32_t result = m_device->createTexture(uint32_t(std::max(width, 0)),
                                             uint32_t(std::max(height, 0)), kFormatA8R8G8B8, out);
    checkDirect3DResult(result, "CreateTexture(...)");
    // A new texture is cleared already: its texels start at zero.
    return result;
}

bool cGraphics::isImageData(const uint8_t* data, int size)
{
    return Engine::isImageData(data, size);
}

// Colours, width and height are left untouched when the file cannot be read, is under 48 bytes, is
// RAW, PVR or unknown, or fails to decode. Otherwise colors holds width*height entries, one per
// texel in row order.
void cGraphics::getColorMask(const std::string& path, std::vector<cColor>& colors, int& width,
                             int& height)
{
    std::vector<uint8_t> bytes;
    if (!m_readFile || !m_readFile(path, bytes))
        return;
    if (bytes.size() < 48) {
        graphicsDebugPrint("[cGraphics::getColorMask] ERROR. Bad size file.");
        return;
    }
    eImageKind kind = sniffImage(bytes.data(), bytes.size());
    // The RAW container and PVR files are not pictures this reader understands.
    if (kind == eImageKind::Pvr || kind == eImageKind::Raw || kind == eImageKind::Unknown)
        return;
    sDecodedImage image;
    if (!decodeImage(bytes.data(), bytes.size(), image))
        return;
    width = int(image.width);
    height = int(image.height);
    colors.assign(size_t(image.width) * image.height, cColor());
    // Texels are packed with no row padding, so texel i starts i*bpp bytes in. texelArgb widens
    // each format to 8-bit ARGB.
    uint32_t bpp = bytesPerPixel(image.format);
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = cColor(texelArgb(image.format, image.texels.data() + i * bpp));
}

// The mask is indexed [x][y]: width columns of height entries each. A texel is set when the alpha
// of its colour exceeds 0.001. If the picture fails to decode, decodeImage leaves a zero size and
// the mask ends up empty; an unreadable or PVR file leaves the mask untouched.
void cGraphics::getAlphaMask(const std::string& path, std::vector<std::vector<bool>>& mask)
{
    std::vector<uint8_t> bytes;
    if (!m_readFile || !m_readFile(path, bytes))
        return;
    if (sniffImage(bytes.data(), bytes.size()) == eImageKind::Pvr)
        return;
    sDecodedImage image;
    decodeImage(bytes.data(), bytes.size(), image);
    mask.assign(image.width, std::vector<bool>(image.height, false));
    uint32_t bpp = bytesPerPixel(image.format);
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint8_t* texel = image.texels.data() + (size_t(y) * image.width + x) * bpp;
            mask[x][y] = cColor(texelArgb(image.format, texel)).a > 0.001f;
        }
}

} // namespace Engine
