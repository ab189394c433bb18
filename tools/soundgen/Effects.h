// The game's short sound effects, each a mono 44.1 kHz buffer.
#pragma once

#include "Synth.h"

#include <string>
#include <vector>

namespace zdtools::sound
{

struct Effect {
    std::string name; // file name below sounds/ without extension
    Samples samples;
    bool asWav = false; // interface clicks are written as WAV, not Ogg
};

std::vector<Effect> makeEffects();

} // namespace zdtools::sound
