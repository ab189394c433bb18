// Drawing of emitters: every visible particle becomes a textured quad in the
// library's staging memory; the staged quads go to the device when the
// texture changes, the buffer is full, the blending of a layer differs or the
// library is flushed.
#include "particles/BlazeFile.h"
#include "particles/Emitter.h"
#include "particles/KitRandom.h"
#include "particles/ParticleLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace BlazeParticles
{

namespace
{

inline uint32_t channel(float value)
{
    // Out-of-range colours would bleed into the neighbouring channels; NaN
    // fails the first comparison and becomes 0. (Two plain comparisons: the
    // compiler makes them a maximum and a minimum without branches.)
    float clamped = value > 0.0f ? value : 0.0f;
    clamped = clamped < 1.0f ? clamped : 1.0f;
    return uint32_t(clamped * 255.0f + 0.5f);
}

inline uint32_t packColor(float r, float g, float b, float a, int colorFormat)
{
    const uint32_t red = channel(r), green = channel(g), blue = channel(b), alpha = channel(a);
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
    uint8_t* const staging = library.GetStaging();
    bool first = true;
    int previousFrame = -1;
    int candidates = 0;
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
                library.DrawStaged();
                library.m_currentTexture = texture;
            }
            SelectFrame(runtime, p.frame);
            previousFrame = p.frame;
            first = false;
        }
        uint8_t* out = staging + size_t(library.m_pending) * vertexSize;
        if (pass.shortVertices)
            WriteQuad<12>(pass, p, store.Birth(slot), out);
        else
            WriteQuad<16>(pass, p, store.Birth(slot), out);
        library.m_pending += 4;
        ++drawn;
        if (library.m_pending >= capacityVertices)
            library.DrawStaged();
    }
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
    const uint32_t color = packColor(c.r * pass.tint[0], c.g * pass.tint[1], c.b * pass.tint[2],
                                     p.visibility * pass.tint[3] * c.a, pass.colorFormat);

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
        // Written out so that every quad costs a few additions, each value
        // kept in a register up to its store.
        const float scale = pass.scale;
        const float x0 = C[0] - U[0] - V[0], x1 = C[0] + U[0] - V[0], x2 = C[0] + U[0] + V[0],
                    x3 = C[0] - U[0] + V[0];
        const float y0 = C[1] - U[1] - V[1], y1 = C[1] + U[1] - V[1], y2 = C[1] + U[1] + V[1],
                    y3 = C[1] - U[1] + V[1];
        const float ox = pass.offset[0], oy = pass.offset[1];
        const float z = P[2] * scale + pass.offset[2];
        const float left = runtime.left, right = runtime.right, top = runtime.top,
                    bottom = runtime.bottom;
        if (pass.transform == nullptr) {
            out = putVertex<PositionBytes>(out, x0 * scale + ox, y0 * scale + oy, z, color, left,
                                           top);
            out = putVertex<PositionBytes>(out, x1 * scale + ox, y1 * scale + oy, z, color, right,
                                           top);
            out = putVertex<PositionBytes>(out, x2 * scale + ox, y2 * scale + oy, z, color, right,
                                           bottom);
            putVertex<PositionBytes>(out, x3 * scale + ox, y3 * scale + oy, z, color, left, bottom);
            return;
        }
        const float* m = pass.transform;
        const float xs[4] = {x0, x1, x2, x3}, ys[4] = {y0, y1, y2, y3};
        const float us[4] = {left, right, right, left}, vs[4] = {top, top, bottom, bottom};
        for (int i = 0; i < 4; ++i) {
            const float x = xs[i] * scale + ox, y = ys[i] * scale + oy;
            out = putVertex<PositionBytes>(
                out, m[0] * x + m[1] * y + m[2] * z + m[3], m[4] * x + m[5] * y + m[6] * z + m[7],
                m[8] * x + m[9] * y + m[10] * z + m[11], color, us[i], vs[i]);
        }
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
