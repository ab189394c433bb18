// Fuzz target: the picture decoders' front door, decodeImage (RAW, the PNG
// family and JPEG, sniffed by their first bytes; pictures also come from the
// network). A decoded picture has a size and exactly its rows of texels; a
// refused one is empty and says why. Decoding into rows of a caller's canvas
// gives the same size and, row for row, the same texels.
#include "fuzz/FuzzTarget.h"

#include "graphics/ImageData.h"

#include <cstring>
#include <vector>

using namespace Engine;

namespace
{

int fuzzImage(const uint8_t* data, size_t size)
{
    sDecodedImage image;
    const bool decoded = decodeImage(data, size, image);
    if (!decoded) {
        if (image.width != 0 || image.height != 0 || !image.texels.empty())
            fuzz::fail("a refused picture keeps a size or texels");
        if (lastImageProblem().empty())
            fuzz::fail("a refused picture without a reason");
        return 0;
    }
    const size_t texel = platform::gpu::bytesPerPixel(image.format);
    if (image.width == 0 || image.height == 0 || texel == 0)
        fuzz::fail("a decoded picture without a size or a texel format");
    const size_t row = size_t(image.width) * texel;
    if (image.texels.size() != row * image.height)
        fuzz::fail("a decoded picture's texels do not match its size");

    // The same bytes into a canvas whose rows lie 3 bytes further apart.
    std::vector<uint8_t> canvas;
    size_t canvasPitch = 0;
    sDecodedImage into;
    const tTexelCanvas rows = [&](uint32_t width, uint32_t height, uint32_t format,
                                  size_t& pitch) -> uint8_t* {
        pitch = size_t(width) * platform::gpu::bytesPerPixel(format) + 3;
        canvasPitch = pitch;
        canvas.assign(pitch * height, 0);
        return canvas.data();
    };
    if (!decodeImageInto(data, size, rows, into)) {
        fuzz::fail("a picture decodeImage takes is refused in rows: " + lastImageProblem());
        return 0;
    }
    if (into.width != image.width || into.height != image.height || into.format != image.format)
        fuzz::fail("the picture decoded in rows has another size or format");
    else if (row * image.height == image.texels.size())
        for (uint32_t y = 0; y < image.height; ++y) {
            if (std::memcmp(canvas.data() + y * canvasPitch, image.texels.data() + y * row, row) !=
                0) {
                fuzz::fail("row " + std::to_string(y) + " decodes differently in rows");
                break;
            }
        }
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("image", fuzzImage)
