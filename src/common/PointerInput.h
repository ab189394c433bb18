// What the screens ask about the pointer and the keyboard during a frame, on
// top of the widgets' pointer questions (guiInput.h): whether a pointer went
// down or up since the last frame, whether a press is a fresh tap that no
// widget took; the characters typed since the last frame and the back request
// (characters 14 and 27).
#pragma once

#include "ui/guiInput.h"

#include <cstdint>
#include <map>
#include <set>

// The state of one pointer index in the current frame.
struct sPointerState {
    bool down = false;
    bool changed = false;
    // The press count (inputPressCount) when last looked at.
    unsigned presses = 0;
};

// Filled on first query of an index, refreshed every update.
extern std::map<int, sPointerState> pointerStateCache;
// Every character typed since the last update.
extern std::set<uint16_t> typedKeys;

// Whether the pointer went down or up at this frame's update; false the first
// time an index is asked about. A release and a new press within one frame
// count as a change: the pointer reads down, and the press is a fresh one.
bool hasInputChanged(int pointer);
bool isPointerHeld();
// A press that began this frame and that no widget took.
bool isTapped();

// The character filter: records the character; 14 and 27 raise the back
// request, any other character drops it.
void onKeyFilter(uint16_t character, void* instance);
void clearBackRequest();

// The start of a frame's update: channels free again, pointer cache refreshed.
void beginInputFrame();
// The end of a frame's update: typed characters forgotten.
void endInputFrame();
// Forgets the pointer state (the window lost the focus).
void resetPointerState();
