// Flame, flake, drop, cross and shard pictures (see PictureShapes.h).
#include "PictureShapes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace effectgen
{

namespace
{

// 1 inside, 0 outside, with a soft band of `band` across the edge.
float inside(float edge, float value, float band = 0.12f)
{
    return std::clamp((edge - value) / band, 0.0f, 1.0f);
}

} // namespace

float shapeCoverage(const std::string& kind, float x, float y, float phase)
{
    const float r = std::sqrt(x * x + y * y);
    if (kind == "flame") {
        // A tongue: round at the bottom, drawn to a flickering point at the top.
        const float t = std::clamp((0.9f - y) / 1.8f, 0.0f, 1.0f);
        const float half = 0.6f * std::sqrt(std::max(0.0f, 1.0f - t)) * (0.4f + 0.6f * t);
        const float sway = 0.12f * t * t * std::sin(phase + 3.0f * t);
        const float across = std::fabs(x - sway);
        return inside(half, across, 0.2f) * inside(0.9f, y, 0.2f) * (0.55f + 0.45f * (1.0f - t));
    }
    if (kind == "flake") {
        // Six arms with side twigs.
        const float a = std::atan2(y, x) + phase;
        const float sector = std::fmod(std::fabs(a), 1.0471976f) - 0.5235988f;
        const float off = std::fabs(r * std::sin(sector));
        const float arm = inside(0.07f, off, 0.05f) * inside(0.95f, r, 0.08f);
        const float twig = inside(0.06f, std::fabs(off - 0.5f * (r - 0.45f)), 0.05f) *
                           (r > 0.45f && r < 0.8f ? 1.0f : 0.0f);
        return std::max({arm, twig, inside(0.18f, r, 0.08f)});
    }
    if (kind == "drop") {
        // Round below, pointed above.
        const float top = y < 0.0f ? std::fabs(x) + 0.55f * (-y) : r;
        return inside(0.55f, top, 0.12f) * inside(0.9f, -y, 0.1f) * (1.0f - 0.3f * r);
    }
    if (kind == "cross") {
        const float bar = std::min(std::max(std::fabs(x) / 0.28f, std::fabs(y) / 0.85f),
                                   std::max(std::fabs(x) / 0.85f, std::fabs(y) / 0.28f));
        return inside(1.0f, bar, 0.15f);
    }
    if (kind == "shard") {
        // A jagged triangle turned by the phase.
        const float c = std::cos(phase), s = std::sin(phase);
        const float u = c * x - s * y, v = s * x + c * y;
        const float edge =
            std::max({-v - 0.45f, 0.9f * u + 0.5f * v - 0.45f, -0.9f * u + 0.5f * v - 0.45f});
        return inside(0.2f, edge, 0.1f);
    }
    throw std::runtime_error("unknown picture kind '" + kind + "'");
}

} // namespace effectgen
