// The device interface the graphics code draws through. It is shaped after the
// calls the game makes: render and texture-stage states by number, transforms,
// textures and buffers with lock/unlock, user-pointer and buffered draws,
// clear, present, reset and a back-buffer read. Two backends implement it: an
// OpenGL 3.3 core device and a recording null device for tests and headless
// runs. Nothing above this folder sees OpenGL or SDL.
#pragma once

#include "platform/gpu/GpuTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::platform::gpu
{

class iTexture
{
  public:
    virtual ~iTexture() = default;
    virtual uint32_t width() const = 0;
    virtual uint32_t height() const = 0;
    virtual uint32_t format() const = 0;
    // Level 0 as rows from top to bottom; pitch is width times bytes per pixel.
    virtual tResult lock(sLockedRect& out, bool readOnly) = 0;
    virtual tResult unlock() = 0;
};

class iVertexBuffer
{
  public:
    virtual ~iVertexBuffer() = default;
    virtual uint32_t size() const = 0;
    virtual uint32_t vertexFormat() const = 0;
    // Offset and size 0 lock the whole buffer.
    virtual tResult lock(uint32_t offset, uint32_t size, void** data) = 0;
    virtual tResult unlock() = 0;
};

class iIndexBuffer
{
  public:
    virtual ~iIndexBuffer() = default;
    virtual uint32_t size() const = 0;
    virtual tResult lock(uint32_t offset, uint32_t size, void** data) = 0;
    virtual tResult unlock() = 0;
};

class iDevice
{
  public:
    virtual ~iDevice() = default;

    virtual const char* backendName() const = 0;

    virtual tResult setRenderState(uint32_t state, uint32_t value) = 0;
    virtual uint32_t getRenderState(uint32_t state) const = 0;
    virtual tResult setTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual uint32_t getTextureStageState(uint32_t stage, uint32_t type) const = 0;
    // Row-major matrices for row vectors: clip = v * world * view * projection.
    virtual tResult setTransform(uint32_t which, const float matrix[16]) = 0;
    virtual tResult getTransform(uint32_t which, float matrix[16]) const = 0;

    virtual tResult setTexture(uint32_t stage, iTexture* texture) = 0;
    virtual iTexture* getTexture(uint32_t stage) const = 0;
    // The vertex layout of the following draws (the flexible vertex format).
    virtual tResult setVertexFormat(uint32_t fvf) = 0;
    virtual uint32_t getVertexFormat() const = 0;
    virtual tResult setStreamSource(iVertexBuffer* buffer, uint32_t stride) = 0;
    virtual tResult setIndices(iIndexBuffer* buffer, uint32_t baseVertex) = 0;

    virtual tResult drawPrimitiveUp(uint32_t type, uint32_t primitiveCount, const void* vertices,
                                    uint32_t stride) = 0;
    virtual tResult drawIndexedPrimitiveUp(uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                           uint32_t primitiveCount, const uint16_t* indices,
                                           const void* vertices, uint32_t stride) = 0;
    virtual tResult drawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual tResult drawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                         uint32_t startIndex, uint32_t primitiveCount) = 0;

    // flags of eClearFlags; colour 0xAARRGGBB.
    virtual tResult clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) = 0;
    virtual tResult beginScene() = 0;
    virtual tResult endScene() = 0;
    virtual tResult present() = 0;
    virtual tResult testCooperativeLevel() = 0;
    virtual tResult reset(const sPresentParameters& params) = 0;
    virtual const sPresentParameters& presentParameters() const = 0;

    virtual tResult createTexture(uint32_t width, uint32_t height, uint32_t format,
                                  std::unique_ptr<iTexture>& out) = 0;
    virtual tResult createVertexBuffer(uint32_t bytes, uint32_t fvf, bool dynamic,
                                       std::unique_ptr<iVertexBuffer>& out) = 0;
    virtual tResult createIndexBuffer(uint32_t bytes, bool dynamic,
                                      std::unique_ptr<iIndexBuffer>& out) = 0;

    // The back buffer as BGRA rows, top row first.
    virtual bool readBackBuffer(std::vector<uint8_t>& bgra, uint32_t& width, uint32_t& height) = 0;
};

// What a recording device kept about one draw call.
struct sDrawRecord {
    uint32_t type = 0;
    uint32_t primitiveCount = 0;
    uint32_t vertexCount = 0;
    bool indexed = false;
    uint32_t vertexFormat = 0;
    uint32_t stride = 0;
    std::array<iTexture*, kStageCount> textures{};
    std::array<uint32_t, kRenderStateCount> renderStates{};
    std::array<std::array<uint32_t, kTextureStageStateCount>, kStageCount> stageStates{};
    std::array<float, 16> projection{};
    // The vertices the draw read, in draw order (indices resolved); only kept
    // while vertex capture is on.
    std::vector<uint8_t> vertices;
};

struct sDeviceStats {
    uint64_t drawCalls = 0;
    uint64_t primitives = 0;
    uint64_t clears = 0;
    uint64_t presents = 0;
    uint64_t resets = 0;
    // setRenderState calls, whether or not they changed anything.
    uint64_t renderStateCalls = 0;
    uint64_t textureStageStateCalls = 0;
    uint64_t setTextureCalls = 0;
    uint64_t transformCalls = 0;
};

// The recording device: no pixels, every state kept, every draw counted.
class iRecordingDevice : public iDevice
{
  public:
    virtual const sDeviceStats& stats() const = 0;
    // Draws since the last present (or since clearRecords).
    virtual const std::vector<sDrawRecord>& draws() const = 0;
    virtual void clearRecords() = 0;
    virtual void setCaptureVertices(bool capture) = 0;
    // The next calls of the given kind fail, for failure-path tests.
    virtual void failNextDraws(int count) = 0;
    virtual void failNextTextureCreations(int count) = 0;
};

std::unique_ptr<iRecordingDevice> createNullDevice(const sPresentParameters& params);

// An OpenGL 3.3 core device on an SDL window made with the GL attributes
// (depth 24, stencil 8). Null with a reason when no context can be had.
std::unique_ptr<iDevice> createGlDevice(void* nativeWindow, const sPresentParameters& params,
                                        std::string& whyNot);
// The same on a hidden window of its own, for tests and tools
// (SDL_VIDEODRIVER=offscreen gives a context without a display).
std::unique_ptr<iDevice> createOffscreenGlDevice(const sPresentParameters& params,
                                                 std::string& whyNot);

} // namespace Engine::platform::gpu
