// Drawing of emitters: every visible particle becomes a textured quad in the
// library's staging memory; the staged quads go to the device when the
// texture changes, the buffer is full, the blending of a layer differs or the
// library is flushed.
#include "particles/BlazeFile.h"
#include "particles/Emitter.h"
#include "particles/KitRandom.h"
#include "particles/ParticleLibrary.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace BlazeParticles
{

namespace
{

// Four floats computed side by side, one per lane.
using tLanes = float __attribute__((vector_size(16)));
using tIntLanes = int32_t __attribute__((vector_size(16)));

// Red, green, blue and alpha in 0 .. 1 packed into a vertex colour.
inline uint32_t packColor(tLanes rgba, int colorFormat)
{
    // Out-of-range colours would bleed into the neighbouring channels; NaN
    // fails the first comparison and becomes 0.
    const tLanes zero = {}, one = {1.0f, 1.0f, 1.0f, 1.0f};
    tLanes clamped = rgba > zero ? rgba : zero;
    clamped = clamped < one ? clamped : one;
    const tIntLanes bytes = __builtin_convertvector(clamped * 255.0f + 0.5f, tIntLanes);
    const auto red = uint32_t(bytes[0]), green = uint32_t(bytes[1]), blue = uint32_t(bytes[2]),
               alpha = uint32_t(bytes[3]);
    if (colorFormat == 0)
        return alpha << 24 | red << 16 | green << 8 | blue;
    return alpha << 24 | blue << 16 | green << 8 | red;
}

// Rotates v about the unit axis k by the angle.
void rotateAbout(float* v, const float* k, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const float dot = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    const float cross[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2],
                            k[0] * v[1] - k[1] * v[0]};
    for (int i = 0; i < 3; ++i)
        v[i] = v[i] * c + cross[i] * s + k[i] * dot * (1.0f - c);
}

// One vertex: position (x, y, z, with rhw 1 when PositionBytes is 16), packed
// colour, texture coordinates; each value is one plain store.
template <size_t PositionBytes>
uint8_t* putVertex(uint8_t* out, float x, float y, float z, uint32_t color, float u, float v)
{
    std::memcpy(out, &x, 4);
    std::memcpy(out + 4, &y, 4);
    std::memcpy(out + 8, &z, 4);
    if constexpr (PositionBytes == 16) {
        const float rhw = 1.0f;
        std::memcpy(out + 12, &rhw, 4);
    }
    out += PositionBytes;
    std::memcpy(out, &color, 4);
    std::memcpy(out + 4, &u, 4);
    std::memcpy(out + 8, &v, 4);
    return out + 12;
}

// The four corners of a flat quad (x, y and z lanes) with the frame's
// texture coordinates. A short vertex is 24 bytes: the quad's 96 are six
// stores of four lanes each, put together from the corner lanes.
template <size_t PositionBytes>
void putQuad(uint8_t* out, tLanes X, tLanes Y, tLanes Z, uint32_t color,
             const CRuntimeLayer& runtime)
{
    const float left = runtime.left, right = runtime.right, top = runtime.top,
                bottom = runtime.bottom;
    if constexpr (PositionBytes == 12) {
        const float packed = std::bit_cast<float>(color);
        const tLanes colors = {packed, packed, packed, packed};
        const tLanes uv01 = {left, top, right, top}, uv23 = {right, bottom, left, bottom};
        const tLanes xy01 = __builtin_shufflevector(X, Y, 0, 4, 1, 5);
        const tLanes xy23 = __builtin_shufflevector(X, Y, 2, 6, 3, 7);
        const tLanes zc01 = __builtin_shufflevector(Z, colors, 0, 4, 1, 5);
        const tLanes zc23 = __builtin_shufflevector(Z, colors, 2, 6, 3, 7);
        const tLanes rows[6] = {__builtin_shufflevector(xy01, zc01, 0, 1, 4, 5),
                                __builtin_shufflevector(uv01, xy01, 0, 1, 6, 7),
                                __builtin_shufflevector(zc01, uv01, 2, 3, 6, 7),
                                __builtin_shufflevector(xy23, zc23, 0, 1, 4, 5),
                                __builtin_shufflevector(uv23, xy23, 0, 1, 6, 7),
                                __builtin_shufflevector(zc23, uv23, 2, 3, 6, 7)};
        static_assert(sizeof rows == 4 * 24);
        std::memcpy(out, rows, sizeof rows);
    } else {
        const float us[4] = {left, right, right, left}, vs[4] = {top, top, bottom, bottom};
        for (int i = 0; i < 4; ++i)
            out = putVertex<PositionBytes>(out, X[i], Y[i], Z[i], color, us[i], vs[i]);
    }
}

} // namespace

