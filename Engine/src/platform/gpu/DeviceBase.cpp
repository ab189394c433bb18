// Shared device state, resources and draw checks (see DeviceBase.h).
#include "platform/gpu/DeviceBase.h"

#include <algorithm>
#include <cstring>

namespace Engine::platform::gpu
{

namespace
{

// Textures larger than this are refused like an exhausted video memory.
constexpr uint32_t kMaxTextureSide = 16384;
// Buffers larger than this are refused the same way.
constexpr uint32_t kMaxBufferBytes = 256u * 1024u * 1024u;

void setIdentity(std::array<float, 16>& m)
{
    m.fill(0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void multiply(const float* a, const float* b, float* out)
{
    // Row-major product out = a · b. out must be a separate array, because it is written while a
    // and b are still being read.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
}

// The smallest and the largest of count indices. A batch of a thousand sprites
// or particles has 6,000 of them: eight are compared at a time, without a
// branch per index.
struct sIndexRange {
    // Starting low above high means an empty index list comes back as low 0xFFFF, high 0.
    uint16_t low = 0xFFFF;
    uint16_t high = 0;
};

sIndexRange indexRange(const uint16_t* indices, uint32_t count)
{
    using tLanes = uint16_t __attribute__((vector_size(16)));
    // Sixteen bytes hold eight 16-bit lanes. 6,000 indices take 750 vector steps; 10 indices take
    // one step plus a two-index tail.
    constexpr uint32_t kLanes = sizeof(tLanes) / sizeof(uint16_t);
    // Low lanes start at all ones and high lanes at zero, the neutral values for min and max. So a
    // count below eight leaves them harmless in the fold below.
    tLanes low = ~tLanes{}, high = tLanes{};
    uint32_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        tLanes lanes;
        std::memcpy(&lanes, indices + i, sizeof lanes);
        // The comparison yields a lane mask and the select picks per lane, with no branch on the
        // data.
        low = lanes < low ? lanes : low;
        high = lanes > high ? lanes : high;
    }
    sIndexRange range;
    // Folding the eight lanes gives the range of everything the vector loop saw.
    for (uint32_t lane = 0; lane < kLanes; ++lane) {
        range.low = std::min(range.low, uint16_t(low[lane]));
        range.high = std::max(range.high, uint16_t(high[lane]));
    }
    for (; i < count; ++i) {
        range.low = std::min(range.low, indices[i]);
        range.high = std::max(range.high, indices[i]);
    }
    return range;
}

} // namespace

sVertexLayout vertexLayout(uint32_t fvf)
{
    sVertexLayout layout;
    uint32_t offset = 0;
    // The position code picks both the position size and whether blend weights follow it.
    uint32_t position = fvf & kFvfPositionMask;
    switch (position) {
    case kFvfXyzRhw:
        layout.positionComponents = 4;
        layout.pretransformed = true;
        offset = 16;
        break;
    case kFvfXyz:
        offset = 12;
        break;
    case kFvfXyzB1:
    case kFvfXyzB2:
    case kFvfXyzB3:
    case kFvfXyzB4:
    case kFvfXyzB5: {
        // XYZB1 is 0x006, each further weight adds 2.
        int betas = int(position - kFvfXyzRhw) / 2;
        // The weights start right after the 12 position bytes. When the last beta holds four
        // byte-sized indices, it is not a weight. With three betas and that flag there are two
        // weights, the indices sit at byte 20, and the position part ends at 24. -1 marks no
        // weights, as for one beta used only for indices.
        layout.weights = 12;
        layout.weightCount = betas;
        if (fvf & kFvfLastBetaUbyte4) {
            layout.weightCount = betas - 1;
            layout.indices = 12 + 4 * (betas - 1);
        }
        if (layout.weightCount == 0)
            layout.weights = -1;
        offset = 12 + 4 * uint32_t(betas);
        break;
    }
    default:
        // An unknown position code yields a layout with no position at all, starting at byte 0.
        offset = 0;
        layout.positionComponents = 0;
        break;
    }
    if (fvf & kFvfNormal) {
        layout.normal = int(offset);
        offset += 12;
    }
    // Point size and specular take room in the vertex, but the layout records no offset for them.
    if (fvf & kFvfPSize)
        offset += 4;
    if (fvf & kFvfDiffuse) {
        layout.diffuse = int(offset);
        offset += 4;
    }
    if (fvf & kFvfSpecular)
        offset += 4;
    uint32_t texCount = (fvf & kFvfTexCountMask) >> kFvfTexCountShift;
    // Two floats per set: the formats in use never declare other sizes.
    if (texCount >= 1) {
        layout.texCoord0 = int(offset);
        offset += 8;
    }
    if (texCount >= 2) {
        layout.texCoord1 = int(offset);
        offset += 8;
    }
    // Sets beyond the second only advance the offset, 8 bytes each. For example, position, diffuse
    // and one set lay out as diffuse at 12, texture at 16, size 24.
    for (uint32_t i = 2; i < texCount; ++i)
        offset += 8;
    layout.size = offset;
    return layout;
}

cShadowTexture::cShadowTexture(std::shared_ptr<sDeviceLink> link, uint32_t width, uint32_t height,
                               uint32_t format, bool toFill)
    : m_link(std::move(link)), m_width(width), m_height(height), m_format(format),
      m_defined(!toFill)
{
    // A texture to be filled starts undefined, and its bytes are left uninitialised. Any other
    // texture is zero-filled and counts as defined from the start.
    const size_t bytes = size_t(width) * height * bytesPerPixel(format);
    // Clearing a large texture costs as much as filling it: a picture's
    // texture is written whole by its decoder, so it skips the clearing.
    m_pixels = toFill ? std::make_unique_for_overwrite<uint8_t[]>(bytes)
                      : std::make_unique<uint8_t[]>(bytes);
}

cShadowTexture::~cShadowTexture()
{
    // The shared link outlives the device. After the device is gone or has detached, device is
    // null and destruction tells no one.
    if (m_link->device != nullptr)
        m_link->device->onTextureDestroyed(*this);
}

tResult cShadowTexture::lock(sLockedRect& out, bool readOnly)
{
    // Only one lock at a time; a second lock before unlock is refused.
    if (m_locked)
        return kErrInvalidCall;
    m_locked = true;
    m_writeLock = !readOnly;
    out.bits = m_pixels.get();
    out.pitch = int32_t(pitch());
    return kOk;
}

tResult cShadowTexture::unlock()
{
    if (!m_locked)
        return kErrInvalidCall;
    m_locked = false;
    // Only a write lock defines the contents and notifies the device; a read-only lock changes
    // nothing.
    if (m_writeLock)
        m_defined = true;
    if (m_writeLock && m_link->device != nullptr)
        m_link->device->onTextureUpdated(*this);
    return kOk;
}

// The buffer's bytes start zero-filled.
cShadowBuffer::cShadowBuffer(std::shared_ptr<sDeviceLink> link, uint32_t bytes, bool index,
                             bool dynamic)
    : m_link(std::move(link)), m_bytes(bytes, 0), m_index(index), m_dynamic(dynamic)
{
}

cShadowBuffer::~cShadowBuffer()
{
    if (m_link->device != nullptr)
        m_link->device->onBufferDestroyed(*this);
}

tResult cShadowBuffer::lock(uint32_t offset, uint32_t size, void** data)
{
    if (m_locked || data == nullptr)
        return kErrInvalidCall;
    // Offset 0 with size 0 locks the whole buffer. The end is checked in 64 bits, so a huge offset
    // plus size cannot wrap past the check.
    if (offset == 0 && size == 0)
        size = uint32_t(m_bytes.size());
    if (uint64_t(offset) + size > m_bytes.size())
        return kErrInvalidCall;
    m_locked = true;
    // Locking may change any index, so the cached running maxima are dropped and rebuilt lazily by
    // highestIndex.
    m_highsKnown = 0;
    *data = m_bytes.data() + offset;
    return kOk;
}

tResult cShadowBuffer::unlock()
{
    if (!m_locked)
        return kErrInvalidCall;
    m_locked = false;
    if (m_link->device != nullptr)
        m_link->device->onBufferUpdated(*this);
    return kOk;
}

// m_runningHigh[i] caches the largest of indices 0..i, extended only as far as draws have asked.
uint16_t cShadowBuffer::highestIndex(uint32_t first, uint32_t count)
{
    const auto* indices = reinterpret_cast<const uint16_t*>(m_bytes.data());
    // While locked the indices may still change: every draw reads them.
    if (m_locked)
        return indexRange(indices + first, count).high;
    const uint32_t end = first + count;
    if (end > m_highsKnown) {
        // One entry per 16-bit index the buffer can hold.
        if (m_runningHigh.size() < m_bytes.size() / 2)
            m_runningHigh.resize(m_bytes.size() / 2);
        uint16_t high = m_highsKnown > 0 ? m_runningHigh[m_highsKnown - 1] : 0;
        for (uint32_t i = m_highsKnown; i < end; ++i) {
            high = std::max(high, indices[i]);
            m_runningHigh[i] = high;
        }
        m_highsKnown = end;
    }
    // If the running maximum does not rise inside the range, the range's top lies lower, so it is
    // scanned. With indices 1,2,7 and range 1..2 the maximum rises from 1 to 7, giving 7. With
    // 5,1,2 it stays 5, so the scan gives 2.
    const uint16_t high = m_runningHigh[end - 1];
    // The run rose inside the range: its top is the range's largest index.
    if (first == 0 || high > m_runningHigh[first - 1])
        return high;
    return indexRange(indices + first, count).high;
}

cDeviceBase::cDeviceBase(const sPresentParameters& params)
    : m_params(params), m_link(std::make_shared<sDeviceLink>())
{
    // Resources hold the link rather than the device, so each of them can find out whether the
    // device still exists.
    m_link->device = this;
    auto& rs = m_renderStates;
    rs[kRsZEnable] = 1;
    rs[kRsFillMode] = kFillSolid;
    rs[kRsZWriteEnable] = 1;
    rs[kRsSrcBlend] = kBlendOne;
    rs[kRsDestBlend] = kBlendZero;
    rs[kRsCullMode] = kCullCcw;
    rs[kRsZFunc] = kCmpLessEqual;
    rs[kRsAlphaFunc] = kCmpAlways;
    rs[kRsStencilFail] = kStencilKeep;
    rs[kRsStencilZFail] = kStencilKeep;
    rs[kRsStencilPass] = kStencilKeep;
    rs[kRsStencilFunc] = kCmpAlways;
    rs[kRsStencilMask] = 0xFFFFFFFFu;
    rs[kRsStencilWriteMask] = 0xFFFFFFFFu;
    rs[kRsTextureFactor] = 0xFFFFFFFFu;
    rs[kRsLighting] = 1;
    rs[kRsColorWriteEnable] = kWriteAll;
    rs[kRsBlendOp] = kBlendOpAdd;
    for (uint32_t stage = 0; stage < kStageCount; ++stage) {
        auto& ts = m_stageStates[stage];
        // Stage 0 modulates texture by diffuse colour and takes alpha from the texture; later
        // stages start disabled. Each stage reads the texture coordinate set of its own number.
        ts[kTssColorOp] = stage == 0 ? kTopModulate : kTopDisable;
        ts[kTssAlphaOp] = stage == 0 ? kTopSelectArg1 : kTopDisable;
        ts[kTssColorArg1] = kTaTexture;
        ts[kTssColorArg2] = kTaCurrent;
        ts[kTssAlphaArg1] = kTaTexture;
        ts[kTssAlphaArg2] = kTaCurrent;
        ts[kTssTexCoordIndex] = stage;
        ts[kTssAddressU] = kTaddressWrap;
        ts[kTssAddressV] = kTaddressWrap;
        ts[kTssMagFilter] = kFilterPoint;
        ts[kTssMinFilter] = kFilterPoint;
        ts[kTssMipFilter] = kFilterNone;
    }
    for (auto& world : m_worldMatrices)
        setIdentity(world);
    setIdentity(m_view);
    setIdentity(m_projection);
}

cDeviceBase::~cDeviceBase()
{
    // Resources destroyed after the device see a null device and skip their callbacks.
    m_link->device = nullptr;
}

void cDeviceBase::detachResources()
{
    // Every resource is forgotten and unbound. Resources still alive stay usable as memory but no
    // longer notify this device.
    m_link->device = nullptr;
    m_liveTextures.clear();
    m_liveBuffers.clear();
    m_textures.fill(nullptr);
    m_stream = nullptr;
    m_indexBuffer = nullptr;
}

tResult cDeviceBase::setRenderState(uint32_t state, uint32_t value)
{
    // The call is counted even when the state number is refused.
    ++m_stats.renderStateCalls;
    if (state >= kRenderStateCount)
        return kErrInvalidCall;
    m_renderStates[state] = value;
    return kOk;
}

uint32_t cDeviceBase::getRenderState(uint32_t state) const
{
    return state < kRenderStateCount ? m_renderStates[state] : 0;
}

tResult cDeviceBase::setTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    ++m_stats.textureStageStateCalls;
    if (stage >= kStageCount || type >= kTextureStageStateCount)
        return kErrInvalidCall;
    m_stageStates[stage][type] = value;
    return kOk;
}

uint32_t cDeviceBase::getTextureStageState(uint32_t stage, uint32_t type) const
{
    if (stage >= kStageCount || type >= kTextureStageStateCount)
        return 0;
    return m_stageStates[stage][type];
}

tResult cDeviceBase::setTransform(uint32_t which, const float matrix[16])
{
    ++m_stats.transformCalls;
    std::array<float, 16>* target = nullptr;
    // World matrices record a half-open dirty range [low, high). Setting world 3, then world 1,
    // leaves low 1 and high 4.
    if (which >= kTransformWorld && which < kTransformWorld + kWorldMatrixCount) {
        uint32_t n = which - kTransformWorld;
        std::copy(matrix, matrix + 16, m_worldMatrices[n].begin());
        // Every accepted matrix bumps the version, view and projection included.
        ++m_transformVersion;
        m_worldDirtyLow = std::min(m_worldDirtyLow, n);
        m_worldDirtyHigh = std::max(m_worldDirtyHigh, n + 1);
        return kOk;
    }
    switch (which) {
    case kTransformView:
        target = &m_view;
        break;
    case kTransformProjection:
        target = &m_projection;
        break;
    default:
        return kErrInvalidCall;
    }
    std::copy(matrix, matrix + 16, target->begin());
    ++m_transformVersion;
    return kOk;
}

tResult cDeviceBase::getTransform(uint32_t which, float matrix[16]) const
{
    const std::array<float, 16>* source = nullptr;
    if (which == kTransformView)
        source = &m_view;
    else if (which == kTransformProjection)
        source = &m_projection;
    else if (which >= kTransformWorld && which < kTransformWorld + kWorldMatrixCount)
        source = &m_worldMatrices[which - kTransformWorld];
    else
        return kErrInvalidCall;
    std::copy(source->begin(), source->end(), matrix);
    return kOk;
}

bool cDeviceBase::takeWorldDirty(uint32_t& low, uint32_t& high)
{
    if (m_worldDirtyLow >= m_worldDirtyHigh)
        return false;
    low = m_worldDirtyLow;
    high = m_worldDirtyHigh;
    // The range is reset to empty (low above high) after it is taken, so each change is reported
    // once.
    m_worldDirtyLow = kWorldMatrixCount;
    m_worldDirtyHigh = 0;
    return true;
}

void cDeviceBase::viewProjection(float out[16]) const
{
    // The result is view times projection in row-major order, so a row vector is transformed by
    // view first.
    multiply(m_view.data(), m_projection.data(), out);
}

tResult cDeviceBase::setLight(uint32_t index, const sDeviceLight& light)
{
    if (light.type < kLightPoint || light.type > kLightDirectional)
        return kErrInvalidCall;
    // Storing a light keeps the slot's enabled state as it was.
    m_lights[index].light = light;
    ++m_lightVersion;
    return kOk;
}

tResult cDeviceBase::getLight(uint32_t index, sDeviceLight& light) const
{
    auto it = m_lights.find(index);
    if (it == m_lights.end())
        return kErrInvalidCall;
    light = it->second.light;
    return kOk;
}

tResult cDeviceBase::lightEnable(uint32_t index, bool enable)
{
    auto it = m_lights.find(index);
    if (it == m_lights.end()) {
        // Disabling a light that was never set succeeds and creates nothing. Enabling one creates
        // a white directional light shining along +z.
        if (!enable)
            return kOk;
        sDeviceLight light;
        light.type = kLightDirectional;
        light.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        light.direction = {0.0f, 0.0f, 1.0f};
        it = m_lights.emplace(index, sLightSlot{light, false}).first;
    }
    // The version moves only on a real change, so repeating an enable does not bump it.
    if (it->second.enabled != enable) {
        it->second.enabled = enable;
        ++m_lightVersion;
    }
    return kOk;
}

bool cDeviceBase::isLightEnabled(uint32_t index) const
{
    auto it = m_lights.find(index);
    return it != m_lights.end() && it->second.enabled;
}

tResult cDeviceBase::setMaterial(const sDeviceMaterial& material)
{
    // Setting an equal material leaves the lighting version alone.
    if (!(material == m_material)) {
        m_material = material;
        ++m_lightVersion;
    }
    return kOk;
}

std::vector<const sDeviceLight*> cDeviceBase::activeLights() const
{
    std::vector<const sDeviceLight*> lights;
    for (const auto& [index, slot] : m_lights) {
        if (!slot.enabled)
            continue;
        // Enabled lights beyond kMaxActiveLights are left out, in the map's iteration order.
        if (lights.size() == kMaxActiveLights)
            break;
        lights.push_back(&slot.light);
    }
    return lights;
}

tResult cDeviceBase::createVertexShader(const uint32_t* declaration, size_t declarationTokens,
                                        const uint32_t* function, size_t functionTokens,
                                        uint32_t& handle, std::string* whyNot)
{
    std::string error;
    sVertexShader created;
    if (!parseVertexDeclaration(declaration, declarationTokens, created.declaration, error) ||
        !translateVertexShader(function, functionTokens, created.declaration, created.glsl,
                               error)) {
        if (whyNot != nullptr)
            *whyNot = error;
        return kErrInvalidCall;
    }
    // The handle is consumed only after every step succeeds, so a failed creation leaves the next
    // number free.
    created.handle = m_nextShader;
    if (!backendCreateVertexShader(created, error)) {
        if (whyNot != nullptr)
            *whyNot = error;
        return kErrInvalidCall;
    }
    ++m_nextShader;
    handle = created.handle;
    m_shaders.emplace(handle, std::move(created));
    return kOk;
}

tResult cDeviceBase::deleteVertexShader(uint32_t handle)
{
    auto it = m_shaders.find(handle);
    if (it == m_shaders.end())
        return kErrInvalidCall;
    // Deleting the bound shader unbinds it, so boundShader never returns a freed entry.
    if (m_shader == handle)
        m_shader = 0;
    backendDestroyVertexShader(it->second);
    m_shaders.erase(it);
    return kOk;
}

tResult cDeviceBase::setVertexShader(uint32_t handle)
{
    // Handle 0 unbinds and returns drawing to the vertex format.
    if (handle == 0) {
        m_shader = 0;
        return kOk;
    }
    auto it = m_shaders.find(handle);
    if (it == m_shaders.end())
        return kErrInvalidCall;
    m_shader = handle;
    // Constants the declaration carries are loaded with the shader.
    for (const auto& [reg, value] : it->second.declaration.constants)
        setVertexShaderConstant(reg, value.data(), 1);
    return kOk;
}

const sVertexShader* cDeviceBase::boundShader() const
{
    if (m_shader == 0)
        return nullptr;
    auto it = m_shaders.find(m_shader);
    return it != m_shaders.end() ? &it->second : nullptr;
}

tResult cDeviceBase::setVertexShaderConstant(uint32_t reg, const float* data, uint32_t count)
{
    // count is compared against the room left after reg, so reg + count cannot overflow. With reg
    // at the last register, count 1 passes and count 2 fails. Each register is four floats.
    if (data == nullptr || reg >= kVertexShaderConstants || count > kVertexShaderConstants - reg)
        return kErrInvalidCall;
    std::memcpy(m_constants[reg].data(), data, size_t(count) * 4 * sizeof(float));
    ++m_constantVersion;
    return kOk;
}

tResult cDeviceBase::getVertexShaderConstant(uint32_t reg, float* data, uint32_t count) const
{
    if (data == nullptr || reg >= kVertexShaderConstants || count > kVertexShaderConstants - reg)
        return kErrInvalidCall;
    std::memcpy(data, m_constants[reg].data(), size_t(count) * 4 * sizeof(float));
    return kOk;
}

tResult cDeviceBase::setTexture(uint32_t stage, iTexture* texture)
{
    ++m_stats.setTextureCalls;
    if (stage >= kStageCount)
        return kErrInvalidCall;
    // Only textures this device created and that are still alive are accepted, which keeps the
    // cast to cShadowTexture valid.
    if (texture != nullptr && m_liveTextures.count(texture) == 0)
        return kErrInvalidCall;
    m_textures[stage] = static_cast<cShadowTexture*>(texture);
    return kOk;
}

iTexture* cDeviceBase::getTexture(uint32_t stage) const
{
    return stage < kStageCount ? m_textures[stage] : nullptr;
}

tResult cDeviceBase::setVertexFormat(uint32_t fvf)
{
    m_fvf = fvf;
    // A vertex format and a vertex shader are exclusive: setting the format unbinds any shader.
    m_shader = 0;
    return kOk;
}

tResult cDeviceBase::setStreamSource(iVertexBuffer* buffer, uint32_t stride)
{
    if (buffer == nullptr) {
        m_stream = nullptr;
        m_streamStride = 0;
        return kOk;
    }
    auto* shadow = &static_cast<cVertexBuffer*>(buffer)->buffer;
    // Only live buffers of this device are accepted. The stride is stored unchecked here and
    // tested in submit.
    if (m_liveBuffers.count(shadow) == 0)
        return kErrInvalidCall;
    m_stream = shadow;
    m_streamStride = stride;
    return kOk;
}

tResult cDeviceBase::setIndices(iIndexBuffer* buffer, uint32_t baseVertex)
{
    if (buffer == nullptr) {
        m_indexBuffer = nullptr;
        return kOk;
    }
    auto* shadow = &static_cast<cIndexBuffer*>(buffer)->buffer;
    if (m_liveBuffers.count(shadow) == 0)
        return kErrInvalidCall;
    m_indexBuffer = shadow;
    // The base vertex is added to every index when indexed draws are checked and read.
    m_baseVertex = baseVertex;
    return kOk;
}

tResult cDeviceBase::drawPrimitiveUp(uint32_t type, uint32_t primitiveCount, const void* vertices,
                                     uint32_t stride)
{
    uint32_t count = verticesForPrimitives(type, primitiveCount);
    // A primitive count that yields no vertices is refused like a missing pointer.
    if (count == 0 || vertices == nullptr || stride == 0)
        return kErrInvalidCall;
    sDrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.elementCount = count;
    call.vertices = static_cast<const uint8_t*>(vertices);
    call.vertexBytes = count * stride;
    call.stride = stride;
    return submit(call);
}

tResult cDeviceBase::drawIndexedPrimitiveUp(uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                            uint32_t primitiveCount, const uint16_t* indices,
                                            const void* vertices, uint32_t stride)
{
    uint32_t count = verticesForPrimitives(type, primitiveCount);
    if (count == 0 || vertices == nullptr || indices == nullptr || stride == 0 || vertexCount == 0)
        return kErrInvalidCall;
    // Every index must lie inside the range the caller vouched for; only that
    // range of the caller's vertices is read.
    uint32_t end = minIndex + vertexCount;
    const sIndexRange range = indexRange(indices, count);
    if (range.low < minIndex || range.high >= end)
        return kErrInvalidCall;
    sDrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.elementCount = count;
    call.vertices = static_cast<const uint8_t*>(vertices);
    // Indices address the caller's array from its start, so the bytes passed on run from vertex 0
    // to end. With minIndex 4 and vertexCount 4, end is 8 and 8 strides are passed.
    call.vertexBytes = end * stride;
    call.stride = stride;
    call.indices = indices;
    return submit(call);
}

tResult cDeviceBase::drawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount)
{
    uint32_t count = verticesForPrimitives(type, primitiveCount);
    if (count == 0 || m_stream == nullptr || m_streamStride == 0)
        return kErrInvalidCall;
    // The end is computed in 64 bits. Start vertex 10, six vertices and stride 24 need 384 bytes
    // within the buffer.
    uint64_t endByte = (uint64_t(startVertex) + count) * m_streamStride;
    if (endByte > m_stream->bytes().size())
        return kErrInvalidCall;
    sDrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.elementCount = count;
    call.vertices = m_stream->bytes().data() + size_t(startVertex) * m_streamStride;
    call.vertexBytes = count * m_streamStride;
    call.stride = m_streamStride;
    call.vertexBuffer = m_stream;
    call.startIndex = startVertex;
    return submit(call);
}

