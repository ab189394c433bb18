// A gentle A-minor loop: pad chords, a bass line, a plucked melody and light
// percussion. Every note is written modulo the loop length, so the tails of
// the last bar ring on into the first and the loop has no seam.
#include "Music.h"

#include <algorithm>
#include <cmath>

namespace zdtools::sound
{
namespace
{

struct Voice {
    StereoLoop& out;
    size_t length;

    // Pan runs from -1 (left) to 1 (right) with equal-power gains; at pan 0 each side gets
    // gain·0.707, and at pan 0.35 left gets gain·0.57 and right gets gain·0.82.
    void add(size_t at, const Samples& s, float gain, float pan)
    {
        const float l = gain * std::sqrt(0.5f * (1.0f - pan));
        const float r = gain * std::sqrt(0.5f * (1.0f + pan));
        for (size_t i = 0; i < s.size(); ++i) {
            // Wrapping the write position lets a tail that passes the end of the loop land at its
            // start.
            const size_t p = (at + i) % length;
            out.left[p] += s[i] * l;
            out.right[p] += s[i] * r;
        }
    }
};

// Karplus-Strong plucked string with a deterministic noise burst.
Samples pluck(float freq, float seconds, uint32_t seed)
{
    Random rng(seed);
    // The delay line holds one period of the tone; at 440 Hz that is lround(100.2) = 100 samples.
    const size_t period = static_cast<size_t>(std::lround(sampleRate / freq));
    std::vector<float> line(period);
    for (float& v : line)
        v = rng.signedUnit();
    Samples s(samplesFor(seconds));
    size_t at = 0;
    float prev = 0;
    for (float& v : s) {
        const float cur = line[at];
        // Averaging each sample with the one read before it acts as a low-pass, and the 0.996
        // factor loses 0.4% per pass, so the string dulls and decays on each trip around the line.
        const float next = 0.5f * (cur + prev) * 0.996f;
        prev = cur;
        line[at] = next;
        at = (at + 1) % period;
        v = cur;
    }
    return s;
}

Samples pad(const int (&notes)[3], float seconds)
{
    Samples s(samplesFor(seconds));
    LowPass lp;
    // Six oscillators, two per chord note (note index k / 2), start at staggered phases so they do
    // not begin in step.
    float phases[6] = {0, 0.3f, 0.1f, 0.7f, 0.5f, 0.9f};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        float v = 0;
        for (int k = 0; k < 6; ++k) {
            // Even oscillators run slightly flat and odd ones slightly sharp, so each pair beats
            // slowly and thickens the chord.
            const float detune = k % 2 == 0 ? 0.998f : 1.002f;
            phases[k] += noteFrequency(notes[k / 2]) * detune / sampleRate;
            v += softSaw(phases[k]);
        }
        // The gain ramps in over the first 0.4 s and out over the last 0.6 s; the max on the next
        // line clamps the negative values that appear if the pad is shorter than its fade.
        const float env = std::min(1.0f, t / 0.4f) * std::min(1.0f, (seconds - t) / 0.6f + 0.0f);
        s[i] = lp.run(v, 1400.0f) * std::max(env, 0.0f);
    }
    return s;
}

Samples bassNote(int note, float seconds)
{
    Samples s(samplesFor(seconds));
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        phase += noteFrequency(note) / sampleRate;
        // The triangle at twice the phase adds a quiet octave; the decay constant scales with the
        // note length.
        s[i] = (sine(phase) + 0.3f * triangle(phase * 2.0f)) * envelope(t, 0.01f, seconds * 0.6f);
    }
    return s;
}

Samples kick()
{
    Samples s(samplesFor(0.3f));
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // The pitch drops from 135 Hz toward 45 Hz with a time constant of 1/30 s, which gives the
        // kick its thump.
        phase += (45.0f + 90.0f * std::exp(-t * 30.0f)) / sampleRate;
        s[i] = sine(phase) * envelope(t, 0.002f, 0.09f);
    }
    return s;
}

