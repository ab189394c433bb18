// The one palette every generated picture draws from, so that buttons, icons,
// fonts and the splash look like parts of the same game.
#pragma once

#include "Canvas.h"

namespace zdtools::palette
{

inline constexpr Color ink = hex(0x1B1F2A);       // outlines and text shadows
inline constexpr Color night = hex(0x22304A);     // dark panel body
inline constexpr Color slate = hex(0x3A4A66);     // panel rims, disabled parts
inline constexpr Color mist = hex(0x9AA7BD);      // disabled faces
inline constexpr Color parchment = hex(0xF3E3C0); // light panel body
inline constexpr Color wood = hex(0x8A5A32);      // frames
inline constexpr Color woodDark = hex(0x5C3A20);
inline constexpr Color grass = hex(0x5FA83A); // green buttons, fields
inline constexpr Color grassDark = hex(0x3B7A22);
inline constexpr Color sky = hex(0x4C9BE8); // blue buttons, sky
inline constexpr Color skyDark = hex(0x2A64B0);
inline constexpr Color ember = hex(0xE2553A); // red buttons, danger
inline constexpr Color emberDark = hex(0xA8321E);
inline constexpr Color gold = hex(0xFFC83D); // stars, coins, highlights
inline constexpr Color goldDark = hex(0xC98A10);
inline constexpr Color snow = hex(0xFFFFFF);
inline constexpr Color stone = hex(0x8C8F99); // castle walls
inline constexpr Color stoneDark = hex(0x5E616B);

} // namespace zdtools::palette
