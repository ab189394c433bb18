// Picture decoding: the engine's decodeImage against the decoding libraries
// called directly in the plainest way, on the same generated 512 x 512
// picture. The engine's figure should stay within 10% of the library's.
#include "graphics/ImageData.h"
#include "graphics/PngWriter.h"
#include "support/graphics/ImageTestPictures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <libmng.h>

using namespace Engine;

namespace
{

// Side of the square test picture in pixels. Every benchmark here reports kSide * kSide = 262,144
// items per iteration, so all four give pixels per second on one scale.
constexpr uint32_t kSide = 512;

// Soft gradients with a pattern over them, like the game's pictures: neither
// flat (which compresses to nothing) nor noise.
std::vector<uint8_t> pictureBgra()
{
    std::vector<uint8_t> bgra;
    // Reserving 512 * 512 * 4 = 1,048,576 bytes up front means the per-pixel inserts below never
    // reallocate.
    bgra.reserve(size_t(kSide) * kSide * 4);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            // The squared distance from the centre (256, 256), divided by 97 and truncated to a
            // byte. The unsigned x - 256 wraps for x < 256, but its square is still exact. For
            // example, at (0, 0) the result is 131072 / 97 = 1351, which truncates to 71, so the
            // bands repeat outwards instead of saturating.
            const uint8_t ring = uint8_t(((x - 256) * (x - 256) + (y - 256) * (y - 256)) / 97);
            // Each pixel is pushed in BGRA order: blue x / 2, green y / 2, red the ring value, and
            // alpha 255 where ring > 128, otherwise 128 + ring.
            bgra.insert(bgra.end(), {uint8_t(x / 2), uint8_t(y / 2), ring,
                                     uint8_t(ring > 128 ? 255 : 128 + ring)});
        }
    return bgra;
}

const std::vector<uint8_t>& png()
{
    // This function-local static is built on the first call only. Later calls return the same
    // encoded bytes without encoding again.
    static const std::vector<uint8_t> bytes = [] {
        const std::vector<uint8_t> bgra = pictureBgra();
        return encodePng(bgra.data(), kSide, kSide);
    }();
    return bytes;
}

const std::vector<uint8_t>& jpeg()
{
    static const std::vector<uint8_t> bytes = [] {
        const std::vector<uint8_t> bgra = pictureBgra();
        std::vector<uint8_t> rgb;
        rgb.reserve(size_t(kSide) * kSide * 3);
        // Turns BGRA into RGB by taking bytes 2, 1 and 0 of each pixel and dropping alpha, giving
        // 512 * 512 * 3 bytes for the JPEG encoder.
        for (size_t i = 0; i < bgra.size(); i += 4)
            rgb.insert(rgb.end(), {bgra[i + 2], bgra[i + 1], bgra[i]});
        return testPictures::encodeJpeg(rgb, kSide, kSide, 90);
    }();
    return bytes;
}

