// The texture resource (see Texture.h).
#include "graphics/Texture.h"

#include "graphics/Graphics.h"
#include "graphics/GraphicsDebug.h"
#include "graphics/ImageData.h"
#include "graphics/ImageDecoding.h"
#include "net/UrlEncoding.h"

#include <cstdio>
#include <cstring>

namespace Engine
{

namespace
{

cTexture::tFileReader& fileReader()
{
    static cTexture::tFileReader reader;
    return reader;
}

cGraphics* graphics()
{
    return dynamic_cast<cGraphics*>(iGraphics::instance());
}

uint32_t powerOfTwo(uint32_t x)
{
    uint32_t p = 1;
    while (p < x && p < 0x80000000u)
        p <<= 1;
    return p;
}

std::string report(const char* what, const std::string& name, uint32_t w, uint32_t h, uint32_t kb)
{
    char line[512];
    std::snprintf(line, sizeof line, "%s texture '%s' [%ux%u]=%ukb", what, nameForLog(name).c_str(),
                  w, h, kb);
    return line;
}

// The size a PNG file's header gives, when the file is a PNG whose size the
// decoder accepts; the texture made from it has exactly that size.
bool readPngSize(const std::vector<uint8_t>& bytes, uint32_t& width, uint32_t& height)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < 8 + 25 || std::memcmp(bytes.data(), signature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    auto big32 = [&](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
               uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    width = big32(16);
    height = big32(20);
    return width != 0 && height != 0 && uint64_t(width) * height <= kMaxImagePixels;
}

} // namespace

void cTexture::setFileReader(tFileReader reader)
{
    fileReader() = std::move(reader);
}

cTexture::cTexture(const std::string& fileName) : cResource(fileName)
{
    load();
}

cTexture::cTexture(std::shared_ptr<const std::vector<uint8_t>> bytes, int size)
    : cResource(std::string()), m_bytes(std::move(bytes))
{
    if (m_bytes) {
        size_t usable = size > 0 ? std::min(size_t(size), m_bytes->size()) : 0;
        makeFromBytes(m_bytes->data(), usable);
    }
}

cTexture::~cTexture()
{
    unload();
    graphicsDebugPrint(report("UnLoaded", m_name, m_surfaceWidth, m_surfaceHeight,
                              m_surfaceWidth * m_surfaceHeight * 4 / 1024));
}

void cTexture::unload()
{
    m_texture.reset();
    m_deferred.reset();
    // The memory is given back with the texture, so a later load counts it once.
    if (m_countedBytes != 0 && graphics() != nullptr)
        graphics()->removeTextureMemory(int(m_countedBytes));
    m_countedBytes = 0;
}

void cTexture::load()
{
    std::vector<uint8_t> bytes;
    if (m_name.empty() || !fileReader())
        return;
    // A missing or broken picture is drawn as nothing (the renderer skips a
    // texture without device texture); the line below says why it is missing.
    if (!fileReader()(m_name, bytes)) {
        graphicsDebugPrint("(EE) Texture file '" + nameForLog(m_name) + "' cannot be read.");
        return;
    }
    unload();
    uint32_t width = 0;
    uint32_t height = 0;
    if (deferDepth() > 0 && readPngSize(bytes, width, height)) {
        m_deferred = std::make_unique<std::vector<uint8_t>>(std::move(bytes));
        setSizes(width, height, width, height);
        return;
    }
    decodeFile(bytes);
}

void cTexture::decodeFile(const std::vector<uint8_t>& bytes)
{
    uint32_t before = graphics() != nullptr ? graphics()->getTextureMemory() : 0;
    makeFromBytes(bytes.data(), bytes.size());
    // The reason is the decoder's; a picture that decoded but found no room
    // on the device has none to add.
    if (!m_texture || m_imageWidth == 0) {
        const std::string& problem = lastImageProblem();
        graphicsDebugPrint("(EE) Texture file '" + nameForLog(m_name) +
                           "' is no picture the game can show" +
                           (problem.empty() ? std::string() : ": " + problem) + ".");
    }
    uint32_t after = graphics() != nullptr ? graphics()->getTextureMemory() : 0;
    graphicsDebugPrint(
        report("Loaded", m_name, m_surfaceWidth, m_surfaceHeight, (after - before) >> 10));
}

platform::gpu::iTexture* cTexture::deviceTexture() const
{
    // Decoding at first use changes what the texture holds, not what it is:
    // every texture resource is made non-const by the resource manager.
    if (m_deferred)
        const_cast<cTexture*>(this)->decodeDeferred();
    return m_texture.get();
}

void cTexture::decodeDeferred()
{
    const std::unique_ptr<std::vector<uint8_t>> bytes = std::move(m_deferred);
    decodeFile(*bytes);
    // The header promised a picture the data did not hold: like a picture
    // refused at once, it has no size.
    if (!m_texture)
        setSizes(0, 0, 0, 0);
}

void cTexture::setSizes(uint32_t surfaceWidth, uint32_t surfaceHeight, uint32_t imageWidth,
                        uint32_t imageHeight)
{
    m_surfaceWidth = surfaceWidth;
    m_surfaceHeight = surfaceHeight;
    m_imageWidth = imageWidth;
    m_imageHeight = imageHeight;
    if (surfaceWidth == 0 || surfaceHeight == 0) {
        m_uScale = m_vScale = 1.0f;
        m_halfTexelU = m_halfTexelV = 0.0f;
        m_pow2Bytes = 0;
        return;
    }
    m_uScale = float(m_imageWidth) / float(m_surfaceWidth);
    m_vScale = float(m_imageHeight) / float(m_surfaceHeight);
    m_halfTexelU = 0.5f / float(m_surfaceWidth);
    m_halfTexelV = 0.5f / float(m_surfaceHeight);
    m_pow2Bytes = powerOfTwo(m_surfaceWidth) * powerOfTwo(m_surfaceHeight) * 4;
}

int& cTexture::deferDepth()
{
    static int depth = 0;
    return depth;
}

cTexture::cDeferDecoding::cDeferDecoding()
{
    ++deferDepth();
}

cTexture::cDeferDecoding::~cDeferDecoding()
{
    --deferDepth();
}

void cTexture::makeFromBytes(const uint8_t* data, size_t size)
{
    auto* creator = iGraphResourceCreator::instance();
    if (creator == nullptr)
        return;
    std::unique_ptr<platform::gpu::iTexture> texture;
    int imageSize[2] = {0, 0};
    int size32 = size > size_t(INT32_MAX) ? INT32_MAX : int(size);
    if (creator->createTexture(data != nullptr ? data : reinterpret_cast<const uint8_t*>(""),
                               size32, texture, kPoolManaged, imageSize, 0, 0) < 0 ||
        !texture)
        return;
    m_texture = std::move(texture);
    setSizes(m_texture->width(), m_texture->height(), uint32_t(imageSize[0]),
             uint32_t(imageSize[1]));
    m_countedBytes = m_surfaceWidth * m_surfaceHeight * 4;
    if (graphics() != nullptr)
        graphics()->addTextureMemory(int(m_countedBytes));
}

} // namespace Engine
