// What the widgets ask of the frame's input: whether the primary pointer is
// down and where, and the ten input-consumed channels that tell code under the
// widgets (the battle field, the maps) that a widget took the pointer in this
// frame. The answers come from the input service; tests and scripted tools may
// put their own pointer in its place.
//
// Also the one battle service the widget manager touches: the battle camera's
// double-tap counter, which a tap on a widget resets so that it never counts
// toward a zoom of the field.
#pragma once

#include "Math.h"

constexpr int kInputChannelCount = 10;

// Only button 0, the primary pointer, is ever down. While it is, position
// (when given) receives the pointer in screen pixels.
bool isInputPressed(int button, Engine::cVector2* position);
// Flags channel min(channel, 9) as consumed until the next frame starts.
void consumeInput(int channel);
bool isInputConsumed(int channel);
// isInputPressed, and the button's channel not consumed in this frame.
bool isInputDownUnconsumed(int button, Engine::cVector2* position);
// Called once at the start of every frame.
void clearConsumedInput();
// While input is disabled the pointer is never down.
void setInputEnabled(bool enabled);

// Replaces the input service as the pointer's source; null restores it.
// Either way the press count source goes back to the default.
using tPointerSource = bool (*)(Engine::cVector2* position);
void setPointerSource(tPointerSource source);

// How often the primary pointer has gone down so far. While it reads down at
// two looks, a change of this count says a release and a new press fell
// between them (a fast double tap within one frame). From the input service,
// or from the source that stands in for it; a pointer source without one
// counts 0 throughout.
unsigned inputPressCount();
using tPressCountSource = unsigned (*)();
void setPressCountSource(tPressCountSource source);

// The back request: set when the player typed one of the two back characters
// (14 and 27) in this frame. The topmost dialog answers it by closing and
// clears it; the frame clears it at its end.
bool isBackRequested();
void setBackRequested(bool requested);

// The battle camera hands in its counter while it exists, and null when it goes.
void setDoubleTapCounter(int* counter);
void resetDoubleTapCounter();
