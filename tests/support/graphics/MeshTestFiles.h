// Mesh and animation files written byte by byte for the tests: the 120-byte
// example mesh, meshes of any format and counts (also counts the bytes do not
// back), and animations of tracks of keys.
#pragma once

#include "Math.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace meshTest
{

constexpr uint32_t kMagic = 0x6B6F7276;

struct sBytes {
    std::vector<uint8_t> bytes;

    sBytes& u32(uint32_t v)
    {
        for (int s = 0; s < 32; s += 8)
            bytes.push_back(uint8_t(v >> s));
        return *this;
    }
    sBytes& u16(uint16_t v)
    {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
        return *this;
    }
    sBytes& f32(float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    sBytes& u8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    sBytes& matrix(const Engine::cMatrix4& m)
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                f32(m.m[r][c]);
        return *this;
    }
    sBytes& raw(const std::vector<uint8_t>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

// A mesh file with the given header counts; the vertex and index bytes are
// written as given, whether or not they match the counts.
inline std::vector<uint8_t> meshFile(uint32_t fvf, uint32_t vertexCount, uint32_t indexCount,
                                     const std::vector<uint8_t>& vertices,
                                     const std::vector<uint16_t>& indices)
{
    sBytes b;
    b.u32(kMagic).u32(fvf).u32(vertexCount).u32(indexCount).u32(kMagic).raw(vertices).u32(kMagic);
    for (uint16_t i : indices)
        b.u16(i);
    b.u32(kMagic);
    return b.bytes;
}

// Vertices of format 258: position and texture coordinates.
inline std::vector<uint8_t> texturedVertices(const std::vector<std::vector<float>>& vertices)
{
    sBytes b;
    for (const auto& v : vertices)
        for (float f : v)
            b.f32(f);
    return b.bytes;
}

// The example of the format: a 258 mesh of a unit square, V = 4, I = 6,
// two triangles, 120 bytes.
inline std::vector<uint8_t> exampleMesh()
{
    return meshFile(
        258, 4, 6,
        texturedVertices({{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}, {1, 1, 0, 1, 1}}),
        {0, 1, 2, 2, 1, 3});
}

// One vertex of format 4380.
struct sSkinnedVertex {
    float x, y, z;
    float weights[3];
    uint8_t bones[4];
    float nx, ny, nz;
    float u, v;
};

inline std::vector<uint8_t> skinnedVertices(const std::vector<sSkinnedVertex>& vertices)
{
    sBytes b;
    for (const auto& v : vertices) {
        b.f32(v.x).f32(v.y).f32(v.z);
        for (float w : v.weights)
            b.f32(w);
        for (uint8_t bone : v.bones)
            b.u8(bone);
        b.f32(v.nx).f32(v.ny).f32(v.nz).f32(v.u).f32(v.v);
    }
    return b.bytes;
}

// A 4380 mesh with its bone block: count, matrices, closing magic.
inline std::vector<uint8_t> skinnedMesh(const std::vector<sSkinnedVertex>& vertices,
                                        const std::vector<uint16_t>& indices,
                                        const std::vector<Engine::cMatrix4>& bones)
{
    sBytes b;
    b.raw(meshFile(4380, uint32_t(vertices.size()), uint32_t(indices.size()),
                   skinnedVertices(vertices), indices));
    b.u32(uint32_t(bones.size()));
    for (const auto& m : bones)
        b.matrix(m);
    b.u32(kMagic);
    return b.bytes;
}

struct sTrack {
    int32_t parent = -1;
    std::vector<std::pair<Engine::cMatrix4, float>> keys;
};

inline std::vector<uint8_t> animationFile(float duration, const std::vector<sTrack>& tracks)
{
    sBytes b;
    b.u32(kMagic).u32(uint32_t(tracks.size())).f32(duration);
    for (const auto& t : tracks) {
        b.u32(uint32_t(t.keys.size())).u32(uint32_t(t.parent));
        for (const auto& [m, time] : t.keys)
            b.matrix(m).f32(time);
        b.u32(kMagic);
    }
    return b.bytes;
}

inline Engine::cMatrix4 translation(float x, float y, float z)
{
    Engine::cMatrix4 m;
    m.setTranslation(Engine::cVector3(x, y, z));
    return m;
}

inline Engine::cMatrix4 scaling(float s)
{
    Engine::cMatrix4 m;
    m.setScaling(Engine::cVector3(s, s, s));
    return m;
}

} // namespace meshTest
