// The game's two-dimensional renderer. Every drawable reaches the screen
// through it: quads are appended to one pre-allocated batch and drawn with a
// single indexed call until the texture, the blend factors or the filtering
// change, the view changes, or the batch is full. Before each batch it compares
// the states it needs with the ones the device holds and sends only those that
// differ: particles, glows and masks change the device between batches, and a
// copy kept here would let their blending or texture leak into the sprites.
// It also holds the screen size every anchor reads, the view (offset and
// zoom), drop shadows, the stencil-based scissor, a frame-rate measurement and
// the developer overlay.
//
// Why two batchers: the engine's cGraphics::drawQuad (through iGraphics) queues
// quads beside the frame's meshes and draws them all at renderFrame from its
// reserved sprite buffers, in the engine's order. This renderer is the game's:
// it draws through the device in the order the game calls it, with the view,
// shadows and scissor the game's screens need. Every gfx* drawable and every
// widget draws here; only what goes through iGraphics (meshes and the quads
// queued with them) uses drawQuad. Both batches end at gpu::kMaxQuadsPerBatch.
#pragma once

#include "Math.h"
#include "common/gfxTypes.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace Engine::platform::gpu
{
class iDevice;
class iTexture;
} // namespace Engine::platform::gpu

class gfxDeveloperMode;

// The screen size every anchored drawable reads (960 x 640 until init).
extern int32_t g_screenWidth;
extern int32_t g_screenHeight;
// Set by beginFrame when the graphics object reports another size; cleared by endFrame.
extern bool g_screenSizeChanged;

class gfxRenderer
{
  public:
    // Inline: every drawable asks for it, a thousand times a battle frame.
    static gfxRenderer* getInstance() { return s_instance != nullptr ? s_instance : create(); }
    // The renderer's developer overlay, creating the renderer on first use.
    static gfxDeveloperMode* getDeveloperMode();
    // Whether the renderer has been created: drawables that only show
    // diagnostics leave it uncreated.
    static bool exists();
    static void destroyInstance();
    virtual ~gfxRenderer();

    // Sizes the batch for maxQuads quads, sets the initial device state and
    // switches the developer overlay on. A width or height of -1 keeps the
    // stored one. Without a shadow-angle source it installs the one that
    // reads the application setting "shadow_angle".
    bool init(uint32_t maxQuads, int32_t width, int32_t height);
    bool beginFrame();
    void endFrame();
    void clear(float r, float g, float b, float a);

    void addQuad(const gfxQuad& quad);
    void addShadow(float length);
    void flush();
    // Draws the sprites queued in the renderer, if it exists and holds any.
    // The particle device asks for it before each of its state changes and
    // draws, mostly with nothing queued: that case is one inline test.
    static void flushQueued()
    {
        if (s_instance != nullptr && s_instance->m_indexCount != 0)
            s_instance->flush();
    }
    // One user-pointer draw with the current vertex format; indices may be null.
    void draw(uint32_t type, uint32_t count, uint32_t stride, const void* vertices,
              const uint16_t* indices);

    void setTexture(Engine::platform::gpu::iTexture* texture, uint32_t stage);
    void setAlphaBlend(bool on);
    void setBlendFunc(uint32_t src, uint32_t dst);
    void setVertexFormat(uint32_t fvf) { m_vertexFormat = fvf; }

    void setViewOffset(float x, float y);
    void setViewScale(float scale) { m_viewScale = scale; }
    void getViewOffset(float& x, float& y) const;
    float getViewScale() const { return m_viewScale; }
    void applyView();

    // Limits all following drawing to the rectangle, or removes the limit (null).
    void setScissor(const Engine::cRect* rect);
    float getFps() const { return m_fps; }

    // Staged particles are drawn before any later quad and before a view change,
    // so they keep their place in the drawing order. Set by the particle effects.
    static void setParticleFlush(std::function<void()> flush);
    // Particles may be waiting to be drawn: the particle device tells so before
    // each of its state changes and draws (every layer that stages quads
    // changes a state first). Until then the flush is not asked for, which
    // spares the call before each of the thousand sprites of a battle frame.
    static void particlesMayWait() { s_particlesMayWait = true; }
    // The shadow angle in degrees. It is asked on the first shadow after it is
    // installed and kept until another source is installed; null leaves
    // shadows unskewed.
    static void setShadowAngleSource(std::function<float()> source);

    uint32_t queuedVertices() const { return m_vertexCount; }
    uint32_t queuedIndices() const { return m_indexCount; }
    const gfxVertex* vertices() const { return m_vertices.get(); }

  private:
    gfxRenderer();
    static gfxRenderer* create();
    void flushParticles()
    {
        if (s_particlesMayWait)
            flushWaitingParticles();
    }
    static void flushWaitingParticles();
    void report(const char* call, int32_t result);
    static float shadowSkew();
    const uint16_t* quadIndices(uint32_t count);

    static inline gfxRenderer* s_instance = nullptr;
    static inline bool s_particlesMayWait = true;

    uint32_t m_vertexFormat = Engine::platform::gpu::kFvfQuad;

    Engine::cTexture* m_batchTexture = nullptr;
    uint32_t m_batchSrcBlend = 0;
    uint32_t m_batchDstBlend = 0;
    bool m_batchFilter = false;
    float m_batchOffsetX = 0.0f;
    float m_batchOffsetY = 0.0f;
    float m_batchScale = 1.0f;

    float m_viewOffsetX = 0.0f;
    float m_viewOffsetY = 0.0f;
    float m_viewScale = 1.0f;

    // Both arrays come zeroed from the system and are touched only as far as
    // the frames use them: clearing and filling them whole at start would
    // fault in two megabytes before the first frame.
    struct sFreeArray {
        void operator()(void* array) const { std::free(array); }
    };
    std::unique_ptr<gfxVertex[], sFreeArray> m_vertices;
    uint32_t m_vertexCount = 0;
    uint32_t m_vertexCapacity = 0;
    Engine::platform::gpu::iDevice* m_device = nullptr;
    std::unique_ptr<uint16_t[], sFreeArray> m_indices;
    // The indices at the front of m_indices that hold the quads' pattern.
    uint32_t m_indicesFilled = 0;
    uint32_t m_indexCount = 0;
    uint32_t m_indexCapacity = 0;
    // The last quad offered was not queued (its picture is missing).
    bool m_lastQuadDropped = false;

    std::unique_ptr<gfxDeveloperMode> m_developerMode;

    uint32_t m_frames = 0;
    double m_sampleTime = 0.0;
    float m_fps = 21.0f;
};
