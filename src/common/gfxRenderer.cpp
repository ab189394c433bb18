// The two-dimensional renderer (see gfxRenderer.h).
#include "common/gfxRenderer.h"

#include "GpuDevice.h"
#include "Platform.h"
#include "common/AppSettings.h"
#include "common/gfxDeveloperMode.h"
#include "common/gfxStencilMask.h"
#include "graphics/GraphicsDebug.h"
#include "graphics/Projection.h"
#include "graphics/Texture.h"
#include "interfaces/IGraphics.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <type_traits>

using namespace Engine;
using namespace Engine::platform::gpu;

// The screen size that init and beginFrame overwrite; it stays 960 by 640 only while neither has
// set it.
int32_t g_screenWidth = 960;
int32_t g_screenHeight = 640;
bool g_screenSizeChanged = false;

namespace
{

// The callback set by setParticleFlush; flushWaitingParticles calls it only when it is set.
std::function<void()> s_particleFlush;
// Returns the shadow angle in degrees; shadowSkew turns it into the horizontal shift per unit of
// shadow length.
std::function<float()> s_shadowAngleSource;
// tan(shadow angle), asked of the source on the first shadow after it was installed.
float s_shadowSkew = 0.0f;
// Cleared whenever a new source is installed, so the next shadow asks that source once and keeps
// its answer.
bool s_shadowSkewKnown = false;

// The colour of a drop shadow: black at alpha 100 of 255.
constexpr uint32_t kShadowColor = 0x64000000;
// The colour of the scissor's mask quad; only its alpha matters.
constexpr uint32_t kScissorMaskColor = 0xFFFF00FF;

// Monotonic microseconds as seconds; only the frame-rate sampling reads it.
double engineSeconds()
{
    return double(platform::clock().monotonicUs()) / 1e6;
}

} // namespace

void gfxRenderer::setParticleFlush(std::function<void()> flush)
{
    s_particleFlush = std::move(flush);
    // Raised so the next flushParticles runs the new callback at least once.
    s_particlesMayWait = true;
}

void gfxRenderer::setShadowAngleSource(std::function<float()> source)
{
    s_shadowAngleSource = std::move(source);
    s_shadowSkewKnown = false;
}

float gfxRenderer::shadowSkew()
{
    // Example: a source giving 30 degrees yields tan(30°) ≈ 0.577, so a shadow 10 units long moves
    // about 5.8 units sideways.
    if (!s_shadowSkewKnown && s_shadowAngleSource) {
        const float degrees = s_shadowAngleSource();
        s_shadowSkew = std::tan(degrees * std::numbers::pi_v<float> / 180.0f);
        // A setting of 90 degrees or a text that is no number must not throw
        // shadows off to infinity.
        if (!std::isfinite(s_shadowSkew))
            s_shadowSkew = 0.0f;
        s_shadowSkewKnown = true;
    }
    // Without a source the result is 0, even if a skew was computed for an earlier source.
    return s_shadowAngleSource ? s_shadowSkew : 0.0f;
}

gfxRenderer* gfxRenderer::create()
{
    // getInstance calls this only while no instance exists.
    s_instance = new gfxRenderer();
    return s_instance;
}

gfxDeveloperMode* gfxRenderer::getDeveloperMode()
{
    return getInstance()->m_developerMode.get();
}

bool gfxRenderer::exists()
{
    return s_instance != nullptr;
}

void gfxRenderer::destroyInstance()
{
    // The destructor clears s_instance, so exists() turns false and the next getInstance builds a
    // new renderer.
    delete s_instance;
}

gfxRenderer::gfxRenderer() : m_developerMode(std::make_unique<gfxDeveloperMode>())
{
    // Without a graphics object m_device stays null, and every method here then skips its device
    // calls.
    if (iGraphics::instance() != nullptr)
        m_device = iGraphics::instance()->getDevice();
    // The first frame-rate sample covers the time since construction.
    m_sampleTime = engineSeconds();
}

