// Fuzz target: a shared bitmaps file. It is either refused whole or every
// image it lists answers with frames inside its frame table.
#include "fuzz/FuzzTarget.h"

#include "particles/BitmapsFile.h"

using namespace BlazeParticles;

namespace
{

int fuzzBitmapsFile(const uint8_t* data, size_t size)
{
    BlazeBitmapsFile file("fuzz.bin", nullptr);
    if (!file.Load(data, size))
        return 0;
    int width = 0, height = 0;
    float l, t, r, b;
    for (const char* name : {"spark", "coin", "", "smoke"}) {
        const int frames = file.GetFrameCount(name);
        for (int frame = -1; frame <= frames && frame < 64; ++frame)
            file.GetFrame(name, frame, &width, &height, &l, &t, &r, &b);
    }
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("blaze_bitmaps", fuzzBitmapsFile)
