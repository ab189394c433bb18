// Building blocks of the sound generator: oscillators, envelopes, noise and
// simple filters over float sample buffers. Everything is a pure function of
// its inputs (noise comes from an explicitly seeded sequence), so a sound is
// the same on every run.
#pragma once

#include "Random.h"

#include <cstddef>
#include <vector>

namespace zdtools::sound
{

inline constexpr int sampleRate = 44100;
using Samples = std::vector<float>;

size_t samplesFor(float seconds);
float noteFrequency(int midiNote);

// Phase-accumulating oscillators; frequency may change every sample.
float sine(float phase);
float triangle(float phase);
// A softened square made of its first harmonics, so it does not alias.
float softSquare(float phase);
float softSaw(float phase);

// Attack-decay envelope: rises linearly over `attack`, then falls
// exponentially with the given time constant.
float envelope(float t, float attack, float decay);

// One-pole low-pass; call once per sample.
class LowPass
{
  public:
    float run(float in, float cutoffHz);

  private:
    float m_state = 0.0f;
};

// Adds src into dst starting at `at`, scaled by gain; dst grows when needed.
void mixInto(Samples& dst, const Samples& src, size_t at, float gain);
// Scales to the given peak and rounds the edges with a few milliseconds of fade.
void finish(Samples& s, float peak);

} // namespace zdtools::sound
