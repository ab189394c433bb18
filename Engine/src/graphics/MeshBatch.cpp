// Drawing the device's batches inside renderFrame: per batch the stencil,
// blending and filtering its flags ask for, then either its quads from the
// dynamic buffers (fixed function or a vertex shader) or its mesh instance,
// lit by a lighting configuration and, when animated, skinned through the
// world-matrix palette. Every state is read first and set only when it
// differs, unless noted.
#include "graphics/Animation.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsDebug.h"
#include "graphics/IMesh.h"
#include "graphics/Texture.h"

namespace Engine
{

using namespace platform::gpu;

namespace
{

// Each warning kind uses its own bit as the key passed to warnOnce, alongside that kind's message.
enum eWarning : uint32_t {
    kWarnLightConfig = 1u << 8,
    kWarnShader = 1u << 9,
    kWarnPalette = 1u << 10,
    kWarnLight = 1u << 11,
};

// Lays a colour out as four floats in r, g, b, a order, the order the device structures below are
// filled in.
std::array<float, 4> components(const cColor& c)
{
    return {c.r, c.g, c.b, c.a};
}

// Copies an engine material into the device form field by field; each colour becomes an r, g, b, a
// float array.
sDeviceMaterial deviceMaterial(const sMaterial& m)
{
    sDeviceMaterial out;
    out.diffuse = components(m.diffuse);
    out.ambient = components(m.ambient);
    out.specular = components(m.specular);
    out.emissive = components(m.emissive);
    out.power = m.power;
    return out;
}

// Copies a light the same way, with position and direction as x, y, z triples; the type passes
// through unchanged, so the device's answer to setLight decides whether it is usable (see
// applyLightConfig).
sDeviceLight deviceLight(const sLight& l)
{
    sDeviceLight out;
    out.type = l.type;
    out.diffuse = components(l.diffuse);
    out.specular = components(l.specular);
    out.ambient = components(l.ambient);
    out.position = {l.position.x, l.position.y, l.position.z};
    out.direction = {l.direction.x, l.direction.y, l.direction.z};
    out.range = l.range;
    out.falloff = l.falloff;
    out.attenuation0 = l.attenuation0;
    out.attenuation1 = l.attenuation1;
    out.attenuation2 = l.attenuation2;
    out.theta = l.theta;
    out.phi = l.phi;
    return out;
}

} // namespace

// Reading the value back first saves a device call whenever the state already holds the wanted
// value.
void cGraphics::setRenderStateChecked(uint32_t state, uint32_t value)
{
    if (m_device->getRenderState(state) != value)
        m_device->setRenderState(state, value);
}

// The same check for texture stage states, always on stage 0.
void cGraphics::setStageStateChecked(uint32_t type, uint32_t value)
{
    if (m_device->getTextureStageState(0, type) != value)
        m_device->setTextureStageState(0, type, value);
}

// With no batches it returns before binding anything; otherwise the shared quad index and vertex
// buffers are bound once, and each batch then sets its texture, stencil, blending and filtering
// before it is drawn.
void cGraphics::drawBatches()
{
    if (m_batches.empty())
        return;
    m_device->setIndices(m_indexBuffer.get(), 0);
    m_device->setStreamSource(m_vertexBuffer.get(), sizeof(sQuadVertex));
    for (const sRenderBatch& batch : m_batches) {
        // In wireframe mode every batch is drawn without a texture.
        iTexture* texture = m_wireframe ? nullptr : batch.texture;
        if (m_device->getTexture(0) != texture)
            m_device->setTexture(0, texture);

        // A masking batch is drawn twice: once here into the stencil only, writing 1 where a texel
        // passes the alpha reference, and again below with the blending its flags choose.
        if (batch.flags & kBatchStencilMask) {
            setRenderStateChecked(kRsStencilEnable, 1);
            setRenderStateChecked(kRsStencilFunc, kCmpAlways);
            setRenderStateChecked(kRsStencilRef, 1);
            setRenderStateChecked(kRsStencilMask, 0xFFFFFFFFu);
            setRenderStateChecked(kRsStencilWriteMask, 0xFFFFFFFFu);
            setRenderStateChecked(kRsStencilZFail, kStencilKeep);
            setRenderStateChecked(kRsStencilFail, kStencilKeep);
            setRenderStateChecked(kRsStencilPass, kStencilReplace);
            // Only texels above the reference mark the stencil; the colour
            // stays as it was.
            setRenderStateChecked(kRsAlphaRef, 136);
            // A source factor of zero and a destination factor of one keep the colour buffer
            // unchanged, so only the stencil records this draw.
            setRenderStateChecked(kRsSrcBlend, kBlendZero);
            setRenderStateChecked(kRsDestBlend, kBlendOne);
            if (batch.mesh != nullptr)
                drawMeshBatch(batch, true);
            else
                drawQuadBatch(batch);
            // These undo the mask pass before the second draw; the stencil func, pass op and masks
            // keep their mask values until a test batch or a later mask changes them.
            setRenderStateChecked(kRsAlphaRef, 0);
            setRenderStateChecked(kRsStencilEnable, 0);
        }
        // Test batches draw only where the stencil holds 1 and leave it unchanged; a batch with
        // both flags re-enables the stencil right after its mask pass.
        if (batch.flags & kBatchStencilTest) {
            setRenderStateChecked(kRsStencilEnable, 1);
            setRenderStateChecked(kRsStencilRef, 1);
            setRenderStateChecked(kRsStencilFunc, kCmpEqual);
            setRenderStateChecked(kRsStencilPass, kStencilKeep);
        }
        // Only batches with neither stencil flag choose the alpha reference (160 or 0); stencil
        // batches keep whatever reference was last set.
        if (!(batch.flags & (kBatchStencilMask | kBatchStencilTest))) {
            setRenderStateChecked(kRsStencilEnable, 0);
            setRenderStateChecked(kRsAlphaRef, (batch.flags & kBatchAlphaRef160) ? 160 : 0);
        }

        // Either multiply flag gives result = source × destination + destination × source alpha;
        // for example a source of 0.5 with alpha 0 over a destination of 0.8 gives 0.4. Otherwise
        // this is plain alpha blending.
        bool multiply = batch.flags & (kBatchMultiply | kBatchMultiplyToo);
        setRenderStateChecked(kRsSrcBlend, multiply ? kBlendDestColor : kBlendSrcAlpha);
        setRenderStateChecked(kRsDestBlend, multiply ? kBlendSrcAlpha : kBlendInvSrcAlpha);
        // One value switches both alpha blending and alpha testing, off for opaque batches and on
        // for all others.
        uint32_t blending = (batch.flags & kBatchOpaque) ? 0 : 1;
        setRenderStateChecked(kRsAlphaBlendEnable, blending);
        setRenderStateChecked(kRsAlphaTestEnable, blending);

        // Linear wins when both filter flags are set; with neither, point filtering is used. In
        // fullscreen, drawQuadBatch overrides magnification afterwards.
        uint32_t filter = (batch.flags & kBatchLinear)        ? kFilterLinear
                          : (batch.flags & kBatchAnisotropic) ? kFilterAnisotropic
                                                              : kFilterPoint;
        setStageStateChecked(kTssMagFilter, filter);
        setStageStateChecked(kTssMinFilter, filter);

        // A batch with a mesh instance draws from the mesh's own buffers; otherwise its quads come
        // from the shared buffers bound above.
        if (batch.mesh != nullptr)
            drawMeshBatch(batch, false);
        else
            drawQuadBatch(batch);
    }
    // Later drawing (the renderer's) expects the fixed-function quad vertex.
    m_device->setVertexFormat(kFvfQuad);
}

// Addressing is mirror or clamp on both axes. The draw uses the batch's range of the shared
// buffers, which drawMeshBatch rebinds after each mesh.
void cGraphics::drawQuadBatch(const sRenderBatch& batch)
{
    uint32_t address = (batch.flags & kBatchMirror) ? kTaddressMirror : kTaddressClamp;
    setStageStateChecked(kTssAddressU, address);
    setStageStateChecked(kTssAddressV, address);
    // The shader path needs a nonzero handle that the device also accepts with a nonnegative
    // result; a refused handle falls back to the fixed-function quad format with a warning.
    if (batch.shader != 0 && m_device->setVertexShader(batch.shader) >= 0) {
        // Registers 0 to 3 receive m_viewProjectionT before the batch's own constants are applied.
        m_device->setVertexShaderConstant(0, m_viewProjectionT.data(), 4);
        if (batch.shaderConstants != nullptr)
            for (const sShaderConstant& c : *batch.shaderConstants)
                if (m_device->setVertexShaderConstant(c.registerIndex, c.data, c.count) < 0)
                    warnOnce(kWarnShader, "(WW) a shader constant outside the registers is "
                                          "not set");
    } else {
        if (batch.shader != 0)
            warnOnce(kWarnShader, "(WW) a quad's vertex shader is gone; drawn without it");
        m_device->setVertexFormat(kFvfQuad);
    }
    // In fullscreen, magnification becomes point for kBatchMultiply batches (kBatchMultiplyToo
    // does not count here) and anisotropic otherwise, whatever the filter flags chose.
    if (m_fullscreen)
        setStageStateChecked(kTssMagFilter,
                             (batch.flags & kBatchMultiply) ? kFilterPoint : kFilterAnisotropic);
    m_device->drawIndexedPrimitive(kPrimTriangleList, batch.firstVertex, batch.vertexCount,
                                   batch.firstIndex, batch.triangleCount);
    // Adds to the frame's triangle count.
    m_triangles += int(batch.triangleCount);
}

// Unlit instances only switch lighting off and leave the device lights as they are.
// m_lightsEnabled changes only on the lit path.
void cGraphics::applyLightConfig(const sMeshInstance& instance)
{
    if (!instance.lit) {
        setRenderStateChecked(kRsLighting, 0);
        return;
    }
    // A negative index or one past the end is refused; for example index 3 with three
    // configurations is reported as "3 of 3".
    if (instance.lightConfig < 0 || size_t(instance.lightConfig) >= m_lightConfigs.size()) {
        warnOnce(kWarnLightConfig, "(WW) a mesh asks for light configuration " +
                                       std::to_string(instance.lightConfig) + " of " +
                                       std::to_string(m_lightConfigs.size()) + "; drawn unlit");
        setRenderStateChecked(kRsLighting, 0);
        return;
    }
    const sLightConfig& config = m_lightConfigs[size_t(instance.lightConfig)];
    // The device's ambient state is a colour 0xAARRGGBB like every other.
    setRenderStateChecked(kRsAmbient, config.ambient.toArgb());
    setRenderStateChecked(kRsLighting, 1);
    // Each light takes the device index equal to its position in the configuration.
    uint32_t i = 0;
    for (const sLight& light : config.lights) {
        // A light the device refuses (a missing or unknown type) stays off
        // instead of lighting with whatever the index last held.
        bool set = m_device->setLight(i, deviceLight(light)) >= 0;
        if (!set)
            warnOnce(kWarnLight, "(WW) light " + std::to_string(i) + " of configuration " +
                                     std::to_string(instance.lightConfig) +
                                     " has no valid type; it is left off");
        // A light is enabled exactly when setLight succeeded.
        m_device->lightEnable(i, set);
        ++i;
    }
    // Lights of a larger configuration drawn before must not light this one.
    for (uint32_t extra = i; extra < m_lightsEnabled; ++extra)
        m_device->lightEnable(extra, false);
    m_lightsEnabled = i;
}

// In the mask pass, depth, culling, lighting, material and skinning are all left alone, and only
// the placed geometry is drawn. A mesh missing either buffer draws nothing and changes no state.
void cGraphics::drawMeshBatch(const sRenderBatch& batch, bool maskPass)
{
    const sMeshInstance& instance = *batch.mesh;
    iMesh& mesh = *instance.mesh;
    if (mesh.getVertexBuffer() == nullptr || mesh.getIndexBuffer() == nullptr)
        return;
    // The instance's world matrix times m_screenTransform; when skinned, each bone pose is
    // multiplied on the left of this product.
    const cMatrix4 placement = instance.world * m_screenTransform;
    if (!maskPass) {
        // Back-face culling, depth testing with the Greater comparison and depth writes are
        // switched on here and switched off again at the end of the normal pass.
        setRenderStateChecked(kRsCullMode, kCullCcw);
        setRenderStateChecked(kRsZEnable, 1);
        setRenderStateChecked(kRsZWriteEnable, 1);
        setRenderStateChecked(kRsZFunc, kCmpGreater);
        applyLightConfig(instance);
    }
    // The instance's texture replaces the one drawBatches set, or none when the instance has no
    // texture.
    iTexture* texture = instance.texture != nullptr ? instance.texture->deviceTexture() : nullptr;
    if (m_device->getTexture(0) != texture)
        m_device->setTexture(0, texture);
    // The mesh's buffers and vertex format replace the quad ones until the draw is done.
    m_device->setIndices(mesh.getIndexBuffer(), 0);
    m_device->setStreamSource(mesh.getVertexBuffer(), mesh.getVertexSize());
    m_device->setVertexFormat(*mesh.getFvf());
    if (!maskPass)
        m_device->setMaterial(deviceMaterial(instance.material));

    // The mask pass never skins, so an animated mesh marks the stencil with its unskinned shape.
    bool skinned = instance.animation != nullptr && !maskPass;
    if (skinned) {
        // These three states are set directly, without reading them first, and are reset right
        // after the draw.
        m_device->setRenderState(kRsIndexedVertexBlendEnable, 1);
        m_device->setRenderState(kRsVertexBlend, kVertexBlend3Weights);
        m_device->setRenderState(kRsDitherEnable, 1);
        instance.animation->evaluate(instance.time, mesh.getBoneMatrices());
        const std::vector<cMatrix4>& poses = instance.animation->getPoses();
        // Only the first kWorldMatrixCount poses reach the palette; the surplus bones are reported
        // once.
        if (poses.size() > kWorldMatrixCount)
            warnOnce(kWarnPalette, "(WW) an animation has more bones than the " +
                                       std::to_string(kWorldMatrixCount) +
                                       " world matrices; the rest are not used");
        for (size_t i = 0; i < poses.size() && i < kWorldMatrixCount; ++i) {
            cMatrix4 m = poses[i];
            // With blend 0.25 a bone is 75% its new pose and 25% its previous one; a blend of 0 or
            // less, or a bone past previousPose, uses the new pose alone.
            if (instance.blend > 0.0f && i < instance.previousPose.size())
                m = poses[i].scale(1.0f - instance.blend) +
                    instance.previousPose[i].scale(instance.blend);
            // Bone i goes to world matrix i of the palette.
            cMatrix4 world = m * placement;
            m_device->setTransform(worldMatrix(uint32_t(i)), world.data());
        }
    } else {
        m_device->setTransform(kTransformWorld, placement.data());
    }
    // The whole mesh is drawn, from vertex 0 through every triangle.
    m_device->drawIndexedPrimitive(kPrimTriangleList, 0, mesh.getVertexCount(), 0,
                                   mesh.getTriangleCount());
    m_triangles += int(mesh.getTriangleCount());
    if (skinned) {
        m_device->setRenderState(kRsDitherEnable, 0);
        m_device->setRenderState(kRsVertexBlend, kVertexBlendDisable);
        m_device->setRenderState(kRsIndexedVertexBlendEnable, 0);
    }

    // The shared quad buffers, the view as world transform and the quad format are restored after
    // both passes, because drawQuadBatch and the end of drawBatches expect them.
    m_device->setIndices(m_indexBuffer.get(), 0);
    m_device->setStreamSource(m_vertexBuffer.get(), sizeof(sQuadVertex));
    m_device->setTransform(kTransformWorld, m_view.data());
    m_device->setVertexFormat(kFvfQuad);
    // The mask pass changed none of the states that follow.
    if (maskPass)
        return;
    // Undoes the mesh states for the quad batches after it: point magnification, the default
    // m_material, no lighting, no culling and no depth.
    setStageStateChecked(kTssMagFilter, kFilterPoint);
    m_device->setMaterial(m_material);
    setRenderStateChecked(kRsLighting, 0);
    setRenderStateChecked(kRsCullMode, kCullNone);
    setRenderStateChecked(kRsZEnable, 0);
    setRenderStateChecked(kRsZWriteEnable, 0);
}

} // namespace Engine
