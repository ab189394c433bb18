// The pictograms drawn on round buttons (play, pause, gear, ...), as shapes
// that fit a circle of radius r around the centre. The button paints them.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace zdtools::art
{

// Names: play, pause, fast, options, close, back, restart, sound, mute, music,
// check, plus, minus, home, menu, shop. Throws for an unknown name.
Shape symbol(const std::string& name, Vec2 c, float r);
std::vector<std::string> symbolNames();

} // namespace zdtools::art