gfxRenderer::~gfxRenderer()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void gfxRenderer::report(const char* call, int32_t result)
{
    char line[256];
    // snprintf cuts a longer message at the 255th character, so the buffer cannot overflow.
    std::snprintf(line, sizeof line, "[EE] Call %s with error %d", call, int(result));
    graphicsDebugPrint(line);
}

bool gfxRenderer::init(uint32_t maxQuads, int32_t width, int32_t height)
{
    // Each quad takes 4 vertices and 6 indices; for example, 1000 quads give 4000 vertices and
    // 6000 indices.
    uint32_t quads = std::min(maxQuads, Engine::platform::gpu::kMaxQuadsPerBatch);
    m_vertexCapacity = quads * 4;
    m_indexCapacity = quads * 6;
    // Zeroed vertices (what gfxVertex() holds) and indices written when a
    // batch first needs them.
    m_vertices.reset(static_cast<gfxVertex*>(std::calloc(m_vertexCapacity, sizeof(gfxVertex))));
    m_indices.reset(static_cast<uint16_t*>(std::calloc(m_indexCapacity, sizeof(uint16_t))));
    m_indicesFilled = 0;
    // When either allocation fails, both capacities are 0, and addQuad then drops every quad
    // instead of writing into a null array.
    if (m_vertices == nullptr || m_indices == nullptr) {
        m_vertexCapacity = 0;
        m_indexCapacity = 0;
    }
    m_vertexCount = 0;
    m_indexCount = 0;
    if (width != -1)
        g_screenWidth = width;
    if (height != -1)
        g_screenHeight = height;
    if (m_device != nullptr) {
        m_device->setRenderState(kRsLighting, 0);
        m_device->setRenderState(kRsCullMode, kCullNone);
    }
    // Blend state starts as ordinary alpha blending, and the target is cleared to opaque black.
    setAlphaBlend(true);
    setBlendFunc(kBlendSrcAlpha, kBlendInvSrcAlpha);
    clear(0.0f, 0.0f, 0.0f, 1.0f);
    m_developerMode->setEnabled(true);
    // A source installed before init is kept; only a missing one is replaced by the setting
    // reader.
    if (!s_shadowAngleSource)
        setShadowAngleSource([] { return getAppSettingFloat("shadow_angle"); });
    return true;
}

// The first count indices, two triangles per quad; written once, as far as
// the largest batch so far reached.
const uint16_t* gfxRenderer::quadIndices(uint32_t count)
{
    // Example: count 12 with nothing filled writes 0,1,2,1,2,3 and 4,5,6,5,6,7 and leaves
    // m_indicesFilled at 12; a later call with 6 writes nothing.
    for (; m_indicesFilled + 6 <= count; m_indicesFilled += 6) {
        // The quad's first vertex: quad number times four.
        const auto b = uint16_t(m_indicesFilled / 6 * 4);
        uint16_t* i = &m_indices[m_indicesFilled];
        // Vertices 0 to 3 are top-left, top-right, bottom-left and bottom-right, so the triangles
        // (0,1,2) and (1,2,3) cover the quad.
        i[0] = b;
        i[1] = uint16_t(b + 1);
        i[2] = uint16_t(b + 2);
        i[3] = uint16_t(b + 1);
        i[4] = uint16_t(b + 2);
        i[5] = uint16_t(b + 3);
    }
    return m_indices.get();
}

bool gfxRenderer::beginFrame()
{
    // Anything queued but not drawn by the last frame is discarded here.
    m_vertexCount = 0;
    m_indexCount = 0;
    if (auto* graphics = iGraphics::instance()) {
        int w = graphics->getWidth(), h = graphics->getHeight();
        // The flag stays set for this one frame; endFrame clears it.
        if (w != g_screenWidth || h != g_screenHeight) {
            g_screenWidth = w;
            g_screenHeight = h;
            g_screenSizeChanged = true;
        }
    }
    if (m_device != nullptr)
        m_device->beginScene();
    return true;
}