tResult cDeviceBase::drawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                          uint32_t startIndex, uint32_t primitiveCount)
{
    uint32_t count = verticesForPrimitives(type, primitiveCount);
    if (count == 0 || m_stream == nullptr || m_indexBuffer == nullptr || m_streamStride == 0)
        return kErrInvalidCall;
    // Two bytes per index; the whole index range must lie inside the index buffer.
    if ((uint64_t(startIndex) + count) * 2 > m_indexBuffer->bytes().size())
        return kErrInvalidCall;
    const auto* indices =
        reinterpret_cast<const uint16_t*>(m_indexBuffer->bytes().data()) + startIndex;
    uint64_t vertexLimit = m_stream->bytes().size() / m_streamStride;
    // The caller's vertex range is a hint; every index is checked against the
    // buffer itself instead.
    (void)minIndex;
    (void)vertexCount;
    const uint16_t high = m_indexBuffer->highestIndex(startIndex, count);
    // Largest index plus base vertex must name a whole vertex in the stream. A 96,000-byte stream
    // with stride 24 holds 4,000 vertices, so with base 100 the highest index allowed is 3,899.
    if (uint64_t(high) + m_baseVertex >= vertexLimit)
        return kErrInvalidCall;
    sDrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.elementCount = count;
    call.vertices = m_stream->bytes().data() + size_t(m_baseVertex) * m_streamStride;
    // Only the vertices up to the largest index are read (a backend uploads
    // them): the particles' buffer holds 2,048 quads, a draw often a few.
    call.vertexBytes = (uint32_t(high) + 1) * m_streamStride;
    call.stride = m_streamStride;
    call.indices = indices;
    call.vertexBuffer = m_stream;
    call.indexBuffer = m_indexBuffer;
    call.startIndex = startIndex;
    return submit(call);
}

