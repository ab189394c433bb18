// The sound manager's per-frame update with a full pool of playing sources on
// the fake audio device of the sound tests, and the whole-file Ogg Vorbis
// decode of the game's generated menu music by our decoder and by
// libvorbisfile's own read loop over the same bytes.
#include <benchmark/benchmark.h>

#include "sound/PcmData.h"
#include "sound/SoundFiles.h"
#include "sound/SoundManager.h"
#include "sound/SoundResource.h"
#include "support/sound/FakeAudioDevice.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{

// A second of 16-bit mono silence as a WAVE file; the fake device never plays it.
bool readShortWave(const std::string& /*name*/, std::vector<uint8_t>& bytes)
{
    // One second of 16-bit mono at 44,100 Hz is 44,100 samples of 2 bytes, so the sample data is
    // 88,200 bytes.
    const uint32_t rate = 44100, dataSize = rate * 2;
    bytes.clear();
    // Writes `value` as `size` little-endian bytes, low byte first; for example, 16 with size 4
    // becomes 10 00 00 00.
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    };
    auto tag = [&bytes](const char* text) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(text[i]));
    };
    tag("RIFF");
    // The RIFF size counts everything after this field. That is 36 header bytes ("WAVE", the
    // 8-byte fmt header, its 16-byte body and the 8-byte data header) plus the samples.
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    // Format 1 (PCM), then 1 channel; after the rate come the byte rate (rate × 2), the block
    // alignment of 2 bytes and 16 bits per sample.
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataSize, 4);
    // The appended bytes are zero, which in 16-bit PCM is silence.
    bytes.resize(bytes.size() + dataSize);
    return true;
}

// The generated music beside the benchmark program (build/bench/..), read whole.
std::vector<uint8_t> generatedMusic()
{
    std::error_code error;
    // The program's own path comes from Linux's /proc link. If that fails, the empty result makes
    // both decode benchmarks skip.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    std::ifstream in(program.parent_path().parent_path() / "data" / "music" / "menu.ogg",
                     std::ios::binary);
    // A file that does not open also yields an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A read cursor over bytes owned elsewhere. The read clamp and the seek checks keep `position`
// within 0..size.
struct sMemory {
    const uint8_t* data;
    size_t size;
    size_t position;
};

size_t readMemory(void* out, size_t itemSize, size_t count, void* source)
{
    auto* memory = static_cast<sMemory*>(source);
    // Only whole items that remain are copied, as fread does; a size of zero gives zero and avoids
    // dividing by it. For example, with size 10, position 7, itemSize 2 and count 5, the result is
    // min(5, 1) = 1 item of 2 bytes. A short count tells vorbisfile the end has come.
    const size_t items =
        itemSize == 0 ? 0 : std::min(count, (memory->size - memory->position) / itemSize);
    std::memcpy(out, memory->data + memory->position, items * itemSize);
    memory->position += items * itemSize;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* memory = static_cast<sMemory*>(source);
    const auto base = whence == SEEK_SET   ? 0
                      : whence == SEEK_CUR ? ogg_int64_t(memory->position)
                                           : ogg_int64_t(memory->size);
    // A seek before the start or past the end fails with -1 and leaves the position as it was.
    if (base + offset < 0 || base + offset > ogg_int64_t(memory->size))
        return -1;
    memory->position = size_t(base + offset);
    return 0;
}

long tellMemory(void* source)
{
    return long(static_cast<sMemory*>(source)->position);
}

} // namespace

static void BM_SoundManagerUpdate24Playing(benchmark::State& state)
{
    zdtest::cUseFakeAudio audio;
    // Sound resources then read the synthesized wave. The inner block destroys the manager before
    // the reader is reset below.
    Engine::setSoundFileReader(&readShortWave);
    {
        Engine::cSoundManager sound;
        Engine::cSoundResource resource("short.wav");
        std::vector<Engine::sSoundHandle*> handles;
        for (int i = 0; i < 24; ++i)
            handles.push_back(sound.createAndPlay(&resource, true, true));
        int playing = 0;
        for (Engine::sSoundHandle* handle : handles)
            playing += sound.isPlaying(handle) ? 1 : 0;
        // After SkipWithError the timing loop runs no iterations, but the handles are still
        // stopped and freed.
        if (playing != 24)
            state.SkipWithError("the pool did not hold 24 playing sounds");
        for (auto _ : state)
            sound.update();
        // The handles belong to the benchmark: each is stopped before it is deleted.
        for (Engine::sSoundHandle* handle : handles) {
            sound.stopSound(handle);
            delete handle;
        }
    }
    Engine::setSoundFileReader(nullptr);
}
BENCHMARK(BM_SoundManagerUpdate24Playing);

static void BM_OggDecodeOurs(benchmark::State& state)
{
    const std::vector<uint8_t> music = generatedMusic();
    if (music.empty()) {
        state.SkipWithError("no generated music (build the content tools)");
        return;
    }
    uint64_t decoded = 0;
    for (auto _ : state) {
        Engine::sPcmData pcm;
        if (!pcm.decodeOggVorbis(music)) {
            state.SkipWithError("the music did not decode");
            return;
        }
        // The decoded bytes of all iterations give the bytes-per-second rate.
        decoded += pcm.m_byteSize;
    }
    state.SetBytesProcessed(int64_t(decoded));
}
BENCHMARK(BM_OggDecodeOurs)->Unit(benchmark::kMillisecond);

// libvorbisfile's own decode loop: open, read until the end into a block of
// the announced size, close.
static void BM_OggDecodeVorbisfile(benchmark::State& state)
{
    const std::vector<uint8_t> music = generatedMusic();
    if (music.empty()) {
        state.SkipWithError("no generated music (build the content tools)");
        return;
    }
    // The close callback is null because the bytes belong to `music`, which outlives the decoder.
    const ov_callbacks callbacks{&readMemory, &seekMemory, nullptr, &tellMemory};
    uint64_t decoded = 0;
    for (auto _ : state) {
        // A fresh cursor at 0 for each iteration, so every decode reads from the start.
        sMemory memory{music.data(), music.size(), 0};
        OggVorbis_File file;
        if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) < 0) {
            state.SkipWithError("the music did not open");
            return;
        }
        // Samples per channel × channels × 2 bytes; for example, 10 s of stereo at 44,100 Hz is
        // 441,000 × 2 × 2 = 1,764,000 bytes.
        const size_t size =
            size_t(ov_pcm_total(&file, -1)) * size_t(ov_info(&file, -1)->channels) * 2;
        std::vector<char> block(size);
        size_t produced = 0;
        int section = 0;
        while (produced < size) {
            const long got =
                ov_read(&file, block.data() + produced,
                        int(std::min<size_t>(size - produced, 4096)), 0, 2, 1, &section);
            if (got <= 0)
                break;
            produced += size_t(got);
        }
        ov_clear(&file);
        // Keeps the writes into the block from being optimized away.
        benchmark::DoNotOptimize(block.data());
        decoded += produced;
    }
    state.SetBytesProcessed(int64_t(decoded));
}
BENCHMARK(BM_OggDecodeVorbisfile)->Unit(benchmark::kMillisecond);
