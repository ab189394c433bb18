// The keyboard code tables of the border: DirectInput key codes (the codes the
// input service and its key names use), their names, and the translation from
// SDL's scancodes and key symbols. SDL values are passed as plain ints so that
// users of these tables (the input service, tests) need no SDL header.
#pragma once

#include <cstdint>
#include <string_view>

namespace Engine::platform
{

// The display name of a DirectInput key code ("Esc", "NumPad 7", "L Shift", ...);
// the empty string for the codes that have no name.
std::string_view dikName(int dik);
// The DirectInput key code of a key identifier such as ESCAPE, RETURN, A, F1,
// LEFT, NUMPAD7 or LCONTROL (case ignored, an optional "DIK_" prefix allowed,
// the usual aliases such as BACKSPACE, LALT or PGUP accepted); -1 when unknown.
int dikFromName(std::string_view name);
// The identifier of a key code (the inverse of dikFromName); empty when unnamed.
std::string_view dikIdentifier(int dik);

// DirectInput key code of an SDL scancode; 0 when the key has none.
int dikFromScancode(int sdlScancode);
// The SDL scancode of a DirectInput key code; 0 (unknown) when none produces it.
int scancodeFromDik(int dik);

// The Windows virtual-key code of a key press, from the SDL key symbol and, for
// keys whose symbol the table does not know (letters of other layouts), from
// the scancode's position; 0 when neither gives one.
uint32_t virtualKeyFromKey(int sdlKeycode, int sdlScancode);

} // namespace Engine::platform
