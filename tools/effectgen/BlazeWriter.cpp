/*
 * Turns an effect description into a versioned binary file: a magic number and version, the
 * pictures, then the emitters with their nested layers and sub-emitters, then zero padding. Every
 * value goes through cOut as little-endian dwords, floats, bytes or length-prefixed text, and each
 * writer checks the file version to decide which fields exist, so the order of calls in
 * writeLayer, writeEmitter and writePicture is the file layout. Pictures are drawn from a kind
 * name into blue-green-red-alpha pixels and wrapped as TGA images, except in a 0x28000 file when
 * they name a shared bitmaps file, in which case layers using them get rescaled size lists.
 */
#include "BlazeWriter.h"

#include "PictureShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace effectgen
{

namespace
{

// Collects the file's bytes; callers read m_bytes directly when done.
class cOut
{
  public:
    void dword(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(uint8_t(value >> (8 * i)));
    }
    // The float's bit pattern is copied into a dword and written like any other dword.
    void real(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        dword(bits);
    }
    void byte(uint8_t value) { m_bytes.push_back(value); }
    // The length prefix grows with the text: under 255 one byte; up to 65533 a 0xFF marker and 16
    // bits, so 300 gives FF 2C 01; longer texts three 0xFF bytes and 32 bits.
    void text(const std::string& value)
    {
        const size_t n = value.size();
        if (n < 255) {
            byte(uint8_t(n));
        } else if (n < 65534) {
            byte(0xFF);
            byte(uint8_t(n));
            byte(uint8_t(n >> 8));
        } else {
            byte(0xFF);
            byte(0xFF);
            byte(0xFF);
            dword(uint32_t(n));
        }
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
    }
    void bytes(const std::vector<uint8_t>& block)
    {
        m_bytes.insert(m_bytes.end(), block.begin(), block.end());
    }
    // factor scales values but not times. Every key is followed by five zero floats, and the list
    // ends with a smooth flag.
    void keys(const sKeyList& list, float fallback, float factor = 1.0f)
    {
        // An empty list is written as a single key at time 0 holding the scaled fallback, with the
        // smooth flag clear.
        if (list.keys.empty()) {
            dword(1);
            real(0.0f);
            real(fallback * factor);
            for (int i = 0; i < 5; ++i)
                real(0.0f);
            dword(0);
            return;
        }
        dword(uint32_t(list.keys.size()));
        for (const sKey& key : list.keys) {
            real(key.time);
            real(key.value * factor);
            for (int i = 0; i < 5; ++i)
                real(0.0f);
        }
        dword(list.smooth ? 1 : 0);
    }
    std::vector<uint8_t> m_bytes;
};

// What every record of one file is written with.
struct sFileContext {
    // A reference, so the context must not outlive the effect it was built from.
    const sEffect& effect;
    uint32_t version;
};

// Declared ahead because layers hold sub-emitters and emitters hold layers, so the two writers
// recurse into each other.
void writeEmitter(cOut& out, const sEmitter& emitter, const sFileContext& file);

void writeLayer(cOut& out, const sLayer& layer, const sFileContext& file)
{
    const uint32_t version = file.version;
    // Only lists kLayerSize and kLayerHeight are scaled, by the factors found for the layer's
    // picture.
    const sSizeFactors factors = layerSizeFactors(file.effect, layer, version);
    auto list = [&](int index) {
        const float factor = index == kLayerSize     ? factors.width
                             : index == kLayerHeight ? factors.height
                                                     : 1.0f;
        out.keys(layer.lists[size_t(index)], kLayerListDefaults[size_t(index)], factor);
    };
    // A presence flag comes first, and the picture index follows only when the layer has one; a
    // negative index means none.
    out.dword(layer.picture >= 0 ? 1 : 0);
    if (layer.picture >= 0)
        out.dword(uint32_t(layer.picture));
    out.text(layer.name);
    out.dword(layer.additive ? 1 : 0);
    out.dword(uint32_t(layer.rotationMode));
    out.dword(uint32_t(layer.angle));
    out.dword(layer.flipU ? 1 : 0);
    out.dword(layer.flipV ? 1 : 0);
    // Bit 0x08 is never set here, and bit 0x20 is inverted: it is set when the layer's size is not
    // uniform.
    uint32_t flags = 0;
    flags |= layer.burst ? 0x01 : 0;
    flags |= layer.immortal ? 0x02 : 0;
    flags |= layer.randomSpinSign ? 0x04 : 0;
    flags |= layer.randomOrbitSign ? 0x10 : 0;
    flags |= layer.uniformSize ? 0 : 0x20;
    out.dword(flags);
    out.dword(uint32_t(layer.gradient.size()));
    for (const sColorKey& key : layer.gradient) {
        out.real(key.time);
        out.real(key.r);
        out.real(key.g);
        out.real(key.b);
        out.real(key.a);
    }
    out.dword(uint32_t(layer.gradientRepeat));
    out.dword(layer.gradientRandom ? 1 : 0);
    // List indices stay fixed across versions and whole groups are left out of older files: 16 to
    // 18 appear only from 0x26000 and 26 only from 0x27000.
    for (int i = 0; i <= 15; ++i)
        list(i);
    if (version >= 0x26000) {
        for (int i = 16; i <= 18; ++i)
            list(i);
    }
    for (int i = 19; i <= 25; ++i)
        list(i);
    if (version >= 0x27000)
        list(26);
    out.real(layer.follow);
    out.dword(layer.newestFirst ? 1 : 0);
    for (int i = 27; i <= 29; ++i)
        list(i);
    out.dword(uint32_t(layer.subEmitters.size()));
    for (const auto& sub : layer.subEmitters)
        writeEmitter(out, *sub, file);
    out.dword(uint32_t(layer.orientation));
    // No count is written, so the reader must expect exactly as many angles as localAngles holds.
    for (float angle : layer.localAngles)
        out.real(angle);
    for (int i = 30; i <= 38; ++i)
        list(i);
    out.dword(uint32_t(layer.meshes.size()));
    for (const sMeshReference& mesh : layer.meshes) {
        out.dword(uint32_t(mesh.id));
        out.dword(uint32_t(mesh.weight));
        out.real(mesh.scale);
        out.dword(mesh.randomAxis ? 1 : 0);
    }
    out.dword(layer.sourceAlpha ? 1 : 0);
    out.dword(uint32_t(layer.burstCount));
    for (int i = 39; i <= 41; ++i)
        list(i);
    out.real(layer.hotX);
    out.real(layer.hotY);
}

void writeEmitter(cOut& out, const sEmitter& emitter, const sFileContext& file)
{
    const uint32_t version = file.version;
    auto list = [&](int index, float factor = 1.0f) {
        out.keys(emitter.lists[size_t(index)], kEmitterListDefaults[size_t(index)], factor);
    };
    for (int i = 0; i <= 11; ++i)
        list(i);
    // Older files store the shape width halved (the reader doubles it) and
    // no height.
    list(12, version >= 0x25000 ? 1.0f : 0.5f);
    if (version >= 0x25000)
        list(13);
    list(14);
    list(15);
    out.real(emitter.velocityX);
    out.real(emitter.velocityY);
    list(16);
    out.dword(uint32_t(emitter.layers.size()));
    for (const auto& layer : emitter.layers)
        writeLayer(out, *layer, file);
    out.text(emitter.name);
    for (float channel : emitter.color)
        out.real(channel);
    out.dword(emitter.regular ? 1 : 0);
    out.dword(uint32_t(emitter.points));
    if (version >= 0x25000)
        out.dword(uint32_t(emitter.rows));
    out.dword(emitter.twoWayA ? 1 : 0);
    out.dword(emitter.twoWayB ? 1 : 0);
    out.dword(uint32_t(emitter.shape));
    out.dword(emitter.is3D ? 1 : 0);
    for (int i = 17; i <= 19; ++i)
        list(i);
    out.dword(uint32_t(emitter.spawnTime));
    out.real(emitter.storedValue);
}

void writePicture(cOut& out, const sPicture& picture, uint32_t version)
{
    // Decided once per picture; it picks both the header fields and whether frame images follow.
    const bool shared = isSharedPicture(picture, version);
    // A negative frame count is written as 0.
    const int frames = std::max(picture.frames, 0);
    // Before 0x28000 the frame count leads the record; from 0x28000 it follows the name and id,
    // after a shared flag, and a shared picture writes its atlas path in place of the count.
    if (version < 0x28000)
        out.dword(uint32_t(frames));
    out.text(picture.name);
    out.dword(uint32_t(picture.id));
    if (version >= 0x28000) {
        out.dword(shared ? 1 : 0);
        if (shared)
            out.text(picture.atlas);
        else
            out.dword(uint32_t(frames));
    }
    if (!shared) {
        // Each embedded frame is its byte length, the TGA bytes, then the picture's logical width
        // and height, repeated for every frame.
        for (int frame = 0; frame < frames; ++frame) {
            const std::vector<uint8_t> image = drawPicture(picture, frame);
            out.dword(uint32_t(image.size()));
            out.bytes(image);
            out.real(picture.width);
            out.real(picture.height);
        }
    }
    out.dword(uint32_t(picture.loops));
    out.real(picture.speed);
    out.byte(picture.reverse ? 1 : 0);
    out.byte(picture.pingPong ? 1 : 0);
    // The random-start byte exists only from 0x25000.
    if (version >= 0x25000)
        out.byte(picture.randomStart ? 1 : 0);
}

// Coverage of a picture kind at (x, y) in [-1, 1] for frame phase p.
float coverage(const std::string& kind, float x, float y, float phase)
{
    // x and y are pixel centres in [-1, 1], so r is 0 at the middle and 1 at the middle of each
    // edge.
    const float r = std::sqrt(x * x + y * y);
    // soft is 1 at least 0.15 inside the edge and falls to 0 at it; edge 0.85 with value 0.8 gives
    // 0.33.
    auto soft = [](float edge, float value) {
        return std::clamp((edge - value) / 0.15f, 0.0f, 1.0f);
    };
    if (kind == "dot")
        return std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), 1.5f);
    if (kind == "ring")
        return std::clamp(1.0f - std::fabs(r - 0.7f) / 0.2f, 0.0f, 1.0f);
    if (kind == "spark") {
        // The spark is a horizontal streak, zero once |y| reaches 0.25 or |x| reaches 1.
        const float across = std::fabs(y) / 0.25f;
        return std::clamp(1.0f - std::fabs(x), 0.0f, 1.0f) * std::clamp(1.0f - across, 0.0f, 1.0f);
    }
    if (kind == "star") {
        const float a = std::atan2(y, x) + phase;
        // |cos(2.5a)| peaks five times per turn, giving five points whose edge runs from 0.45 to
        // 0.95; adding the phase rotates the star from frame to frame.
        const float edge = 0.45f + 0.5f * std::pow(std::fabs(std::cos(2.5f * a)), 3.0f);
        return soft(edge, r) * (1.0f - 0.3f * r);
    }
    if (kind == "square")
        return soft(0.85f, std::max(std::fabs(x), std::fabs(y)));
    if (kind == "coin") {
        // The coin is squeezed horizontally by |cos(phase)|, never below 0.2, so frames show it
        // turning; outside 0.75 the rim is dimmed to 0.7.
        const float squeeze = std::max(0.2f, std::fabs(std::cos(phase)));
        const float rr = std::sqrt(x * x / (squeeze * squeeze) + y * y);
        const float rim = rr > 0.75f ? 0.7f : 1.0f;
        return soft(0.95f, rr) * rim;
    }
    if (kind == "smoke") {
        // Five lobes wobble the smoke's edge, and the phase moves them between frames.
        const float wobble = 0.1f * std::sin(5.0f * std::atan2(y, x) + phase * 3.0f);
        return 0.8f * std::pow(std::clamp(1.0f - r + wobble, 0.0f, 1.0f), 2.0f);
    }
    // Any other kind is handled by shapeCoverage.
    return shapeCoverage(kind, x, y, phase);
}

} // namespace

