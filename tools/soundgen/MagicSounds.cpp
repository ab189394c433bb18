/*
 * Builds the four spell sound effects. Each one fills a Samples buffer sample by sample from
 * phase-accumulating oscillators, envelopes and seeded noise, then normalizes it with finish.
 * Sounds made of several hits render each hit into its own buffer and add it at a time offset with
 * mixInto. Fixed seeds make the noise repeat identically from run to run.
 */
#include "MagicSounds.h"

#include <cmath>

namespace zdtools::sound
{
namespace
{

// High glassy partials that glitter and fade over a cold hiss.
Samples freeze()
{
    Samples s(samplesFor(1.0f));
    Random rng(51);
    LowPass lp;
    const float partials[] = {1760.0f, 2349.0f, 2960.0f, 3520.0f};
    float phases[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        float glass = 0;
        for (int k = 0; k < 4; ++k) {
            phases[k] += partials[k] / sampleRate;
            // Each partial flickers between 0 and 1 at its own rate: 23, 30, 37 and 44 radians per
            // second for k = 0 to 3.
            const float flicker = 0.5f + 0.5f * std::sin(t * (23.0f + 7.0f * float(k)));
            // The attack lengthens with k, from 0.02 s to 0.11 s, so the higher partials fade in
            // later; dividing by four keeps the sum of four unit sines within ±1.
            glass +=
                sine(phases[k]) * flicker * envelope(t, 0.02f + 0.03f * float(k), 0.45f) / 4.0f;
        }
        // Subtracting a 4 kHz low-passed copy of fresh noise from other noise leaves mostly the
        // high band, a thin hiss rather than a rumble.
        const float hiss =
            (rng.signedUnit() - lp.run(rng.signedUnit(), 4000.0f)) * envelope(t, 0.05f, 0.3f);
        s[i] = glass + hiss * 0.25f;
    }
    finish(s, 0.6f);
    return s;
}

// Three hammer strokes on wood with a short metallic ring each.
Samples repair()
{
    Samples s(samplesFor(0.9f));
    Random rng(53);
    // Strokes start at 0, 0.28 and 0.56 s; the last one ends at 0.81 s, inside the 0.9 s buffer,
    // so mixInto never has to grow it.
    for (int stroke = 0; stroke < 3; ++stroke) {
        Samples hit(samplesFor(0.25f));
        // A fresh filter for each stroke starts from zero state, so no stroke inherits the tail of
        // the previous one.
        LowPass lp;
        float phase = 0;
        for (size_t i = 0; i < hit.size(); ++i) {
            const float t = static_cast<float>(i) / sampleRate;
            phase += 920.0f / sampleRate;
            const float knock = lp.run(rng.signedUnit(), 1200.0f) * envelope(t, 0.001f, 0.04f);
            hit[i] = knock * 1.6f + sine(phase) * envelope(t, 0.001f, 0.08f) * 0.35f;
        }
        mixInto(s, hit, samplesFor(0.28f * float(stroke)), 0.8f);
    }
    finish(s, 0.6f);
    return s;
}

// A major chord rising an octave, swelling and shining at its top.
Samples resurrection()
{
    Samples s(samplesFor(1.4f));
    const int notes[] = {60, 64, 67, 72};
    float phases[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // The pitch factor climbs from 1 to 2 over the first 0.9 s and then holds, which lifts the
        // chord one octave; at t = 0.45 s it is about 1.41.
        const float rise = std::pow(2.0f, std::min(t / 0.9f, 1.0f));
        float chord = 0;
        for (int k = 0; k < 4; ++k) {
            // The factor scales the phase increment rather than the phase, so the glide stays
            // continuous with no jumps in the waveform.
            phases[k] += noteFrequency(notes[k]) * rise / sampleRate;
            chord += (0.7f * sine(phases[k]) + 0.3f * triangle(phases[k] * 2.0f)) / 4.0f;
        }
        s[i] = chord * envelope(t, 0.5f, 0.6f);
    }
    finish(s, 0.6f);
    return s;
}

// Two bell notes: a spell is ready again.
Samples ready()
{
    Samples s(samplesFor(0.6f));
    const float notes[] = {noteFrequency(84), noteFrequency(91)};
    for (int n = 0; n < 2; ++n) {
        Samples bell(samplesFor(0.45f));
        float phase = 0, phase2 = 0;
        for (size_t i = 0; i < bell.size(); ++i) {
            const float t = static_cast<float>(i) / sampleRate;
            phase += notes[n] / sampleRate;
            // A second partial at 2.4 times the note, which is not a whole multiple, gives the
            // bell its inharmonic ring.
            phase2 += notes[n] * 2.4f / sampleRate;
            bell[i] = (sine(phase) + 0.3f * sine(phase2)) * envelope(t, 0.002f, 0.15f);
        }
        // The second bell starts 0.12 s later and ends at 0.57 s, inside the 0.6 s buffer.
        mixInto(s, bell, samplesFor(0.12f * float(n)), 0.6f);
    }
    finish(s, 0.5f);
    return s;
}

} // namespace

std::vector<Effect> makeMagicSounds()
{
    std::vector<Effect> out;
    out.push_back({"magic_freeze", freeze(), false});
    out.push_back({"magic_repair", repair(), false});
    out.push_back({"magic_resurection", resurrection(), false});
    out.push_back({"magic_ready", ready(), false});
    return out;
}

} // namespace zdtools::sound
