/*
 * Seeds the kit's one generator, from the processor clock on first use or from a given seed.
 */
#include "particles/KitRandom.h"

#include "blazeparticles/BlazeParticles.h"

#include <cmath>
#include <ctime>

namespace BlazeParticles
{

namespace Kit
{

// Fills all 17 state words from a, rotating a between words, and resets the indexes to the
// constructor's values.
void CRandom::Seed(uint32_t a)
{
    for (uint32_t& word : m_state) {
        word = (a - 0x05D4CF43u) ^ (a + 0x14593BF1u);
        a = ((a >> 7) | (a << 25)) + 0x6768EB15u;
    }
    m_p = 0;
    m_q = 1;
}

CRandom& GetRandom()
{
    static CRandom random(static_cast<uint32_t>(std::clock()));
    return random;
}

} // namespace Kit

void SeedRandom(uint32_t seed)
{
    Kit::GetRandom().Seed(seed);
}

} // namespace BlazeParticles
