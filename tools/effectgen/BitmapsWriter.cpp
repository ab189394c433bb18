// Shared bitmaps files (see BitmapsWriter.h).
#include "BitmapsWriter.h"

#include "BlazeWriter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace effectgen
{

namespace
{

// Pixels between neighbouring frames, so that filtering never blends them.
constexpr int kGap = 2;
// The largest atlas side writeBitmapsFile accepts, in pixels.
constexpr int kMaxSide = 4096;

// The smallest power of two not below value: 100 gives 128, and 0 or less gives 1.
int powerOfTwoAtLeast(int value)
{
    int side = 1;
    while (side < value)
        side *= 2;
    return side;
}

// Little-endian, lowest byte first.
void put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

void putFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    put32(out, bits);
}

// Where one frame lands in the atlas; pixels points into an sAtlasImage's frames, so those images
// must outlive the placement list.
struct sPlaced {
    const std::vector<uint8_t>* pixels;
    int size;
    int x;
    int y;
};

} // namespace

// A one-at-a-time hash; each character is sign-extended before it is added, so bytes above 127 add
// as large values near 2^32, as the reader's signed characters do.
uint32_t bitmapsNameHash(const std::string& name)
{
    uint32_t h = 0;
    for (const char c : name) {
        h += uint32_t(int32_t(static_cast<int8_t>(c)));
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

sAtlasImage atlasImage(const sPicture& picture)
{
    sAtlasImage image;
    image.name = picture.name;
    image.size = picturePixelSize(picture);
    // A picture with zero or negative frames still gives one frame.
    for (int frame = 0; frame < std::max(picture.frames, 1); ++frame)
        image.frames.push_back(drawPicturePixels(picture, frame));
    return image;
}

std::vector<uint8_t> writeBitmapsFile(const std::vector<sAtlasImage>& images)
{
    std::vector<const sAtlasImage*> sorted;
    for (const sAtlasImage& image : images)
        sorted.push_back(&image);
    // The records go in hash order, and the frames and atlas follow the same order.
    std::sort(sorted.begin(), sorted.end(), [](const sAtlasImage* a, const sAtlasImage* b) {
        return bitmapsNameHash(a->name) < bitmapsNameHash(b->name);
    });
    // After sorting, equal hashes sit next to each other, so one pass over neighbours finds every
    // collision.
    for (size_t i = 1; i < sorted.size(); ++i) {
        if (bitmapsNameHash(sorted[i - 1]->name) == bitmapsNameHash(sorted[i]->name))
            throw std::runtime_error("shared bitmaps: '" + sorted[i - 1]->name + "' and '" +
                                     sorted[i]->name + "' hash alike");
    }

    // Rows of frames, left to right, in the order of the records.
    int width = 256;
    // The atlas is at least 256 wide and wide enough for the largest frame, so every frame fits in
    // some row.
    for (const sAtlasImage* image : sorted)
        width = std::max(width, powerOfTwoAtLeast(image->size));
    std::vector<sPlaced> placed;
    int x = 0, y = 0, rowHeight = 0;
    for (const sAtlasImage* image : sorted) {
        for (const std::vector<uint8_t>& frame : image->frames) {
            if (frame.size() != size_t(image->size) * size_t(image->size) * 4)
                throw std::runtime_error("shared bitmaps: a frame of '" + image->name +
                                         "' is not " + std::to_string(image->size) + " square");
            // A frame that would cross the right edge starts a new row, which begins below the
            // tallest frame of the last row plus the gap.
            if (x + image->size > width) {
                x = 0;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            placed.push_back({&frame, image->size, x, y});
            // The gap follows every frame; at width 256, 64-pixel frames land at x 0, 66, 132 and
            // 198, and the fifth wraps.
            x += image->size + kGap;
            rowHeight = std::max(rowHeight, image->size);
        }
    }
    // The height is the used rows rounded up to a power of two; two rows of 64 end at 66 + 64 =
    // 130, giving 256.
    const int height = placed.empty() ? 0 : powerOfTwoAtLeast(y + rowHeight);
    // No frames gives a 0 by 0 atlas, and the texture-coordinate divisions below then never run.
    if (placed.empty())
        width = 0;
    if (width > kMaxSide || height > kMaxSide)
        throw std::runtime_error("shared bitmaps: the atlas would exceed 4096 x 4096");

    std::vector<uint8_t> out;
    put32(out, uint32_t(sorted.size()));
    // first is the index of the image's first frame in the frame table, which is valid because
    // frames were placed in the same sorted order.
    uint32_t first = 0;
    for (const sAtlasImage* image : sorted) {
        put32(out, bitmapsNameHash(image->name));
        put32(out, first);
        put32(out, uint32_t(image->frames.size()));
        first += uint32_t(image->frames.size());
    }
    put32(out, uint32_t(placed.size()));
    for (const sPlaced& frame : placed) {
        // Each frame is stored as left, top, right and bottom in texture coordinates, as fractions
        // of the atlas width and height.
        putFloat(out, float(frame.x) / float(width));
        putFloat(out, float(frame.y) / float(height));
        putFloat(out, float(frame.x + frame.size) / float(width));
        putFloat(out, float(frame.y + frame.size) / float(height));
    }
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));
    const size_t pixelsAt = out.size();
    // The atlas starts zeroed, so gaps and unused space are fully transparent.
    out.resize(pixelsAt + size_t(width) * size_t(height) * 4, 0);
    for (const sPlaced& frame : placed) {
        for (int row = 0; row < frame.size; ++row) {
            const size_t from = size_t(row) * size_t(frame.size) * 4;
            const size_t to =
                pixelsAt + (size_t(frame.y + row) * size_t(width) + size_t(frame.x)) * 4;
            // Copied one row at a time, since a frame row is narrower than an atlas row.
            std::memcpy(out.data() + to, frame.pixels->data() + from, size_t(frame.size) * 4);
        }
    }
    return out;
}

bool insideDataFolder(const std::string& name)
{
    // Empty names, absolute names and names with backslashes are refused before the parts are
    // checked.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    // Using <= lets a trailing "/" produce a final empty part, which is rejected; "a//b" and "fx/"
    // fail and "fx/sparks.bin" passes.
    while (start <= name.size()) {
        // find returns npos for the last part, which the min turns into the end of the name.
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

void cSharedBitmaps::add(const sEffect& effect)
{
    for (const sPicture& picture : effect.pictures) {
        // Pictures embedded in the effect file itself are not part of any shared file.
        if (!isSharedPicture(picture, effect.version))
            continue;
        if (!insideDataFolder(picture.atlas))
            throw std::runtime_error("the shared bitmaps file '" + picture.atlas +
                                     "' is no path inside the data folder");
        sAtlasImage image = atlasImage(picture);
        // operator[] creates the file's entry on its first picture.
        auto& images = m_files[picture.atlas];
        const auto found = images.find(image.name);
        // A second picture of the same name is accepted only if its frames are byte for byte the
        // same.
        if (found != images.end() && found->second.frames != image.frames)
            throw std::runtime_error("the picture '" + image.name + "' of " + picture.atlas +
                                     " is drawn differently by another effect");
        // emplace does nothing when the name is already present, so the first image drawn is the
        // one kept.
        images.emplace(image.name, std::move(image));
    }
}

std::map<std::string, std::vector<uint8_t>> cSharedBitmaps::write() const
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& [file, images] : m_files) {
        std::vector<sAtlasImage> list;
        // The inner map gives the images in name order; writeBitmapsFile then orders the records
        // by hash.
        for (const auto& [name, image] : images)
            list.push_back(image);
        files.emplace(file, writeBitmapsFile(list));
    }
    return files;
}

std::vector<std::string> cSharedBitmaps::imageNames(const std::string& file) const
{
    std::vector<std::string> names;
    // An unknown file name gives an empty list rather than creating an entry.
    const auto found = m_files.find(file);
    if (found != m_files.end()) {
        for (const auto& entry : found->second)
            names.push_back(entry.first);
    }
    return names;
}

} // namespace effectgen
