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
    // Inline: every birth draws several.
    uint32_t Next()
    {
        const uint32_t x = m_state[m_q];
        const uint32_t y = m_state[m_p];
        const uint32_t c = ((y + x) << 7) ^ (x >> 7);
        const uint32_t r = c * 371u + x + 0xB4E50197u;
        m_state[m_p] = y ^ r;
        m_state[m_q] = m_state[m_q] + r * r * 317u + 0x23BF9Cu + c;
        do {
            if (++m_q == 17)
                m_q = 0;
            else if (++m_p == 17)
                m_p = 0;
        } while (m_p == m_q);
        return r;
    }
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
// Inline: a birth asks a dozen, most without a spread. The spread is drawn
// from random, which must be the kit's generator (GetRandom).
inline float Variation(float value, float amount, CRandom& random)
{
    if (amount == 0.0f)
        return value;
    const float d = random.Signed();
    if (amount > 1.0f)
        return value * amount * (1.0f + d);
    return value * (1.0f + amount * d);
}

inline float Variation(float value, float amount)
{
    return amount == 0.0f ? value : Variation(value, amount, GetRandom());
}

} // namespace BlazeParticles::Kit
