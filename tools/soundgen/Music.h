// The menu music: a short stereo piece that loops without a seam.
#pragma once

#include "Synth.h"

namespace zdtools::sound
{

struct StereoLoop {
    Samples left;
    Samples right;
};

inline constexpr float menuTempo = 100.0f; // beats per minute
inline constexpr int menuBars = 8;         // of four beats

StereoLoop makeMenuMusic();

} // namespace zdtools::sound
