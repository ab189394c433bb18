// The projectiles' sheet, bullets/bullets.png (game/bullets.xml cuts it):
// row 0 holds 32 x 32 cells pointing right (arrow, bolt, stone, flame,
// rocket, acid, magic orb, spear); row 1 the lightning strips, two frames
// each (a long jump 64 x 16, a short one 32 x 16), drawn from the left edge.
#pragma once

#include <filesystem>

namespace zdtools::art
{

inline constexpr int bulletCell = 32;

// Writes bullets/bullets.png.
void writeBulletSprites(const std::filesystem::path& dataDir);

} // namespace zdtools::art
