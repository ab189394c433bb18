// The texture resource: a named, reference-counted picture on the device, made
// from an image file or from image bytes already in memory. It records the
// image size and the size of the texture holding it, and adds its memory to
// the device's running total.
//
// The reference count and the name come from the resource base, so the
// resource manager caches, shares and reloads textures like any resource.
#pragma once

#include "GpuDevice.h"
#include "resource/Resource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class cTexture : public cResource
{
  public:
    // While one of these lives, a texture loaded from a PNG file takes its
    // size from the file's header and decodes the picture at its first use
    // (deviceTexture): the game's services name many pictures while it starts
    // that are shown much later, if at all. They nest.
    class cDeferDecoding
    {
      public:
        cDeferDecoding();
        ~cDeferDecoding();
        cDeferDecoding(const cDeferDecoding&) = delete;
        cDeferDecoding& operator=(const cDeferDecoding&) = delete;
    };

    // Loads the named file at once (an unreadable one leaves an empty texture).
    explicit cTexture(const std::string& fileName);
    // Makes the texture from image bytes shared with the caller; no name.
    cTexture(std::shared_ptr<const std::vector<uint8_t>> bytes, int size);
    ~cTexture() override;
    cTexture(const cTexture&) = delete;
    cTexture& operator=(const cTexture&) = delete;

    eResourceType getType() const override { return RESOURCE_TEXTURE; }
    // Drops the device texture, or the picture waiting for its first use; the
    // sizes stay.
    void unload() override;
    // Loads again from the file named by getName.
    void load() override;

    int32_t refCount() const { return m_refCount; }
    // Decodes a deferred picture first; null when there is no picture.
    platform::gpu::iTexture* deviceTexture() const;
    // True while a deferred picture waits for its first use.
    bool isDecodePending() const { return m_deferred != nullptr; }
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

  protected:
    void makeFromBytes(const uint8_t* data, size_t size);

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
    static int& deferDepth();
    void decodeFile(const std::vector<uint8_t>& bytes);
    void decodeDeferred();
    void setSizes(uint32_t surfaceWidth, uint32_t surfaceHeight, uint32_t imageWidth,
                  uint32_t imageHeight);

    // The file's bytes while its picture waits for its first use.
    std::unique_ptr<std::vector<uint8_t>> m_deferred;
    // The bytes this texture counted into the device's total.
    uint32_t m_countedBytes = 0;
    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
};

} // namespace Engine
