// Fuzz target: the kit's TGA decoder. A decoded picture has exactly width x
// height pixels of four bytes; a refused one is empty.
#include "fuzz/FuzzTarget.h"

#include "particles/BitmapIO.h"

using namespace BlazeParticles;

namespace
{

int fuzzTga(const uint8_t* data, size_t size)
{
    CBitmapIO image;
    if (!CBitmapIO::IsTGA(data, size))
        return 0;
    if (image.LoadTGA(data, size, 255)) {
        if (image.GetWidth() <= 0 || image.GetHeight() <= 0 ||
            image.GetPixels().size() != size_t(image.GetWidth()) * size_t(image.GetHeight()) * 4)
            fuzz::fail("a decoded picture's pixels do not match its size");
    } else if (image.GetWidth() != 0 || !image.GetPixels().empty()) {
        fuzz::fail("a refused picture keeps pixels");
    }
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("tga", fuzzTga)