void gfxRenderer::endFrame()
{
    // Particles staged after the last sprite would otherwise miss the frame.
    flushParticles();
    // Particles staged by the last particle layer are drawn before the sprites queued after them.
    flush();
    ++m_frames;
    double now = engineSeconds();
    // Example: 59 frames counted over 1.0 seconds gives 59; until the first full second m_fps
    // keeps its starting value of 21.
    if (now - m_sampleTime >= 1.0) {
        m_fps = float(m_frames / (now - m_sampleTime));
        m_frames = 0;
        m_sampleTime = now;
    }
    flush();
    // Unbinds stage 0 so nothing that draws after the frame inherits the last batch's texture.
    setTexture(nullptr, 0);
    if (m_device != nullptr)
        m_device->endScene();
    g_screenSizeChanged = false;
}

void gfxRenderer::clear(float r, float g, float b, float a)
{
    if (m_device == nullptr)
        return;
    // Scales 0 to 1 into a byte, truncating: 0.5 gives 127. The mask keeps only the low 8 bits, so
    // 1.2 gives 306 & 0xFF, that is 50.
    auto byte = [](float c) { return uint32_t(int(c * 255.0f)) & 0xFF; };
    // Packs alpha, red, green and blue from the top byte down; opaque black is 0xFF000000.
    uint32_t color = byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
    m_device->clear(kClearTarget, color, 0.0f, 0);
}

// Runs the staged particles' callback and then lowers the flag until the particle device raises it
// again.
void gfxRenderer::flushWaitingParticles()
{
    if (s_particleFlush)
        s_particleFlush();
    // Cleared after the flush: drawing the particles tells the renderer again.
    s_particlesMayWait = false;
}

void gfxRenderer::addQuad(const gfxQuad& quad)
{
    // A texture whose picture could not be loaded draws nothing: drawn
    // untextured it would show as a block of its vertex colour. Its loading
    // said why; the game goes on.
    // The picture of the batch's quads is there: a quad of the same texture
    // (most of them) needs no asking.
    const bool batchTexture = quad.texture == m_batchTexture && m_vertexCount != 0;
    // A null texture is not dropped: the quad is queued untextured.
    m_lastQuadDropped = m_vertexCapacity == 0 || (!batchTexture && quad.texture != nullptr &&
                                                  quad.texture->deviceTexture() == nullptr);
    if (m_lastQuadDropped)
        return;
    // Particles staged before this quad are drawn first, so they stay beneath it.
    flushParticles();
    bool filter = quad.filter;
    // Example: at graphics scale 1.5, floor gives 1, so filtering turns on; at 2.0 it stays off
    // unless the quad or a view zoom asks for it.
    if (filter != m_batchFilter && !quad.filterFixed) {
        float scale = iGraphics::instance() != nullptr ? iGraphics::instance()->getScale() : 1.0f;
        filter = quad.filter || m_viewScale != 1.0f || scale != std::floor(scale);
    }
    // The margin of 8 keeps room for this quad and for the four vertices a following addShadow
    // appends without a capacity check.
    if (quad.texture != m_batchTexture || quad.srcBlend != m_batchSrcBlend ||
        quad.dstBlend != m_batchDstBlend || filter != m_batchFilter ||
        m_vertexCount + 8 >= m_vertexCapacity) {
        flush();
        m_batchTexture = quad.texture;
        m_batchSrcBlend = quad.srcBlend;
        m_batchDstBlend = quad.dstBlend;
        m_batchFilter = filter;
        // The view at the batch's start is recorded so that applyView can tell whether the view
        // has changed since.
        m_batchOffsetX = m_viewOffsetX;
        m_batchOffsetY = m_viewOffsetY;
        m_batchScale = m_viewScale;
    }
    // One copy of the quad's 96 bytes instead of a field-by-field one per vertex.
    static_assert(std::is_trivially_copyable_v<gfxVertex>);
    std::memcpy(m_vertices.get() + m_vertexCount, quad.v, sizeof quad.v);
    m_vertexCount += 4;
    m_indexCount += 6;
}

