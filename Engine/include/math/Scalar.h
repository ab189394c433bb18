// The engine's float constants, the float wrappers of the C math functions and
// the two fast square-root approximations that per-vertex work uses instead of
// the library root.
#pragma once

namespace Engine
{

inline constexpr float twoPi = 6.2831855f;
inline constexpr float halfPi = 1.5707964f;
inline constexpr float degToRad = 0.017453292f;
// Computed once at start-up in single precision from the stored constants above
// (1 / twoPi and 1 / degToRad), so that they are the nearest floats to those
// quotients and not to the exact 1/(2 pi) and 180/pi.
extern const float invTwoPi;
extern const float radToDeg;

// Each widens its argument to double, calls the C library and narrows the result.
float mathCeil(float x);
float mathFloor(float x);
float mathAbs(float x);
float mathSin(float x);
float mathCos(float x);
float mathTan(float x);
float mathPow(float base, float exponent);
float mathSqr(float x);

// Approximate 1/sqrt(x) and sqrt(x) from the float's bit pattern; a few tenths of
// a percent and a few thousandths of a percent off respectively.
float fastInvSqrt(float x);
float fastSqrt(float x);

} // namespace Engine