tResult cDeviceBase::submit(const sDrawCall& call)
{
    // A vertex wider than the stride would make the last vertex read past
    // the vertex data.
    const sVertexShader* shader = boundShader();
    // The needed size comes from the bound shader's declaration, or else from the vertex format's
    // layout.
    uint32_t needed = shader != nullptr ? shader->declaration.stride : vertexLayout(m_fvf).size;
    if (needed > call.stride)
        return kErrInvalidCall;
    // While m_failDraws is positive, each draw fails and uses up one; such draws are neither
    // counted nor recorded.
    if (m_failDraws > 0) {
        --m_failDraws;
        return kErrInvalidCall;
    }
    ++m_stats.drawCalls;
    m_stats.primitives += call.primitiveCount;
    // The draw is recorded before the backend runs, so a backend failure still leaves its record.
    record(call);
    return backendDraw(call);
}

void cDeviceBase::record(const sDrawCall& call)
{
    sDrawRecord& r = m_draws.emplace_back();
    r.type = call.type;
    r.primitiveCount = call.primitiveCount;
    r.vertexCount = call.elementCount;
    r.indexed = call.indices != nullptr;
    r.vertexFormat = m_fvf;
    r.vertexShader = m_shader;
    r.stride = call.stride;
    for (uint32_t s = 0; s < kStageCount; ++s)
        r.textures[s] = m_textures[s];
    r.renderStates = m_renderStates;
    r.stageStates = m_stageStates;
    r.projection = m_projection;
    r.world = m_worldMatrices[0];
    // Lights are counted only while lighting is on; otherwise the record keeps its default.
    if (m_renderStates[kRsLighting] != 0)
        r.lights = uint32_t(activeLights().size());
    if (!m_captureVertices)
        return;
    // Captured vertices are stored in draw order with the indices resolved. Indices 0,1,2,2,1,3
    // copy six vertices.
    r.vertices.resize(size_t(call.elementCount) * call.stride);
    for (uint32_t i = 0; i < call.elementCount; ++i) {
        uint32_t v = call.indices != nullptr ? call.indices[i] : i;
        std::memcpy(r.vertices.data() + size_t(i) * call.stride,
                    call.vertices + size_t(v) * call.stride, call.stride);
    }
}

