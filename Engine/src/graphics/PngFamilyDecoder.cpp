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
    // The caller's rows, pitch bytes apart; null until the size is known.
    uint8_t* rows = nullptr;
    size_t pitch = 0;
    // Set when the header announced a picture too large to be drawn.
    uint64_t refusedPixels = 0;
};

std::string& problemText()
{
    static std::string text;
    return text;
}

std::string pixelCount(uint64_t width, uint64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// libmng's words for its last error; the error strings are compiled into most
// builds of the library, and the number stands in where they are not.
std::string libraryError(mng_handle handle)
{
    mng_int8 severity = 0;
    mng_chunkid chunk = 0;
    mng_uint32 sequence = 0;
    mng_int32 extra1 = 0, extra2 = 0;
    mng_pchar text = nullptr;
    const mng_retcode code =
        mng_getlasterror(handle, &severity, &chunk, &sequence, &extra1, &extra2, &text);
    std::string words =
        text != nullptr && *text != 0 ? std::string(text) : "libmng error " + std::to_string(code);
    if (chunk != 0) {
        std::string name;
        for (int shift = 24; shift >= 0; shift -= 8) {
            const char c = char((chunk >> shift) & 0xFF);
            name += c >= 0x20 && c < 0x7F ? c : '?';
        }
        words += " in chunk " + name;
    }
    return words;
}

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
    if (state->rows == nullptr || line >= state->height)
        return nullptr;
    return state->rows + size_t(line) * state->pitch;
}

// Refuses pictures too large before libmng allocates room for them.
mng_bool MNG_DECL processHeader(mng_handle handle, mng_uint32 width, mng_uint32 height)
{
    if (width != 0 && height != 0 && uint64_t(width) * height <= kMaxImagePixels)
        return MNG_TRUE;
    auto* state = static_cast<sMngState*>(mng_get_userdata(handle));
    state->refusedPixels = uint64_t(width) * height;
    problemText() = "the picture is " + pixelCount(width, height) + ", more than the " +
                    std::to_string(kMaxImagePixels) + " allowed";
    return MNG_FALSE;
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

// The whole PNG, JNG and MNG family through libmng.
void decodeWithLibmng(const uint8_t* data, size_t size, const tPngCanvas& canvas);

} // namespace

const std::string& pngFamilyProblem()
{
    return problemText();
}

void decodePngFamilyInto(const uint8_t* data, size_t size, const tPngCanvas& canvas)
{
    uint8_t* given = nullptr;
    size_t givenPitch = 0;
    uint32_t givenWidth = 0;
    uint32_t givenHeight = 0;
    const int plain =
        decodePlainPngInto(data, size, [&](uint32_t width, uint32_t height, size_t& pitch) {
            given = canvas(width, height, pitch);
            givenPitch = pitch;
            givenWidth = width;
            givenHeight = height;
            return given;
        });
    if (plain == kPlainPngDecoded)
        return;
    if (plain == kPlainPngNoRoom) {
        problemText() = "no room for the picture";
        throw "Error mng_display.";
    }
    if (plain == kPlainPngDamaged) {
        // libmng has the last word on a stream libpng gave up on, drawing
        // over what libpng left in the same rows; rows of another size than
        // libpng read would be too small.
        decodeWithLibmng(data, size, [&](uint32_t width, uint32_t height, size_t& pitch) {
            pitch = givenPitch;
            return width == givenWidth && height == givenHeight ? given : nullptr;
        });
        return;
    }
    decodeWithLibmng(data, size, canvas);
}

namespace
{

void decodeWithLibmng(const uint8_t* data, size_t size, const tPngCanvas& canvas)
{
    problemText() = "libmng could not be set up";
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

    if (mng_read(raw) != MNG_NOERROR) {
        if (state.refusedPixels == 0)
            problemText() = libraryError(raw);
        throw "Error mng_read.";
    }

    uint32_t w = mng_get_imagewidth(raw);
    uint32_t h = mng_get_imageheight(raw);
    if (w == 0 || h == 0 || uint64_t(w) * h > kMaxImagePixels) {
        problemText() = "the picture is " + pixelCount(w, h) + ", which cannot be drawn";
        throw "Error mng_read.";
    }
    state.width = w;
    state.height = h;
    state.rows = canvas(w, h, state.pitch);
    if (state.rows == nullptr || state.pitch < size_t(w) * 4) {
        problemText() = "no room for a picture of " + pixelCount(w, h);
        throw "Error mng_display.";
    }
    // Rows come uncleared: libmng restores its transparent background over
    // them before it draws, so nothing they held shows through.
    if (mng_set_canvasstyle(raw, MNG_CANVAS_BGRA8) != MNG_NOERROR)
        throw "Error mng_set_canvasstyle.";
    // The first frame is drawn by now; a later frame still waiting on its
    // timer is of no interest, so any "need more time" answer is fine.
    mng_retcode displayed = mng_display(raw);
    if (displayed != MNG_NOERROR && displayed != MNG_NEEDTIMERWAIT) {
        problemText() = libraryError(raw);
        throw "Error mng_display.";
    }
}

} // namespace

void decodePngFamily(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height,
                     std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> canvas;
    uint32_t w = 0;
    uint32_t h = 0;
    decodePngFamilyInto(data, size,
                        [&](uint32_t canvasWidth, uint32_t canvasHeight, size_t& pitch) {
                            w = canvasWidth;
                            h = canvasHeight;
                            pitch = size_t(w) * 4;
                            canvas.assign(pitch * h, 0);
                            return canvas.data();
                        });
    width = w;
    height = h;
    pixels = std::move(canvas);
}

} // namespace Engine
