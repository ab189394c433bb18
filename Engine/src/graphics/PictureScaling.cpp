// Web pictures scaled to their drawn size (see PictureScaling.h).
#include "graphics/PictureScaling.h"

#include "GpuTypes.h"
#include "graphics/ImageData.h"

#include <algorithm>

namespace Engine
{
namespace
{

// 0 means the largest side, and larger values are capped: 0 gives 256, 1000 gives 256, and 64
// stays 64.
uint32_t boxSide(uint32_t asked)
{
    return asked == 0 ? kMaxWebPictureSide : std::min(asked, kMaxWebPictureSide);
}

// Writes the low byte first; sides of at most 256 fit in 16 bits.
void put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

} // namespace

std::shared_ptr<const std::vector<uint8_t>> scaledWebPicture(const uint8_t* data, size_t size,
                                                             uint32_t maxWidth, uint32_t maxHeight)
{
    sDecodedImage image;
    // A failed decode or a picture with no pixels gives null.
    if (!decodeImage(data, size, image) || image.width == 0 || image.height == 0)
        return nullptr;
    const uint32_t boxWidth = boxSide(maxWidth), boxHeight = boxSide(maxHeight);
    uint32_t width = image.width, height = image.height;
    // Scales only when the picture is too large, by the smaller ratio so that both sides fit:
    // 1000×500 in a 256×256 box scales by 0.256 to 256×128.
    if (width > boxWidth || height > boxHeight) {
        const double scale =
            std::min(double(boxWidth) / double(width), double(boxHeight) / double(height));
        // Each side stays between 1 and the box; 2000×1 becomes 256×1, where the height rounds to
        // 0 and is raised to 1.
        width = std::clamp(uint32_t(double(width) * scale + 0.5), 1u, boxWidth);
        height = std::clamp(uint32_t(double(height) * scale + 0.5), 1u, boxHeight);
    }

    // The output is an 8-byte header ("RAW", a zero byte, then width and height) followed by rows
    // of red, green, blue and alpha.
    auto out = std::make_shared<std::vector<uint8_t>>();
    out->reserve(8 + size_t(width) * height * 4);
    out->insert(out->end(), {'R', 'A', 'W', 0});
    put16(*out, width);
    put16(*out, height);
    const uint32_t texelBytes = platform::gpu::bytesPerPixel(image.format);
    const size_t rowBytes = size_t(image.width) * texelBytes;
    // Each texel of the result is the average of the source texels its area
    // covers, the colours weighted by their alpha so that clear texels leave
    // no dark fringe.
    for (uint32_t y = 0; y < height; ++y) {
        // Each output row covers source rows top up to but not including bottom, always at least
        // one row: 500 rows into 128 gives rows 0 to 2 for y = 0.
        const uint32_t top = uint32_t(uint64_t(y) * image.height / height);
        const uint32_t bottom =
            std::max(top + 1, uint32_t(uint64_t(y + 1) * image.height / height));
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t left = uint32_t(uint64_t(x) * image.width / width);
            const uint32_t right =
                std::max(left + 1, uint32_t(uint64_t(x + 1) * image.width / width));
            uint64_t alpha = 0, red = 0, green = 0, blue = 0;
            for (uint32_t sy = top; sy < bottom; ++sy) {
                const uint8_t* row = image.texels.data() + size_t(sy) * rowBytes;
                for (uint32_t sx = left; sx < right; ++sx) {
                    const uint32_t argb = texelArgb(image.format, row + size_t(sx) * texelBytes);
                    const uint32_t a = argb >> 24;
                    alpha += a;
                    red += uint64_t((argb >> 16) & 0xFF) * a;
                    green += uint64_t((argb >> 8) & 0xFF) * a;
                    blue += uint64_t(argb & 0xFF) * a;
                }
            }
            // The number of source texels this output texel covers.
            const uint64_t count = uint64_t(bottom - top) * (right - left);
            // An area with no alpha at all becomes an all-zero texel.
            if (alpha == 0) {
                out->insert(out->end(), {0, 0, 0, 0});
                continue;
            }
            // The colours are averages weighted by alpha and the alpha is a plain average, both
            // rounded: a red texel with alpha 255 next to a clear one gives red 255 with alpha
            // 128.
            out->push_back(uint8_t((red + alpha / 2) / alpha));
            out->push_back(uint8_t((green + alpha / 2) / alpha));
            out->push_back(uint8_t((blue + alpha / 2) / alpha));
            out->push_back(uint8_t((alpha + count / 2) / count));
        }
    }
    return out;
}

} // namespace Engine
