// The keyframe-animation resource (see Animation.h).
#include "graphics/Animation.h"

#include "graphics/Mesh.h"
#include "graphics/MeshFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine
{

namespace
{

constexpr const char* kInvalidFormat = "Invalid resource format";
// A track's key count, parent and closing magic.
constexpr uint64_t kTrackHeaderBytes = 12;
constexpr uint64_t kKeyBytes = 68;

std::vector<uint8_t> readAnimationFile(const std::string& name)
{
    std::vector<uint8_t> bytes;
    if (!readMeshFile(name, bytes))
        throw "Unexpected end of source";
    return bytes;
}

} // namespace

cAnimation::cAnimation(const std::string& fileName)
    : cAnimation(fileName, readAnimationFile(fileName))
{
}

cAnimation::cAnimation(const std::string& name, const std::vector<uint8_t>& bytes) : cResource(name)
{
    parse(bytes);
    checkParents();
}

void cAnimation::parse(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 4)
        throw kInvalidFormat;
    cMeshFileReader in(bytes.data(), bytes.size());
    in.magic(kMeshMagic);
    uint32_t trackCount = in.u32();
    m_duration = in.f32();
    if (!std::isfinite(m_duration))
        throw kInvalidFormat;
    // Every track takes some bytes: a count the file cannot hold is refused
    // before anything is sized by it.
    if (uint64_t(trackCount) * kTrackHeaderBytes > in.remaining())
        throw "Unexpected end of source";
    m_tracks.resize(trackCount);
    m_poses.resize(trackCount);
    m_computed.assign(trackCount, false);
    for (sTrack& track : m_tracks) {
        uint32_t keyCount = in.u32();
        track.parent = int32_t(in.u32());
        const uint8_t* keys = in.take(uint64_t(keyCount) * kKeyBytes);
        track.keys.resize(keyCount);
        for (uint32_t k = 0; k < keyCount; ++k) {
            const uint8_t* key = keys + size_t(k) * kKeyBytes;
            std::memcpy(static_cast<void*>(&track.keys[k].transform), key, sizeof(cMatrix4));
            std::memcpy(&track.keys[k].time, key + sizeof(cMatrix4), sizeof(float));
            if (!std::isfinite(track.keys[k].time))
                throw kInvalidFormat;
        }
        in.magic(kMeshMagic);
        if (track.parent < -1 || track.parent >= int32_t(trackCount))
            throw kInvalidFormat;
    }
}

void cAnimation::checkParents() const
{
    // 0: not seen, 1: on the chain being followed, 2: known to reach a root.
    std::vector<uint8_t> state(m_tracks.size(), 0);
    std::vector<size_t> chain;
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        chain.clear();
        int32_t j = int32_t(i);
        while (j >= 0 && state[size_t(j)] == 0) {
            state[size_t(j)] = 1;
            chain.push_back(size_t(j));
            j = m_tracks[size_t(j)].parent;
        }
        if (j >= 0 && state[size_t(j)] == 1)
            throw kInvalidFormat;
        for (size_t k : chain)
            state[k] = 2;
    }
}

cMatrix4 cAnimation::localPose(const sTrack& track, float t) const
{
    if (track.keys.empty())
        return cMatrix4();
    size_t next = 0;
    while (next < track.keys.size() && !(track.keys[next].time > t))
        ++next;
    if (next == track.keys.size())
        return track.keys.back().transform;
    // Before the first key there is nothing to blend from.
    if (next == 0)
        return track.keys.front().transform;
    const sKey& a = track.keys[next - 1];
    const sKey& b = track.keys[next];
    float span = b.time - a.time;
    float u = 1.0f - (t - a.time) / span;
    float w = 1.0f - (b.time - t) / span;
    cVector3 lengths = a.transform.getAxisLengths() * u + b.transform.getAxisLengths() * w;
    cMatrix4 m = a.transform.scale(u) + b.transform.scale(w);
    // Blending rotations element by element shrinks them; the blended axis
    // lengths put the size back.
    m.setAxisLengths(lengths);
    return m;
}

void cAnimation::resolve(size_t track)
{
    // The uncomputed ancestors, nearest first; parents were checked for
    // loops when the file was read, and the walk is bounded all the same.
    m_chain.clear();
    int32_t j = int32_t(track);
    while (j >= 0 && !m_computed[size_t(j)] && m_chain.size() <= m_tracks.size()) {
        m_chain.push_back(size_t(j));
        j = m_tracks[size_t(j)].parent;
    }
    for (size_t k = m_chain.size(); k-- > 0;) {
        size_t i = m_chain[k];
        int32_t parent = m_tracks[i].parent;
        if (parent >= 0)
            m_poses[i] *= m_poses[size_t(parent)];
        m_computed[i] = true;
    }
}

void cAnimation::evaluate(float t, const std::vector<cMatrix4>* bindPoses)
{
    if (bindPoses == nullptr || t == m_lastTime)
        return;
    float tau = 0.0f;
    if (std::isfinite(t) && m_duration > 0.0f) {
        tau = std::fmod(t, m_duration);
        if (tau < 0.0f)
            tau += m_duration;
    }
    m_lastTime = tau;
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        m_computed[i] = false;
        m_poses[i] = localPose(m_tracks[i], tau);
    }
    for (size_t i = 0; i < m_tracks.size(); ++i)
        resolve(i);
    size_t bound = std::min(m_tracks.size(), bindPoses->size());
    for (size_t i = 0; i < bound; ++i) {
        if (m_tracks[i].keys.empty())
            continue;
        cMatrix4 inverse = (*bindPoses)[i];
        inverse.inverse();
        m_poses[i] = inverse * m_poses[i];
    }
}

} // namespace Engine
