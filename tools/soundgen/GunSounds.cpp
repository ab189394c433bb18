#include "GunSounds.h"

#include <cmath>

namespace zdtools::sound
{
namespace
{

// A plucked string that drops a little in pitch: the bow lets go.
Samples bowTwang()
{
    Samples s(samplesFor(0.25f));
    Random rng(51);
    LowPass lp;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        phase += (210.0f - 60.0f * t) / sampleRate;
        const float string = softSaw(phase) * envelope(t, 0.002f, 0.07f);
        const float hiss = lp.run(rng.signedUnit(), 5000.0f) * envelope(t, 0.001f, 0.03f);
        s[i] = string * 0.7f + hiss * 0.5f;
    }
    finish(s, 0.55f);
    return s;
}

// A heavy wooden thud with a short rattle: the balista fires.
Samples boltThud()
{
    Samples s(samplesFor(0.3f));
    Random rng(53);
    LowPass lp;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        phase += (90.0f * std::exp(-t * 6.0f) + 45.0f) / sampleRate;
        const float body = sine(phase) * envelope(t, 0.001f, 0.09f);
        const float rattle = lp.run(rng.signedUnit(), 1800.0f) * envelope(t, 0.001f, 0.04f);
        s[i] = body + rattle * 0.6f;
    }
    finish(s, 0.7f);
    return s;
}

// Broad noise swelling and fading: a burst of flame, or a rocket leaving
// when the filter opens upward.
Samples roar(uint32_t seed, float seconds, float fromHz, float toHz)
{
    Samples s(samplesFor(seconds));
    Random rng(seed);
    LowPass lp;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float cutoff = fromHz + (toHz - fromHz) * t / seconds;
        s[i] = lp.run(rng.signedUnit(), cutoff) * envelope(t, seconds * 0.25f, seconds * 0.3f);
    }
    finish(s, 0.6f);
    return s;
}

// Sharp crackles over a buzzing tone: the lightning jumps.
Samples spark()
{
    Samples s(samplesFor(0.35f));
    Random rng(57);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        phase += 120.0f / sampleRate;
        const float crackle = rng.range(0.0f, 1.0f) > 0.97f ? rng.signedUnit() : 0.0f;
        s[i] = (softSquare(phase) * 0.25f + crackle) * envelope(t, 0.002f, 0.12f);
    }
    finish(s, 0.55f);
    return s;
}

// A soft rising hum with a bell-like shimmer on top: the mage's orb leaves
// the staff. Lighter and rounder than the storm mage's crackling spark.
Samples arcaneOrb()
{
    Samples s(samplesFor(0.4f));
    Random rng(67);
    LowPass lp;
    float low = 0;
    float bell = 0;
    float tremolo = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        low += (330.0f + 240.0f * t) / sampleRate;
        bell += (1320.0f + 520.0f * t) / sampleRate;
        tremolo += 18.0f / sampleRate;
        const float hum = (sine(low) + 0.3f * triangle(low * 2.0f)) * envelope(t, 0.02f, 0.14f);
        const float shimmer =
            sine(bell) * (0.6f + 0.4f * sine(tremolo)) * envelope(t, 0.005f, 0.09f);
        const float air = lp.run(rng.signedUnit(), 3000.0f) * envelope(t, 0.01f, 0.05f);
        s[i] = hum * 0.6f + shimmer * 0.35f + air * 0.2f;
    }
    finish(s, 0.5f);
    return s;
}

// Slow bubbles in a low hiss: the toxic cloud hangs over the road. It
// loops, so it starts and ends near silence.
Samples toxicBubbles()
{
    Samples s(samplesFor(2.0f));
    Random rng(59);
    LowPass lp;
    for (int bubble = 0; bubble < 9; ++bubble) {
        Samples pop(samplesFor(0.12f));
        const float freq = rng.range(260.0f, 520.0f);
        float phase = 0;
        for (size_t i = 0; i < pop.size(); ++i) {
            const float t = static_cast<float>(i) / sampleRate;
            phase += freq * (1.0f + 2.5f * t) / sampleRate;
            pop[i] = sine(phase) * envelope(t, 0.005f, 0.04f);
        }
        mixInto(s, pop, samplesFor(0.1f + 0.2f * float(bubble) + rng.range(0.0f, 0.05f)), 0.4f);
    }
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float edge = std::min(1.0f, std::min(t, 2.0f - t) / 0.1f);
        s[i] = (s[i] + lp.run(rng.signedUnit(), 700.0f) * 0.15f) * edge;
    }
    finish(s, 0.45f);
    return s;
}

// A short knock with a splinter: an arrow or a bolt strikes.
Samples strike()
{
    Samples s(samplesFor(0.15f));
    Random rng(61);
    LowPass lp;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        s[i] = lp.run(rng.signedUnit(), 2500.0f) * envelope(t, 0.001f, 0.035f);
    }
    finish(s, 0.5f);
    return s;
}

} // namespace

std::vector<Effect> makeGunSounds()
{
    std::vector<Effect> out;
    out.push_back({"gun_bow", bowTwang(), false});
    out.push_back({"gun_bolt", boltThud(), false});
    out.push_back({"gun_flame", roar(63, 0.5f, 900.0f, 400.0f), false});
    out.push_back({"gun_rocket", roar(65, 0.6f, 300.0f, 2400.0f), false});
    out.push_back({"gun_spark", spark(), false});
    out.push_back({"gun_magic", arcaneOrb(), false});
    out.push_back({"toxic_cloud", toxicBubbles(), false});
    out.push_back({"hit_strike", strike(), false});
    return out;
}

} // namespace zdtools::sound
