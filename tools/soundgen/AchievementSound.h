// The jingle of the achievement pop-up: a rising arpeggio that ends on a bell.
#pragma once

#include "Synth.h"

namespace zdtools::sound
{

Samples achievementJingle();

} // namespace zdtools::sound
