// The engine's one rendering device: owns the GPU device, chooses windowed or
// full-screen presentation, keeps the logical screen size that every drawable
// lays itself out in, sets the render states the rest of the engine assumes,
// reads the light configurations for meshes, runs the frame sequence with its
// own quad and mesh batches, resets the device on a mode switch, converts
// window and scene coordinates, and makes device resources (textures from
// image bytes, buffers, vertex shaders).
#pragma once

#include "GpuDevice.h"
#include "graphics/GraphicsHost.h"
#include "graphics/OverlayText.h"
#include "graphics/QuadBatch.h"
#include "interfaces/IGraphics.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

// One light of a lighting configuration, with the fields of the device's lights.
struct sLight {
    uint32_t type = 1;
    cColor diffuse;
    cColor specular;
    cColor ambient;
    cVector3 position;
    cVector3 direction;
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;
    float phi = 0.0f;
};

struct sLightConfig {
    std::vector<sLight> lights;
    cColor ambient;
};

class cGraphics final : public iGraphics, public iGraphResourceCreator
{
  public:
    // Throws "Can't create Direct3D." when no device can be made.
    explicit cGraphics(const sGraphicsSetup& setup);
    ~cGraphics() override;

    void beginFrame() override;
    void renderFrame() override;
    void endFrame() override;
    float getScale() override { return m_scale; }
    bool isFullscreen() override { return m_fullscreen; }
    uint32_t getTextureMemory() override { return m_textureMemory; }
    int getHeight() override { return m_height; }
    int getWidth() override { return m_width; }
    void requestModeSwitch(bool request) override { m_modeSwitchRequested = request; }
    bool isModeSwitchRequested() override { return m_modeSwitchRequested; }
    uint32_t getReservedSpriteCount() override { return m_reservedSprites; }
    uint32_t reserveSprites(uint32_t count) override;
    bool saveScreenshot(const std::u16string& fileName, const cRect& area) override;
    void drawMesh(const sMeshInstance* instance, int flags) override;
    void drawQuad(const sQuad& quad, cTexture* texture, int flags) override;
    void drawQuadNamed(const sQuad& quad, const std::string& textureName, int flags) override;
    void drawDebugText(const std::u16string& text) override;
    cRect* getWindowRect(cRect& out) override;
    void setWireframe(bool on) override;
    void setSpareFlag(bool) override {}
    bool getSpareFlag() override { return m_spareFlag; }
    void getAlphaMask(const std::string& path, std::vector<std::vector<bool>>& mask) override;
    void getColorMask(const std::string& path, std::vector<cColor>& colors, int& width,
                      int& height) override;
    const cMatrix4* getViewMatrix() override { return &m_view; }
    bool windowFitsDesktop() override;
    void windowToScene(const cVector2& in, cVector2& out) override;
    void sceneToScreen(const cVector2& in, cVector2& out) override;
    const cMatrix4* getScreenTransform() override { return &m_screenTransform; }
    const cMatrix4* getProjectionMatrix() override { return &m_projection; }
    bool isImageData(const uint8_t* data, int size) override;
    platform::gpu::iDevice* getDevice() override { return m_device.get(); }

    int32_t createIndexBuffer(uint32_t indexCount,
                              std::unique_ptr<platform::gpu::iIndexBuffer>& out,
                              ePool pool) override;
    int32_t createVertexBuffer(uint32_t vertexCount, uint32_t vertexSize, uint32_t fvf,
                               std::unique_ptr<platform::gpu::iVertexBuffer>& out,
                               ePool pool) override;
    int32_t createTexture(const uint8_t* data, int size,
                          std::unique_ptr<platform::gpu::iTexture>& out, ePool pool,
                          int imageSize[2], int width, int height) override;
    int32_t createVertexShader(const uint32_t* function, uint32_t sizeBytes,
                               uint32_t& handle) override;
    void deleteVertexShader(uint32_t* handle) override;

    uint32_t addTextureMemory(int bytes);
    void removeTextureMemory(int bytes);

    const std::vector<sLightConfig>& lightConfigs() const { return m_lightConfigs; }
    float getFps() const { return m_fps; }
    const std::u16string& debugText() const { return m_debugText; }
    const sTextRect& textRect() const { return m_textRect; }
    // The overlay's face was made (there was text to draw and the face was found).
    bool hasOverlayFace() const { return m_overlayText.hasFace(); }
    // The 4:3 area of the desktop used in full screen.
    void areaOf(int& width, int& height, float& offsetX, float& offsetY) const;
    // The batches of the frame being built or last drawn, the open one last
    // when it holds anything.
    std::vector<sRenderBatch> frameBatches() const;

