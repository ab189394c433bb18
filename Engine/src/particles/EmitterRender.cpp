// Drawing of emitters: every visible particle becomes a textured quad in the
// library's staging memory; the staged quads go to the device when the
// texture changes, the buffer is full, the blending of a layer differs or the
// library is flushed.
#include "particles/BlazeFile.h"
#include "particles/EffectMeshes.h"
#include "particles/Emitter.h"
#include "particles/KitRandom.h"
#include "particles/ParticleLibrary.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace BlazeParticles
{

namespace
{

// Four floats computed side by side, one per lane.
using tLanes = float __attribute__((vector_size(16)));
using tIntLanes = int32_t __attribute__((vector_size(16)));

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

// A particle that carries a mesh hands the device two world matrices: the
// mesh turned about the particle's mesh axis by its mesh angle, scaled per
// axis by the mesh's scale times the particle's and moved to the quad's
// centre, composed with the world the effect stands in; then that world by
// itself. The kit places effects in no world of its own: it is the identity.
void sendMeshMatrices(BlazeGraphics::IDevice& device, const sParticleBirth& birth,
                      const float* centre)
{
    const float* k = birth.meshAxis;
    const float c = std::cos(birth.meshAngle), s = std::sin(birth.meshAngle), t = 1.0f - c;
    const float turn[3][3] = {
        {c + t * k[0] * k[0], t * k[0] * k[1] - s * k[2], t * k[0] * k[2] + s * k[1]},
        {t * k[1] * k[0] + s * k[2], c + t * k[1] * k[1], t * k[1] * k[2] - s * k[0]},
        {t * k[2] * k[0] - s * k[1], t * k[2] * k[1] + s * k[0], c + t * k[2] * k[2]}};
    float mesh[12];
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            mesh[4 * row + column] =
                turn[row][column] * (birth.mesh->scale[column] * birth.meshScale);
        mesh[4 * row + 3] = centre[row];
    }
    static constexpr float kWorld[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    device.SetWorldMatrix(mesh);
    device.SetWorldMatrix(kWorld);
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
inline void putQuad(uint8_t* out, tLanes X, tLanes Y, tLanes Z, uint32_t color, tLanes uv01,
                    tLanes uv23)
{
    if constexpr (PositionBytes == 12) {
        const float packed = std::bit_cast<float>(color);
        const tLanes colors = {packed, packed, packed, packed};
        const tLanes xy01 = __builtin_shufflevector(X, Y, 0, 4, 1, 5);
        const tLanes xy23 = __builtin_shufflevector(X, Y, 2, 6, 3, 7);
        const tLanes zc01 = __builtin_shufflevector(Z, colors, 0, 4, 1, 5);
        const tLanes zc23 = __builtin_shufflevector(Z, colors, 2, 6, 3, 7);
        // Six stores straight from the registers (an array of the rows
        // would be built on the stack first).
        const auto put = [out](int row, tLanes lanes) { std::memcpy(out + 16 * row, &lanes, 16); };
        put(0, __builtin_shufflevector(xy01, zc01, 0, 1, 4, 5));
        put(1, __builtin_shufflevector(uv01, xy01, 0, 1, 6, 7));
        put(2, __builtin_shufflevector(zc01, uv01, 2, 3, 6, 7));
        put(3, __builtin_shufflevector(xy23, zc23, 0, 1, 4, 5));
        put(4, __builtin_shufflevector(uv23, xy23, 0, 1, 6, 7));
        put(5, __builtin_shufflevector(zc23, uv23, 2, 3, 6, 7));
    } else {
        const float us[4] = {uv01[0], uv01[2], uv23[0], uv23[2]};
        const float vs[4] = {uv01[1], uv01[3], uv23[1], uv23[3]};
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

// What every quad of a layer shares in one drawing pass, copied out of the
// layer and the emitter: the quads' stores go to the vertex memory, through
// which the compiler must assume the layer and the emitter could change, so
// these are read from here (or kept in registers) instead of again per quad.
struct CBlazeParticleEmitter::sQuadPass {
    const CRuntimeLayer* runtime;
    // The tint's red, green and blue in the packed colour's byte order
    // (lane 3 unused) and its alpha.
    tLanes tint;
    float tintAlpha;
    // Blue in the lowest byte (0) or red (1).
    int colorFormat;
    // Follow the emitter by this share (0: particles stay where they are).
    float follow;
    float emitterPos[3];
    bool flat;
    float scale;
    float offset[3];
    // The scale and the offset's x and y in every lane.
    tLanes scales, offsetsX, offsetsY;
    // The colour's constants in every lane: kept here they are one load each
    // instead of being spread over the lanes for every quad.
    tLanes ones, fulls, halves;
    bool transformed;
    float transform[12];
    // Hears the world matrices of the particles with a mesh: set for the
    // turned quads of a layer that has meshes, else null.
    BlazeGraphics::IDevice* meshDevice;
    // The frame in use.
    float frameWidth, frameHeight, hotX, hotY;
    tLanes uv01, uv23;

    void Frame(const CRuntimeLayer& layer)
    {
        frameWidth = layer.frameWidth;
        frameHeight = layer.frameHeight;
        hotX = layer.hotX;
        hotY = layer.hotY;
        uv01 = tLanes{layer.left, layer.top, layer.right, layer.top};
        uv23 = tLanes{layer.right, layer.bottom, layer.left, layer.bottom};
    }
};

namespace
{

// The quad's colour: the particle's (mixed with the emitter's by its share)
// times the tint, packed. Each channel is the product the tint and the
// particle's channel always made, only computed in the lane of its byte.
template <int ColorFormat, typename tPass>
inline uint32_t quadColor(const tPass& pass, const sParticle& p)
{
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
    const float alpha = p.visibility * pass.tintAlpha;
    tLanes shade = ColorFormat == 0 ? tLanes{c.b, c.g, c.r, alpha} : tLanes{c.r, c.g, c.b, alpha};
    tLanes by = pass.tint;
    by[3] = c.a;
    shade *= by;
    // Out-of-range colours would bleed into the neighbouring channels; NaN
    // fails the first comparison and becomes 0.
#if defined(__SSE2__)
    const __m128 clamped = _mm_min_ps(_mm_max_ps(shade, _mm_setzero_ps()), pass.ones);
    const __m128i words =
        _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, pass.fulls), pass.halves));
    // 0 .. 255 in every lane: the saturating packs keep the values.
    const __m128i halves = _mm_packs_epi32(words, words);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves)));
#else
    const tLanes zero = {};
    tLanes clamped = shade > zero ? shade : zero;
    clamped = clamped < pass.ones ? clamped : pass.ones;
    const tIntLanes bytes = __builtin_convertvector(clamped * pass.fulls + pass.halves, tIntLanes);
    return uint32_t(bytes[3]) << 24 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[1]) << 8 |
           uint32_t(bytes[0]);