Samples hat(uint32_t seed)
{
    Samples s(samplesFor(0.06f));
    Random rng(seed);
    float last = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float n = rng.signedUnit();
        s[i] = (n - last) * envelope(t, 0.001f, 0.015f); // differencing keeps only the hiss
        last = n;
    }
    return s;
}

} // namespace

StereoLoop makeMenuMusic()
{
    // At 100 beats per minute a beat lasts 0.6 s, so 8 bars of 4 beats make 19.2 s, or 846720
    // samples.
    const float beat = 60.0f / menuTempo;
    const size_t length = samplesFor(beat * 4.0f * menuBars);
    StereoLoop loop{Samples(length, 0.0f), Samples(length, 0.0f)};
    Voice voice{loop, length};
    const auto at = [beat](float beats) { return samplesFor(beat * beats); };

    // Am - F - C - G, twice; the chords as MIDI notes and their bass roots.
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    const int roots[4] = {45, 41, 48, 43};
    for (int bar = 0; bar < menuBars; ++bar) {
        const int c = bar % 4;
        // Each pad lasts 4.2 beats, so it overlaps the next bar slightly; the last bar's pad wraps
        // into the first.
        voice.add(at(4.0f * static_cast<float>(bar)), pad(chords[c], beat * 4.2f), 0.05f, 0.0f);
        for (int b = 0; b < 4; ++b) {
            const float when = 4.0f * static_cast<float>(bar) + static_cast<float>(b);
            // On the fourth beat the bass plays the fifth (root + 7 semitones); kicks fall on
            // beats one and three.
            voice.add(at(when), bassNote(roots[c] + (b == 3 ? 7 : 0), beat * 0.9f), 0.22f, 0.0f);
            if (b % 2 == 0)
                voice.add(at(when), kick(), 0.35f, 0.0f);
            // Off-beat hats get a distinct seed per beat (1 to 32), so no two of them are the same
            // noise.
            voice.add(at(when + 0.5f), hat(static_cast<uint32_t>(bar * 4 + b + 1)), 0.12f, 0.3f);
        }
    }
    // The melody: an A-minor pentatonic figure, answered in the second half.
    const int melody[] = {69, 72, 76, 74, 72, 69, 67, 69, 65, 69, 72, 74, 76, 74, 72, 67,
                          76, 79, 81, 79, 76, 74, 72, 74, 72, 69, 67, 69, 71, 74, 72, 71};
    // One melody note per beat: 32 notes fill the 8 bars. Each pluck rings for 2.5 beats, and the
    // notes alternate between left and right.
    for (int i = 0; i < 32; ++i) {
        const float when = static_cast<float>(i) * 1.0f;
        const float pan = (i % 2 == 0) ? -0.35f : 0.35f;
        voice.add(at(when),
                  pluck(noteFrequency(melody[i]), beat * 2.5f, static_cast<uint32_t>(100 + i)),
                  0.3f, pan);
        // On every fourth note, starting with the third, an octave-higher echo sounds half a beat
        // later on the opposite side.
        if (i % 4 == 2)
            voice.add(
                at(when + 0.5f),
                pluck(noteFrequency(melody[i] + 12), beat * 1.5f, static_cast<uint32_t>(200 + i)),
                0.12f, -pan);
    }

    float top = 0;
    for (size_t i = 0; i < length; ++i)
        top = std::max({top, std::fabs(loop.left[i]), std::fabs(loop.right[i])});
    // Both channels share one gain taken from the louder peak, so the stereo balance is kept; a
    // silent loop gets gain 0.
    const float gain = top > 0 ? 0.8f / top : 0.0f;
    for (size_t i = 0; i < length; ++i) {
        loop.left[i] *= gain;
        loop.right[i] *= gain;
    }
    return loop;
}

} // namespace zdtools::sound
