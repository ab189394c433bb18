// The texture resource: a named, reference-counted picture on the device, made
// from an image file or from image bytes already in memory. It records the
// image size and the size of the texture holding it, and adds its memory to
// the device's running total.
//
// The resource manager's base class is not part of the engine yet; until it
// is, the texture carries the base's reference count and name itself, with
// the same operations, so callers already use the final interface.
#pragma once

#include "platform/gpu/GpuDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum eResourceType : uint32_t {
    RESOURCE_TEXTURE = 0,
    RESOURCE_XML = 1,
    RESOURCE_FONT = 2,
    RESOURCE_SHADER = 3,
    RESOURCE_SOUND = 4,
    RESOURCE_MESH = 5,
    RESOURCE_ANIMATION = 6,
    RESOURCE_UNKNOWN = 8,
};

class cTexture {
public:
    // Loads the named file at once (an unreadable one leaves an empty texture).
    explicit cTexture(const std::string& fileName);
    // Makes the texture from image bytes shared with the caller; no name.
    cTexture(std::shared_ptr<const std::vector<uint8_t>> bytes, int size);
    virtual ~cTexture();
    cTexture(const cTexture&) = delete;
    cTexture& operator=(const cTexture&) = delete;

    virtual eResourceType getType() const { return RESOURCE_TEXTURE; }
    // Drops the device texture; the sizes stay.
    virtual void unload();
    // Loads again from the file named by getName.
    virtual void load();
    cTexture* addRef()
    {
        ++m_refCount;
        return this;
    }
    // True when the count fell below 1: the caller then deletes the texture.
    bool release() { return --m_refCount < 1; }
    bool isUsed() const { return m_refCount > 0; }
    const std::string& getName() const { return m_name; }

    platform::gpu::iTexture* deviceTexture() const { return m_texture.get(); }
    uint32_t surfaceWidth() const { return m_surfaceWidth; }
    uint32_t surfaceHeight() const { return m_surfaceHeight; }
    uint32_t imageWidth() const { return m_imageWidth; }
    uint32_t imageHeight() const { return m_imageHeight; }
    float uScale() const { return m_uScale; }
    float vScale() const { return m_vScale; }
    float halfTexelU() const { return m_halfTexelU; }
    float halfTexelV() const { return m_halfTexelV; }
    uint32_t pow2Bytes() const { return m_pow2Bytes; }
    bool isAtlas() const { return m_atlas; }
    void setAtlas(bool atlas) { m_atlas = atlas; }

    // How texture files are read until the file manager serves them.
    using tFileReader = std::function<bool(const std::string& path, std::vector<uint8_t>& bytes)>;
    static void setFileReader(tFileReader reader);
    // Told when a texture is destroyed (the resource manager forgets it).
    static void setDeletedHook(std::function<void(cTexture*)> hook);

protected:
    void makeFromBytes(const uint8_t* data, size_t size);

    int32_t m_refCount = 1;
    std::string m_name;
    std::unique_ptr<platform::gpu::iTexture> m_texture;
    float m_uScale = 1.0f;
    float m_vScale = 1.0f;
    float m_halfTexelU = 0.0f;
    float m_halfTexelV = 0.0f;
    uint32_t m_surfaceWidth = 0;
    uint32_t m_surfaceHeight = 0;
    uint32_t m_imageWidth = 0;
    uint32_t m_imageHeight = 0;
    uint32_t m_pow2Bytes = 0;
    bool m_atlas = false;

private:
    // The bytes this texture counted into the device's total.
    uint32_t m_countedBytes = 0;
    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
};

} // namespace Engine
