// JPEG decoding through libjpeg from memory (see ImageDecoding.h). The
// library's fatal errors leave through longjmp back into decodeJpeg, never by
// returning into the library. The memory source ends a truncated stream with
// an end-of-image marker, so the library finishes instead of asking for more
// data for ever, and a skip past the data ends the image. The library writes
// the pixels in the engine's byte order itself (blue, green, red, opaque
// alpha; an extension of libjpeg-turbo), which keeps a decode as fast as the
// library's own.
#include "graphics/ImageDecoding.h"

#include "graphics/GraphicsDebug.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace Engine
{

namespace
{

struct sErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

void outputMessage(j_common_ptr info)
{
    char buffer[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, buffer);
    graphicsDebugPrint(buffer);
}

[[noreturn]] void errorExit(j_common_ptr info)
{
    info->err->output_message(info);
    std::longjmp(reinterpret_cast<sErrorManager*>(info->err)->escape, 1);
}

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info)
{
    WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = 2;
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = info->src;
    if (size_t(count) > src->bytes_in_buffer) {
        src->next_input_byte += src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
        return;
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= size_t(count);
}

// Runs the decode; everything it allocates is owned by the caller's objects so
// that a longjmp out of it leaks nothing.
bool decode(jpeg_decompress_struct& info, sErrorManager& errors, jpeg_source_mgr& source,
            const uint8_t* data, int size, std::vector<uint8_t>& pixels, uint32_t& width,
            uint32_t& height)
{
    if (setjmp(errors.escape) != 0)
        return false;
    jpeg_create_decompress(&info);
    source.next_input_byte = data;
    source.bytes_in_buffer = size_t(size);
    source.init_source = initSource;
    source.fill_input_buffer = fillInput;
    source.skip_input_data = skipInput;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = termSource;
    info.src = &source;
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (uint64_t(info.image_width) * info.image_height > kMaxImagePixels || info.image_width == 0 ||
        info.image_height == 0) {
        graphicsDebugPrint("JPEG picture too large");
        return false;
    }
    // Grey pictures are widened to colour; the library refuses others (CMYK).
    info.out_color_space = JCS_EXT_BGRA;
    if (!jpeg_start_decompress(&info))
        return false;
    if (info.output_components != 4)
        return false;
    size_t stride = size_t(info.output_width) * 4;
    pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
    }
    width = info.output_width;
    height = info.output_height;
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

void decodeJpeg(const uint8_t* data, int size, uint32_t& width, uint32_t& height,
                std::vector<uint8_t>& pixels)
{
    width = 0;
    height = 0;
    pixels.clear();
    if (data == nullptr || size <= 0)
        return;

    jpeg_decompress_struct info{};
    sErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.output_message = outputMessage;
    jpeg_source_mgr source{};
    uint32_t w = 0, h = 0;
    bool ok = decode(info, errors, source, data, size, pixels, w, h);
    jpeg_destroy_decompress(&info);
    if (!ok) {
        pixels.clear();
        return;
    }
    width = w;
    height = h;
}

} // namespace Engine
