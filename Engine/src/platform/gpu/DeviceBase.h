// What both backends share: the state the game sets (render states, stage
// states, transforms, bindings), the resources with their CPU-side copies that
// lock/unlock hand out, argument checks and the statistics. A backend only
// turns the resulting draw calls, clears and uploads into its own calls.
// Resources may outlive the device (the engine deletes the device before the
// resource manager): they then keep only their memory.
#pragma once

#include "GpuDevice.h"
#include "platform/gpu/VertexShaderTranslator.h"

#include <map>
#include <unordered_set>

namespace Engine::platform::gpu
{

class cDeviceBase;

// Shared between a device and its resources; cleared when the device goes.
struct sDeviceLink {
    cDeviceBase* device = nullptr;
};

class cShadowTexture final : public iTexture
{
  public:
    // A texture to fill starts with undefined texels (see iDevice::createTextureToFill)
    // until its first write lock ends; any other starts all zero.
    cShadowTexture(std::shared_ptr<sDeviceLink> link, uint32_t width, uint32_t height,
                   uint32_t format, bool toFill = false);
    ~cShadowTexture() override;
    uint32_t width() const override { return m_width; }
    uint32_t height() const override { return m_height; }
    uint32_t format() const override { return m_format; }
    tResult lock(sLockedRect& out, bool readOnly) override;
    tResult unlock() override;

    const uint8_t* pixels() const { return m_pixels.get(); }
    uint32_t pitch() const { return m_width * bytesPerPixel(m_format); }
    // False while a texture to fill waits for its first write lock to end.
    bool defined() const { return m_defined; }
    // The backend's name for it (an OpenGL texture name; 0 in the null device).
    uint32_t handle = 0;

  private:
    std::shared_ptr<sDeviceLink> m_link;
    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_format;
    std::unique_ptr<uint8_t[]> m_pixels;
    bool m_defined = true;
    bool m_locked = false;
    bool m_writeLock = false;
};

class cShadowBuffer
{
  public:
    cShadowBuffer(std::shared_ptr<sDeviceLink> link, uint32_t bytes, bool index, bool dynamic);
    ~cShadowBuffer();
    cShadowBuffer(const cShadowBuffer&) = delete;
    cShadowBuffer& operator=(const cShadowBuffer&) = delete;

    tResult lock(uint32_t offset, uint32_t size, void** data);
    tResult unlock();
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    // The largest of count 16-bit indices from the first-th on (an index
    // buffer; the caller checks they lie inside it). What the buffer held when
    // it was last unlocked is read once: the running maximum from its start is
    // kept for the draws that follow until the next lock, and answers every
    // range whose largest index is a new maximum of that run, which the draws
    // from the buffer's start always are.
    uint16_t highestIndex(uint32_t first, uint32_t count);
    uint32_t handle = 0;

  private:
    std::shared_ptr<sDeviceLink> m_link;
    std::vector<uint8_t> m_bytes;
    bool m_index;
    bool m_dynamic;
    bool m_locked = false;
    // The running maximum of the indices: m_runningHigh[i] is the largest of
    // the first i + 1. Filled as far as draws have needed, up to m_highsKnown.
    std::vector<uint16_t> m_runningHigh;
    uint32_t m_highsKnown = 0;
};

class cVertexBuffer final : public iVertexBuffer
{
  public:
    cVertexBuffer(std::shared_ptr<sDeviceLink> link, uint32_t bytes, uint32_t fvf, bool dynamic)
        : buffer(std::move(link), bytes, false, dynamic), m_fvf(fvf)
    {
    }
    uint32_t size() const override { return uint32_t(buffer.bytes().size()); }
    uint32_t vertexFormat() const override { return m_fvf; }
    tResult lock(uint32_t offset, uint32_t size, void** data) override
    {
        return buffer.lock(offset, size, data);
    }
    tResult unlock() override { return buffer.unlock(); }
    cShadowBuffer buffer;

  private:
    uint32_t m_fvf;
};

class cIndexBuffer final : public iIndexBuffer
{
  public:
    cIndexBuffer(std::shared_ptr<sDeviceLink> link, uint32_t bytes, bool dynamic)
        : buffer(std::move(link), bytes, true, dynamic)
    {
    }
    uint32_t size() const override { return uint32_t(buffer.bytes().size()); }
    tResult lock(uint32_t offset, uint32_t size, void** data) override
    {
        return buffer.lock(offset, size, data);
    }
    tResult unlock() override { return buffer.unlock(); }
    cShadowBuffer buffer;
};

// One draw after the base's checks: vertices and indices are plain memory,
// whether they came from the caller or from bound buffers.
struct sDrawCall {
    uint32_t type = 0;
    uint32_t primitiveCount = 0;
    // Elements drawn: indices when indexed, else vertices.
    uint32_t elementCount = 0;
    const uint8_t* vertices = nullptr;
    uint32_t vertexBytes = 0;
    uint32_t stride = 0;
    const uint16_t* indices = nullptr;
    // Set when the vertices come from a bound buffer rather than the caller.
    cShadowBuffer* vertexBuffer = nullptr;
    cShadowBuffer* indexBuffer = nullptr;
    uint32_t startIndex = 0;
};

// A vertex shader after translation; the backend keeps its program name.
struct sVertexShader {
    uint32_t handle = 0;
    sVertexDeclaration declaration;
    std::string glsl;
    uint32_t program = 0;
};

class cDeviceBase : public iRecordingDevice
{
  public:
    explicit cDeviceBase(const sPresentParameters& params);
    ~cDeviceBase() override;

