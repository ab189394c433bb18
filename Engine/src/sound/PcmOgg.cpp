// The Ogg Vorbis decoder over a block of bytes in memory. The announced length
// of a stream is only a claim: sizes are computed in 64 bits and bounded, the
// block grows as samples really arrive, and a stream that ends early ends the
// decode with what it gave (a stream that gave nothing fails). The music's
// stream (OggStream.h) reads through the same memory callbacks.
#include "sound/PcmData.h"

#include "sound/OggStream.h"

#include "Platform.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

namespace
{

// Position stays within 0..size: the seek callback clamps or refuses moves, and a read advances
// only by bytes it copied.
struct sMemoryStream {
    const uint8_t* data;
    size_t size;
    size_t position;
};

// Copies whole items only, as fread does: with 10 bytes left and itemSize 4, it hands out 2 items
// (8 bytes) and the last 2 bytes are never read.
size_t readCallback(void* destination, size_t itemSize, size_t itemCount, void* source)
{
    auto* stream = static_cast<sMemoryStream*>(source);
    if (itemSize == 0 || itemCount == 0)
        return 0;
    const size_t left = stream->size - stream->position;
    const size_t items = std::min(itemCount, left / itemSize);
    if (items == 0)
        return 0;
    std::memcpy(destination, stream->data + stream->position, items * itemSize);
    stream->position += items * itemSize;
    return items;
}

// Comparing offset with size - base instead of adding them avoids overflow; e.g. size 100,
// SEEK_CUR at 40, offset 70: 70 > 60, so the position goes to 100 and the seek fails.
int seekCallback(void* source, ogg_int64_t offset, int whence)
{
    auto* stream = static_cast<sMemoryStream*>(source);
    ogg_int64_t base;
    switch (whence) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = static_cast<ogg_int64_t>(stream->position);
        break;
    case SEEK_END:
        base = static_cast<ogg_int64_t>(stream->size);
        break;
    default:
        return -1;
    }
    const auto size = static_cast<ogg_int64_t>(stream->size);
    if (offset < -base)
        return -1;
    if (offset > size - base) {
        stream->position = stream->size;
        return -1;
    }
    stream->position = static_cast<size_t>(base + offset);
    return 0;
}

long tellCallback(void* source)
{
    return static_cast<long>(static_cast<sMemoryStream*>(source)->position);
}

bool refuse(const std::string& why)
{
    debugPrintString("(WW) Ogg Vorbis sound refused: " + why);
    return false;
}

// Bytes asked of the decoder per call; it hands out at most one packet anyway.
constexpr int kReadChunk = 16384;
constexpr size_t kFirstCapacity = 256u << 10;

} // namespace

bool sPcmData::decodeOggVorbis(std::span<const uint8_t> bytes)
{
    free();
    sMemoryStream stream{bytes.data(), bytes.size(), 0};
    // No close callback is given, so ov_clear leaves the caller's bytes alone.
    const ov_callbacks callbacks{&readCallback, &seekCallback, nullptr, &tellCallback};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) < 0)
        return false;
    // Runs ov_clear on every return once the open has succeeded, including each refusal below.
    struct sCloser {
        OggVorbis_File* file;
        ~sCloser() { ov_clear(file); }
    } closer{&file};

    const vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr)
        return refuse("no stream information");
    if (info->channels != 1 && info->channels != 2)
        return refuse(std::to_string(info->channels) + " channels");
    if (info->rate <= 0)
        return refuse("a sample rate of " + std::to_string(info->rate));
    const int channels = info->channels;
    const long rate = info->rate;

    const ogg_int64_t samples = ov_pcm_total(&file, -1);
    if (samples <= 0)
        return refuse("no samples announced");
    // Samples are 16 bits per channel, so a frame is 2 bytes (mono) or 4 (stereo).
    const ogg_int64_t frameBytes = int64_t(channels) * 2;
    // Dividing the bound instead of multiplying samples keeps the size check itself from
    // overflowing.
    if (samples > ogg_int64_t(kMaxPcmBytes) / frameBytes)
        return refuse("the stream is too long");
    const auto announced = static_cast<size_t>(samples * frameBytes);

    if (ov_pcm_seek(&file, 0) != 0)
        return refuse("the stream cannot be rewound");

    // The block starts at no more than 256 KiB and doubles up to the announced size, so a false
    // claim costs memory only as samples arrive; e.g. 1 MiB announced grows 256 KiB, 512 KiB, 1
    // MiB.
    size_t capacity = std::min(announced, kFirstCapacity);
    auto* block = static_cast<uint8_t*>(std::malloc(capacity));
    if (block == nullptr)
        return refuse("out of memory");
    size_t produced = 0;
    while (produced < announced) {
        if (produced == capacity) {
            size_t grown = std::min(announced, capacity * 2);
            auto* bigger = static_cast<uint8_t*>(std::realloc(block, grown));
            if (bigger == nullptr) {
                std::free(block);
                return refuse("out of memory");
            }
            block = bigger;
            capacity = grown;
        }
        // At most 16384 bytes and never past the block's free room, so the value fits an int.
        const int want = static_cast<int>(std::min<size_t>(capacity - produced, kReadChunk));
        int link = 0;
        // Asks for little-endian (0), 2-byte (2), signed (1) samples; link receives the chain link
        // the samples came from.
        const long got =
            ov_read(&file, reinterpret_cast<char*>(block + produced), want, 0, 2, 1, &link);
        if (got < 0) {
            std::free(block);
            return refuse("damaged stream");
        }
        // The stream ended before its announced length: the decode keeps what it has.
        if (got == 0)
            break;
        // A chained stream may switch format; samples of another format
        // cannot share this block, so the sound ends there.
        const vorbis_info* linkInfo = ov_info(&file, link);
        if (linkInfo == nullptr || linkInfo->channels != channels || linkInfo->rate != rate)
            break;
        produced += static_cast<size_t>(got);
    }
    // Drops a partial frame at the end; e.g. stereo with 10002 bytes keeps 10000.
    produced -= produced % static_cast<size_t>(frameBytes);
    if (produced == 0) {
        std::free(block);
        return refuse("no samples decoded");
    }
    m_data = block;
    m_byteSize = static_cast<uint32_t>(produced);
    m_channels = static_cast<uint32_t>(channels);
    m_sampleRate = static_cast<uint32_t>(rate);
    m_bitsPerSample = 16;
    return true;
}