int CBlazeParticleEmitter::Render()
{
    if (m_tint[3] == 0.0f)
        return 0;
    return Render(-1, false);
}

int CBlazeParticleEmitter::Render(int max, bool randomSubset)
{
    int drawn = 0;
    for (size_t i = 0; i < m_layers.size(); ++i)
        drawn += RenderLayer(i, max, randomSubset);
    return drawn;
}

int CBlazeParticleEmitter::RenderLayer(size_t index, int max, bool randomSubset)
{
    if (index >= m_layers.size() || m_pLibrary == nullptr || m_pLibrary->GetDevice() == nullptr ||
        m_pLibrary->GetStaging() == nullptr)
        return 0;
    return DrawLayer(m_layers[index], max, randomSubset);
}

void CBlazeParticleEmitter::SelectFrame(CRuntimeLayer& runtime, int frame)
{
    const CBlazeParticleLayer& layer = *runtime.layer;
    const CBlazeParticleShape* shape = layer.m_pShape;
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
    runtime.frameWidth = 64.0f;
    runtime.frameHeight = 64.0f;
    if (shape != nullptr && frame >= 0 && size_t(frame) < shape->m_frames.size()) {
        const CBlazeParticleShapeFrame& f = shape->m_frames[size_t(frame)];
        left = f.m_left;
        top = f.m_top;
        right = f.m_right;
        bottom = f.m_bottom;
        runtime.frameWidth = f.m_width;
        runtime.frameHeight = f.m_height;
    }
    if (layer.m_flipU)
        std::swap(left, right);
    runtime.left = left;
    runtime.right = right;
    if (layer.m_flipV == m_pTop->m_is3D) {
        runtime.top = top;
        runtime.bottom = bottom;
    } else {
        runtime.top = bottom;
        runtime.bottom = top;
    }
    runtime.hotX = layer.m_hotSpotX;
    runtime.hotY = layer.m_hotSpotY;
}

// What every quad of a layer shares in one drawing pass.
struct CBlazeParticleEmitter::sQuadPass {
    const CRuntimeLayer* runtime;
    float tint[4];
    int colorFormat;
    bool shortVertices;
    // Follow the emitter by this share (0: particles stay where they are).
    float follow;
    float emitterPos[3];
    bool flat;
    float scale;
    float offset[3];
    const float* transform; // null for the identity
};

