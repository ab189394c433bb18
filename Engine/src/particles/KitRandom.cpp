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

namespace
{

struct sNoiseTable {
    float gradient[512];
    int permutation[512];

    sNoiseTable()
    {
        uint32_t x = 548485;
        auto output = [&x] {
            x = x * 214013u + 2531011u;
            return (x >> 16) & 0x7FFF;
        };
        for (int i = 0; i < 512; ++i) {
            permutation[i] = i;
            gradient[i] = float(int(output() % 1024) - 512) / 512.0f;
        }
        for (int k = 511; k >= 1; --k) {
            const int other = int(output() % 512);
            const int kept = permutation[k];
            permutation[k] = permutation[other];
            permutation[other] = kept;
        }
    }
};

const sNoiseTable& noiseTable()
{
    static const sNoiseTable table;
    return table;
}

double cellGradient(int64_t cell)
{
    const sNoiseTable& table = noiseTable();
    const int64_t index = ((cell % 512) + 512) % 512;
    return table.gradient[table.permutation[index]];
}

// The integral over [0, f] of the noise in a cell with end gradients g0, g1.
double cellIntegral(double g0, double g1, double f)
{
    const double f2 = f * f, f3 = f2 * f, f4 = f3 * f, f5 = f4 * f;
    return g0 * (f2 / 2.0 - 0.75 * f4 + 0.4 * f5) + g1 * (-f3 + 1.25 * f4 - 0.4 * f5);
}

// floor for values well inside 64 bits.
int64_t floorToCell(double value)
{
    const auto truncated = static_cast<int64_t>(value);
    return static_cast<double>(truncated) > value ? truncated - 1 : truncated;
}

} // namespace

float NoiseGradient(int64_t cell)
{
    return float(cellGradient(cell));
}

float Noise(float a, float b)
{
    // Every particle with motion asks twice a frame: plain comparisons and
    // integer rounding instead of the library's fmin, fmax and floor, with
    // the same results for every finite interval.
    if (!std::isfinite(a) || !std::isfinite(b))
        return 0.0f;
    const double lo = double(a < b ? a : b) + 10000.0;
    const double hi = double(a < b ? b : a) + 10000.0;
    // Cells are numbered in 64 bits: beyond them there is no cell to take.
    constexpr double kLastCell = 4.0e18;
    if (!(hi > lo) || lo < -kLastCell || hi > kLastCell)
        return 0.0f;
    const int64_t first = floorToCell(lo);
    const int64_t last = floorToCell(hi);
    const auto firstCell = static_cast<double>(first);
    const auto lastCell = static_cast<double>(last);
    const double f0 = lo - firstCell;
    const double f1 = hi - lastCell;
    if (first == last) {
        const double g0 = cellGradient(first), g1 = cellGradient(first + 1);
        return float(cellIntegral(g0, g1, f1) - cellIntegral(g0, g1, f0));
    }
    // The tail of the first cell, the whole cells between (their 0.15 (g0 - g1)
    // terms telescope), and the head of the last cell.
    const double g0 = cellGradient(first), g1 = cellGradient(first + 1);
    double sum = 0.15 * (g0 - g1) - cellIntegral(g0, g1, f0);
    sum += 0.15 * (cellGradient(first + 1) - cellGradient(last));
    sum += cellIntegral(cellGradient(last), cellGradient(last + 1), f1);
    return float(sum);
}

} // namespace Kit

void SeedRandom(uint32_t seed)
{
    Kit::GetRandom().Seed(seed);
}

} // namespace BlazeParticles