    tResult setRenderState(uint32_t state, uint32_t value) override;
    uint32_t getRenderState(uint32_t state) const override;
    tResult setTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    uint32_t getTextureStageState(uint32_t stage, uint32_t type) const override;
    tResult setTransform(uint32_t which, const float matrix[16]) override;
    tResult getTransform(uint32_t which, float matrix[16]) const override;
    tResult setLight(uint32_t index, const sDeviceLight& light) override;
    tResult getLight(uint32_t index, sDeviceLight& light) const override;
    tResult lightEnable(uint32_t index, bool enable) override;
    bool isLightEnabled(uint32_t index) const override;
    tResult setMaterial(const sDeviceMaterial& material) override;
    const sDeviceMaterial& getMaterial() const override { return m_material; }
    tResult setTexture(uint32_t stage, iTexture* texture) override;
    iTexture* getTexture(uint32_t stage) const override;
    tResult setVertexFormat(uint32_t fvf) override;
    uint32_t getVertexFormat() const override { return m_fvf; }
    tResult createVertexShader(const uint32_t* declaration, size_t declarationTokens,
                               const uint32_t* function, size_t functionTokens, uint32_t& handle,
                               std::string* whyNot) override;
    tResult deleteVertexShader(uint32_t handle) override;
    tResult setVertexShader(uint32_t handle) override;
    uint32_t getVertexShader() const override { return m_shader; }
    tResult setVertexShaderConstant(uint32_t reg, const float* data, uint32_t count) override;
    tResult getVertexShaderConstant(uint32_t reg, float* data, uint32_t count) const override;
    tResult setStreamSource(iVertexBuffer* buffer, uint32_t stride) override;
    tResult setIndices(iIndexBuffer* buffer, uint32_t baseVertex) override;

    tResult drawPrimitiveUp(uint32_t type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) override;
    tResult drawIndexedPrimitiveUp(uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                   uint32_t primitiveCount, const uint16_t* indices,
                                   const void* vertices, uint32_t stride) override;
    tResult drawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override;
    tResult drawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                 uint32_t startIndex, uint32_t primitiveCount) override;

    tResult clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
    tResult beginScene() override;
    tResult endScene() override;
    tResult present() override;
    tResult testCooperativeLevel() override { return kOk; }
    tResult reset(const sPresentParameters& params) override;
    const sPresentParameters& presentParameters() const override { return m_params; }

    tResult createTexture(uint32_t width, uint32_t height, uint32_t format,
                          std::unique_ptr<iTexture>& out) override;
    tResult createTextureToFill(uint32_t width, uint32_t height, uint32_t format,
                                std::unique_ptr<iTexture>& out) override;
    tResult createVertexBuffer(uint32_t bytes, uint32_t fvf, bool dynamic,
                               std::unique_ptr<iVertexBuffer>& out) override;
    tResult createIndexBuffer(uint32_t bytes, bool dynamic,
                              std::unique_ptr<iIndexBuffer>& out) override;

    const sDeviceStats& stats() const override { return m_stats; }
    const std::vector<sDrawRecord>& draws() const override { return m_draws; }
    void clearRecords() override { m_draws.clear(); }
    void setCaptureVertices(bool capture) override { m_captureVertices = capture; }
    void failNextDraws(int count) override { m_failDraws = count; }
    void failNextTextureCreations(int count) override { m_failTextures = count; }

    // Called by resources.
    void onTextureDestroyed(cShadowTexture& texture);
    void onTextureUpdated(cShadowTexture& texture) { backendUploadTexture(texture); }
    void onBufferDestroyed(cShadowBuffer& buffer);
    void onBufferUpdated(cShadowBuffer& buffer) { backendUploadBuffer(buffer); }

