// The engine's rendering device as the rest of the game sees it: frame
// sequence, logical screen size and scale, presentation mode, coordinate
// conversions, image probes and screenshots (iGraphics), and the one place
// where device resources are made (iGraphResourceCreator). cGraphics serves both.
#pragma once

#include "Math.h"
#include "Singleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::platform::gpu
{
class iDevice;
class iTexture;
class iVertexBuffer;
class iIndexBuffer;
} // namespace Engine::platform::gpu

namespace Engine
{

struct sQuad;
struct sMeshInstance;
class cTexture;

// Where a device resource is kept; the numbers of the device the game was written for.
enum ePool : uint32_t { kPoolDefault = 0, kPoolManaged = 1, kPoolSystemMem = 2 };

class iGraphics : public cSingleton<iGraphics>
{
  public:
    ~iGraphics() override = default;

    virtual void beginFrame() = 0;
    virtual void renderFrame() = 0;
    virtual void endFrame() = 0;
    virtual float getScale() = 0;
    virtual bool isFullscreen() = 0;
    virtual uint32_t getTextureMemory() = 0;
    virtual int getHeight() = 0;
    virtual int getWidth() = 0;
    virtual void requestModeSwitch(bool request) = 0;
    virtual bool isModeSwitchRequested() = 0;
    virtual uint32_t getReservedSpriteCount() = 0;
    virtual uint32_t reserveSprites(uint32_t count) = 0;
    // Writes the back buffer (the part inside area, or all of it when area is
    // empty) as a PNG file. Valid between drawing a frame and presenting it.
    virtual bool saveScreenshot(const std::u16string& fileName, const cRect& area) = 0;
    // The device's own batches, between beginFrame and renderFrame (ignored
    // outside): a mesh instance, which must live until renderFrame; a quad
    // with a texture (or none); a quad with a texture by name ("" for none).
    // flags: the batch flags (blending, stencil, filtering, addressing).
    virtual void drawMesh(const sMeshInstance* instance, int flags) = 0;
    virtual void drawQuad(const sQuad& quad, cTexture* texture, int flags) = 0;
    virtual void drawQuadNamed(const sQuad& quad, const std::string& textureName, int flags) = 0;
    virtual void drawDebugText(const std::u16string& text) = 0;
    virtual cRect* getWindowRect(cRect& out) = 0;
    virtual void setWireframe(bool on) = 0;
    virtual void setSpareFlag(bool) = 0;
    virtual bool getSpareFlag() = 0;
    // mask[x][y]: the pixel's alpha is above 0.001.
    virtual void getAlphaMask(const std::string& path, std::vector<std::vector<bool>>& mask) = 0;
    virtual void getColorMask(const std::string& path, std::vector<cColor>& colors, int& width,
                              int& height) = 0;
    virtual const cMatrix4* getViewMatrix() = 0;
    virtual bool windowFitsDesktop() = 0;
    virtual void windowToScene(const cVector2& in, cVector2& out) = 0;
    virtual void sceneToScreen(const cVector2& in, cVector2& out) = 0;
    virtual bool isRotated() { return m_rotated; }
    virtual void setRotated(bool rotated) { m_rotated = rotated; }
    virtual const cMatrix4* getScreenTransform() = 0;
    virtual const cMatrix4* getProjectionMatrix() = 0;
    virtual bool isImageData(const uint8_t* data, int size) = 0;

    // The device the renderer and the effects draw through.
    virtual platform::gpu::iDevice* getDevice() = 0;

  protected:
    bool m_rotated = false;
};

class iGraphResourceCreator : public cSingleton<iGraphResourceCreator>
{
  public:
    ~iGraphResourceCreator() override = default;

    virtual int32_t createIndexBuffer(uint32_t indexCount,
                                      std::unique_ptr<platform::gpu::iIndexBuffer>& out,
                                      ePool pool) = 0;
    virtual int32_t createVertexBuffer(uint32_t vertexCount, uint32_t vertexSize, uint32_t fvf,
                                       std::unique_ptr<platform::gpu::iVertexBuffer>& out,
                                       ePool pool) = 0;
    // With image bytes: decodes them (the pool and the size arguments are not
    // used) and writes the image size. Without: an empty, cleared texture.
    virtual int32_t createTexture(const uint8_t* data, int size,
                                  std::unique_ptr<platform::gpu::iTexture>& out, ePool pool,
                                  int imageSize[2], int width, int height) = 0;
    // A vertex shader from its function tokens (sizeBytes bytes) with the
    // engine's vertex declaration: position in v0, colour in v5, texture
    // coordinates in v7 (the quad vertex). handle is left alone on failure.
    virtual int32_t createVertexShader(const uint32_t* function, uint32_t sizeBytes,
                                       uint32_t& handle) = 0;
    virtual void deleteVertexShader(uint32_t* handle) = 0;
    virtual void notifyLoading() {}
};

} // namespace Engine
