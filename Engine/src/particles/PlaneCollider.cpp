// The kit's one ready-made collider: a plane particles bounce off or stop
// on. The particle counts as a point; its width is not used.
#include "blazeparticles/BlazeParticles.h"

#include <algorithm>

namespace BlazeParticles
{

namespace
{

// How far behind the plane a particle still counts as on it: a stopped
// particle put back on the plane may land a rounding error behind it.
constexpr float kOnPlane = 1.0e-3f;

float dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

CBlazePlaneCollider::CBlazePlaneCollider(const float normal[3], float distance, float bounce)
    : m_normal{normal[0], normal[1], normal[2]}, m_distance(distance), m_bounce(bounce)
{
}

bool CBlazePlaneCollider::Collide(float, float* position, float* velocity, float* direction,
                                  float remaining, float, float, int, float* hitTime, int)
{
    const float* n = m_normal;
    const float above = dot(n, position) - m_distance;
    const float across = dot(n, velocity);
    // From behind, moving along or away from the plane: no hit.
    if (!(above >= -kOnPlane) || !(across < 0.0f))
        return false;
    const float time = std::max(above, 0.0f) / -across;
    if (!(time <= remaining))
        return false;
    for (int i = 0; i < 3; ++i)
        position[i] += velocity[i] * time;
    if (m_bounce > 0.0f) {
        const float turn = dot(n, direction);
        for (int i = 0; i < 3; ++i) {
            velocity[i] -= (1.0f + m_bounce) * across * n[i];
            direction[i] -= 2.0f * turn * n[i];
        }
    } else {
        // On the plane exactly, and still: it meets the plane again at
        // once every step and stays.
        const float off = dot(n, position) - m_distance;
        for (int i = 0; i < 3; ++i) {
            position[i] -= off * n[i];
            velocity[i] = 0.0f;
        }
    }
    *hitTime = time;
    return true;
}

} // namespace BlazeParticles