#endif
}

} // namespace

template <size_t PositionBytes, bool Plain>
inline __attribute__((always_inline)) void
CBlazeParticleEmitter::WriteQuad(const sQuadPass& pass, const sParticle& p,
                                 const sParticleBirth& birth, uint8_t* out)
{
    const uint32_t color =
        Plain || pass.colorFormat == 0 ? quadColor<0>(pass, p) : quadColor<1>(pass, p);

    float P[3] = {p.pos[0], p.pos[1], p.pos[2]};
    const float k = pass.follow;
    if (!Plain && k != 0.0f) {
        for (int i = 0; i < 3; ++i) {
            const float q = pass.emitterPos[i] + birth.rel[i];
            P[i] = k == 1.0f ? q : P[i] + (q - P[i]) * k;
        }
    }
    const float W = pass.frameWidth * p.width;
    const float H = pass.frameHeight * p.height;
    const float hx = pass.hotX, hy = pass.hotY;
    // Corners in the order C - U - V, C + U - V, C + U + V, C - U + V.
    if (Plain || pass.flat) {
        float U[2] = {W, 0.0f}, V[2] = {0.0f, H};
        if (p.rotation != 0.0f) {
            // The cosine and sine of the turn the particle was last drawn at
            // serve again while its turn keeps the same bits.
            if (std::bit_cast<uint32_t>(p.rotation) != std::bit_cast<uint32_t>(p.drawnTurn)) {
                p.drawnCos = std::cos(p.rotation);
                p.drawnSin = std::sin(p.rotation);
                p.drawnTurn = p.rotation;
            }
            const float cr = p.drawnCos, sr = p.drawnSin;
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
        tLanes X = ((C[0] + alongU * U[0]) + alongV * V[0]) * pass.scales + pass.offsetsX;
        tLanes Y = ((C[1] + alongU * U[1]) + alongV * V[1]) * pass.scales + pass.offsetsY;
        const float z = P[2] * pass.scale + pass.offset[2];
        tLanes Z = {z, z, z, z};
        if (!Plain && pass.transformed) {
            const float* m = pass.transform;
            const tLanes x = X, y = Y;
            X = m[0] * x + m[1] * y + m[2] * z + m[3];
            Y = m[4] * x + m[5] * y + m[6] * z + m[7];
            Z = m[8] * x + m[9] * y + m[10] * z + m[11];
        }
        putQuad<PositionBytes>(out, X, Y, Z, color, pass.uv01, pass.uv23);
        return;
    }
    const CRuntimeLayer& runtime = *pass.runtime;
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
    if (pass.meshDevice != nullptr && birth.mesh != nullptr)
        sendMeshMatrices(*pass.meshDevice, birth, C);
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        float corner[3];
        for (int a = 0; a < 3; ++a)
            corner[a] =
                (C[a] + signs[i][0] * U[a] + signs[i][1] * V[a]) * pass.scale + pass.offset[a];
        const float u = i < 2 ? pass.uv01[2 * i] : pass.uv23[2 * (i - 2)];
        const float v = i < 2 ? pass.uv01[2 * i + 1] : pass.uv23[2 * (i - 2) + 1];
        out = putVertex<PositionBytes>(out, corner[0], corner[1], corner[2], color, u, v);
    }
}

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
    const bool everyOne = limit < 0 && !pickRandomly;

    const CBlazeParticleEmitter& top = *m_pTop;
    sQuadPass pass;
    pass.runtime = &runtime;
    pass.colorFormat = device.GetColorFormat() == 0 ? 0 : 1;
    pass.tint = pass.colorFormat == 0 ? tLanes{m_tint[2], m_tint[1], m_tint[0], 0.0f}
                                      : tLanes{m_tint[0], m_tint[1], m_tint[2], 0.0f};
    pass.tintAlpha = m_tint[3];
    pass.follow = layer.m_followEmitter;
    std::copy(std::begin(m_pos), std::end(m_pos), pass.emitterPos);
    pass.flat = !top.m_is3D || ((layer.m_OrientationType != 1 && layer.m_OrientationType != 2) &&
                                !runtime.hasLocalRotation);
    pass.scale = m_scale;
    std::copy(std::begin(top.m_offset), std::end(top.m_offset), pass.offset);
    const auto spread = [](float value) { return tLanes{value, value, value, value}; };
    pass.scales = spread(m_scale);
    pass.offsetsX = spread(pass.offset[0]);
    pass.offsetsY = spread(pass.offset[1]);
    pass.ones = spread(1.0f);
    pass.fulls = spread(255.0f);
    pass.halves = spread(0.5f);
    pass.transformed = !top.m_transformIsIdentity;
    std::copy(top.m_transform, top.m_transform + 12, pass.transform);
    pass.meshDevice = !pass.flat && !layer.m_meshes.empty() ? &device : nullptr;
    pass.Frame(runtime);

    const size_t vertexSize = size_t(library.GetVertexSize());
    const int capacityVertices = library.GetMaxParticles() * 4;
    const CBlazeParticleShape* shape = layer.m_pShape;
    const sParticle* const particles = &store.At(0);
    const sParticleBirth* const births = &store.Birth(0);
    // The walk, once for each vertex size. The quads staged are kept here
    // while the loop's stores go to the staging memory (which the compiler
    // must assume could hold the library's count).
    auto walk = [&](auto positionBytes, auto plain) {
        uint8_t* staging = library.GetStaging();
        bool first = true;
        int previousFrame = -1;
        int candidates = 0;
        int pending = library.m_pending;
        for (int slot = from; slot != stop; slot += step) {
            const sParticle& p = particles[slot];
            if (p.freed)
                continue;
            if (!everyOne) {
                if (limit >= 0 && candidates >= limit)
                    break;
                ++candidates;
                if (pickRandomly && int(Kit::GetRandom().Next() % uint32_t(count)) >= max)
                    continue;
            }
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
                pass.Frame(runtime);
                previousFrame = p.frame;
                first = false;
            }
            WriteQuad<decltype(positionBytes)::value, decltype(plain)::value>(
                pass, p, births[slot], staging + size_t(pending) * vertexSize);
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
    };
    const bool plain =
        pass.flat && !pass.transformed && pass.follow == 0.0f && pass.colorFormat == 0;
    if (vertexSize == 24 && plain)
        walk(std::integral_constant<size_t, 12>{}, std::true_type{});
    else if (vertexSize == 24)
        walk(std::integral_constant<size_t, 12>{}, std::false_type{});
    else
        walk(std::integral_constant<size_t, 16>{}, std::false_type{});
    return drawn;
}

} // namespace BlazeParticles
