// Writes an effect description as a ".blaze" file of any version from
// 0x24000 to 0x28000, with the pictures as embedded TGA images.
#pragma once

#include "EffectDescription.h"

#include <cstdint>
#include <vector>

namespace effectgen
{

// Throws std::runtime_error for a version outside the accepted range, or for
// a layer that cannot keep its picture's size (see layerSizeFactors).
std::vector<uint8_t> writeBlaze(const sEffect& effect, uint32_t version);

// Whether a file of this version takes the picture's frames from its shared
// bitmaps file (only the newest version can) instead of embedding them.
bool isSharedPicture(const sPicture& picture, uint32_t version);

// The reader sizes an embedded frame by the picture's "size" but every frame
// of a shared bitmaps file by kSharedFrameSide along its longer side. So that
// a picture looks the same wherever its frames live, the size (and height)
// keys of a layer drawing a shared picture are written multiplied by these
// factors. Atlas frames are square: a layer of uniform size cannot keep a
// shared picture's width and height apart, and a shared picture used so must
// be square (std::runtime_error otherwise).
constexpr float kSharedFrameSide = 64.0f;
struct sSizeFactors {
    float width = 1.0f;
    float height = 1.0f;
};
sSizeFactors layerSizeFactors(const sEffect& effect, const sLayer& layer, uint32_t version);

// One picture frame as a TGA image (32-bit, top row first).
std::vector<uint8_t> drawPicture(const sPicture& picture, int frame);
// The same frame as bare pixels: blue, green, red, alpha, rows from the top,
// picturePixelSize pixels square.
std::vector<uint8_t> drawPicturePixels(const sPicture& picture, int frame);
int picturePixelSize(const sPicture& picture);

} // namespace effectgen
