// The achievement jingle: four plucked notes of a major arpeggio, a shimmer of
// two detuned sines on the top note, all under a short decay so it never
// masks the battle for long.
#include "AchievementSound.h"

#include <cmath>

namespace zdtools::sound
{
namespace
{

// A note with an attack-decay envelope; the second partial gives it a pluck.
Samples pluck(float frequency, float seconds, float decay)
{
    Samples out(samplesFor(seconds));
    float phase = 0.0f;
    float overtone = 0.0f;
    const float step = frequency / static_cast<float>(sampleRate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        out[i] = (triangle(phase) * 0.7f + sine(overtone) * 0.3f) * envelope(t, 0.004f, decay);
        phase = std::fmod(phase + step, 1.0f);
        overtone = std::fmod(overtone + step * 2.0f, 1.0f);
    }
    return out;
}

Samples shimmer(float frequency, float seconds)
{
    Samples out(samplesFor(seconds));
    float a = 0.0f;
    float b = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        out[i] = (sine(a) + sine(b)) * 0.5f * envelope(t, 0.01f, 0.35f);
        a = std::fmod(a + frequency / static_cast<float>(sampleRate), 1.0f);
        b = std::fmod(b + frequency * 1.006f / static_cast<float>(sampleRate), 1.0f);
    }
    return out;
}

} // namespace

Samples achievementJingle()
{
    Samples s;
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        mixInto(s, pluck(noteFrequency(notes[i]), last ? 0.9f : 0.25f, last ? 0.3f : 0.09f),
                samplesFor(0.09f * static_cast<float>(i)), 0.5f);
    }
    mixInto(s, shimmer(noteFrequency(96), 0.9f), samplesFor(0.27f), 0.25f);
    finish(s, 0.75f);
    return s;
}

} // namespace zdtools::sound
