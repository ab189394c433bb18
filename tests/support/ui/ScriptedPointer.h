// A pointer the test moves by hand: set `scriptedPointer` down at a screen
// point, then let the widgets read it through setPointerSource.
#pragma once

#include "math/Vector2.h"

namespace zdtest::gui
{

struct sScriptedPointer {
    bool down = false;
    Engine::cVector2 at;
};

inline sScriptedPointer scriptedPointer;

inline bool readScriptedPointer(Engine::cVector2* position)
{
    if (scriptedPointer.down && position != nullptr)
        *position = scriptedPointer.at;
    return scriptedPointer.down;
}

} // namespace zdtest::gui
