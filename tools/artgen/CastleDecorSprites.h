// The castle's decorations on the battle field: castle/castle_decor.png, one
// strip per widget of castle/castle_on_field.xml, frames side by side. Each
// castle upgrade's strip holds four 48 x 48 frames, its bought level 0 to 3
// (level 0 shows nothing); the stockade's five 128 x 48 frames are its levels
// 0 to 3 and, last, the broken stockade; the repair's eight 64 x 64 frames
// play once, green crosses rising, and end empty; the tournament's
// protection is one 128 x 112 frame, a pale dome over the castle; the
// castle's own two 176 x 160 frames (from row 512) are its keep, two round
// towers and a gated wall the castle tower stands on, the largest building of
// the field, and the keep's ruin once it has fallen.
#pragma once

#include <filesystem>

namespace zdtools::art
{

void writeCastleDecorSprites(const std::filesystem::path& dataDir);

} // namespace zdtools::art
