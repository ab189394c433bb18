// Both are bell-like notes (a sine with a quieter octave and a fast decay)
// laid one after another; the unlock adds a little filtered noise on top so
// it reads as the bigger event of the two.
#include "TowerShopSounds.h"

#include <initializer_list>

namespace zdtools::sound
{
namespace
{

// Notes in hertz, each starting `step` seconds after the previous one.
Samples bells(std::initializer_list<float> notes, float step, float ring, float noise,
              uint32_t seed)
{
    const float seconds = step * static_cast<float>(notes.size() - 1) + ring;
    Samples s(samplesFor(seconds));
    Random rng(seed);
    LowPass lp;
    float start = 0.0f;
    for (const float freq : notes) {
        float phase = 0.0f;
        const size_t first = samplesFor(start);
        for (size_t i = first; i < s.size(); ++i) {
            const float t = static_cast<float>(i - first) / sampleRate;
            phase += freq / sampleRate;
            const float body = envelope(t, 0.004f, ring);
            s[i] += (sine(phase) * 0.7f + sine(phase * 2.0f) * 0.25f) * body;
        }
        start += step;
    }
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        s[i] += lp.run(rng.signedUnit(), 6000.0f) * noise * envelope(t, seconds * 0.3f, seconds);
    }
    finish(s, 0.6f);
    return s;
}

} // namespace

std::vector<Effect> makeTowerShopSounds()
{
    return {
        {"shop_level_up", bells({880.0f, 1318.5f}, 0.07f, 0.3f, 0.0f, 41), false},
        {"shop_unlock", bells({523.3f, 659.3f, 784.0f, 1046.5f}, 0.08f, 0.45f, 0.15f, 42), false},
    };
}

} // namespace zdtools::sound
