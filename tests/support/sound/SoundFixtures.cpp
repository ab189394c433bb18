/*
 * Builds sound test inputs as byte vectors: WAVE files put together from little-endian fields and
 * RIFF chunks, sine tones as raw 8-bit or 16-bit PCM, and Ogg Vorbis tones encoded through
 * libvorbisenc and libogg. makeWave joins waveFormat and waveChunk inside riffWave. encodeOggTone
 * writes the header pages first and then the audio pages as the encoder releases them, and
 * setLastGranule edits such a stream afterwards. cMemorySoundFiles keeps one static map shared by
 * all its instances and installs its static read as the engine's sound file reader, so a test adds
 * bytes by name and the engine reads them back without touching disk.
 */
#include "support/sound/SoundFixtures.h"

#include "sound/SoundFiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace zdtest
{

namespace
{

// Writes the low byte first, as RIFF stores every integer: 0x1234 becomes 34 12.
void putU16(tBytes& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Four bytes, least significant first: 44100 (0xAC44) becomes 44 AC 00 00.
void putU32(tBytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void append(tBytes& out, const tBytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

} // namespace

tBytes waveChunk(const char* id, const tBytes& body, int64_t declared)
{
    tBytes out(id, id + 4);
    // A negative declared value writes the true body length; any other value is written as given,
    // even when more or fewer bytes actually follow.
    putU32(out, declared >= 0 ? uint32_t(declared) : uint32_t(body.size()));
    append(out, body);
    // The size field leaves the pad byte out: a 3-byte body is written as a 3 in the size field,
    // the 3 bytes and a zero, so the next chunk starts on an even offset.
    if (body.size() % 2 == 1)
        out.push_back(0);
    return out;
}

tBytes waveFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    tBytes out;
    putU16(out, tag);
    putU16(out, channels);
    putU32(out, rate);
    // Block align is the number of bytes in one frame: 2 channels of 16 bits give 4, so at 44100
    // Hz the byte rate is 176400.
    const uint16_t align = uint16_t(channels * bits / 8);
    putU32(out, rate * align);
    putU16(out, align);
    putU16(out, bits);
    return out;
}

tBytes riffWave(const std::vector<tBytes>& chunks)
{
    // The RIFF size counts everything after the size field: the "WAVE" tag plus every chunk with
    // its pad byte, which is the file length minus 8.
    tBytes body{'W', 'A', 'V', 'E'};
    for (const tBytes& chunk : chunks)
        append(body, chunk);
    tBytes out{'R', 'I', 'F', 'F'};
    putU32(out, uint32_t(body.size()));
    append(out, body);
    return out;
}

tBytes makeWave(uint16_t channels, uint32_t rate, uint16_t bits, const tBytes& samples)
{
    // The fmt chunk comes before the data chunk, with format tag 1 for plain PCM.
    return riffWave(
        {waveChunk("fmt ", waveFormat(1, channels, rate, bits)), waveChunk("data", samples)});
}

tBytes toneSamples16(uint32_t frames, uint16_t channels, uint32_t rate, double hertz,
                     double amplitude)
{
    tBytes out;
    out.reserve(size_t(frames) * channels * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        // Sample i falls at time i/rate, so at 44100 Hz a 441 Hz tone repeats every 100 frames;
        // scaling by 32767 keeps amplitude 1.0 inside int16_t.
        const double v = amplitude * std::sin(2.0 * std::numbers::pi * hertz * i / rate);
        const auto sample = int16_t(std::lround(v * 32767.0));
        // The same sample goes into each channel of the frame, so the output is interleaved at 2
        // bytes per channel per frame.
        for (uint16_t c = 0; c < channels; ++c)
            putU16(out, uint16_t(sample));
    }
    return out;
}

tBytes toneSamples8(uint32_t frames, uint32_t rate, double hertz, double amplitude)
{
    tBytes out;
    for (uint32_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * std::numbers::pi * hertz * i / rate);
        // Unsigned 8-bit PCM centres on 128: amplitude 1.0 spans 1 to 255, and 0.5 peaks at 192
        // and 64.
        out.push_back(uint8_t(128 + std::lround(v * 127.0)));
    }
    return out;
}

tBytes encodeOggTone(uint32_t frames, int channels, uint32_t rate, double hertz, double amplitude)
{
    tBytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    // If the encoder rejects this channel count or rate, the result is an empty vector.
    if (vorbis_encode_init_vbr(&info, channels, long(rate), 0.4f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // Every page of this logical stream carries this one serial number.
    ogg_stream_init(&stream, 20240601);

    auto writePage = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    // The three Vorbis header packets go in before any audio. Flushing them puts them on their own
    // pages, so the audio starts on a fresh page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage(page);

    // Passes every finished block through analysis and the bitrate manager. It writes a page only
    // when pageout has a full one, because pageout, unlike flush, holds back a partly filled page.
    auto drain = [&]() {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    writePage(page);
            }
        }
    };
    uint32_t done = 0;
    while (done < frames) {
        // Feeds at most 1024 frames at a time, so 2500 frames go in as 1024, 1024 and 452.
        const uint32_t count = std::min<uint32_t>(1024, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, int(count));
        for (uint32_t i = 0; i < count; ++i) {
            // Time comes from the absolute frame index, so the sine carries on without a jump from
            // one chunk to the next.
            const double t = double(done + i) / rate;
            const auto v = float(amplitude * std::sin(2.0 * std::numbers::pi * hertz * t));
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = v;
        }
        vorbis_analysis_wrote(&dsp, int(count));
        drain();
        done += count;
    }
    // Writing zero frames marks the end of the stream. The last drain then releases the final
    // packets, and the flush writes the closing page.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage(page);

    // Clears in the reverse order of the inits.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

void setLastGranule(tBytes& ogg, int64_t granule)
{
    size_t at = ogg.size();
    // Searches backwards for the last "OggS" capture pattern, starting 4 bytes before the end so
    // the compare stays in bounds. A stream without the pattern is left as it is.
    for (size_t i = ogg.size() >= 4 ? ogg.size() - 4 : 0; i-- > 0;) {
        if (std::memcmp(&ogg[i], "OggS", 4) == 0) {
            at = i;
            break;
        }
    }
    if (at == ogg.size())
        return;
    // The granule position is stored at byte 6 of the page header as 8 little-endian bytes; -1
    // becomes eight 0xFF bytes.
    for (int i = 0; i < 8; ++i)
        ogg[at + 6 + i] = uint8_t(uint64_t(granule) >> (8 * i));
    // Byte 26 holds the segment count and the lacing values follow from byte 27. The body length
    // is their sum: lacing values 255 and 40 give a 295-byte body.
    const int segments = ogg[at + 26];
    long bodyLength = 0;
    for (int i = 0; i < segments; ++i)
        bodyLength += ogg[at + 27 + i];
    ogg_page page;
    page.header = &ogg[at];
    page.header_len = 27 + segments;
    page.body = &ogg[at + 27 + segments];
    page.body_len = bodyLength;
    // page points into ogg, so the CRC is recomputed over the edited header and body and stored in
    // place; without it the page fails its checksum.
    ogg_page_checksum_set(&page);
}

cMemorySoundFiles::cMemorySoundFiles()
{
    // The map is static, so clearing it here starts each fixture with no files left from an
    // earlier one.
    s_files.clear();
    Engine::setSoundFileReader(&cMemorySoundFiles::read);
}

cMemorySoundFiles::~cMemorySoundFiles()
{
    Engine::setSoundFileReader(nullptr);
    s_files.clear();
}

// On a hit, copies the stored bytes into bytes. An unknown name returns false and leaves bytes
// untouched.
bool cMemorySoundFiles::read(const std::string& name, std::vector<uint8_t>& bytes)
{
    auto found = s_files.find(name);
    if (found == s_files.end())
        return false;
    bytes = found->second;
    return true;
}

} // namespace zdtest
