// The keyframe-animation resource of skinned meshes: tracks of timed
// transforms, one track per bone, each optionally below a parent track.
// Evaluating it at a time blends each track's two surrounding keys, puts each
// track below its parents, and turns the result into skinning matrices with
// the mesh's bind poses. The poses stay until the next evaluation, so every
// mesh sharing the resource reads the last one.
//
// Animation file, little-endian: magic "vrok", track count T, duration
// (float seconds), then T tracks: key count K, parent track (signed, -1 for
// none), K keys of a 4 x 4 row-by-row transform and a float time, and a
// closing magic. The file is untrusted: counts are checked against the bytes
// present, parents against the track count, and parent loops are refused.
#pragma once

#include "math/Matrix4.h"
#include "resource/Resource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

class cAnimation : public cResource
{
  public:
    struct sKey {
        cMatrix4 transform;
        float time = 0.0f;
    };
    struct sTrack {
        std::vector<sKey> keys;
        int32_t parent = -1;
    };

    // Reads the file. Throws the C strings "Invalid resource format" (wrong
    // magic, a parent outside the tracks or in a loop, a key time that is no
    // number) and "Unexpected end of source" (a truncated or unreadable file).
    explicit cAnimation(const std::string& fileName);
    // From the file's bytes already in memory.
    cAnimation(const std::string& name, const std::vector<uint8_t>& bytes);

    eResourceType getType() const override { return RESOURCE_ANIMATION; }

    // Computes the poses at time t (wrapped into the duration). Nothing happens
    // without bind poses or when t is the time of the last evaluation.
    void evaluate(float t, const std::vector<cMatrix4>* bindPoses);
    const std::vector<cMatrix4>& getPoses() const { return m_poses; }

    float getDuration() const { return m_duration; }
    const std::vector<sTrack>& getTracks() const { return m_tracks; }

  private:
    void parse(const std::vector<uint8_t>& bytes);
    void checkParents() const;
    cMatrix4 localPose(const sTrack& track, float t) const;
    void resolve(size_t track);

    float m_lastTime = -1.0f;
    std::vector<bool> m_computed;
    std::vector<cMatrix4> m_poses;
    std::vector<sTrack> m_tracks;
    float m_duration = 1.0f;
    // Reused by resolve.
    std::vector<size_t> m_chain;
};

} // namespace Engine
