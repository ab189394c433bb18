// PNG/JNG/MNG decoding through libmng (see ImageDecoding.h). The decode state
// lives in a record per call rather than in a program-wide one, so the decoder
// may be entered again while a decode runs.
#include "graphics/ImageDecoding.h"

#include "Platform.h"

#include <libmng.h>

#include <cstdlib>
#include <cstring>

namespace Engine
{

namespace
{

struct sMngState {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t>* canvas = nullptr;
};

mng_ptr MNG_DECL allocate(mng_size_t size)
{
    return std::calloc(1, size);
}

void MNG_DECL release(mng_ptr pointer, mng_size_t)
{
    std::free(pointer);
}

mng_bool MNG_DECL openStream(mng_handle)
{
    return MNG_TRUE;
}

mng_bool MNG_DECL closeStream(mng_handle)
{
    return MNG_TRUE;
}

mng_bool MNG_DECL readData(mng_handle handle, mng_ptr buffer, mng_uint32 wanted, mng_uint32p read)
{
    auto* state = static_cast<sMngState*>(mng_get_userdata(handle));
    size_t left = state->size - state->position;
    size_t count = wanted < left ? wanted : left;
    if (count > 0)
        std::memcpy(buffer, state->data + state->position, count);
    state->position += count;
    *read = mng_uint32(count);
    return MNG_TRUE;
}

mng_ptr MNG_DECL canvasLine(mng_handle handle, mng_uint32 line)
{
    auto* state = static_cast<sMngState*>(mng_get_userdata(handle));
    // libmng only draws inside the frame it announced; anything else is refused.
    if (state->canvas == nullptr || line >= state->height)
        return nullptr;
    return state->canvas->data() + size_t(line) * state->width * 4;
}

// Refuses pictures too large before libmng allocates room for them.
mng_bool MNG_DECL processHeader(mng_handle, mng_uint32 width, mng_uint32 height)
{
    return width != 0 && height != 0 && uint64_t(width) * height <= kMaxImagePixels ? MNG_TRUE
                                                                                    : MNG_FALSE;
}

mng_uint32 MNG_DECL tickCount(mng_handle)
{
    return mng_uint32(platform::clock().monotonicUs() / 1000);
}

mng_bool MNG_DECL setTimer(mng_handle, mng_uint32)
{
    return MNG_TRUE;
}

mng_bool MNG_DECL refresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32)
{
    return MNG_TRUE;
}

struct sHandle {
    mng_handle handle;
    ~sHandle() { mng_cleanup(&handle); }
};

} // namespace

void decodePngFamily(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height,
                     std::vector<uint8_t>& pixels)
{
    sMngState state;
    state.data = data;
    state.size = data != nullptr ? size : 0;

    mng_handle raw = mng_initialize(&state, allocate, release, MNG_NULL);
    if (raw == MNG_NULL)
        throw "Can't initialize LIBMNG.";
    sHandle handle{raw};
    if (mng_setcb_readdata(raw, readData) != MNG_NOERROR ||
        mng_setcb_getcanvasline(raw, canvasLine) != MNG_NOERROR ||
        mng_setcb_openstream(raw, openStream) != MNG_NOERROR ||
        mng_setcb_closestream(raw, closeStream) != MNG_NOERROR)
        throw "Error mng_setcb_readdata.";
    if (mng_setcb_processheader(raw, processHeader) != MNG_NOERROR)
        throw "Error mng_setcb_processheader.";
    if (mng_setcb_gettickcount(raw, tickCount) != MNG_NOERROR)
        throw "Error mng_setcb_gettickcount.";
    if (mng_setcb_settimer(raw, setTimer) != MNG_NOERROR)
        throw "Error mng_setcb_settimer.";
    if (mng_setcb_getcanvasline(raw, canvasLine) != MNG_NOERROR)
        throw "Error mng_setcb_getcanvasline.";
    if (mng_setcb_refresh(raw, refresh) != MNG_NOERROR)
        throw "Error mng_setcb_refresh.";

    if (mng_read(raw) != MNG_NOERROR)
        throw "Error mng_read.";

    uint32_t w = mng_get_imagewidth(raw);
    uint32_t h = mng_get_imageheight(raw);
    if (w == 0 || h == 0 || uint64_t(w) * h > kMaxImagePixels)
        throw "Error mng_read.";
    std::vector<uint8_t> canvas(size_t(w) * h * 4, 0);
    state.width = w;
    state.height = h;
    state.canvas = &canvas;
    if (mng_set_canvasstyle(raw, MNG_CANVAS_BGRA8) != MNG_NOERROR)
        throw "Error mng_set_canvasstyle.";
    // The first frame is drawn by now; a later frame still waiting on its
    // timer is of no interest, so any "need more time" answer is fine.
    mng_retcode displayed = mng_display(raw);
    if (displayed != MNG_NOERROR && displayed != MNG_NEEDTIMERWAIT)
        throw "Error mng_display.";
    width = w;
    height = h;
    pixels = std::move(canvas);
}

} // namespace Engine