void gfxRenderer::addShadow(float length)
{
    // A dropped quad has no shadow; the quad queued before it is another's.
    if (length < 0.0f || m_vertexCount < 4 || m_lastQuadDropped)
        return;
    const float skew = shadowSkew();
    float d = length != 0.0f ? skew * length : 0.0f;
    // The last quad is turned into its shadow, and the original is copied after it so the sprite
    // draws on top.
    gfxVertex* last = &m_vertices[m_vertexCount - 4];
    gfxVertex saved[4];
    std::memcpy(saved, last, sizeof saved);
    for (int i = 0; i < 4; ++i) {
        last[i].color = kShadowColor;
        last[i].y += length;
        last[i].x += d;
    }
    // Example: skew 0.5, quad height 20, length 10: all corners move 10 down and 5 right, and the
    // top two move another 10 right, so the shadow leans.
    float lean = (last[2].y - last[0].y) * skew;
    last[0].x += lean;
    last[1].x += lean;
    // The room for these four vertices is the margin addQuad keeps; the pattern in quadIndices
    // covers them as one more quad.
    std::memcpy(last + 4, saved, sizeof saved);
    m_vertexCount += 4;
    m_indexCount += 6;
}

void gfxRenderer::flush()
{
    if (m_indexCount == 0)
        return;
    // Each set call compares with the device and sends only what differs.
    setTexture(m_batchTexture != nullptr ? m_batchTexture->deviceTexture() : nullptr, 0);
    setAlphaBlend(true);
    setBlendFunc(m_batchSrcBlend, m_batchDstBlend);
    if (m_device != nullptr) {
        // Anisotropic filtering for batches marked filtered, point sampling for the rest.
        uint32_t filter = m_batchFilter ? kFilterAnisotropic : kFilterPoint;
        m_device->setTextureStageState(0, kTssMagFilter, filter);
        m_device->setTextureStageState(0, kTssMinFilter, filter);
    }
    // Resets the format that draw uses, so after a flush a caller of draw must set its own format
    // again.
    m_vertexFormat = kFvfQuad;
    uint32_t indices = m_indexCount, vertices = m_vertexCount;
    // The counts are zeroed before drawing, so without a device the queued quads are discarded.
    m_vertexCount = 0;
    m_indexCount = 0;
    if (m_device == nullptr)
        return;
    // The quad format is set when the device holds another format or has a vertex shader set.
    if (m_device->getVertexFormat() != m_vertexFormat || m_device->getVertexShader() != 0)
        m_device->setVertexFormat(m_vertexFormat);
    // The vertex range is the vertices queued, not the index count: reading
    // that many vertices would run past the batch when it is nearly full.
    int32_t result =
        m_device->drawIndexedPrimitiveUp(kPrimTriangleList, 0, vertices, indices / 3,
                                         quadIndices(indices), m_vertices.get(), sizeof(gfxVertex));
    if (result < 0)
        report(
            "m_device->DrawIndexedPrimitiveUP((D3DPRIMITIVETYPE)_type, 0, _count, _count / 3, _ib, "
            "D3DFMT_INDEX16, _vb, _stride)",
            result);
}

// With indices, count is the index count and the call draws count / 3 primitives, as for a
// triangle list. Without indices, count is passed on as it stands.
void gfxRenderer::draw(uint32_t type, uint32_t count, uint32_t stride, const void* vertices,
                       const uint16_t* indices)
{
    if (count == 0 || m_device == nullptr)
        return;
    // Unlike flush, this sets the format without comparing it to the device's.
    m_device->setVertexFormat(m_vertexFormat);
    if (indices != nullptr) {
        // The callers' vertex arrays hold exactly the vertices their indices use.
        uint32_t range = 0;
        for (uint32_t i = 0; i < count; ++i)
            range = std::max(range, uint32_t(indices[i]) + 1);
        int32_t result =
            m_device->drawIndexedPrimitiveUp(type, 0, range, count / 3, indices, vertices, stride);
        if (result < 0)
            report("m_device->DrawIndexedPrimitiveUP((D3DPRIMITIVETYPE)_type, 0, _count, _count / "
                   "3, _ib, "
                   "D3DFMT_INDEX16, _vb, _stride)",
                   result);
    } else {
        int32_t result = m_device->drawPrimitiveUp(type, count, vertices, stride);
        if (result < 0)
            report("m_device->DrawPrimitiveUP((D3DPRIMITIVETYPE)_type, _count,_vb, _stride)",
                   result);
    }
}