void engineDecodesPng(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh sDecodedImage each iteration means every decode also pays for filling a new
        // image. DoNotOptimize on both the result and the texel pointer keeps the call from being
        // discarded.
        sDecodedImage image;
        benchmark::DoNotOptimize(decodeImage(png().data(), png().size(), image));
        benchmark::DoNotOptimize(image.texels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(engineDecodesPng);

// libmng as its documentation shows it: read the stream, then display the
// first frame into a BGRA canvas.
struct sMngRead {
    // A non-owning pointer to the encoded stream, with position as the read cursor. canvas and
    // width stay empty and zero until the frame's size is known after mng_read.
    const std::vector<uint8_t>* data;
    size_t position = 0;
    std::vector<uint8_t> canvas;
    uint32_t width = 0;
};

mng_ptr MNG_DECL mngAlloc(mng_size_t size)
{
    // Hands libmng zero-filled blocks from the C heap, released by mngFree.
    return std::calloc(1, size);
}
void MNG_DECL mngFree(mng_ptr pointer, mng_size_t)
{
    std::free(pointer);
}
mng_bool MNG_DECL mngOpen(mng_handle)
{
    // Registered as both the open and the close callback; there is no stream to open, so it only
    // reports success.
    return MNG_TRUE;
}
mng_bool MNG_DECL mngRead(mng_handle handle, mng_ptr buffer, mng_uint32 wanted, mng_uint32p read)
{
    auto* in = static_cast<sMngRead*>(mng_get_userdata(handle));
    // The copy is capped at the bytes left. For example, with 1000 bytes, position 900 and 512
    // wanted, it copies 100; at the end it copies 0.
    const size_t count = std::min(size_t(wanted), in->data->size() - in->position);
    std::memcpy(buffer, in->data->data() + in->position, count);
    in->position += count;
    *read = mng_uint32(count);
    return MNG_TRUE;
}
mng_ptr MNG_DECL mngLine(mng_handle handle, mng_uint32 line)
{
    auto* in = static_cast<sMngRead*>(mng_get_userdata(handle));
    // Returns the start of canvas row `line`, which is line * width * 4 bytes in; row 10 of a
    // 512-wide canvas is at 20,480.
    return in->canvas.data() + size_t(line) * in->width * 4;
}
mng_bool MNG_DECL mngRefresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32)
{
    return MNG_TRUE;
}
// No clock is used: ticks always read 0, and the refresh and timer callbacks just accept.
mng_uint32 MNG_DECL mngTicks(mng_handle)
{
    return 0;
}
mng_bool MNG_DECL mngTimer(mng_handle, mng_uint32)
{
    return MNG_TRUE;
}

void libmngDecodesPng(benchmark::State& state)
{
    for (auto _ : state) {
        sMngRead in{&png()};
        mng_handle handle = mng_initialize(&in, mngAlloc, mngFree, MNG_NULL);
        mng_setcb_openstream(handle, mngOpen);
        mng_setcb_closestream(handle, mngOpen);
        mng_setcb_readdata(handle, mngRead);
        mng_setcb_getcanvasline(handle, mngLine);
        mng_setcb_refresh(handle, mngRefresh);
        mng_setcb_gettickcount(handle, mngTicks);
        mng_setcb_settimer(handle, mngTimer);
        // The order matters. mng_read must come first so the width and height are known. The
        // canvas must be sized before mng_display, because display asks mngLine for rows inside
        // that buffer.
        mng_read(handle);
        in.width = mng_get_imagewidth(handle);
        in.canvas.resize(size_t(in.width) * mng_get_imageheight(handle) * 4);
        // BGRA8 gives the canvas the same byte layout as the picture the stream was made from.
        mng_set_canvasstyle(handle, MNG_CANVAS_BGRA8);
        mng_display(handle);
        // mng_cleanup takes the handle's address and releases the library's memory through
        // mngFree.
        mng_cleanup(&handle);
        benchmark::DoNotOptimize(in.canvas.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(libmngDecodesPng);

void engineDecodesJpeg(benchmark::State& state)
{
    for (auto _ : state) {
        sDecodedImage image;
        benchmark::DoNotOptimize(decodeImage(jpeg().data(), jpeg().size(), image));
        benchmark::DoNotOptimize(image.texels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(engineDecodesJpeg);

// libjpeg from memory into RGB rows, nothing more.
void libjpegDecodesJpeg(benchmark::State& state)
{
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        // The error manager is attached before jpeg_create_decompress, which needs info.err
        // already set.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, jpeg().data(), static_cast<unsigned long>(jpeg().size()));
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        // The row buffer is sized from the output fields, which are known only after
        // jpeg_start_decompress; here that is 512 * 3 * 512 bytes.
        std::vector<uint8_t> rows(size_t(info.output_width) * info.output_components *
                                  info.output_height);
        while (info.output_scanline < info.output_height) {
            // Each call decodes one scanline into its own row at output_scanline * width *
            // components. jpeg_read_scanlines advances output_scanline, which ends the loop.
            JSAMPROW row = rows.data() + size_t(info.output_scanline) * info.output_width *
                                             size_t(info.output_components);
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        // Creating and destroying the decompressor inside the loop counts setup and teardown, as
        // the engine's call does.
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(libjpegDecodesJpeg);

} // namespace
