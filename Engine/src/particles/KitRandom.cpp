#include "particles/KitRandom.h"

#include "blazeparticles/BlazeParticles.h"

#include <cmath>
#include <ctime>

namespace BlazeParticles
{

namespace Kit
{

void CRandom::Seed(uint32_t a)
{
    for (uint32_t& word : m_state) {
        word = (a - 0x05D4CF43u) ^ (a + 0x14593BF1u);
        a = ((a >> 7) | (a << 25)) + 0x6768EB15u;
    }
    m_p = 0;
    m_q = 1;
}

uint32_t CRandom::Next()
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

CRandom& GetRandom()
{
    static CRandom random(static_cast<uint32_t>(std::clock()));
    return random;
}

float Variation(float value, float amount)
{
    if (amount == 0.0f)
        return value;
    const float d = GetRandom().Signed();
    if (amount > 1.0f)
        return value * amount * (1.0f + d);
    return value * (1.0f + amount * d);
}

} // namespace Kit

void SeedRandom(uint32_t seed)
{
    Kit::GetRandom().Seed(seed);
}

} // namespace BlazeParticles
