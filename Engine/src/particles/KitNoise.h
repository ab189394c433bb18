// The kit's motion noise: a fixed one-dimensional gradient noise, integrated
// over an interval, that makes particles wobble smoothly. Every particle with
// motion asks two or three times a frame, so it is inline and in single
// precision, with one table read per cell; NoiseLanes answers a particle's
// two or three questions side by side.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace BlazeParticles::Kit
{

// Four floats (and four 32-bit integers) side by side, each lane doing a
// float's arithmetic.
using tNoiseLanes = float __attribute__((vector_size(16)));
using tNoiseIntLanes = int32_t __attribute__((vector_size(16)));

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

// Each cell's gradient and the next cell's side by side, so that one load
// gives both ends of a cell; two more floats close the table, so that a
// 16-byte load at the last cell stays inside.
struct sPairs {
    float value[512 * 2 + 2] = {};

    constexpr sPairs()
    {
        for (int i = 0; i < 512; ++i) {
            value[2 * i] = kTable.gradient[i];
            value[2 * i + 1] = kTable.gradient[(i + 1) & 511];
        }
    }
};

inline constexpr sPairs kPairs;

// Points are shifted by this many cells before the table is read.
inline constexpr int64_t kCellShift = 10000;

inline float cellGradient(int64_t cell)
{
    // Two's complement: the low nine bits are the cell modulo 512, also below 0.
    return kTable.gradient[(cell + kCellShift) & 511];
}

// A constant in every lane.
template <typename T> constexpr T splat(float value)
{
    if constexpr (sizeof(T) == sizeof(float))
        return value;
    else
        return T{value, value, value, value};
}

// The integral of the noise over [a, b] inside one cell with end gradients g0
// and g1 (0 <= a <= b <= 1). The integrand's antiderivative is
// g0 (f^2/2 - 3/4 f^4 + 2/5 f^5) + g1 (-f^3 + 5/4 f^4 - 2/5 f^5); its difference
// is written with the factor (b - a) taken out, so that short spans (the
// usual case: a frame's step) lose no digits to cancellation in floats.
// (T is a float, or a vector of four floats for four cells side by side, each
// lane doing the same operations.)
template <typename T> inline T cellSpan(T g0, T g1, T a, T b)
{
    const T half = splat<T>(0.5f), threeQuarters = splat<T>(0.75f), twoFifths = splat<T>(0.4f),
            fiveQuarters = splat<T>(1.25f);
    const T s = a + b, q = a * a + b * b, p = a * b;
    const T cubic = s * q;                   // a^3 + a^2 b + a b^2 + b^3
    const T quartic = q * q - p * p + p * q; // a^4 + a^3 b + ... + b^4
    const T d = b - a;
    return d * (g0 * (half * s - threeQuarters * cubic + twoFifths * quartic) +
                g1 * (-(q + p) + fiveQuarters * cubic - twoFifths * quartic));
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

// The lanes of value where keep is set (all bits), +0 in the others.
inline tNoiseLanes keepLanes(tNoiseLanes value, tNoiseIntLanes keep)
{
    tNoiseIntLanes bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits &= keep;
    std::memcpy(&value, &bits, sizeof value);
    return value;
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
        return noise::cellSpan<float>(g0, g1, f0, f1);
    // The tail of the first cell, the whole cells between (their 0.15 (g0 - g1)
    // terms telescope), and the head of the last cell.
    const float gl = last == first + 1 ? g1 : noise::cellGradient(last);
    const float gl1 = noise::cellGradient(last + 1);
    return noise::cellSpan<float>(g0, g1, f0, 1.0f) + 0.15f * (g1 - gl) +
           noise::cellSpan<float>(gl, gl1, 0.0f, f1);
}

// The integrals of the motion noise over [a[i], a[i] + w] for the first
// Lanes of four starts at once, each lane to the bit what Noise(a[i], a[i] +
// w) gives. The lanes take the usual case only: every span within one cell,
// rising, and well inside 32-bit cell numbers. Otherwise it returns false and
// leaves out alone, and the caller asks Noise lane by lane.
template <int Lanes> inline bool NoiseLanes(tNoiseLanes a, float w, tNoiseLanes& out)
{
    static_assert(Lanes >= 1 && Lanes <= 4);
    constexpr tNoiseLanes lowest = noise::splat<tNoiseLanes>(-1.0e9f);
    constexpr tNoiseLanes highest = noise::splat<tNoiseLanes>(1.0e9f);
    const tNoiseLanes b = a + w;
    // lowest < a < b < highest: both ends inside the 32-bit cells.
    const tNoiseIntLanes inside = (b > a) & (a > lowest) & (b < highest);
    tNoiseIntLanes usual = inside;
    // Whole cells toward zero, one less where that rounded up (below zero),
    // as cellOf does in 64 bits. Only ends inside the 32-bit cells are
    // rounded: the others' (NaN, huge) become 0 first, as their lanes are
    // refused anyway and their cell number would overflow.
    const tNoiseLanes cellA = noise::keepLanes(a, inside);
    const tNoiseLanes cellB = noise::keepLanes(b, inside);
    tNoiseIntLanes first = __builtin_convertvector(cellA, tNoiseIntLanes);
    first += __builtin_convertvector(first, tNoiseLanes) > cellA;
    tNoiseIntLanes last = __builtin_convertvector(cellB, tNoiseIntLanes);
    last += __builtin_convertvector(last, tNoiseLanes) > cellB;
    usual &= first == last;
    // The lanes beyond the count pass.
    if constexpr (Lanes < 4)
        usual |= tNoiseIntLanes{0, Lanes > 1 ? 0 : -1, Lanes > 2 ? 0 : -1, -1};
    uint64_t halves[2];
    std::memcpy(halves, &usual, sizeof halves);
    if ((halves[0] & halves[1]) != ~0ull)
        return false;
    const tNoiseLanes whole = __builtin_convertvector(first, tNoiseLanes);
    const tNoiseIntLanes cells = ((first + int32_t(noise::kCellShift)) & 511) * 2;
    int32_t at[4];
    std::memcpy(at, &cells, sizeof at);
    // Each lane's two gradients, then gathered by end.
    const float* pairs = noise::kPairs.value;
    tNoiseLanes row0, row1;
    std::memcpy(&row0, pairs + at[0], sizeof row0);
    std::memcpy(&row1, pairs + at[Lanes > 1 ? 1 : 0], sizeof row1);
    const tNoiseLanes low = __builtin_shufflevector(row0, row1, 0, 4, 1, 5);
    tNoiseLanes g0, g1;
    if constexpr (Lanes <= 2) {
        // Two lanes: the others repeat them.
        g0 = __builtin_shufflevector(low, low, 0, 1, 0, 1);
        g1 = __builtin_shufflevector(low, low, 2, 3, 2, 3);
    } else {
        tNoiseLanes row2, row3;
        std::memcpy(&row2, pairs + at[2], sizeof row2);
        std::memcpy(&row3, pairs + at[Lanes > 3 ? 3 : 2], sizeof row3);
        const tNoiseLanes high = __builtin_shufflevector(row2, row3, 0, 4, 1, 5);
        g0 = __builtin_shufflevector(low, high, 0, 1, 4, 5);
        g1 = __builtin_shufflevector(low, high, 2, 3, 6, 7);
    }
    out = noise::cellSpan<tNoiseLanes>(g0, g1, a - whole, b - whole);
    return true;
}

// The gradient of cell i of the noise table, the shift included (tests).
inline float NoiseGradient(int64_t cell)
{
    return noise::kTable.gradient[((cell % 512) + 512) % 512];
}

} // namespace BlazeParticles::Kit
