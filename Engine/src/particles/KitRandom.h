// The kit's random numbers. One generator serves the whole
// kit (birth values, emission positions, start frames, mesh choices, random
// subsets to draw); it is seeded from the processor clock on first use unless
// a test seeds it. The motion noise is in KitNoise.h.
#pragma once

#include "particles/KitNoise.h"

#include <cstdint>

namespace BlazeParticles::Kit
{

class CRandom
{
  public:
    explicit CRandom(uint32_t seed) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t Next();
    // Uniform in [0, 1], [-1, 1] and [0, 2 pi].
    float Unit() { return float(Next() / 4294967295.0); }
    float Signed() { return float(2.0 * Next() / 4294967295.0 - 1.0); }
    float Angle() { return float(Next() / 4294967295.0 * 6.283185307179586); }

  private:
    uint32_t m_state[17];
    int m_p = 0;
    int m_q = 1;
};

CRandom& GetRandom();

// value spread by amount: 0 gives the value; above 1 a value in
// [0, 2 amount value]; otherwise in [value (1 - amount), value (1 + amount)].
float Variation(float value, float amount);

} // namespace BlazeParticles::Kit
