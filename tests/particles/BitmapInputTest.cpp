// The kit's picture input: TGA decoding and shared bitmaps files.
#include "particles/BitmapIO.h"
#include "particles/BitmapsFile.h"
#if defined(ZD_HAVE_EFFECTGEN)
#include "BitmapsWriter.h"
#endif
#include "particles/BlazeFile.h"
#include "particles/KitArchive.h"
#include "particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace BlazeParticles;

namespace
{

// Builds a TGA file in memory: an 18-byte header followed by body exactly as given. A nonzero
// mapLength also sets the colour-map-type byte to 1. The id length, the first map entry and the
// picture origin stay 0, so the body starts right after the header, with map entries first and
// then pixels.
std::vector<uint8_t> tga(uint8_t type, int width, int height, uint8_t depth, uint8_t descriptor,
                         const std::vector<uint8_t>& body, uint16_t mapLength = 0,
                         uint8_t mapEntry = 0)
{
    // Header bytes in TGA order are id length, map type, picture type, first map entry (2), map
    // length (2), map entry bits, x and y origin (2 each), width (2), height (2), pixel depth and
    // descriptor. Each 16-bit field goes in low byte first: uint8_t(v) keeps the low byte and v >>
    // 8 the high one, so a width of 300 is written as 44, 1.
    std::vector<uint8_t> bytes = {0,
                                  uint8_t(mapLength > 0 ? 1 : 0),
                                  type,
                                  0,
                                  0,
                                  uint8_t(mapLength),
                                  uint8_t(mapLength >> 8),
                                  mapEntry,
                                  0,
                                  0,
                                  0,
                                  0,
                                  uint8_t(width),
                                  uint8_t(width >> 8),
                                  uint8_t(height),
                                  uint8_t(height >> 8),
                                  depth,
                                  descriptor};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// A 2 x 2 24-bit picture as stored: rows A (bottom when stored bottom first)
// then B.
const std::vector<uint8_t> kRows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Decodes through CBitmapIO::Load, records a failure if it refuses, and returns the pixels. The
// expectations below show them as 4 bytes per pixel in stored channel order, with an alpha of 255
// added for 24-bit input.
std::vector<uint8_t> decode(const std::vector<uint8_t>& bytes)
{
    CBitmapIO image;
    EXPECT_TRUE(image.Load(bytes.data(), bytes.size(), 255));
    return image.GetPixels();
}

} // namespace

TEST(TgaInput, RowOrderAndMirroringFollowTheDescriptor)
{
    // Expected output pixels: each stored 3-byte pixel gains an alpha of 255. a0 and a1 are row
    // A's two pixels, and b0 and b1 are row B's.
    const std::vector<uint8_t> a0 = {1, 2, 3, 255}, a1 = {4, 5, 6, 255}, b0 = {7, 8, 9, 255},
                               b1 = {10, 11, 12, 255};
    auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> out;
        for (const auto& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    };
    // Descriptor 0x00 means the bottom row is stored first, so row A comes last in the output,
    // which runs top row first. Bit 0x20 marks top-first storage and keeps A first. 0x30 also sets
    // bit 0x10, right-to-left storage, which swaps the two pixels inside each row.
    EXPECT_EQ(decode(tga(2, 2, 2, 24, 0x00, kRows)), join({b0, b1, a0, a1}));
    EXPECT_EQ(decode(tga(2, 2, 2, 24, 0x20, kRows)), join({a0, a1, b0, b1}));
    EXPECT_EQ(decode(tga(2, 2, 2, 24, 0x30, kRows)), join({a1, a0, b1, b0}));
}

TEST(TgaInput, RunLengthPacketsMayCrossRows)
{
    // 3 x 2, 32-bit: a run of 4 equal pixels crossing the row end, then a
    // raw packet of 2.
    const std::vector<uint8_t> raw = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9,
                                      9, 9, 9, 9, 1, 2, 3, 4, 5, 6, 7, 8};
    // In a TGA packet header a set top bit means a run, and the low 7 bits hold the count minus
    // one. So 0x83 repeats the next 4-byte pixel 4 times (3 to finish row 0, 1 into row 1), and
    // 0x01 is a raw packet of 2 pixels. Type 10 is the run-length form of type 2, so both files
    // must decode alike.
    const std::vector<uint8_t> rle = {0x83, 9, 9, 9, 9, 0x01, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(decode(tga(10, 3, 2, 32, 0x20, rle)), decode(tga(2, 3, 2, 32, 0x20, raw)));
}

TEST(TgaInput, GreyscaleAndColourMappedPictures)
{
    // Type 3 is uncompressed greyscale: one byte per pixel, copied into all three colour bytes.
    // Type 11 is its run-length form, where 0x81 is a run of 2 pixels of value 5.
    EXPECT_EQ(decode(tga(3, 1, 1, 8, 0x20, {77})), (std::vector<uint8_t>{77, 77, 77, 255}));
    EXPECT_EQ(decode(tga(11, 2, 1, 8, 0x20, {0x81, 5})),
              (std::vector<uint8_t>{5, 5, 5, 255, 5, 5, 5, 255}));
    // A 16-bit colour map: entry 1 is pure red (bits 10-14).
    const std::vector<uint8_t> body = {0x00, 0x00, 0x00, 0x7C, 1, 0};
    // Type 1 is colour mapped. The body holds two 16-bit map entries (0x0000, then 0x7C00 written
    // low byte first), followed by the indices 1 and 0. Entry 1's five red bits are 31, and the
    // output's 248 is 31 shifted left by 3, placed in the third byte with the other colour bytes
    // 0.
    EXPECT_EQ(decode(tga(1, 2, 1, 8, 0x20, body, 2, 16)),
              (std::vector<uint8_t>{0, 0, 248, 255, 0, 0, 0, 255}));
    CBitmapIO image;
    // A map of 257 entries is longer than an 8-bit index can reach (0..255). The 600-byte body
    // holds all 514 map bytes plus the index, so the refusal comes from the map length, not from a
    // short file.
    const std::vector<uint8_t> longMap =
        tga(1, 1, 1, 8, 0x20, std::vector<uint8_t>(600, 0), 257, 16);
    EXPECT_FALSE(image.Load(longMap.data(), longMap.size(), 255));
}

TEST(TgaInput, DamagedOrUnsupportedPicturesAreRefused)
{
    // Given a length of 30, IsTGA reads only the header; it refuses both a depth of 15 and a width
    // of 0.
    EXPECT_FALSE(CBitmapIO::IsTGA(tga(2, 2, 2, 15, 0, kRows).data(), 30));
    EXPECT_FALSE(CBitmapIO::IsTGA(tga(2, 0, 2, 24, 0, kRows).data(), 30));
    // A width of -2 is written as 0xFE, 0xFF, the 16-bit pattern of -2.
    const std::vector<uint8_t> negative = tga(2, -2, 2, 24, 0, kRows);
    EXPECT_FALSE(CBitmapIO::IsTGA(negative.data(), negative.size()));
    CBitmapIO image;
    // Not a TGA and not a PNG either.
    EXPECT_FALSE(image.Load(negative.data(), negative.size(), 255));
    // The body has 5 bytes where 2 x 2 x 3 = 12 are needed. After the failed Load the image
    // reports width 0 and no pixels, so a refusal leaves no partly decoded picture behind.
    const std::vector<uint8_t> truncated = tga(2, 2, 2, 24, 0, {1, 2, 3, 4, 5});
    EXPECT_FALSE(image.Load(truncated.data(), truncated.size(), 255));
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_TRUE(image.GetPixels().empty());
    // 32767 x 32767 pixels would overflow a 32-bit size; refused unread.
    const std::vector<uint8_t> huge = tga(10, 32767, 32767, 32, 0, {0xFF, 1, 2, 3, 4});
    EXPECT_FALSE(image.Load(huge.data(), huge.size(), 255));
}

namespace
{

// Reads a 32-bit value stored low byte first, the order the atlas writer uses.
uint32_t readDword(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// Builds a shared bitmaps file in this order: the image count; one (name hash, first frame, frame
// count) record per image, sorted by hash because the tuples compare the hash first; the frame
// count and four floats per frame; then width, height and width x height x 4 pixel bytes, all
// 0x80. With n images and m frames, the width sits at byte 8 + 12n + 16m.
std::vector<uint8_t> atlas(const std::vector<std::tuple<std::string, uint32_t, uint32_t>>& images,
                           const std::vector<std::array<float, 4>>& frames, uint32_t width,
                           uint32_t height)
{
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> records;
    for (const auto& [name, first, count] : images)
        records.emplace_back(nameHash(name.c_str()), first, count);
    std::sort(records.begin(), records.end());
    Kit::CArchiveWriter out;
    out.WriteDword(uint32_t(records.size()));
    for (const auto& [hash, first, count] : records) {
        out.WriteDword(hash);
        out.WriteDword(first);
        out.WriteDword(count);
    }
    out.WriteDword(uint32_t(frames.size()));
    for (const auto& frame : frames) {
        for (float value : frame)
            out.WriteFloat(value);
    }
    out.WriteDword(width);
    out.WriteDword(height);
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0x80);
    out.Write(pixels.data(), pixels.size());
    return out.GetBytes();
}

} // namespace

TEST(SharedBitmaps, FramesAreFoundByImageNameAndMeasuredInPixels)
{
    particletest::sKit kit;
    BlazeBitmapsFile file("fx.bin", kit.device.get());
    ASSERT_TRUE(file.Load(
        atlas({{"spark", 0, 1}, {"coin", 1, 2}},
              {{0.25f, 0.5f, 0.5f, 1.0f}, {0, 0, 0.5f, 0.5f}, {0.5f, 0, 1, 0.5f}}, 256, 128)
            .data(),
        atlas({{"spark", 0, 1}, {"coin", 1, 2}},
              {{0.25f, 0.5f, 0.5f, 1.0f}, {0, 0, 0.5f, 0.5f}, {0.5f, 0, 1, 0.5f}}, 256, 128)
            .size()));
    EXPECT_TRUE(file.HasTexture());
    EXPECT_EQ(file.GetFrameCount("spark"), 1);
    EXPECT_EQ(file.GetFrameCount("coin"), 2);
    EXPECT_EQ(file.GetFrameCount("smoke"), 0);
    int w = -1, h = -1;
    float l, t, r, b;
    // Spark's frame spans 0.25..0.5 across the 256-pixel width and 0.5..1.0 down the 128 rows, so
    // GetFrame reports (0.5 - 0.25) x 256 = 64 by (1.0 - 0.5) x 128 = 64. Coin's frame 1 is table
    // entry 2 (its first frame 1, plus 1), whose left edge is 0.5.
    EXPECT_NE(file.GetFrame("spark", 0, &w, &h, &l, &t, &r, &b), nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    EXPECT_FLOAT_EQ(l, 0.25f);
    EXPECT_NE(file.GetFrame("coin", 1, &w, &h, &l, &t, &r, &b), nullptr);
    EXPECT_FLOAT_EQ(l, 0.5f);
    // w is reset to -1 so the last check shows that failed lookups, an unknown name or an index
    // past the image's count of 2, leave the outputs unwritten.
    w = -1;
    EXPECT_EQ(file.GetFrame("smoke", 0, &w, &h, &l, &t, &r, &b), nullptr);
    EXPECT_EQ(file.GetFrame("coin", 2, &w, &h, &l, &t, &r, &b), nullptr);
    EXPECT_EQ(w, -1);
}

TEST(SharedBitmaps, DamagedFilesLeaveAnEmptyAtlas)
{
    const std::vector<uint8_t> good = atlas({{"spark", 0, 1}}, {{0, 0, 1, 1}}, 2, 2);
    std::vector<std::vector<uint8_t>> bad;
    // The damaged files are cuts at 0, 3 and 10 bytes and one byte short of the end; one trailing
    // byte; a record claiming 2 frames where the table holds 1; a first frame of 0xFFFFFFFF; and a
    // width and height of 0xFFFFFFFF. Each must fail Load and then answer no frames.
    for (size_t cut : {size_t(0), size_t(3), size_t(10), good.size() - 1})
        bad.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(cut));
    bad.push_back(good);
    bad.back().push_back(0);                                       // trailing byte
    bad.push_back(atlas({{"spark", 0, 2}}, {{0, 0, 1, 1}}, 2, 2)); // frames beyond the table
    bad.push_back(atlas({{"spark", 0xFFFFFFFF, 2}}, {{0, 0, 1, 1}}, 2, 2));
    std::vector<uint8_t> hugeAtlas = good;
    // With one image and one frame, the width comes after the image count (4), the record (12),
    // the frame count (4) and one frame (16). The 8 bytes overwritten cover both width and height.
    const size_t sizeAt = 4 + 12 + 4 + 16;
    for (int i = 0; i < 8; ++i)
        hugeAtlas.at(sizeAt + size_t(i)) = 0xFF; // W = H = 2^32 - 1
    bad.push_back(hugeAtlas);
    for (const auto& bytes : bad) {
        BlazeBitmapsFile file("bad.bin", nullptr);
        EXPECT_FALSE(file.Load(bytes.data(), bytes.size())) << bytes.size();
        EXPECT_EQ(file.GetFrameCount("spark"), 0);
    }
    // An atlas with no images, no frames and a 0 x 0 picture is accepted, and lookups find
    // nothing, even for an empty name.
    BlazeBitmapsFile empty("empty.bin", nullptr);
    const std::vector<uint8_t> none = atlas({}, {}, 0, 0);
    EXPECT_TRUE(empty.Load(none.data(), none.size()));
    EXPECT_EQ(empty.GetFrameCount("spark"), 0);
    EXPECT_EQ(empty.GetFrameCount(""), 0);
}

TEST(SharedBitmaps, TheLoaderSharesAFileUntilItsLastRelease)
{
    int reads = 0;
    const std::vector<uint8_t> bytes = atlas({{"spark", 0, 1}}, {{0, 0, 1, 1}}, 2, 2);
    // The loader takes a read callback. Counting its calls shows when the loader reads the file
    // again instead of handing out the one it holds.
    BlazeBitmapsFileLoader loader(nullptr, [&](const char*, std::vector<uint8_t>& out) {
        ++reads;
        out = bytes;
        return true;
    });
    IBlazeBitmapsFile* first = loader.Open("fx.bin", "spark");
    IBlazeBitmapsFile* second = loader.Open("fx.bin", nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(static_cast<BlazeBitmapsFile*>(first)->m_refs, 2);
    loader.Release(first);
    EXPECT_EQ(loader.Open("fx.bin", nullptr), first);
    EXPECT_EQ(reads, 1);
    // The count goes 2, then 1, back to 2 on the third Open, then 1 and 0. Only after that last
    // release does the next Open read the file again.
    loader.Release(first);
    loader.Release(first);
    IBlazeBitmapsFile* reopened = loader.Open("fx.bin", nullptr);
    EXPECT_EQ(reads, 2);
    loader.Release(reopened);
}

#if defined(ZD_HAVE_EFFECTGEN)

TEST(SharedBitmaps, EffectPicturesFromAnAtlasTakeItsFramesAndTexture)
{
    // The description names a picture drawn from the atlas fx.bin and a layer that uses picture 1.
    // The reader copies atlasBytes, which it captures by reference, and succeeds only for fx.bin.
    const std::string description = "effect e\npicture spark\natlas fx.bin\nend\n"
                                    "emitter e\nlayer l\npicture 1\nend\nend\n";
    std::vector<uint8_t> atlasBytes =
        atlas({{"spark", 0, 2}}, {{0, 0, 0.5f, 0.25f}, {0.5f, 0, 0.75f, 1}}, 64, 64);
    particletest::sKit kit;
    BlazeBitmapsFileLoader loader(kit.device.get(),
                                  [&](const char* name, std::vector<uint8_t>& out) {
                                      out = atlasBytes;
                                      return std::string(name) == "fx.bin";
                                  });
    // InitGraphics gives the library the loader it asks for atlas pictures.
    kit.library->InitGraphics(kit.device.get(), &loader);
    {
        auto loaded = kit.load(particletest::blazeBytes(description));
        auto& file = static_cast<CBlazeFile&>(*loaded);
        const CBlazeParticleShape& shape = *file.FindShape(1);
        ASSERT_EQ(shape.m_frames.size(), 2u);
        // 32 x 16 pixels: the longer side becomes 64.
        EXPECT_FLOAT_EQ(shape.m_frames[0].m_width, 64.0f);
        EXPECT_FLOAT_EQ(shape.m_frames[0].m_height, 32.0f);
        // Frame 1 spans 0.5..0.75 by 0..1 of the 64 x 64 atlas, which is 16 x 64 pixels; its
        // longer side is already 64.
        EXPECT_FLOAT_EQ(shape.m_frames[1].m_width, 16.0f);
        EXPECT_FLOAT_EQ(shape.m_frames[1].m_height, 64.0f);
        EXPECT_FLOAT_EQ(shape.m_frames[1].m_left, 0.5f);
        file.CreateTextures();
        EXPECT_NE(shape.m_frames[0].GetTexture(), nullptr);
        // Both frames come from the one atlas picture, so they share a texture.
        EXPECT_EQ(shape.m_frames[0].GetTexture(), shape.m_frames[1].GetTexture());
    }
    // A frame without pixels across would divide by zero: refused.
    atlasBytes = atlas({{"spark", 0, 1}}, {{0.5f, 0, 0.5f, 1}}, 64, 64);
    EXPECT_THROW(kit.load(particletest::blazeBytes(description)), CBlazeException);
    // Without a loader the picture cannot be had.
    kit.library->InitGraphics(kit.device.get(), nullptr);
    EXPECT_THROW(kit.load(particletest::blazeBytes(description)), CBlazeException);
}

// The generator's shared file read back by the kit: every image's frames by
// name, each at its own place in the atlas with its own pixels, and the hash
// the generator sorts by is the one the kit searches with.
TEST(SharedBitmaps, TheGeneratorsFileIsReadBackFrameByFrame)
{
    // Fills an image with bytes that cycle through value .. value + 6 by position, so a row copied
    // from the wrong place or the wrong image shows.
    const auto square = [](int size, uint8_t value) {
        std::vector<uint8_t> pixels(size_t(size) * size * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(value + i % 7);
        return pixels;
    };
    // The three images are sizes 100, 8 (with two frames) and 16. The third name holds a byte
    // above 0x7F, so the two hashes are compared beyond plain ASCII.
    std::vector<effectgen::sAtlasImage> images = {{"halo", 100, {square(100, 10)}},
                                                  {"mote", 8, {square(8, 40), square(8, 70)}},
                                                  {"\xC9"
                                                   "clat",
                                                   16,
                                                   {square(16, 100)}}};
    const std::vector<uint8_t> bytes = effectgen::writeBitmapsFile(images);
    particletest::sKit kit;
    BlazeBitmapsFile file("fx.bin", kit.device.get());
    ASSERT_TRUE(file.Load(bytes.data(), bytes.size()));
    // 3 records and 4 frames put the width at 4 + 4 + 12 x 3 + 16 x 4, with the height 4 bytes
    // later. The pixels follow the height, hence the 16 in pixelsAt.
    const uint32_t width = readDword(bytes, 8 + 12 * 3 + 16 * 4);
    const uint32_t height = readDword(bytes, 12 + 12 * 3 + 16 * 4);
    EXPECT_EQ(width, 256u);
    // h & (h - 1) is 0 only for a power of two, or for 0.
    EXPECT_EQ(height & (height - 1), 0u) << "a power of two";
    const size_t pixelsAt = 16 + 12 * 3 + 16 * 4;
    for (const effectgen::sAtlasImage& image : images) {
        EXPECT_EQ(effectgen::bitmapsNameHash(image.name), nameHash(image.name.c_str()));
        ASSERT_EQ(file.GetFrameCount(image.name.c_str()), int(image.frames.size())) << image.name;
        for (size_t f = 0; f < image.frames.size(); ++f) {
            int w = 0, h = 0;
            float left = 0, top = 0, right = 0, bottom = 0;
            EXPECT_NE(
                file.GetFrame(image.name.c_str(), int(f), &w, &h, &left, &top, &right, &bottom),
                nullptr);
            EXPECT_EQ(w, image.size) << image.name;
            EXPECT_EQ(h, image.size) << image.name;
            // The frame's first and last rows hold the image's rows.
            const auto x = size_t(std::lround(left * float(width)));
            const auto y = size_t(std::lround(top * float(height)));
            for (const int row : {0, image.size - 1}) {
                // Byte offset of this frame row in the atlas pixels, at 4 bytes a pixel, set
                // against the same row in the image's own pixels.
                const size_t at = pixelsAt + ((y + size_t(row)) * width + x) * 4;
                const size_t from = size_t(row) * size_t(image.size) * 4;
                EXPECT_TRUE(std::equal(image.frames[f].begin() + long(from),
                                       image.frames[f].begin() + long(from) + image.size * 4,
                                       bytes.begin() + long(at)))
                    << image.name << " frame " << f << " row " << row;
            }
        }
    }
    EXPECT_EQ(file.GetFrameCount("absent"), 0);

    // Nothing to hold: a file that answers every lookup with nothing.
    const std::vector<uint8_t> empty = effectgen::writeBitmapsFile({});
    BlazeBitmapsFile none("none.bin", nullptr);
    ASSERT_TRUE(none.Load(empty.data(), empty.size()));
    EXPECT_EQ(none.GetFrameCount("mote"), 0);
    // A frame of the wrong size is a fault of the description, not a picture.
    images[1].frames[1].pop_back();
    EXPECT_THROW(effectgen::writeBitmapsFile(images), std::runtime_error);
}

#endif
