// What buttons need of the particle effects: the emitter a button owns, moves
// and draws, and the effects manager that makes it by effect name. Without an
// installed manager buttons show no particles. The widgets include this one
// header rather than the effect layer's two.
#pragma once

#include "effects/Emitter.h"
#include "game/ExplodingManager.h"
