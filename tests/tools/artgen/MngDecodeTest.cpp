// The game decodes PNG through libmng into blue, green, red, alpha texels.
// Every generated atlas page and picture must come out of libmng with exactly
// the pixels our own reader sees, so what the game draws is what was drawn.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>
#include <libmng.h>

#include <cstdlib>
#include <cstring>

#if defined(ZD_HAVE_TOOLS)

namespace
{

using namespace contenttest;

// Holds what the callbacks share during one decode. The source bytes and read offset are consumed
// by readData, and the size and blue-green-red-alpha canvas are set by processHeader and written
// row by row through canvasLine.
struct MngDecode {
    const std::vector<uint8_t>* bytes = nullptr;
    size_t pos = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> canvas;
};

// Every callback gets the decode state back from the user data pointer that decodeWithMng hands to
// mng_initialize.
MngDecode& state(mng_handle h)
{
    return *static_cast<MngDecode*>(mng_get_userdata(h));
}

// libmng's allocation callback; calloc returns zero-filled memory.
mng_ptr MNG_DECL allocZeroed(mng_size_t n)
{
    return std::calloc(1, n);
}
void MNG_DECL release(mng_ptr p, mng_size_t)
{
    std::free(p);
}
mng_bool MNG_DECL openStream(mng_handle)
{
    return MNG_TRUE;
}
mng_bool MNG_DECL closeStream(mng_handle)
{
    return MNG_TRUE;
}

// Feeds libmng the next bytes of the in-memory file. n is clamped to what is left, so near the end
// fewer bytes, or zero, are reported. For example, with 100 bytes left and a 4096-byte request,
// 100 bytes are copied and pos reaches the end.
mng_bool MNG_DECL readData(mng_handle h, mng_ptr buffer, mng_uint32 length, mng_uint32p got)
{
    MngDecode& s = state(h);
    const size_t n = std::min<size_t>(length, s.bytes->size() - s.pos);
    std::memcpy(buffer, s.bytes->data() + s.pos, n);
    s.pos += n;
    *got = static_cast<mng_uint32>(n);
    return MNG_TRUE;
}

// Sizes the canvas at four bytes per pixel and zeroes it, so 64x64 gives 16384 bytes. Choosing
// BGRA8 here makes libmng write blue, green, red, alpha, and the test swaps red and blue back when
// it compares.
mng_bool MNG_DECL processHeader(mng_handle h, mng_uint32 width, mng_uint32 height)
{
    MngDecode& s = state(h);
    s.width = width;
    s.height = height;
    s.canvas.assign(static_cast<size_t>(width) * height * 4, 0);
    return mng_set_canvasstyle(h, MNG_CANVAS_BGRA8) == MNG_NOERROR ? MNG_TRUE : MNG_FALSE;
}

// Rows are packed width*4 bytes apart with no padding, so row 2 of a 64-wide picture starts at
// byte 512.
mng_ptr MNG_DECL canvasLine(mng_handle h, mng_uint32 line)
{
    MngDecode& s = state(h);
    return s.canvas.data() + static_cast<size_t>(line) * s.width * 4;
}

// Nothing reaches a screen, so the refresh, tick count and timer callbacks only give libmng the
// callbacks it calls.
mng_bool MNG_DECL refresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32)
{
    return MNG_TRUE;
}
mng_uint32 MNG_DECL tickCount(mng_handle)
{
    return 0;
}
mng_bool MNG_DECL setTimer(mng_handle, mng_uint32)
{
    return MNG_TRUE;
}

MngDecode decodeWithMng(const std::vector<uint8_t>& bytes)
{
    MngDecode s;
    s.bytes = &bytes;
    // s lives in this frame and is returned only after mng_cleanup, so the pointer the callbacks
    // use stays valid for the whole decode.
    mng_handle h = mng_initialize(&s, allocZeroed, release, MNG_NULL);
    if (h == MNG_NULL)
        throw std::runtime_error("libmng did not start");
    const bool ready = mng_setcb_openstream(h, openStream) == MNG_NOERROR &&
                       mng_setcb_closestream(h, closeStream) == MNG_NOERROR &&
                       mng_setcb_readdata(h, readData) == MNG_NOERROR &&
                       mng_setcb_processheader(h, processHeader) == MNG_NOERROR &&
                       mng_setcb_getcanvasline(h, canvasLine) == MNG_NOERROR &&
                       mng_setcb_refresh(h, refresh) == MNG_NOERROR &&
                       mng_setcb_gettickcount(h, tickCount) == MNG_NOERROR &&
                       mng_setcb_settimer(h, setTimer) == MNG_NOERROR;
    // -1 marks a step skipped because an earlier one failed: a failed setup never reads, and a
    // failed read never displays.
    const mng_retcode r1 = ready ? mng_read(h) : -1;
    const mng_retcode r2 = r1 == MNG_NOERROR ? mng_display(h) : -1;
    // A still picture is drawn completely; libmng then asks for a timer wait.
    const bool decoded =
        ready && r1 == MNG_NOERROR && (r2 == MNG_NOERROR || r2 == MNG_NEEDTIMERWAIT);
    // Cleanup runs before the throw, so the handle is released on the failing path too.
    mng_cleanup(&h);
    if (!decoded)
        throw std::runtime_error("libmng refused the picture");
    return s;
}

TEST(MngDecode, GeneratedPicturesDecodeToTheSamePixels)
{
    const std::filesystem::path data = zdtest::builtDataDir();
    for (const char* name : {"ui/ui_0.png", "ui/ui_1.png", "ui/cursor.png", "splash/splash.png",
                             "icon/zirudorave_64.png", "fonts/normal_outline.png"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = readBytes(data / name);
        const Image expected = decodePng(bytes);
        const MngDecode got = decodeWithMng(bytes);
        ASSERT_EQ(got.width, expected.width);
        ASSERT_EQ(got.height, expected.height);
        size_t mismatches = 0;
        // i steps one texel, four bytes, at a time. Both buffers share the same row layout, so one
        // offset names the same pixel in each, with red and blue swapped.
        for (size_t i = 0; i < expected.rgba.size(); i += 4) {
            const uint8_t* rgba = &expected.rgba[i];
            const uint8_t* bgra = &got.canvas[i];
            // Colour under a fully clear texel is not drawn; compare it only where visible.
            const bool same =
                bgra[3] == rgba[3] &&
                (rgba[3] == 0 || (bgra[0] == rgba[2] && bgra[1] == rgba[1] && bgra[2] == rgba[0]));
            mismatches += same ? 0 : 1;
        }
        // Counting instead of stopping at the first bad texel gives one result per picture.
        EXPECT_EQ(mismatches, 0u);
    }
}

} // namespace

#endif