tResult cDeviceBase::clear(uint32_t flags, uint32_t color, float z, uint32_t stencil)
{
    ++m_stats.clears;
    // At least one of target, depth or stencil must be named.
    if ((flags & (kClearTarget | kClearZBuffer | kClearStencil)) == 0)
        return kErrInvalidCall;
    // Only a target clear updates the remembered colour.
    if (flags & kClearTarget)
        m_lastClearColor = color;
    return backendClear(flags, color, z, stencil);
}

tResult cDeviceBase::beginScene()
{
    // Scenes do not nest: a second begin, or an end without a begin, is refused.
    if (m_inScene)
        return kErrInvalidCall;
    m_inScene = true;
    return kOk;
}

tResult cDeviceBase::endScene()
{
    if (!m_inScene)
        return kErrInvalidCall;
    m_inScene = false;
    return kOk;
}

tResult cDeviceBase::present()
{
    ++m_stats.presents;
    // Draw records cover a single frame; present discards them before the backend presents.
    m_draws.clear();
    return backendPresent();
}

tResult cDeviceBase::reset(const sPresentParameters& params)
{
    ++m_stats.resets;
    if (params.width == 0 || params.height == 0)
        return kErrInvalidCall;
    tResult result = backendReset(params);
    // The new parameters are kept only when the backend reports success, so a failed reset leaves
    // the old ones in place.
    if (result >= 0)
        m_params = params;
    return result;
}