bool isSharedPicture(const sPicture& picture, uint32_t version)
{
    // Older versions embed the pictures even when an atlas is named.
    return !picture.atlas.empty() && version >= 0x28000;
}

sSizeFactors layerSizeFactors(const sEffect& effect, const sLayer& layer, uint32_t version)
{
    const auto found =
        std::find_if(effect.pictures.begin(), effect.pictures.end(),
                     [&](const sPicture& picture) { return picture.id == layer.picture; });
    // Default factors are returned for a layer with no picture, a picture id that is not in the
    // effect, or an embedded picture.
    if (layer.picture < 0 || found == effect.pictures.end() || !isSharedPicture(*found, version))
        return {};
    // The check runs before any factor is worked out, so a uniform-size layer never gets unequal
    // width and height factors.
    if (layer.uniformSize && found->width != found->height)
        throw std::runtime_error("layer '" + layer.name + "': the picture '" + found->name +
                                 "' comes from a shared bitmaps file, whose frames are square, "
                                 "so its width and height must be equal");
    // Each factor is the picture's logical width or height divided by kSharedFrameSide.
    return {found->width / kSharedFrameSide, found->height / kSharedFrameSide};
}

int picturePixelSize(const sPicture& picture)
{
    // Picture sizes outside 1 to 512 pixels are clamped into that range.
    return std::clamp(picture.pixels, 1, 512);
}