void gfxRenderer::setTexture(iTexture* texture, uint32_t stage)
{
    // Only stages 0 and 1 exist here: for example, stage 3 becomes 1.
    stage %= 2;
    if (m_device == nullptr || m_device->getTexture(stage) == texture)
        return;
    int32_t result = m_device->setTexture(stage, texture);
    if (result < 0)
        report("m_device->SetTexture(_stage, _tex)", result);
}

void gfxRenderer::setAlphaBlend(bool on)
{
    // The state is sent only when the device holds a different one.
    if (m_device != nullptr && m_device->getRenderState(kRsAlphaBlendEnable) != uint32_t(on))
        m_device->setRenderState(kRsAlphaBlendEnable, on ? 1 : 0);
}

void gfxRenderer::setBlendFunc(uint32_t src, uint32_t dst)
{
    if (m_device == nullptr)
        return;
    if (m_device->getRenderState(kRsSrcBlend) != src)
        m_device->setRenderState(kRsSrcBlend, src);
    if (m_device->getRenderState(kRsDestBlend) != dst)
        m_device->setRenderState(kRsDestBlend, dst);
}

void gfxRenderer::setViewOffset(float x, float y)
{
    m_viewOffsetX = x;
    m_viewOffsetY = y;
}

void gfxRenderer::getViewOffset(float& x, float& y) const
{
    x = m_viewOffsetX;
    y = m_viewOffsetY;
}

void gfxRenderer::applyView()
{
    // Compares with the view recorded when the current batch began or at the last apply; an
    // unchanged view sends nothing.
    if (m_batchOffsetX == m_viewOffsetX && m_batchOffsetY == m_viewOffsetY &&
        m_batchScale == m_viewScale)
        return;
    m_batchOffsetX = m_viewOffsetX;
    m_batchOffsetY = m_viewOffsetY;
    m_batchScale = m_viewScale;
    // Quads and particles queued under the old view are drawn before the new projection is set.
    flush();
    flushParticles();
    // Example: at zoom 2 on a 960 by 640 screen, the visible area is 480 by 320 units starting at
    // the offset.
    float k = 1.0f / m_viewScale;
    float w = float(g_screenWidth), h = float(g_screenHeight);
    cMatrix4 projection;
    bool rotated = iGraphics::instance() != nullptr && iGraphics::instance()->isRotated();
    // On a rotated display the x offset and the screen width form the vertical range, and the y
    // offset and height the horizontal one.
    if (rotated)
        projection = orthoOffCenterLH(m_viewOffsetY, m_viewOffsetY + h * k, m_viewOffsetX + w * k,
                                      m_viewOffsetX, -8000.0f, 8000.0f);
    else
        projection = orthoOffCenterLH(m_viewOffsetX, m_viewOffsetX + w * k, m_viewOffsetY + h * k,
                                      m_viewOffsetY, -8000.0f, 8000.0f);
    if (m_device != nullptr)
        m_device->setTransform(kTransformProjection, projection.data());
}

void gfxRenderer::setScissor(const cRect* rect)
{
    // Masking starts from a cleared stencil whether the limit is being set or removed.
    sStencilMask mask(1);
    mask.clear();
    // A rectangle whose maxX or maxY is 0 counts as no rectangle, and masking ends.
    if (rect != nullptr && rect->maxX != 0.0f && rect->maxY != 0.0f) {
        mask.beginWrite(false);
        gfxQuad quad;
        quad.texture = nullptr;
        // The corner order runs right to left, unlike a sprite's; init turns culling off, so the
        // winding does not matter.
        const float xs[4] = {rect->maxX, rect->minX, rect->maxX, rect->minX};
        const float ys[4] = {rect->minY, rect->minY, rect->maxY, rect->maxY};
        for (int i = 0; i < 4; ++i) {
            quad.v[i].x = xs[i];
            quad.v[i].y = ys[i];
            quad.v[i].color = kScissorMaskColor;
        }
        // The quad goes through the batch while the mask is being written; only its alpha is used.
        addQuad(quad);
        mask.endWrite();
        mask.beginMasked();
    } else {
        mask.end();
    }
}