tResult cDeviceBase::createTexture(uint32_t width, uint32_t height, uint32_t format,
                                   std::unique_ptr<iTexture>& out)
{
    return makeTexture(width, height, format, false, out);
}

tResult cDeviceBase::createTextureToFill(uint32_t width, uint32_t height, uint32_t format,
                                         std::unique_ptr<iTexture>& out)
{
    return makeTexture(width, height, format, true, out);
}

tResult cDeviceBase::makeTexture(uint32_t width, uint32_t height, uint32_t format, bool toFill,
                                 std::unique_ptr<iTexture>& out)
{
    out.reset();
    // A zero size or a format with no pixel size is a bad call. An oversized side, or a pending
    // injected failure, reports exhausted video memory instead.
    if (width == 0 || height == 0 || bytesPerPixel(format) == 0)
        return kErrInvalidCall;
    if (width > kMaxTextureSide || height > kMaxTextureSide)
        return kErrOutOfVideoMemory;
    if (m_failTextures > 0) {
        --m_failTextures;
        return kErrOutOfVideoMemory;
    }
    auto texture = std::make_unique<cShadowTexture>(m_link, width, height, format, toFill);
    // The texture is registered as live before the backend sees it, so it can be bound as soon as
    // it is handed out.
    m_liveTextures.insert(texture.get());
    backendCreateTexture(*texture);
    out = std::move(texture);
    return kOk;
}