std::vector<uint8_t> drawPicturePixels(const sPicture& picture, int frame)
{
    const int n = picturePixelSize(picture);
    // One full turn of phase spreads over all frames, so with 8 frames frame 2 has phase pi/2; a
    // single frame has phase 0.
    const float phase = picture.frames > 1 ? 6.2831853f * float(frame) / float(picture.frames) : 0;
    std::vector<uint8_t> pixels;
    pixels.reserve(size_t(n) * n * 4);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            // Column 0 of a 4-pixel picture maps to -0.75 and column 3 to 0.75.
            const float x = (float(column) + 0.5f) / float(n) * 2.0f - 1.0f;
            const float y = (float(row) + 0.5f) / float(n) * 2.0f - 1.0f;
            const float c = coverage(picture.kind, x, y, phase);
            // Bright centres fade to the picture's colour towards the edge.
            const float white = std::clamp(c * c, 0.0f, 1.0f) * 0.6f;
            // Channels go from index 2 down to 0, giving the blue, green, red order of the frames,
            // with alpha after them.
            for (int channel = 2; channel >= 0; --channel) {
                const float base = float(picture.color[size_t(channel)]);
                pixels.push_back(uint8_t(std::clamp(base + (255.0f - base) * white, 0.0f, 255.0f)));
            }
            // Adding 0.5 before truncating rounds coverage to the nearest byte.
            pixels.push_back(uint8_t(std::clamp(c * 255.0f + 0.5f, 0.0f, 255.0f)));
        }
    }
    return pixels;
}

