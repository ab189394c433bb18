// The program's random-number generator. It reproduces the C runtime sequence the
// game's data and recorded runs were made with, so it must not be replaced by the
// standard library's engines or by the host's rand().
#include "math/Random.h"

namespace Engine
{

namespace
{
uint32_t g_state = 1;

int step(uint32_t& state)
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}
} // namespace

void randSeed(uint32_t seed)
{
    g_state = seed;
}

int randNext()
{
    return step(g_state);
}

int randomInt(int min, int max, int seed)
{
    if (seed > 0)
        randSeed(static_cast<uint32_t>(seed));
    const int64_t draw = randNext();
    // Widened so that a range wider than 32 bits neither overflows nor divides by
    // zero; for ordinary ranges the result equals the 32-bit formula.
    const int64_t range = int64_t{max} - min;
    if (range == 0)
        return min;
    return static_cast<int>(min + draw % range);
}

namespace
{

// Any seed above 0 reseeds, with its integer part (so 0.5 seeds with 0); seeds
// beyond the int range saturate.
void seedFromFloat(float seed)
{
    if (!(seed > 0.0f))
        return;
    const int whole = seed >= 2147483520.0f ? 2147483647 : static_cast<int>(seed);
    randSeed(static_cast<uint32_t>(whole));
}

} // namespace

float randomFloat(float min, float max, float seed)
{
    seedFromFloat(seed);
    return static_cast<float>(randNext()) * (max - min) / 32767.0f + min;
}

int randomRaw(int seed)
{
    if (seed > 0)
        randSeed(static_cast<uint32_t>(seed));
    return randNext();
}

float randomSigned(float seed)
{
    seedFromFloat(seed);
    return static_cast<float>(randNext()) * 2.0f / 32767.0f - 1.0f;
}

int cRandomSequence::next()
{
    return step(m_state);
}

int cRandomSequence::below(int count)
{
    const int draw = next();
    return count > 0 ? draw % count : 0;
}

} // namespace Engine
