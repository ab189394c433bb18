/*
 * Synthesises the enemy and map sounds. Each is built into a buffer of fixed length from
 * oscillators, noise through a low-pass and envelopes, then passed to finish. makeEnemySounds
 * names them, all for Ogg. coins builds five short pings and mixes them in at jittered offsets.
 */
#include "EnemySounds.h"

#include <cmath>

namespace zdtools::sound
{
namespace
{

// A short falling cry over a puff of breath: a soldier goes down. The seed
// picks the pitch.
Samples soldierFalls(uint32_t seed)
{
    Samples s(samplesFor(0.35f));
    Random rng(seed);
    LowPass lp;
    // The starting pitch is drawn once, before the loop.
    const float start = rng.range(330.0f, 440.0f);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // The cry falls linearly by 55 percent over 0.35 s, so a start of 400 Hz ends near 180 Hz.
        phase += start * (1.0f - 0.55f * t / 0.35f) / sampleRate;
        const float voice = softSaw(phase) * envelope(t, 0.01f, 0.12f) * 0.5f;
        const float breath = lp.run(rng.signedUnit(), 1400.0f) * envelope(t, 0.005f, 0.08f);
        s[i] = voice + breath * 0.8f;
    }
    finish(s, 0.6f);
    return s;
}

// Metal collapsing: a low crunch with ringing partials that die away.
Samples machineBreaks(uint32_t seed)
{
    Samples s(samplesFor(0.7f));
    Random rng(seed);
    LowPass lp;
    const float partials[] = {180.0f, 263.0f, 411.0f};
    float phases[3] = {0, 0, 0};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        float ring = 0;
        for (int k = 0; k < 3; ++k) {
            phases[k] += partials[k] * (1.0f - 0.1f * t) / sampleRate;
            // Each partial bends down 10 percent per second and decays over 0.15, 0.20 or 0.25 s,
            // so the highest partial rings longest. The sum is divided by the number of partials.
            ring += sine(phases[k]) * envelope(t, 0.002f, 0.15f + 0.05f * float(k)) / 3.0f;
        }
        // The crunch filter closes from 3400 Hz toward 900 Hz.
        const float crunch = lp.run(rng.signedUnit(), 900.0f + 2500.0f * std::exp(-t * 8.0f)) *
                             envelope(t, 0.001f, 0.12f);
        s[i] = ring * 0.7f + crunch * 1.4f;
    }
    finish(s, 0.7f);
    return s;
}

// A handful of coins: bright pings at uneven intervals.
Samples coins()
{
    Samples s(samplesFor(0.5f));
    Random rng(41);
    for (int coin = 0; coin < 5; ++coin) {
        Samples ping(samplesFor(0.2f));
        const float freq = rng.range(2200.0f, 3400.0f);
        float phase = 0, phase2 = 0;
        for (size_t i = 0; i < ping.size(); ++i) {
            const float t = static_cast<float>(i) / sampleRate;
            phase += freq / sampleRate;
            phase2 += freq * 2.76f / sampleRate;
            ping[i] = (sine(phase) + 0.4f * sine(phase2)) * envelope(t, 0.001f, 0.05f);
        }
        // Pings start 0.06 s apart, plus up to 0.03 s each. The last one starts by 0.27 s and ends
        // by 0.47 s, inside the 0.5 s buffer.
        mixInto(s, ping, samplesFor(0.06f * float(coin) + rng.range(0.0f, 0.03f)), 0.5f);
    }
    finish(s, 0.6f);
    return s;
}

// Wooden sails turning: a slow, scraping creak.
Samples millCreak()
{
    Samples s(samplesFor(0.9f));
    Random rng(43);
    LowPass lp;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // The creak's rate swings between 70 and 120 Hz, about 1.4 times a second.
        phase += (95.0f + 25.0f * std::sin(t * 9.0f)) / sampleRate;
        const float grain = lp.run(rng.signedUnit(), 3000.0f) * (0.5f + 0.5f * softSquare(phase));
        s[i] = grain * envelope(t, 0.15f, 0.35f);
    }
    finish(s, 0.5f);
    return s;
}

} // namespace

std::vector<Effect> makeEnemySounds()
{
    std::vector<Effect> out;
    out.push_back({"enemy_soldier", soldierFalls(31), false});
    out.push_back({"enemy_machine", machineBreaks(33), false});
    out.push_back({"neutral_coins", coins(), false});
    out.push_back({"mill_creak", millCreak(), false});
    return out;
}

} // namespace zdtools::sound
