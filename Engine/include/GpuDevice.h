// The device interface the graphics code draws through. It is shaped after the
// calls the game makes: render and texture-stage states by number, transforms,
// textures and buffers with lock/unlock, user-pointer and buffered draws,
// clear, present, reset and a back-buffer read. Two backends implement it: an
// OpenGL 3.3 core device and a recording null device for tests and headless
// runs. Nothing above this folder sees OpenGL or SDL.
#pragma once

#include "GpuTypes.h"

#include <array>
#include <cstddef>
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

// One light, with the fields of the device the game was written for. Colours
// are r, g, b, a; position and direction are in world space.
struct sDeviceLight {
    uint32_t type = kLightDirectional;
    std::array<float, 4> diffuse{};
    std::array<float, 4> specular{};
    std::array<float, 4> ambient{};
    std::array<float, 3> position{};
    std::array<float, 3> direction{};
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    // Inner and outer cone angles of a spot light, radians.
    float theta = 0.0f;
    float phi = 0.0f;
    bool operator==(const sDeviceLight&) const = default;
};

struct sDeviceMaterial {
    std::array<float, 4> diffuse{};
    std::array<float, 4> ambient{};
    std::array<float, 4> specular{};
    std::array<float, 4> emissive{};
    float power = 0.0f;
    bool operator==(const sDeviceMaterial&) const = default;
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
    // which: view, projection, or world matrix 0..255 (worldMatrix(n)).
    virtual tResult setTransform(uint32_t which, const float matrix[16]) = 0;
    virtual tResult getTransform(uint32_t which, float matrix[16]) const = 0;

    // Lighting, used while kRsLighting is set: a light is set and enabled by
    // index; enabling an index never set enables the default light (white,
    // directional, along +z). Only the point, spot and directional types are
    // accepted.
    virtual tResult setLight(uint32_t index, const sDeviceLight& light) = 0;
    virtual tResult getLight(uint32_t index, sDeviceLight& light) const = 0;
    virtual tResult lightEnable(uint32_t index, bool enable) = 0;
    virtual bool isLightEnabled(uint32_t index) const = 0;
    virtual tResult setMaterial(const sDeviceMaterial& material) = 0;
    virtual const sDeviceMaterial& getMaterial() const = 0;

    virtual tResult setTexture(uint32_t stage, iTexture* texture) = 0;
    virtual iTexture* getTexture(uint32_t stage) const = 0;
    // The vertex layout of the following draws (the flexible vertex format);
    // it also returns the vertex stage to fixed function.
    virtual tResult setVertexFormat(uint32_t fvf) = 0;
    virtual uint32_t getVertexFormat() const = 0;

    // Vertex shaders: a declaration (token stream ending in its end token)
    // and a version 1.x function, both bounded by their token counts. The
    // handle is never 0; on refusal whyNot (when given) says why.
    virtual tResult createVertexShader(const uint32_t* declaration, size_t declarationTokens,
                                       const uint32_t* function, size_t functionTokens,
                                       uint32_t& handle, std::string* whyNot) = 0;
    virtual tResult deleteVertexShader(uint32_t handle) = 0;
    // 0 returns to fixed function with the current vertex format.
    virtual tResult setVertexShader(uint32_t handle) = 0;
    virtual uint32_t getVertexShader() const = 0;
    // count four-float registers from register onward.
    virtual tResult setVertexShaderConstant(uint32_t reg, const float* data, uint32_t count) = 0;
    virtual tResult getVertexShaderConstant(uint32_t reg, float* data, uint32_t count) const = 0;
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
    // Like createTexture, for a caller that writes every texel through a write
    // lock before the texture is drawn or read: the texels start undefined,
    // which spares clearing memory the caller overwrites anyway.
    virtual tResult createTextureToFill(uint32_t width, uint32_t height, uint32_t format,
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
    // The vertex shader's handle; 0 for fixed function.
    uint32_t vertexShader = 0;
    uint32_t stride = 0;
    std::array<iTexture*, kStageCount> textures{};
    std::array<uint32_t, kRenderStateCount> renderStates{};
    std::array<std::array<uint32_t, kTextureStageStateCount>, kStageCount> stageStates{};
    std::array<float, 16> projection{};
    std::array<float, 16> world{};
    // Enabled lights, when lighting is on.
    uint32_t lights = 0;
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
// The same on a hidden window of its own, for tests and tools (with
// preferOffscreenVideo, a context even without a display).
std::unique_ptr<iDevice> createOffscreenGlDevice(const sPresentParameters& params,
                                                 std::string& whyNot);

} // namespace Engine::platform::gpu
