// The picture kinds beyond the round ones BlazeWriter draws itself: flames,
// snowflakes, drops, healing crosses and debris shards. Coverage is 0..1 at
// (x, y) in [-1, 1] (y down) for a frame phase in radians.
#pragma once

#include <string>

namespace effectgen
{

// Throws std::runtime_error for a kind it does not know.
float shapeCoverage(const std::string& kind, float x, float y, float phase);

} // namespace effectgen
