// The RIFF/WAVE reader. Every size in the file is untrusted: chunk sizes are
// clamped to the bytes actually present, odd chunks are followed by their pad
// byte, and only plain PCM of 8 or 16 bits in one or two channels is taken.
// Anything else is reported and refused, so the sound stays silent instead of
// being played as noise under a wrong format.
#include "sound/PcmData.h"

#include "Platform.h"

#include <cstdlib>
#include <cstring>

namespace Engine
{

namespace
{

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The fmt chunk must stay below this size; larger ones are not WAVE headers
// any tool writes, and are refused rather than trusted.
constexpr uint32_t kMaxFmtChunk = 1024;
// PCM fmt fields end here; a shorter chunk lacks the bit depth.
constexpr uint32_t kMinFmtChunk = 16;
// Extensible headers carry the real format tag at this offset.
constexpr uint32_t kExtensibleSubFormat = 24;

uint16_t readU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool isTag(const uint8_t* p, const char* tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

bool refuse(const std::string& why)
{
    debugPrintString("(WW) WAVE sound refused: " + why);
    return false;
}

} // namespace

bool sPcmData::readWave(std::span<const uint8_t> bytes, const std::string& fileName)
{
    free();
    const uint8_t* file = bytes.data();
    const size_t size = bytes.size();
    if (size < 12 || !isTag(file, "RIFF") || !isTag(file + 8, "WAVE"))
        return false;

    bool haveFormat = false;
    uint16_t formatTag = 0;
    uint32_t channels = 0, sampleRate = 0, bits = 0;

    size_t pos = 12;
    while (size - pos >= 8) {
        const uint8_t* header = file + pos;
        const uint32_t declared = readU32(header + 4);
        pos += 8;
        const size_t present = size - pos;
        const size_t body = declared < present ? declared : present;
        const uint8_t* data = file + pos;

        if (isTag(header, "fmt ")) {
            if (declared >= kMaxFmtChunk)
                return refuse("the fmt chunk is too large");
            if (body < kMinFmtChunk)
                return refuse("the fmt chunk is too short");
            formatTag = readU16(data);
            channels = readU16(data + 2);
            sampleRate = readU32(data + 4);
            bits = readU16(data + 14);
            if (formatTag == kFormatExtensible && body >= kExtensibleSubFormat + 2)
                formatTag = readU16(data + kExtensibleSubFormat);
            haveFormat = true;
        } else if (isTag(header, "data")) {
            if (!haveFormat)
                return refuse("the data chunk comes before the fmt chunk");
            if (formatTag != kFormatPcm)
                return refuse("format tag " + std::to_string(formatTag) + " is not PCM");
            if (bits != 8 && bits != 16)
                return refuse(std::to_string(bits) + " bits per sample");
            if (channels != 1 && channels != 2)
                return refuse(std::to_string(channels) + " channels");
            if (sampleRate == 0)
                return refuse("a sample rate of 0");
            // A cut-off last frame would make the library refuse the whole block.
            const size_t frame = channels * bits / 8;
            size_t usable = body - body % frame;
            if (usable > kMaxPcmBytes)
                return refuse("the data chunk is too large");
            if (usable == 0)
                return refuse("no samples");
            if (declared > present)
                debugPrintString("(WW) WAVE file '" + fileName + "' is cut short: its data " +
                                 "chunk declares " + std::to_string(declared) +
                                 " bytes, the file holds " + std::to_string(present) +
                                 "; what is there is played.");
            m_data = static_cast<uint8_t*>(std::malloc(usable));
            if (m_data == nullptr)
                return refuse("out of memory");
            std::memcpy(m_data, data, usable);
            m_byteSize = static_cast<uint32_t>(usable);
            m_channels = channels;
            m_sampleRate = sampleRate;
            m_bitsPerSample = bits;
            return true;
        }
        // LIST and every other chunk before the samples carry nothing we use.
        pos += body;
        if ((declared & 1u) != 0 && pos < size)
            ++pos;
    }
    return refuse(haveFormat ? "no data chunk" : "no fmt chunk");
}

} // namespace Engine