  private:
    void setupMode();
    void readLightConfigs();
    void applyRenderStates();
    void reset();
    // Presents; false when the device is lost and the frame must be skipped.
    bool presentChecked();
    // Adds the frame-rate, triangle and pointer lines of the overlay to the
    // frame text (and to the trace, when it is on).
    void appendOverlayLines();
    // Draws the frame text with the overlay's face.
    void drawOverlayText();
    void buildBars();
    int32_t decodeToTexture(const uint8_t* data, size_t size,
                            std::unique_ptr<platform::gpu::iTexture>& out, int imageSize[2]);

    // The batches (QuadBatch.cpp, MeshBatch.cpp).
    void lockBatchBuffers();
    void unlockBatchBuffers();
    void closeBatch();
    void releaseFrameTextures();
    void drawBatches();
    void drawQuadBatch(const sRenderBatch& batch);
    void drawMeshBatch(const sRenderBatch& batch, bool maskPass);
    void applyLightConfig(const sMeshInstance& instance);
    void setRenderStateChecked(uint32_t state, uint32_t value);
    void setStageStateChecked(uint32_t type, uint32_t value);
    void warnOnce(uint32_t what, const std::string& text);

    iGraphicsHost* m_host;
    iGraphicsSettings* m_settings;
    cGraphicsSettingsStore m_defaultSettings;
    tReadFile m_readFile;

    float m_scale = 1.0f;
    std::unique_ptr<platform::gpu::iDevice> m_device;
    cMatrix4 m_projection;
    cMatrix4 m_view;
    cMatrix4 m_viewProjectionT;
    bool m_modeSwitchRequested = false;
    platform::gpu::sPresentParameters m_presentParameters;
    bool m_fullscreen = false;
    bool m_presented = true;
    // The headless device while draw calls are traced (ZIRUDORAVE_TRACE_DRAWS=1), else null.
    platform::gpu::iRecordingDevice* m_drawCounter = nullptr;
    uint64_t m_tracedDrawCalls = 0;
    bool m_frameOpen = false;
    uint32_t m_backColor = 0xFF000000;
    platform::gpu::sDeviceMaterial m_material;
    std::unique_ptr<platform::gpu::iIndexBuffer> m_indexBuffer;
    std::unique_ptr<platform::gpu::iVertexBuffer> m_vertexBuffer;
    std::unique_ptr<platform::gpu::iVertexBuffer> m_barsBuffer;
    uint32_t m_reservedSprites = 1024;
    uint32_t m_vertexCapacity = 0;
    uint32_t m_indexCapacity = 0;
    sQuadVertex* m_mappedVertices = nullptr;
    uint16_t* m_mappedIndices = nullptr;
    std::vector<sRenderBatch> m_batches;
    sRenderBatch m_batch;
    uint32_t m_verticesUsed = 0;
    uint32_t m_indicesUsed = 0;
    // Textures drawQuadNamed fetched, held until the frame is drawn.
    std::vector<std::string> m_frameTextures;
    // Lights the last lighting configuration enabled, from index 0.
    uint32_t m_lightsEnabled = 0;
    // The warnings already given, one bit each.
    uint32_t m_warned = 0;
    std::u16string m_debugText;
    // Where the overlay text is drawn, in logical units.
    sTextRect m_textRect;
    cOverlayText m_overlayText;
    int m_triangles = 0;
    bool m_spareFlag = false;
    bool m_showTriangles = false;
    bool m_showFps = false;
    bool m_showCursorPos = false;
    uint32_t m_fontColor = 0xFFFFFFFF;
    bool m_wireframe = false;
    int m_desktopWidth = 0;
    int m_desktopHeight = 0;
    int m_width = 800;
    int m_height = 600;
    int m_workWidth = 0;
    int m_workHeight = 0;
    int m_areaWidth = 0;
    int m_areaHeight = 0;
    float m_areaScaleX = 1.0f;
    float m_areaScaleY = 1.0f;
    float m_areaOffsetX = 0.0f;
    float m_areaOffsetY = 0.0f;
    cMatrix4 m_screenTransform;
    std::vector<sLightConfig> m_lightConfigs;
    double m_lastFpsTime = 0.0;
    float m_fps = 0.0f;
    uint32_t m_frameCount = 0;
    uint32_t m_textureMemory = 0;
};

} // namespace Engine
