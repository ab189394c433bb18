// A pointer the test moves by hand: set `scriptedPointer` down at a screen
// point, then let the widgets read it through setPointerSource.
#pragma once

#include "math/Vector2.h"

namespace zdtest::gui
{

struct sScriptedPointer {
    bool down = false;
    Engine::cVector2 at;
    // How often it went down; a test that counts its presses here and hands
    // readScriptedPresses to setPressCountSource can press again within a frame.
    unsigned presses = 0;
};

inline sScriptedPointer scriptedPointer;

inline bool readScriptedPointer(Engine::cVector2* position)
{
    if (scriptedPointer.down && position != nullptr)
        *position = scriptedPointer.at;
    return scriptedPointer.down;
}

inline unsigned readScriptedPresses()
{
    return scriptedPointer.presses;
}

} // namespace zdtest::gui
