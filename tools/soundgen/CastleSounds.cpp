#include "CastleSounds.h"

#include <algorithm>
#include <cmath>

namespace zdtools::sound
{
namespace
{

// A low hum that swells while a bright fifth rings over it, as a shield
// closes around the walls.
Samples protection()
{
    Samples s(samplesFor(1.2f));
    float hum = 0, low = 0, high = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float wobble = 1.0f + 0.02f * std::sin(t * 31.0f);
        hum += noteFrequency(43) * wobble / sampleRate;
        low += noteFrequency(67) / sampleRate;
        high += noteFrequency(74) / sampleRate;
        const float swell = envelope(t, 0.35f, 0.7f);
        const float ring = envelope(std::max(t - 0.15f, 0.0f), 0.05f, 0.8f);
        s[i] = 0.6f * triangle(hum) * swell + 0.25f * (sine(low) + sine(high)) * ring;
    }
    finish(s, 0.6f);
    return s;
}

} // namespace

std::vector<Effect> makeCastleSounds()
{
    std::vector<Effect> out;
    out.push_back({"start_castle_protected", protection(), false});
    return out;
}

} // namespace zdtools::sound
