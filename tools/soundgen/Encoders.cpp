/*
 * Turns per-channel float buffers into file bytes. encodeWav writes a 44-byte RIFF header followed
 * by interleaved little-endian 16-bit samples. encodeOgg drives libvorbis and libogg to produce an
 * Ogg Vorbis stream. Both check the channels through checkedLength first. VorbisEncoder holds the
 * library state of one encoding and releases it in its destructor, also when encodeOgg throws
 * partway.
 */
#include "Encoders.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zdtools::sound
{
namespace
{

void putU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Writes the four characters of a literal and drops its terminating null.
void putTag(std::vector<uint8_t>& out, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

// Accepts one or two channels of equal length and returns that length, which may be zero.
size_t checkedLength(const std::vector<std::vector<float>>& channels)
{
    if (channels.empty() || channels.size() > 2)
        throw std::invalid_argument("sounds have one or two channels");
    for (const auto& c : channels)
        if (c.size() != channels[0].size())
            throw std::invalid_argument("channels differ in length");
    return channels[0].size();
}

// Owns the libvorbis and libogg state of one encoding.
struct VorbisEncoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set only after the analysis, block and stream states are all initialised, so the destructor
    // clears those three only in that case. info and comment are set up in the constructor and are
    // always cleared.
    bool dspReady = false;

    VorbisEncoder()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisEncoder()
    {
        if (dspReady) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // Copying is deleted so that two destructors never clear the same library state twice.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;
};

void appendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<uint8_t> encodeWav(const std::vector<std::vector<float>>& channels, int rate)
{
    const size_t frames = checkedLength(channels);
    const uint16_t count = static_cast<uint16_t>(channels.size());
    const uint32_t dataSize = static_cast<uint32_t>(frames * count * 2);
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    // The RIFF size counts everything after its own field: "WAVE" (4), the fmt chunk header (8)
    // and body (16), the data header (8) and the samples. One channel of 1000 frames gives 2036.
    putU32(out, 4 + 8 + 16 + 8 + dataSize);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1); // PCM
    putU16(out, count);
    putU32(out, static_cast<uint32_t>(rate));
    putU32(out, static_cast<uint32_t>(rate) * count * 2);
    putU16(out, static_cast<uint16_t>(count * 2));
    putU16(out, 16);
    putTag(out, "data");
    putU32(out, dataSize);
    for (size_t i = 0; i < frames; ++i) {
        for (const auto& c : channels) {
            const float v = std::clamp(c[i], -1.0f, 1.0f);
            // Going through int16_t keeps the two's-complement bits, so -1.0 becomes -32767 and is
            // stored as 0x8001.
            putU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))));
        }
    }
    return out;
}

std::vector<uint8_t> encodeOgg(const std::vector<std::vector<float>>& channels, int rate,
                               float quality, int serial)
{
    const size_t frames = checkedLength(channels);
    const int count = static_cast<int>(channels.size());
    VorbisEncoder enc;
    if (vorbis_encode_init_vbr(&enc.info, count, rate, quality) != 0)
        throw std::runtime_error("Vorbis encoder rejected the settings");
    vorbis_comment_add_tag(&enc.comment, "ENCODER", "zirudorave soundgen");
    if (vorbis_analysis_init(&enc.dsp, &enc.info) != 0 ||
        vorbis_block_init(&enc.dsp, &enc.block) != 0)
        throw std::runtime_error("Vorbis encoder could not start");
    ogg_stream_init(&enc.stream, serial);
    enc.dspReady = true;

    std::vector<uint8_t> out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&enc.stream, &header);
    ogg_stream_packetin(&enc.stream, &headerComment);
    ogg_stream_packetin(&enc.stream, &headerCode);
    ogg_page page;
    // Flushing here puts the three header packets on pages of their own, before any audio page.
    while (ogg_stream_flush(&enc.stream, &page) != 0)
        appendPage(out, page);

    constexpr size_t chunk = 1024;
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        // Frames go in up to 1024 at a time. For example, 2500 frames are fed as 1024, 1024 and
        // 452, and the next pass gives an n of 0.
        const size_t n = std::min(chunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
            for (int c = 0; c < count; ++c)
                std::copy_n(channels[static_cast<size_t>(c)].data() + done, n, buffer[c]);
        }
        vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n)); // 0 marks the end of the stream
        done += n;
        while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
            vorbis_analysis(&enc.block, nullptr);
            vorbis_bitrate_addblock(&enc.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&enc.dsp, &packet) == 1) {
                ogg_stream_packetin(&enc.stream, &packet);
                while (ogg_stream_pageout(&enc.stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
        // If the end-of-stream page has not come out through pageout, flushing writes whatever the
        // stream still holds. Either way, the pass with an n of 0 always ends the loop.
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&enc.stream, &page) != 0)
                appendPage(out, page);
            ended = true;
        }
    }
    return out;
}

} // namespace zdtools::sound
