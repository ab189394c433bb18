/*
 * Implements the shared synthesis primitives: time-to-sample conversion, MIDI pitch, oscillators,
 * an attack-decay envelope, a one-pole low-pass, mixing and normalization. The oscillators take
 * phase in cycles, so a caller adds frequency / sampleRate to its phase on every sample.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zdtools::sound
{

namespace
{
constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
}

size_t samplesFor(float seconds)
{
    return static_cast<size_t>(std::lround(seconds * sampleRate));
}

float noteFrequency(int midiNote)
{
    // MIDI 69 maps to 440 Hz and each semitone multiplies by 2^(1/12); note 81 gives 880 Hz and
    // note 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

float sine(float phase)
{
    return std::sin(twoPi * phase);
}

float triangle(float phase)
{
    // Only the fractional part is used, so an accumulated phase may grow without bound; p = 0
    // gives -1, p = 0.5 gives 1.
    const float p = phase - std::floor(phase);
    return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
}

float softSquare(float phase)
{
    float v = 0.0f;
    // Only the odd harmonics 1, 3, 5 and 7 are summed, each at 1/k amplitude.
    for (int k = 1; k <= 7; k += 2)
        v += std::sin(twoPi * phase * static_cast<float>(k)) / static_cast<float>(k);
    return v * 1.1f;
}

float softSaw(float phase)
{
    float v = 0.0f;
    for (int k = 1; k <= 8; ++k)
        v += std::sin(twoPi * phase * static_cast<float>(k)) / static_cast<float>(k);
    return v * 0.6f;
}

float envelope(float t, float attack, float decay)
{
    if (t < 0.0f)
        return 0.0f;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

float LowPass::run(float in, float cutoffHz)
{
    // The smoothing coefficient for a 1000 Hz cutoff is 1 - exp(-2π·1000/44100), about 0.133 of
    // the gap per sample.
    const float k = 1.0f - std::exp(-twoPi * cutoffHz / static_cast<float>(sampleRate));
    m_state += (in - m_state) * k;
    return m_state;
}

void mixInto(Samples& dst, const Samples& src, size_t at, float gain)
{
    if (dst.size() < at + src.size())
        dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[at + i] += src[i] * gain;
}

void finish(Samples& s, float peak)
{
    float top = 0.0f;
    for (const float v : s)
        top = std::max(top, std::fabs(v));
    // An all-zero buffer gets gain 0 and stays silent.
    const float gain = top > 0.0f ? peak / top : 0.0f;
    // The fade lasts 4 ms (176 samples), or a quarter of the buffer if that is shorter.
    const size_t fade = std::min(s.size() / 4, samplesFor(0.004f));
    for (size_t i = 0; i < s.size(); ++i) {
        float g = gain;
        if (i < fade)
            g *= static_cast<float>(i) / static_cast<float>(fade);
        if (s.size() - 1 - i < fade)
            g *= static_cast<float>(s.size() - 1 - i) / static_cast<float>(fade);
        s[i] *= g;
    }
}

} // namespace zdtools::sound
