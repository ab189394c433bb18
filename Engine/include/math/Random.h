// The program's one random-number generator: the C runtime's linear congruential
// sequence (state * 214013 + 2531011, bits 16..30), so that every draw of a run
// follows from the seed. The particle library draws from the same generator.
#pragma once

#include <cstdint>

namespace Engine
{

inline constexpr int randMax = 32767;

// Sets the generator's state. The state is 1 when the program starts.
void randSeed(uint32_t seed);
// One draw, 0 to randMax.
int randNext();

// A seed above 0 reseeds the generator before the draw; 0 or below keeps the
// sequence running.
// min + draw % (max - min): for max > min a value from min to max - 1. With
// max == min the draw is still taken and min is returned.
int randomInt(int min, int max, int seed = 0);
// draw * (max - min) / 32767 + min: from min to max, both ends included. The seed
// is truncated toward zero.
float randomFloat(float min, float max, float seed = 0.0f);
int randomRaw(int seed = 0);
// draw * 2 / 32767 - 1: from -1 to 1.
float randomSigned(float seed = 0.0f);

// The same sequence with a state of its own, for a driver of test runs (the
// random player) whose draws must not shift the game's.
class cRandomSequence
{
  public:
    explicit cRandomSequence(uint32_t seed) : m_state(seed) {}
    // One draw, 0 to randMax.
    int next();
    // draw % count: from 0 to count - 1; 0 when count is 0 or below.
    int below(int count);

  private:
    uint32_t m_state;
};

} // namespace Engine
