// Small plane geometry of the battle: line crossings for the markers and the
// stepwise turn of a gun towards its target. Angles are in radians.
#pragma once

#include "math/Vector2.h"

// The crossing of the line through p1 and p2 with the line through p3 and p4.
// Parallel or degenerate lines have none: false, and `out` is left as it was.
bool intersectLines(const Engine::cVector2& p1, const Engine::cVector2& p2,
                    const Engine::cVector2& p3, const Engine::cVector2& p4, Engine::cVector2& out);

// True exactly when each segment's ends lie strictly on opposite sides of
// the other's line; touching or collinear segments give false.
bool segmentsIntersect(const Engine::cVector2& p1, const Engine::cVector2& p2,
                       const Engine::cVector2& p3, const Engine::cVector2& p4);

// The signed shortest difference target - angle, in (-pi, pi].
float shortestAngle(float target, float angle);

// Moves *angle towards target by `step` for every `tolerance` of `span`, the
// shorter way round, and reports whether it points at the target (within the
// tolerance). A span of 0 or less does nothing and gives false; a tolerance
// of 0 or less, or a value that is not finite, is refused with a warning and
// gives false (it could never end the turn).
bool turnTowards(float step, float target, float tolerance, float span, float* angle);
