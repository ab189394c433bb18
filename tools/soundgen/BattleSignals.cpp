/*
 * Synthesises three battle signals, each built sample by sample from oscillators, envelopes and a
 * low-pass filter and then passed to finish, and makeBattleSignals bundles them as named Effect
 * entries, all for Ogg. bossHorn plays both of its calls in one buffer. healthBought and
 * commanderArrives render short parts into buffers of their own and mix them in at fixed offsets,
 * then add a pad underneath or a clank before them.
 */
#include "BattleSignals.h"

#include <algorithm>
#include <cmath>

namespace zdtools::sound
{
namespace
{

// Two long, low horn calls, the second a fourth higher, with a slow swell:
// something big is coming.
Samples bossHorn()
{
    Samples s(samplesFor(1.6f));
    LowPass tone;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // At 0.7 s the second call begins: local restarts at zero, so the envelope and the vibrato
        // start over. Phase keeps running, so the waveform has no jump. Its note number, 43, is
        // five steps above 38.
        const bool second = t >= 0.7f;
        const float start = second ? 0.7f : 0.0f;
        const float local = t - start;
        const float vibrato = 1.0f + 0.006f * std::sin(local * 34.0f);
        phase += noteFrequency(second ? 43 : 38) * vibrato / sampleRate;
        const float body = envelope(local, 0.18f, second ? 0.55f : 0.3f);
        // The square at half the phase sounds an octave below the saw. The filter cutoff follows
        // the envelope, from 700 Hz up to 1600 Hz at full body.
        const float raw = 0.7f * softSaw(phase) + 0.3f * softSquare(phase * 0.5f);
        s[i] = tone.run(raw, 700.0f + 900.0f * body) * body;
    }
    finish(s, 0.7f);
    return s;
}

// Three quick rising bell notes over a warm swell: the walls mend.
Samples healthBought()
{
    Samples s(samplesFor(0.9f));
    const int notes[] = {72, 76, 79};
    for (int k = 0; k < 3; ++k) {
        Samples bell(samplesFor(0.6f));
        float phase = 0, over = 0;
        for (size_t i = 0; i < bell.size(); ++i) {
            const float t = static_cast<float>(i) / sampleRate;
            phase += noteFrequency(notes[k]) / sampleRate;
            over += noteFrequency(notes[k] + 12) / sampleRate;
            bell[i] = (sine(phase) + 0.3f * sine(over)) * envelope(t, 0.004f, 0.18f);
        }
        mixInto(s, bell, samplesFor(0.09f * static_cast<float>(k)), 0.5f);
    }
    // The pad is added straight onto the mixed bells, so it covers the whole 0.9 s buffer.
    float pad = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        pad += noteFrequency(60) / sampleRate;
        s[i] += 0.2f * triangle(pad) * envelope(t, 0.2f, 0.35f);
    }
    finish(s, 0.6f);
    return s;
}

// A short metal clank, then a two-note call: a commander takes the tower.
Samples commanderArrives()
{
    Samples s(samplesFor(0.75f));
    Random rng(41);
    LowPass clank;
    // The clank is written, not mixed, into the first 0.12 s. The calls below start at 0.14 s and
    // 0.30 s, so they land after it.
    for (size_t i = 0; i < samplesFor(0.12f); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float noise = rng.range(-1.0f, 1.0f);
        s[i] = 0.5f * clank.run(noise, 3000.0f) * envelope(t, 0.001f, 0.03f) +
               0.4f * sine(t * 1250.0f) * envelope(t, 0.001f, 0.05f);
    }
    const int notes[] = {67, 74};
    for (int k = 0; k < 2; ++k) {
        Samples call(samplesFor(0.35f));
        float phase = 0;
        for (size_t i = 0; i < call.size(); ++i) {
            const float t = static_cast<float>(i) / sampleRate;
            phase += noteFrequency(notes[k]) / sampleRate;
            call[i] = softSquare(phase) * envelope(t, 0.02f, k == 0 ? 0.08f : 0.16f);
        }
        mixInto(s, call, samplesFor(0.14f + 0.16f * static_cast<float>(k)), 0.35f);
    }
    finish(s, 0.6f);
    return s;
}

} // namespace

std::vector<Effect> makeBattleSignals()
{
    std::vector<Effect> out;
    out.push_back({"wave_boss_notification", bossHorn(), false});
    out.push_back({"add_health", healthBought(), false});
    out.push_back({"commander_in_turret", commanderArrives(), false});
    return out;
}

} // namespace zdtools::sound
