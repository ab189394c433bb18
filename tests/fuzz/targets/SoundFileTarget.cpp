// Fuzz target: a sound file, as the sound library reads it: WAVE when it
// reads as one, else Ogg Vorbis decoded whole; and the same bytes as the
// music stream, which decodes Ogg Vorbis a little at a time and loops. A
// decoded sound holds whole frames of 8 or 16 bits, one or two channels, no
// more than kMaxPcmBytes; a refused one holds nothing. The stream gives whole
// 16-bit frames and never more than it was asked for.
#include "fuzz/FuzzTarget.h"

#include "sound/OggStream.h"
#include "sound/PcmData.h"

#include <array>
#include <span>
#include <vector>

using namespace Engine;

namespace
{

void checkPcm(const sPcmData& pcm, bool decoded, const char* kind)
{
    const std::string what = kind;
    if (!decoded) {
        if (pcm.m_data != nullptr || pcm.m_byteSize != 0)
            fuzz::fail("a refused " + what + " keeps samples");
        return;
    }
    if ((pcm.m_bitsPerSample != 8 && pcm.m_bitsPerSample != 16) ||
        (pcm.m_channels != 1 && pcm.m_channels != 2) || pcm.m_sampleRate == 0)
        fuzz::fail("a " + what + " taken with a format the audio library cannot play");
    else if (pcm.m_byteSize % (pcm.m_bitsPerSample / 8 * pcm.m_channels) != 0)
        fuzz::fail("a " + what + " of a part of a frame");
    if (pcm.m_byteSize > kMaxPcmBytes || (pcm.m_byteSize != 0 && pcm.m_data == nullptr))
        fuzz::fail("a " + what + " whose samples do not match its size");
    // Every sample byte can be read.
    unsigned sum = 0;
    for (uint32_t i = 0; i < pcm.m_byteSize; i += 4096)
        sum += pcm.m_data[i];
    (void)sum;
}

void streamMusic(const uint8_t* data, size_t size)
{
    cOggStream stream;
    if (!stream.open(std::vector<uint8_t>(data, data + size))) {
        if (stream.isOpen())
            fuzz::fail("a refused music stream is open");
        return;
    }
    if ((stream.channels() != 1 && stream.channels() != 2) || stream.sampleRate() == 0)
        fuzz::fail("a music stream opened with a format the audio library cannot play");
    const size_t frame = size_t(stream.channels()) * 2;
    std::array<uint8_t, 4096 + 3> buffer{};
    // Past the end at least once: a short piece loops many times in here.
    for (int i = 0; i < 64; ++i) {
        const size_t capacity = i % 2 == 0 ? 4096 : 4096 + 3;
        const size_t got = stream.read(buffer.data(), capacity);
        if (got > capacity)
            fuzz::fail("the stream wrote past what it was asked for");
        if (frame != 0 && got % frame != 0)
            fuzz::fail("the stream gave a part of a frame");
        if (got == 0)
            break;
    }
    stream.close();
    if (stream.isOpen())
        fuzz::fail("a closed stream is open");
}

int fuzzSoundFile(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    {
        sPcmData pcm;
        checkPcm(pcm, pcm.readWave(bytes, "fuzz.wav"), "WAVE sound");
    }
    {
        sPcmData pcm;
        checkPcm(pcm, pcm.decodeOggVorbis(bytes), "Ogg Vorbis sound");
    }
    streamMusic(data, size);
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("sound_file", fuzzSoundFile)
