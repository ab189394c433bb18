// The pulsing highlight buttons, check boxes and animated texts are drawn
// inside is the effect layer's glow; the widgets include it through here.
#pragma once

#include "effects/Glow.h"
