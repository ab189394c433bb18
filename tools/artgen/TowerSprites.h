// The towers' pictures in the battle's palette: towers/towers.png, one page of
// 64 x 64 cells (row 0 the platforms of the four kinds and the castle's tower,
// row 1 each node's platform mark, row 2 each node's head, the castle tower's
// three looks at columns 12 to 14, row 3 the ruins of the two worlds,
// rows 4 to 7 the bow, the flamethrower, the rocket rack and the
// mage's staff by direction, rows 9 and 10 each node's mark at sub-levels 1
// and 2, rows 11 and 12 its head at those sub-levels; the places' platforms
// from row 512 and their worlds' grounds from row 832), and perks/perks.png,
// the perk icons (two 32 x 32 frames each: enabled and greyed out).
// game/towers.xml, game/slot_bonus.xml and common/perks.xml cut their sprites
// from these cells.
#pragma once

#include <filesystem>

namespace zdtools::art
{

void writeTowerSprites(const std::filesystem::path& dataDir);

} // namespace zdtools::art