std::vector<uint8_t> drawPicture(const sPicture& picture, int frame)
{
    const int n = picturePixelSize(picture);
    const std::vector<uint8_t> pixels = drawPicturePixels(picture, frame);
    // An 18-byte TGA header: image type 10 (run-length truecolour) or 2 (uncompressed), width and
    // height little-endian in bytes 12 to 15, 32 bits per pixel, and a descriptor of 8 alpha bits
    // with the origin at the top left.
    const uint8_t header[18] = {0,
                                0,
                                uint8_t(picture.rle ? 10 : 2),
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                uint8_t(n),
                                uint8_t(n >> 8),
                                uint8_t(n),
                                uint8_t(n >> 8),
                                32,
                                0x28};
    std::vector<uint8_t> tga;
    tga.reserve(sizeof header + pixels.size() + pixels.size() / 4);
    tga.assign(header, header + sizeof header);
    if (!picture.rle) {
        tga.insert(tga.end(), pixels.begin(), pixels.end());
        return tga;
    }
    // Run-length packets over the whole picture (they may cross rows).
    const size_t count = size_t(n) * n;
    size_t i = 0;
    auto same = [&](size_t a, size_t b) {
        return std::memcmp(&pixels[a * 4], &pixels[b * 4], 4) == 0;
    };
    while (i < count) {
        size_t run = 1;
        // A run stops at 128 pixels, the most one packet can count.
        while (i + run < count && run < 128 && same(i, i + run))
            ++run;
        if (run >= 2) {
            // A run packet is 0x80 | (count - 1) followed by one pixel.
            tga.push_back(uint8_t(0x80 | (run - 1)));
            tga.insert(tga.end(), pixels.data() + i * 4, pixels.data() + i * 4 + 4);
            i += run;
            continue;
        }
        size_t raw = 1;
        // A raw packet grows until the next two pixels match and could start a run, again up to
        // 128; pixels A B C C give a raw packet A B, then a run of two C.
        while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1)))
            ++raw;
        tga.push_back(uint8_t(raw - 1));
        tga.insert(tga.end(), pixels.data() + i * 4, pixels.data() + (i + raw) * 4);
        i += raw;
    }
    return tga;
}

std::vector<uint8_t> writeBlaze(const sEffect& effect, uint32_t version)
{
    // Versions outside 0x24000 to 0x28000 are refused before anything is written.
    if (version < 0x24000 || version > 0x28000)
        throw std::runtime_error("file versions run from 0x24000 to 0x28000");
    cOut out;
    // The magic number, then the version and four reserved zero dwords.
    out.dword(0x5A414C42);
    out.dword(version);
    for (int i = 0; i < 4; ++i)
        out.dword(0);
    out.dword(uint32_t(effect.pictures.size()));
    for (const sPicture& picture : effect.pictures)
        writePicture(out, picture, version);
    out.dword(uint32_t(effect.emitters.size()));
    // Built once so every emitter and layer record is written with the same effect and version.
    const sFileContext file{effect, version};
    for (const auto& emitter : effect.emitters)
        writeEmitter(out, *emitter, file);
    // Thirteen zero dwords close the file.
    for (int i = 0; i < 13; ++i)
        out.dword(0);
    return out.m_bytes;
}

} // namespace effectgen