int CBlazeParticleEmitter::DrawLayer(CRuntimeLayer& runtime, int max, bool randomSubset)
{
    const CBlazeParticleLayer& layer = *runtime.layer;
    const CParticleStore& store = runtime.particles;
    const int count = store.Count();
    if (count == 0 || max == 0)
        return 0;
    CBlazeParticleLibrary& library = *m_pLibrary;
    BlazeGraphics::IDevice& device = *library.GetDevice();

    int drawn = 0;
    if (!layer.m_subEmitters.empty()) {
        int64_t total = count;
        if (max > 0) {
            store.VisitNewestFirst([&store, &total](int slot) {
                const sParticleMotion& p = store.Motion(slot);
                for (int i = 0; i < p.childCount; ++i)
                    total += p.children[i].emitter->GetNumParticles();
            });
        }
        store.VisitNewestFirst([&](int slot) {
            const sParticleMotion& p = store.Motion(slot);
            for (int i = 0; i < p.childCount; ++i) {
                CBlazeParticleEmitter& child = *p.children[i].emitter;
                if (max < 0) {
                    drawn += child.Render(-1, randomSubset);
                } else {
                    const int share = int(int64_t(child.GetNumParticles()) * max / total);
                    if (share != 0)
                        drawn += child.Render(share, randomSubset);
                }
            }
        });
    }

    if (library.m_cachedAdditive != layer.m_additive ||
        library.m_cachedSourceAlpha != layer.m_sourceAlpha) {
        library.Flush();
        library.m_cachedAdditive = layer.m_additive;
        library.m_cachedSourceAlpha = layer.m_sourceAlpha;
    }
    device.SetRenderState(BlazeGraphics::kRenderStateAlphaBlend, 1);
    device.SetBlendFunc(
        layer.m_sourceAlpha ? BlazeGraphics::kBlendSrcAlpha : BlazeGraphics::kBlendOne,
        layer.m_additive ? BlazeGraphics::kBlendOne : BlazeGraphics::kBlendInvSrcAlpha);

    // The walk over the slots: from the oldest up, or from the newest down.
    const bool newestFirst = !layer.m_additive && layer.m_newestFirst;
    const int step = newestFirst ? -1 : 1;
    const int stop = newestFirst ? store.First() - 1 : store.End();
    int from = newestFirst ? store.End() - 1 : store.First();
    int limit = -1;
    // A limit the layer does not reach draws every particle, as without one.
    if (max > 0 && !randomSubset && max < count) {
        limit = max;
        if (!newestFirst) {
            // The walk from old to new starts at the max-th newest particle.
            int seen = 0;
            for (int slot = store.End() - 1; slot >= store.First() && seen < max; --slot) {
                if (!store.At(slot).freed) {
                    from = slot;
                    ++seen;
                }
            }
        }
    }
    const bool pickRandomly = max > 0 && randomSubset && max < count;

    const CBlazeParticleEmitter& top = *m_pTop;
    sQuadPass pass;
    pass.runtime = &runtime;
    std::copy(std::begin(m_tint), std::end(m_tint), pass.tint);
    pass.colorFormat = device.GetColorFormat();
    pass.shortVertices = library.GetVertexSize() == 24;
    pass.follow = layer.m_followEmitter;
    std::copy(std::begin(m_pos), std::end(m_pos), pass.emitterPos);
    pass.flat = !top.m_is3D || ((layer.m_OrientationType != 1 && layer.m_OrientationType != 2) &&
                                !runtime.hasLocalRotation);
    pass.scale = m_scale;
    std::copy(std::begin(top.m_offset), std::end(top.m_offset), pass.offset);
    pass.transform = top.m_transformIsIdentity ? nullptr : top.m_transform;

    const size_t vertexSize = size_t(library.GetVertexSize());
    const int capacityVertices = library.GetMaxParticles() * 4;
    const CBlazeParticleShape* shape = layer.m_pShape;
    uint8_t* staging = library.GetStaging();
    bool first = true;
    int previousFrame = -1;
    int candidates = 0;
    // The quads staged, kept here while the loop's stores go to the staging
    // memory (which the compiler must assume could hold the library's count).
    int pending = library.m_pending;
    for (int slot = from; slot != stop; slot += step) {
        const sParticle& p = store.At(slot);
        if (p.freed)
            continue;
        if (limit >= 0 && candidates >= limit)
            break;
        ++candidates;
        if (pickRandomly && int(Kit::GetRandom().Next() % uint32_t(count)) >= max)
            continue;
        if (!p.alive || !(p.visibility > 0.01f))
            continue;
        if (first || p.frame != previousFrame) {
            BlazeGraphics::ITexture* texture = nullptr;
            if (shape != nullptr && p.frame >= 0 && size_t(p.frame) < shape->m_frames.size())
                texture = shape->m_frames[size_t(p.frame)].GetTexture();
            if (texture != library.m_currentTexture) {
                library.m_pending = pending;
                library.DrawStaged();
                pending = library.m_pending;
                staging = library.GetStaging();
                library.m_currentTexture = texture;
            }
            SelectFrame(runtime, p.frame);
            previousFrame = p.frame;
            first = false;
        }
        uint8_t* out = staging + size_t(pending) * vertexSize;
        if (pass.shortVertices)
            WriteQuad<12>(pass, p, store.Birth(slot), out);
        else
            WriteQuad<16>(pass, p, store.Birth(slot), out);
        pending += 4;
        ++drawn;
        if (pending >= capacityVertices) {
            library.m_pending = pending;
            library.DrawStaged();
            pending = library.m_pending;
            staging = library.GetStaging();
        }
    }
    library.m_pending = pending;
    return drawn;
}

