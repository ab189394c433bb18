// The tools' random sequence: the same linear congruential generator the game
// uses (x * 214013 + 2531011, bits 16 to 30), seeded explicitly, so that every
// generated file is the same on every run.
#pragma once

#include <cstdint>

namespace zdtools
{

class Random
{
  public:
    explicit Random(uint32_t seed) : m_state(seed) {}

    // 0 .. 32767
    int next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }
    // 0 .. 1
    float unit() { return static_cast<float>(next()) / 32767.0f; }
    // -1 .. 1
    float signedUnit() { return unit() * 2.0f - 1.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

  private:
    uint32_t m_state;
};

} // namespace zdtools
