// The vertex-shader assembler: the version 1.1 instruction set as text, one
// instruction per line, to the token stream the game's device translates.
//
//   vs.1.1                  ; the version comes first ("vs_1_1" too)
//   m4x4 oPos, v0, c0       ; "//" also starts a comment
//   mov oD0, -v5.bgra       ; swizzles of xyzw or rgba, "-" negates
//   mov a0.x, r0.x
//   add oT0.xy, v7, c[a0.x + 8]
//
// Registers: r0-r11, v0-v15, c0-c95 (c[n], c[a0.x + n]), a0.x, oPos, oFog,
// oPts, oD0-oD1, oT0-oT7. Mnemonics and register names ignore case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zdtools::vshasm
{

// The tokens, version first and end token last; empty when errors (each
// "LINE: message") were found.
std::vector<uint32_t> assemble(std::string_view source, std::vector<std::string>& errors);

// Little-endian bytes of the tokens, as the file holds them.
std::vector<uint8_t> toBytes(const std::vector<uint32_t>& tokens);

} // namespace zdtools::vshasm
