// The texture resource (see Texture.h).
#include "graphics/Texture.h"

#include "graphics/Graphics.h"
#include "graphics/GraphicsDebug.h"
#include "graphics/ImageData.h"

#include <cstdio>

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
    std::snprintf(line, sizeof line, "%s texture '%s' [%ux%u]=%ukb", what, name.c_str(), w, h, kb);
    return line;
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
        graphicsDebugPrint("(EE) Texture file '" + m_name + "' cannot be read.");
        return;
    }
    uint32_t before = graphics() != nullptr ? graphics()->getTextureMemory() : 0;
    unload();
    makeFromBytes(bytes.data(), bytes.size());
    // The reason is the decoder's; a picture that decoded but found no room
    // on the device has none to add.
    if (!m_texture || m_imageWidth == 0) {
        const std::string& problem = lastImageProblem();
        graphicsDebugPrint("(EE) Texture file '" + m_name + "' is no picture the game can show" +
                           (problem.empty() ? std::string() : ": " + problem) + ".");
    }
    uint32_t after = graphics() != nullptr ? graphics()->getTextureMemory() : 0;
    graphicsDebugPrint(
        report("Loaded", m_name, m_surfaceWidth, m_surfaceHeight, (after - before) >> 10));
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
    m_surfaceWidth = m_texture->width();
    m_surfaceHeight = m_texture->height();
    m_imageWidth = uint32_t(imageSize[0]);
    m_imageHeight = uint32_t(imageSize[1]);
    m_uScale = float(m_imageWidth) / float(m_surfaceWidth);
    m_vScale = float(m_imageHeight) / float(m_surfaceHeight);
    m_halfTexelU = 0.5f / float(m_surfaceWidth);
    m_halfTexelV = 0.5f / float(m_surfaceHeight);
    m_countedBytes = m_surfaceWidth * m_surfaceHeight * 4;
    if (graphics() != nullptr)
        graphics()->addTextureMemory(int(m_countedBytes));
    m_pow2Bytes = powerOfTwo(m_surfaceWidth) * powerOfTwo(m_surfaceHeight) * 4;
}

} // namespace Engine