    // The view and projection product.
    void viewProjection(float out[16]) const;
    const float* worldMatrixData(uint32_t n) const { return m_worldMatrices[n].data(); }
    // Each grows when its state changes, so a backend re-sends only then.
    uint64_t transformVersion() const { return m_transformVersion; }
    // Lights and the material.
    uint64_t lightVersion() const { return m_lightVersion; }
    uint64_t constantVersion() const { return m_constantVersion; }
    // The enabled lights in index order, at most kMaxActiveLights.
    std::vector<const sDeviceLight*> activeLights() const;
    const float* constantData() const { return m_constants[0].data(); }
    // The bound vertex shader, or null for fixed function.
    const sVertexShader* boundShader() const;
    const std::array<uint32_t, kRenderStateCount>& renderStates() const { return m_renderStates; }
    const std::array<std::array<uint32_t, kTextureStageStateCount>, kStageCount>&
    stageStates() const
    {
        return m_stageStates;
    }
    cShadowTexture* boundTexture(uint32_t stage) const { return m_textures[stage]; }

  protected:
    // The device is gone: resources must not call back into it.
    void detachResources();

    virtual void backendCreateTexture(cShadowTexture&) {}
    virtual void backendUploadTexture(cShadowTexture&) {}
    virtual void backendDestroyTexture(cShadowTexture&) {}
    virtual void backendCreateBuffer(cShadowBuffer&) {}
    virtual void backendUploadBuffer(cShadowBuffer&) {}
    virtual void backendDestroyBuffer(cShadowBuffer&) {}
    virtual tResult backendDraw(const sDrawCall&) { return kOk; }
    virtual tResult backendClear(uint32_t, uint32_t, float, uint32_t) { return kOk; }
    virtual tResult backendPresent() { return kOk; }
    virtual tResult backendReset(const sPresentParameters&) { return kOk; }
    virtual bool backendCreateVertexShader(sVertexShader&, std::string&) { return true; }
    virtual void backendDestroyVertexShader(sVertexShader&) {}
    // The world matrices set since the last call, as [low, high); false when none.
    bool takeWorldDirty(uint32_t& low, uint32_t& high);

    sPresentParameters m_params;
    // The last clear colour; the null device's back buffer holds it.
    uint32_t m_lastClearColor = 0xFF000000;

  private:
    tResult makeTexture(uint32_t width, uint32_t height, uint32_t format, bool toFill,
                        std::unique_ptr<iTexture>& out);
    tResult submit(const sDrawCall& call);
    void record(const sDrawCall& call);

    std::shared_ptr<sDeviceLink> m_link;
    std::array<uint32_t, kRenderStateCount> m_renderStates{};
    std::array<std::array<uint32_t, kTextureStageStateCount>, kStageCount> m_stageStates{};
    std::array<std::array<float, 16>, kWorldMatrixCount> m_worldMatrices{};
    std::array<float, 16> m_view{};
    std::array<float, 16> m_projection{};
    std::array<cShadowTexture*, kStageCount> m_textures{};
    // Keyed by the interface pointer so a stale pointer is only compared, never cast.
    std::unordered_set<const iTexture*> m_liveTextures;
    std::unordered_set<cShadowBuffer*> m_liveBuffers;
    uint32_t m_fvf = 0;
    uint32_t m_shader = 0;
    uint32_t m_nextShader = 1;
    std::map<uint32_t, sVertexShader> m_shaders;
    std::array<std::array<float, 4>, kVertexShaderConstants> m_constants{};
    struct sLightSlot {
        sDeviceLight light;
        bool enabled = false;
    };
    std::map<uint32_t, sLightSlot> m_lights;
    sDeviceMaterial m_material;
    uint64_t m_transformVersion = 1;
    uint32_t m_worldDirtyLow = 0;
    uint32_t m_worldDirtyHigh = kWorldMatrixCount;
    uint64_t m_lightVersion = 1;
    uint64_t m_constantVersion = 1;
    cShadowBuffer* m_stream = nullptr;
    uint32_t m_streamStride = 0;
    cShadowBuffer* m_indexBuffer = nullptr;
    uint32_t m_baseVertex = 0;
    bool m_inScene = false;

    sDeviceStats m_stats;
    std::vector<sDrawRecord> m_draws;
    bool m_captureVertices = false;
    int m_failDraws = 0;
    int m_failTextures = 0;
};

// Offsets inside one vertex of a flexible vertex format; -1 when absent.
struct sVertexLayout {
    int position = 0;
    int positionComponents = 3;
    bool pretransformed = false;
    // Blend weights (floats) after the position, and the four matrix
    // indices packed in the last one when the format says so.
    int weights = -1;
    int weightCount = 0;
    int indices = -1;
    int normal = -1;
    int diffuse = -1;
    int texCoord0 = -1;
    int texCoord1 = -1;
    uint32_t size = 0;
};
sVertexLayout vertexLayout(uint32_t fvf);

} // namespace Engine::platform::gpu
