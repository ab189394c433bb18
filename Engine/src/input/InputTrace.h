// The lines the input service writes to the run's trace (--trace) for what it
// hands to the game each frame: "key" for keyboard button events, "pointer"
// for mouse buttons and the wheel, "click" for a requested click and "char"
// for typed characters. Positions are scene coordinates.
#pragma once

#include <cstdint>
#include <string>

namespace Engine
{

struct cVector2;

// "press 0x1E A"; the name is left out when the key has none.
std::string keyTraceText(bool pressed, int keyCode, const std::string& name);
// "press left 480 320"; buttons past the middle one are "button N".
std::string pointerTraceText(bool pressed, int button, const cVector2& position);
// "wheel -120"
std::string wheelTraceText(int32_t wheel);
// "U+00E9 é": the code point and, when it prints, the character itself in
// UTF-8. Control characters, lone surrogates and non-characters show the code
// point only, so a trace line never breaks.
std::string charTraceText(uint32_t codePoint);

} // namespace Engine