template <size_t PositionBytes>
void CBlazeParticleEmitter::WriteQuad(const sQuadPass& pass, const sParticle& p,
                                      const sParticleBirth& birth, uint8_t* out)
{
    const CRuntimeLayer& runtime = *pass.runtime;
    const float s = p.colorShare;
    sColor c = p.color;
    if (s == 1.0f) {
        c = p.emitterColor;
    } else if (s != 0.0f) {
        c.r = (1.0f - s) * c.r + s * p.emitterColor.r;
        c.g = (1.0f - s) * c.g + s * p.emitterColor.g;
        c.b = (1.0f - s) * c.b + s * p.emitterColor.b;
        c.a = (1.0f - s) * c.a + s * p.emitterColor.a;
    }
    const tLanes shade = {c.r, c.g, c.b, p.visibility * pass.tint[3]};
    const tLanes by = {pass.tint[0], pass.tint[1], pass.tint[2], c.a};
    const uint32_t color = packColor(shade * by, pass.colorFormat);

    float P[3] = {p.pos[0], p.pos[1], p.pos[2]};
    const float k = pass.follow;
    if (k != 0.0f) {
        for (int i = 0; i < 3; ++i) {
            const float q = pass.emitterPos[i] + birth.rel[i];
            P[i] = k == 1.0f ? q : P[i] + (q - P[i]) * k;
        }
    }
    const float W = runtime.frameWidth * p.width;
    const float H = runtime.frameHeight * p.height;
    const float hx = runtime.hotX, hy = runtime.hotY;
    // Corners in the order C - U - V, C + U - V, C + U + V, C - U + V.
    if (pass.flat) {
        float U[2] = {W, 0.0f}, V[2] = {0.0f, H};
        if (p.rotation != 0.0f) {
            const float cr = std::cos(p.rotation), sr = std::sin(p.rotation);
            U[0] = cr * W;
            U[1] = sr * W;
            V[0] = -sr * H;
            V[1] = cr * H;
        }
        const float C[2] = {P[0] - hx * U[0] - hy * V[0], P[1] - hx * U[1] - hy * V[1]};
        // The four corners side by side, one per lane. Each lane does what
        // the corner did alone: C + U - V is (C + U) - V, and adding -U is
        // subtracting U, bit for bit.
        const tLanes alongU = {-1.0f, 1.0f, 1.0f, -1.0f}, alongV = {-1.0f, -1.0f, 1.0f, 1.0f};
        const float scale = pass.scale;
        tLanes X = ((C[0] + alongU * U[0]) + alongV * V[0]) * scale + pass.offset[0];
        tLanes Y = ((C[1] + alongU * U[1]) + alongV * V[1]) * scale + pass.offset[1];
        const float z = P[2] * scale + pass.offset[2];
        tLanes Z = {z, z, z, z};
        if (pass.transform != nullptr) {
            const float* m = pass.transform;
            const tLanes x = X, y = Y;
            X = m[0] * x + m[1] * y + m[2] * z + m[3];
            Y = m[4] * x + m[5] * y + m[6] * z + m[7];
            Z = m[8] * x + m[9] * y + m[10] * z + m[11];
        }
        putQuad<PositionBytes>(out, X, Y, Z, color, runtime);
        return;
    }
    float R0[3] = {runtime.orientation[0], runtime.orientation[1], runtime.orientation[2]};
    float R1[3] = {runtime.orientation[3], runtime.orientation[4], runtime.orientation[5]};
    const float R2[3] = {runtime.orientation[6], runtime.orientation[7], runtime.orientation[8]};
    if (p.rotation != 0.0f) {
        rotateAbout(R0, R2, p.rotation);
        rotateAbout(R1, R2, p.rotation);
    }
    float U[3], V[3], C[3];
    for (int i = 0; i < 3; ++i) {
        U[i] = R0[i] * W;
        V[i] = R1[i] * H;
        C[i] = P[i] - hx * U[i] - hy * V[i];
    }
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float us[4] = {runtime.left, runtime.right, runtime.right, runtime.left};
    const float vs[4] = {runtime.top, runtime.top, runtime.bottom, runtime.bottom};
    for (int i = 0; i < 4; ++i) {
        float corner[3];
        for (int a = 0; a < 3; ++a)
            corner[a] =
                (C[a] + signs[i][0] * U[a] + signs[i][1] * V[a]) * pass.scale + pass.offset[a];
        out = putVertex<PositionBytes>(out, corner[0], corner[1], corner[2], color, us[i], vs[i]);
    }
}

} // namespace BlazeParticles
