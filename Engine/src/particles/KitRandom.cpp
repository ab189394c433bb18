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

// The gradient of each of the 512 cells the noise repeats over: the table of
// gradients read through the shuffled permutation, made by the compiler.
struct sNoiseTable {
    float gradient[512] = {};

    constexpr sNoiseTable()
    {
        uint32_t x = 548485;
        auto output = [&x] {
            x = x * 214013u + 2531011u;
            return (x >> 16) & 0x7FFF;
        };
        float values[512] = {};
        int permutation[512] = {};
        for (int i = 0; i < 512; ++i) {
            permutation[i] = i;
            values[i] = float(int(output() % 1024) - 512) / 512.0f;
        }
        for (int k = 511; k >= 1; --k) {
            const int other = int(output() % 512);
            const int kept = permutation[k];
            permutation[k] = permutation[other];
            permutation[other] = kept;
        }
        for (int i = 0; i < 512; ++i)
            gradient[i] = values[permutation[i]];
    }
};

constexpr sNoiseTable kNoiseTable;

// Points are shifted by this many cells before the table is read.
constexpr int64_t kCellShift = 10000;

float cellGradient(int64_t cell)
{
    // Two's complement: the low nine bits are the cell modulo 512, also below 0.
    return kNoiseTable.gradient[(cell + kCellShift) & 511];
}

// The integral of the noise over [a, b] inside one cell with end gradients g0
// and g1 (0 <= a <= b <= 1). The integrand's antiderivative is
// g0 (f^2/2 - 3/4 f^4 + 2/5 f^5) + g1 (-f^3 + 5/4 f^4 - 2/5 f^5); its difference
// is written with the factor (b - a) taken out, so that short spans (the
// usual case: a frame's step) lose no digits to cancellation in floats.
inline float cellSpan(float g0, float g1, float a, float b)
{
    const float s = a + b, q = a * a + b * b, p = a * b;
    const float cubic = s * q;                   // a^3 + a^2 b + a b^2 + b^3
    const float quartic = q * q - p * p + p * q; // a^4 + a^3 b + ... + b^4
    const float d = b - a;
    return d * (g0 * (0.5f * s - 0.75f * cubic + 0.4f * quartic) +
                g1 * (-(q + p) + 1.25f * cubic - 0.4f * quartic));
}

// Whole cells of a finite point well inside 64 bits, and its place in its cell.
int64_t cellOf(float value, float& fraction)
{
    auto cell = static_cast<int64_t>(value);
    if (static_cast<float>(cell) > value)
        --cell;
    // Exact: a float minus its whole part needs no more digits than it has.
    fraction = value - static_cast<float>(cell);
    return cell;
}

} // namespace

float NoiseGradient(int64_t cell)
{
    return kNoiseTable.gradient[((cell % 512) + 512) % 512];
}

float Noise(float a, float b)
{
    // Every particle with motion asks two or three times a frame: single
    // precision, one table read per cell, plain comparisons and integer
    // rounding instead of the library's fmin, fmax and floor.
    if (!std::isfinite(a) || !std::isfinite(b))
        return 0.0f;
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    // Cells are numbered in 64 bits: beyond them there is no cell to take.
    constexpr float kLastCell = 4.0e18f;
    if (!(hi > lo) || lo < -kLastCell || hi > kLastCell)
        return 0.0f;
    float f0 = 0.0f, f1 = 0.0f;
    const int64_t first = cellOf(lo, f0);
    const int64_t last = cellOf(hi, f1);
    const float g0 = cellGradient(first), g1 = cellGradient(first + 1);
    if (first == last)
        return cellSpan(g0, g1, f0, f1);
    // The tail of the first cell, the whole cells between (their 0.15 (g0 - g1)
    // terms telescope), and the head of the last cell.
    const float gl = last == first + 1 ? g1 : cellGradient(last);
    const float gl1 = cellGradient(last + 1);
    return cellSpan(g0, g1, f0, 1.0f) + 0.15f * (g1 - gl) + cellSpan(gl, gl1, 0.0f, f1);
}

} // namespace Kit

void SeedRandom(uint32_t seed)
{
    Kit::GetRandom().Seed(seed);
}

} // namespace BlazeParticles
