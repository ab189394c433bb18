// The kit's motion noise: a fixed one-dimensional gradient noise, integrated
// over an interval, that makes particles wobble smoothly. Every particle with
// motion asks two or three times a frame, so it is inline and in single
// precision, with one table read per cell.
#pragma once

#include <cmath>
#include <cstdint>

namespace BlazeParticles::Kit
{

namespace noise
{

// The gradient of each of the 512 cells the noise repeats over: a table of
// gradients read through a shuffled permutation, made by the compiler.
struct sTable {
    float gradient[512] = {};

    constexpr sTable()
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

inline constexpr sTable kTable;

// Points are shifted by this many cells before the table is read.
inline constexpr int64_t kCellShift = 10000;

inline float cellGradient(int64_t cell)
{
    // Two's complement: the low nine bits are the cell modulo 512, also below 0.
    return kTable.gradient[(cell + kCellShift) & 511];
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
inline int64_t cellOf(float value, float& fraction)
{
    auto cell = static_cast<int64_t>(value);
    if (static_cast<float>(cell) > value)
        --cell;
    // Exact: a float minus its whole part needs no more digits than it has.
    fraction = value - static_cast<float>(cell);
    return cell;
}

} // namespace noise

// The integral of the motion noise between a and b.
inline float Noise(float a, float b)
{
    // Plain comparisons and integer rounding instead of the library's fmin,
    // fmax and floor, with the same results for every finite interval.
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    // Cells are numbered in 64 bits: beyond them there is no cell to take.
    // An infinite end lies beyond them, and a NaN fails hi > lo.
    constexpr float kLastCell = 4.0e18f;
    if (!(hi > lo) || lo < -kLastCell || hi > kLastCell)
        return 0.0f;
    float f0 = 0.0f, f1 = 0.0f;
    const int64_t first = noise::cellOf(lo, f0);
    const int64_t last = noise::cellOf(hi, f1);
    const float g0 = noise::cellGradient(first), g1 = noise::cellGradient(first + 1);
    if (first == last)
        return noise::cellSpan(g0, g1, f0, f1);
    // The tail of the first cell, the whole cells between (their 0.15 (g0 - g1)
    // terms telescope), and the head of the last cell.
    const float gl = last == first + 1 ? g1 : noise::cellGradient(last);
    const float gl1 = noise::cellGradient(last + 1);
    return noise::cellSpan(g0, g1, f0, 1.0f) + 0.15f * (g1 - gl) +
           noise::cellSpan(gl, gl1, 0.0f, f1);
}

// The gradient of cell i of the noise table, the shift included (tests).
inline float NoiseGradient(int64_t cell)
{
    return noise::kTable.gradient[((cell % 512) + 512) % 512];
}

} // namespace BlazeParticles::Kit