// The memory stream points into bytes, so both live in one heap object; moving the unique_ptr
// leaves that pointer valid.
struct cOggStream::sState {
    std::vector<uint8_t> bytes;
    sMemoryStream stream{nullptr, 0, 0};
    OggVorbis_File file;
};

cOggStream::cOggStream() = default;

cOggStream::~cOggStream()
{
    close();
}

void cOggStream::close()
{
    if (m_state)
        ov_clear(&m_state->file);
    m_state.reset();
}

bool cOggStream::isOpen() const
{
    return m_state != nullptr;
}

bool cOggStream::open(std::vector<uint8_t> bytes)
{
    close();
    // The state joins m_state only after every check, so a failed open leaves the stream closed
    // (close ran first).
    auto state = std::make_unique<sState>();
    state->bytes = std::move(bytes);
    // Set after the move into the state, so the pointer refers to the vector's final buffer.
    state->stream = sMemoryStream{state->bytes.data(), state->bytes.size(), 0};
    const ov_callbacks callbacks{&readCallback, &seekCallback, nullptr, &tellCallback};
    if (ov_open_callbacks(&state->stream, &state->file, nullptr, 0, callbacks) < 0)
        return false;
    const vorbis_info* info = ov_info(&state->file, -1);
    std::string problem;
    if (info == nullptr)
        problem = "no stream information";
    else if (info->channels != 1 && info->channels != 2)
        problem = std::to_string(info->channels) + " channels";
    else if (info->rate <= 0)
        problem = "a sample rate of " + std::to_string(info->rate);
    if (!problem.empty()) {
        // Clears the decoder before the state is dropped; channels and rate keep their previous
        // values.
        ov_clear(&state->file);
        return refuse(problem);
    }
    m_channels = uint32_t(info->channels);
    m_sampleRate = uint32_t(info->rate);
    m_state = std::move(state);
    return true;
}

size_t cOggStream::read(uint8_t* out, size_t capacity)
{
    m_ended = false;
    if (!m_state)
        return 0;
    OggVorbis_File* file = &m_state->file;
    // Rounds the room down to whole frames; stereo with 10001 bytes uses 10000.
    capacity -= capacity % (size_t(m_channels) * 2);
    size_t produced = 0;
    bool rewound = false;
    while (produced < capacity) {
        int link = 0;
        const int want = static_cast<int>(std::min<size_t>(capacity - produced, kReadChunk));
        const long got =
            ov_read(file, reinterpret_cast<char*>(out + produced), want, 0, 2, 1, &link);
        // Samples count only when they come from a link with the opening format; an end, an error
        // or a format change falls through to the rewind.
        const vorbis_info* linkInfo = got > 0 ? ov_info(file, link) : nullptr;
        if (linkInfo != nullptr && uint32_t(linkInfo->channels) == m_channels &&
            uint32_t(linkInfo->rate) == m_sampleRate) {
            produced += static_cast<size_t>(got);
            continue;
        }
        // The end of the piece: the next samples are its first ones again.
        if (ov_raw_seek(file, 0) != 0 || (produced == 0 && rewound)) {
            close();
            return produced;
        }
        // A short read tells the caller the piece ended; the next read begins with its first
        // samples.
        if (produced > 0) {
            m_ended = true;
            return produced;
        }
        // Nothing decoded yet: the loop goes on after the rewind, so a read that starts at the
        // very end returns the piece's opening samples.
        rewound = true;
    }
    return produced;
}

} // namespace Engine
