// The device's quad batches: the two dynamic buffers, the quads written into
// them between beginFrame and renderFrame, and how consecutive quads join a
// batch. Drawing the batches is in MeshBatch.cpp.
#include "graphics/Graphics.h"

#include "graphics/GraphicsDebug.h"
#include "graphics/Shader.h"
#include "graphics/Texture.h"
#include "interfaces/IResourceManager.h"
#include "net/UrlEncoding.h"

#include <exception>

namespace Engine
{

using namespace platform::gpu;

namespace
{

// One bit per warning. warnOnce only ever sets these bits in m_warned, so each warning prints once
// for the life of the object.
enum eWarning : uint32_t {
    kWarnReserveFull = 1u << 0,
    kWarnSubdivisions = 1u << 1,
    kWarnTextureName = 1u << 2,
};

} // namespace

// When what has several bits, any bit already set silences the call, whatever its text.
void cGraphics::warnOnce(uint32_t what, const std::string& text)
{
    if (m_warned & what)
        return;
    m_warned |= what;
    graphicsDebugPrint(text);
}

// Buffers hold 4 vertices and 6 indices per reserved quad, so 100 gives 400 and 600. The old
// buffers are unmapped before they are reset, since unlocking goes through them. The clamped count
// is returned even if creation failed. In that case both capacities are 0 and every quad is
// dropped.
uint32_t cGraphics::reserveSprites(uint32_t count)
{
    bool wasLocked = m_mappedVertices != nullptr;
    unlockBatchBuffers();
    m_indexBuffer.reset();
    m_vertexBuffer.reset();
    if (count > platform::gpu::kMaxQuadsPerBatch) {
        graphicsDebugPrint("(WW) reserve_sprite_count " + std::to_string(count) +
                           " is beyond what 16-bit indices reach; " +
                           std::to_string(platform::gpu::kMaxQuadsPerBatch) + " are reserved");
        count = platform::gpu::kMaxQuadsPerBatch;
    }
    m_vertexCapacity = 4 * count;
    m_indexCapacity = 6 * count;
    m_reservedSprites = count;
    if (count > 0) {
        createIndexBuffer(m_indexCapacity, m_indexBuffer, kPoolDefault);
        createVertexBuffer(m_vertexCapacity, sizeof(sQuadVertex), kFvfQuad, m_vertexBuffer,
                           kPoolDefault);
    }
    // This also covers count 0, where no buffers are made.
    if (!m_indexBuffer || !m_vertexBuffer) {
        m_vertexCapacity = 0;
        m_indexCapacity = 0;
    }
    // Mid-frame, the quads already written went with the old buffers.
    if (wasLocked)
        lockBatchBuffers();
    return count;
}

// Starts a fresh frame: it drops the previous batches and counters and releases the textures held
// for the last frame. If either lock fails, nothing is mapped and drawQuad draws nothing. A failed
// index lock undoes the vertex lock, so the two are only mapped together.
void cGraphics::lockBatchBuffers()
{
    unlockBatchBuffers();
    m_batches.clear();
    m_batch = sRenderBatch();
    m_verticesUsed = 0;
    m_indicesUsed = 0;
    releaseFrameTextures();
    if (!m_vertexBuffer || !m_indexBuffer)
        return;
    void* vertices = nullptr;
    void* indices = nullptr;
    if (m_vertexBuffer->lock(0, 0, &vertices) < 0)
        return;
    if (m_indexBuffer->lock(0, 0, &indices) < 0) {
        m_vertexBuffer->unlock();
        return;
    }
    m_mappedVertices = static_cast<sQuadVertex*>(vertices);
    m_mappedIndices = static_cast<uint16_t*>(indices);
}

void cGraphics::unlockBatchBuffers()
{
    // m_mappedVertices alone tells whether anything is mapped; this holds because lockBatchBuffers
    // sets both pointers together.
    if (m_mappedVertices == nullptr)
        return;
    m_vertexBuffer->unlock();
    m_indexBuffer->unlock();
    m_mappedVertices = nullptr;
    m_mappedIndices = nullptr;
}

// The next batch starts right after the current one's vertices and at the current index count. For
// example, firstVertex 8 with 4 vertices gives 12. A dropped empty batch has vertexCount 0, so the
// next one starts where it would have. A mesh batch is kept even with no triangles.
void cGraphics::closeBatch()
{
    sRenderBatch next;
    next.firstVertex = m_batch.firstVertex + m_batch.vertexCount;
    next.firstIndex = m_indicesUsed;
    // An empty batch would be a draw of nothing.
    if (m_batch.triangleCount > 0 || m_batch.mesh != nullptr)
        m_batches.push_back(m_batch);
    m_batch = next;
}

// Returns a copy and changes no state. It adds the open batch when the frame is open and that
// batch is not empty.
std::vector<sRenderBatch> cGraphics::frameBatches() const
{
    std::vector<sRenderBatch> batches = m_batches;
    if (m_frameOpen && (m_batch.triangleCount > 0 || m_batch.mesh != nullptr))
        batches.push_back(m_batch);
    return batches;
}

void cGraphics::releaseFrameTextures()
{
    // Gives back one reference per name pushed by drawQuadNamed. Without a resource manager, the
    // names are only forgotten.
    iResourceManager* resources = iResourceManager::instance();
    if (resources != nullptr)
        for (const std::string& name : m_frameTextures)
            resources->releaseResource(name);
    m_frameTextures.clear();
}

// The quad is split into an n-by-n grid of cells with (n + 1)^2 vertices and 6n^2 indices. n = 2
// gives 9 vertices, 24 indices and 8 triangles.
void cGraphics::drawQuad(const sQuad& quad, cTexture* texture, int flags)
{
    if (!m_frameOpen || m_mappedVertices == nullptr)
        return;
    const int n = quad.subdivisions;
    if (n < 1) {
        warnOnce(kWarnSubdivisions, "(WW) drawQuad: a quad of fewer than one cell is not drawn");
        return;
    }
    const uint64_t vertices = uint64_t(n + 1) * uint64_t(n + 1);
    const uint64_t indices = 6 * uint64_t(n) * uint64_t(n);
    // The sums are 64-bit, so a large n cannot wrap past the check. A quad that does not fit is
    // dropped whole.
    if (m_verticesUsed + vertices > m_vertexCapacity || m_indicesUsed + indices > m_indexCapacity) {
        warnOnce(kWarnReserveFull, "(WW) drawQuad: the frame's " +
                                       std::to_string(m_reservedSprites) +
                                       " reserved quads are full; further quads are dropped");
        return;
    }

    // shaderConstants is compared by pointer, so equal constants held in different vectors still
    // start a new batch.
    sRenderBatch key;
    key.texture = texture != nullptr ? texture->deviceTexture() : nullptr;
    key.flags = uint32_t(flags);
    key.shader = quad.shader != nullptr ? quad.shader->getHandle() : 0;
    key.shaderConstants = quad.shaderConstants;
    bool sameKey = key.texture == m_batch.texture && key.flags == m_batch.flags &&
                   key.shader == m_batch.shader && key.shaderConstants == m_batch.shaderConstants;
    // A quad never joins a mesh's batch.
    if (m_batch.mesh != nullptr || (m_verticesUsed > 0 && !sameKey))
        closeBatch();
    // When nothing has been written this frame, the empty first batch simply takes this quad's key
    // instead of being closed.
    m_batch.texture = key.texture;
    m_batch.flags = key.flags;
    m_batch.shader = key.shader;
    m_batch.shaderConstants = key.shaderConstants;

    // Positions are blended between the corners: d runs down the rows from p[0] and p[1] toward
    // p[2] and p[3], and f runs across. At d = f = 0.5, x is the mean of the four corners' x.
    const sQuadCorner* p = quad.corners;
    const cColor c0(p[0].color), c1(p[1].color), c2(p[2].color), c3(p[3].color);
    // These are the image-to-surface ratios from the texture. A 100-wide image on a 128-wide
    // surface gives su 0.78125, so quad.left and quad.right address the picture rather than the
    // padding.
    const float su = texture != nullptr ? texture->uScale() : 1.0f;
    const float sv = texture != nullptr ? texture->vScale() : 1.0f;
    sQuadVertex* out = m_mappedVertices + m_verticesUsed;
    for (int i = 0; i <= n; ++i) {
        const float d = float(i) / float(n);
        for (int j = 0; j <= n; ++j) {
            const float f = float(j) / float(n);
            float x = p[0].x + (p[2].x - p[0].x) * d + (p[1].x - p[0].x) * f +
                      (p[3].x - p[2].x - p[1].x + p[0].x) * d * f;
            float y = p[0].y + (p[2].y - p[0].y) * d + (p[1].y - p[0].y) * f +
                      (p[3].y - p[2].y - p[1].y + p[0].y) * d * f;
            // Pixel centres lie at half pixels on this device, so windowed
            // quads need no half-pixel shift to meet them.
            if (m_fullscreen) {
                x = x * m_areaScaleX + m_areaOffsetX;
                y = y * m_areaScaleY + m_areaOffsetY;
            }
            // Colours use the same bilinear weights, which add up to 1 at every vertex.
            cColor color = c0 * ((1.0f - d) * (1.0f - f)) + c1 * ((1.0f - d) * f) +
                           c2 * (d * (1.0f - f)) + c3 * (d * f);
            *out++ = sQuadVertex{x,
                                 y,
                                 0.0f,
                                 color.toArgb(),
                                 su * (quad.left + (quad.right - quad.left) * f),
                                 sv * (quad.top + (quad.bottom - quad.top) * d)};
        }
    }
    // Each cell becomes two triangles, indexed from the start of the buffer. With n = 1 and no
    // earlier vertices, row is 2 and the cell is {0, 2, 1, 1, 2, 3}.
    uint16_t* index = m_mappedIndices + m_indicesUsed;
    const uint32_t row = uint32_t(n) + 1;
    for (uint32_t i = 0; i < uint32_t(n); ++i)
        for (uint32_t j = 0; j < uint32_t(n); ++j) {
            const uint32_t a = m_verticesUsed + i * row + j;
            const uint16_t cell[6] = {uint16_t(a),     uint16_t(a + row), uint16_t(a + 1),
                                      uint16_t(a + 1), uint16_t(a + row), uint16_t(a + row + 1)};
            for (uint16_t v : cell)
                *index++ = v;
        }
    // The counters move only after both vertices and indices are written.
    m_batch.vertexCount += uint32_t(vertices);
    m_batch.triangleCount += 2 * uint32_t(n) * uint32_t(n);
    m_indicesUsed += uint32_t(indices);
    m_verticesUsed += uint32_t(vertices);
}

void cGraphics::drawQuadNamed(const sQuad& quad, const std::string& textureName, int flags)
{
    // An empty name draws untextured. Failed lookups of either exception kind share one warning
    // and drop the quad.
    if (textureName.empty()) {
        drawQuad(quad, nullptr, flags);
        return;
    }
    iResourceManager* resources = iResourceManager::instance();
    if (!m_frameOpen || resources == nullptr)
        return;
    cTexture* texture = nullptr;
    try {
        texture = resources->getTexture<cTexture>(textureName);
    } catch (const std::exception& e) {
        warnOnce(kWarnTextureName,
                 "(WW) drawQuadNamed: no texture '" + nameForLog(textureName) + "': " + e.what());
        return;
    } catch (const char* message) {
        warnOnce(kWarnTextureName,
                 "(WW) drawQuadNamed: no texture '" + nameForLog(textureName) + "': " + message);
        return;
    }
    // The reference is held until the frame is drawn: given back now, the
    // texture could be deleted while its batch still names it.
    m_frameTextures.push_back(resources->getResourceName(texture));
    // The name is kept even if drawQuad then drops the quad; it is released at the next
    // lockBatchBuffers either way.
    drawQuad(quad, texture, flags);
}

void cGraphics::drawMesh(const sMeshInstance* instance, int flags)
{
    // A mesh always gets its own batch, with the default texture and shader from closeBatch. The
    // next drawQuad or drawMesh closes it.
    if (!m_frameOpen || instance == nullptr || instance->mesh == nullptr)
        return;
    closeBatch();
    m_batch.flags = uint32_t(flags);
    m_batch.mesh = instance;
}

} // namespace Engine