tResult cDeviceBase::createVertexBuffer(uint32_t bytes, uint32_t fvf, bool dynamic,
                                        std::unique_ptr<iVertexBuffer>& out)
{
    out.reset();
    if (bytes == 0)
        return kErrInvalidCall;
    // Unlike textures, buffers have no injected failures; only the size limit refuses them.
    if (bytes > kMaxBufferBytes)
        return kErrOutOfVideoMemory;
    auto buffer = std::make_unique<cVertexBuffer>(m_link, bytes, fvf, dynamic);
    m_liveBuffers.insert(&buffer->buffer);
    backendCreateBuffer(buffer->buffer);
    out = std::move(buffer);
    return kOk;
}

tResult cDeviceBase::createIndexBuffer(uint32_t bytes, bool dynamic,
                                       std::unique_ptr<iIndexBuffer>& out)
{
    out.reset();
    if (bytes == 0)
        return kErrInvalidCall;
    if (bytes > kMaxBufferBytes)
        return kErrOutOfVideoMemory;
    auto buffer = std::make_unique<cIndexBuffer>(m_link, bytes, dynamic);
    m_liveBuffers.insert(&buffer->buffer);
    backendCreateBuffer(buffer->buffer);
    out = std::move(buffer);
    return kOk;
}

void cDeviceBase::onTextureDestroyed(cShadowTexture& texture)
{
    // A destroyed texture is unbound from every stage, so no stage keeps a pointer to it.
    for (auto& bound : m_textures)
        if (bound == &texture)
            bound = nullptr;
    m_liveTextures.erase(&texture);
    backendDestroyTexture(texture);
}

void cDeviceBase::onBufferDestroyed(cShadowBuffer& buffer)
{
    // A destroyed buffer stops being the stream or index source, and later draws are then refused
    // for lack of one.
    if (m_stream == &buffer)
        m_stream = nullptr;
    if (m_indexBuffer == &buffer)
        m_indexBuffer = nullptr;
    m_liveBuffers.erase(&buffer);
    backendDestroyBuffer(buffer);
}

} // namespace Engine::platform::gpu
