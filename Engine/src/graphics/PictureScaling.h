// Web pictures brought to the size they are drawn at: a downloaded picture of
// any size decodes into a small "RAW" picture (8-bit red, green, blue and
// alpha) no larger than the asked box, so an avatar drawn 64 pixels wide never
// becomes a texture the size of its download.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

// No side of a web picture is larger, whatever size it is drawn at.
inline constexpr uint32_t kMaxWebPictureSide = 256;

// Decodes the picture and scales it down (never up), keeping its proportions,
// to fit maxWidth x maxHeight (each 1 to kMaxWebPictureSide; 0 counts as the
// largest); the result is "RAW" picture bytes. Null when the bytes make no
// picture.
std::shared_ptr<const std::vector<uint8_t>> scaledWebPicture(const uint8_t* data, size_t size,
                                                             uint32_t maxWidth, uint32_t maxHeight);

} // namespace Engine
