// Writes an effect description as a ".blaze" file of any version from
// 0x24000 to 0x28000, with the pictures as embedded TGA images.
#pragma once

#include "EffectDescription.h"

#include <cstdint>
#include <vector>

namespace effectgen
{

// Throws std::runtime_error for a version outside the accepted range.
std::vector<uint8_t> writeBlaze(const sEffect& effect, uint32_t version);

// One picture frame as a TGA image (32-bit, top row first).
std::vector<uint8_t> drawPicture(const sPicture& picture, int frame);
// The same frame as bare pixels: blue, green, red, alpha, rows from the top,
// picturePixelSize pixels square.
std::vector<uint8_t> drawPicturePixels(const sPicture& picture, int frame);
int picturePixelSize(const sPicture& picture);

} // namespace effectgen
