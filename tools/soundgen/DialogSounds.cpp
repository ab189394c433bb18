// Both sounds are a short airy sweep (filtered noise under a gliding soft
// tone), a fifth apart, so opening and closing read as one pair.
#include "DialogSounds.h"

#include <cmath>

namespace zdtools::sound
{
namespace
{

// from and to in hertz; the noise follows the tone's glide through its filter.
Samples sweep(float from, float to, float seconds, uint32_t seed)
{
    Samples s(samplesFor(seconds));
    Random rng(seed);
    LowPass lp;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float k = t / seconds;
        const float freq = from * std::pow(to / from, k);
        phase += freq / sampleRate;
        const float body = envelope(t, seconds * 0.25f, seconds * 0.3f);
        s[i] = triangle(phase) * body * 0.6f + lp.run(rng.signedUnit(), freq * 3.0f) * body * 0.5f;
    }
    finish(s, 0.5f);
    return s;
}

} // namespace

std::vector<Effect> makeDialogSounds()
{
    return {
        {"dialog_open", sweep(440.0f, 660.0f, 0.16f, 31), false},
        {"dialog_close", sweep(660.0f, 440.0f, 0.14f, 32), false},
    };
}

} // namespace zdtools::sound
