// Every sprite the shipped data steps through frames ("frames" above 1) finds
// its frames where the game looks for them. The game starts from the sprite's
// rectangle, which the texture list replaces for a listed name, and moves it
// right by its own width per frame (on to the next row at the picture's right
// edge). So a listed name must give one frame of the data's shape (not the
// whole strip, which would squeeze every frame into the size of one), and at
// both resolutions every frame that follows from the rectangle lies inside
// its picture, the frames hold a drawing, and not all of them are the same
// picture. The other way round, an atlas block wider than the frame the
// list names is a strip of exactly the frames the data steps through.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"
#include "support/tools/ShippedContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#if defined(ZD_HAVE_TOOLS)

namespace
{

namespace framestrips
{

using namespace contenttest;

struct sRect {
    int x = 0, y = 0, w = 0, h = 0;
};

std::string resourceName(std::string name)
{
    for (char& c : name)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool rectOf(const XmlNode& node, const char* attribute, sRect& out)
{
    const std::vector<float> n = attributeNumbers(node, attribute);
    if (n.size() != 4)
        return false;
    out = {int(n[0]), int(n[1]), int(n[2]), int(n[3])};
    return true;
}

// One sprite element of the data that steps through frames.
struct sStrip {
    std::string where; // "file: path/of/element"
    std::string texture;
    int frames = 0;
    sRect rect; // as the data gives it
    bool hasRect = false;
};

void collect(const XmlNode& node, const std::string& where, std::vector<sStrip>& out)
{
    const auto frames = node.attributes.find("frames");
    const auto texture = node.attributes.find("texture");
    if (frames != node.attributes.end() && texture != node.attributes.end()) {
        const std::vector<float> count = attributeNumbers(node, "frames");
        if (count.size() == 1 && count[0] > 1.0f) {
            sStrip strip{where, resourceName(texture->second), int(count[0])};
            strip.hasRect = rectOf(node, "rect", strip.rect);
            out.push_back(strip);
        }
    }
    for (const auto& child : node.children)
        collect(*child, where + "/" + child->name, out);
}

std::vector<sStrip> shippedStrips()
{
    std::vector<sStrip> strips;
    for (const std::string& file : listFiles(shippedDataDir())) {
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".xml") != 0)
            continue;
        const auto root = loadShipped(file);
        collect(*root, file + ": " + root->name, strips);
    }
    return strips;
}

class cPictures
{
  public:
    // Null when the built data has no such picture.
    const Image* get(const std::string& name)
    {
        auto it = m_pictures.find(name);
        if (it == m_pictures.end()) {
            const std::filesystem::path file = std::filesystem::path(zdtest::builtDataDir()) / name;
            Image image;
            if (std::filesystem::is_regular_file(file))
                image = decodePng(readBytes(file));
            it = m_pictures.emplace(name, std::move(image)).first;
        }
        return it->second.width > 0 ? &it->second : nullptr;
    }

  private:
    std::map<std::string, Image> m_pictures;
};

double frameInk(const Image& image, sRect frame)
{
    double sum = 0.0;
    for (int y = frame.y; y < frame.y + frame.h; ++y)
        for (int x = frame.x; x < frame.x + frame.w; ++x)
            sum += image.at(uint32_t(x), uint32_t(y))[3] / 255.0;
    return sum / double(frame.w * frame.h);
}

bool sameFrames(const Image& image, sRect a, sRect b)
{
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            for (int c = 0; c < 4; ++c)
                if (image.at(uint32_t(a.x + x), uint32_t(a.y + y))[c] !=
                    image.at(uint32_t(b.x + x), uint32_t(b.y + y))[c])
                    return false;
    return true;
}

// Where frame `index` lies when the game steps from `first` on a picture
// `imageWidth` wide: to the right by the frame's width, and once the frames
// reach the right edge, on from the left edge one frame's height lower.
sRect framePlace(sRect first, int index, int imageWidth)
{
    sRect place = first;
    place.x = first.x + first.w * index;
    const int perRow = imageWidth / first.w;
    if (perRow > 0 && place.x > imageWidth - first.w) {
        const int onFirstRow = (imageWidth - first.x) / first.w;
        const int k = std::max(index - onFirstRow, 0);
        place.x = first.w * (k % perRow);
        place.y = first.y + first.h * (k / perRow + 1);
    }
    return place;
}

// What is wrong with the strip that starts at `first` on the picture; empty
// when nothing.
std::string stripProblems(const Image& image, sRect first, int frames)
{
    if (first.w <= 0 || first.h <= 0)
        return "an empty frame";
    std::string problems;
    bool allSame = true;
    double mostInk = 0.0;
    for (int f = 0; f < frames; ++f) {
        const sRect frame = framePlace(first, f, int(image.width));
        if (frame.x < 0 || frame.y < 0 || frame.x + frame.w > int(image.width) ||
            frame.y + frame.h > int(image.height)) {
            problems += "frame " + std::to_string(f) + " of " + std::to_string(frame.w) + " x " +
                        std::to_string(frame.h) + " at " + std::to_string(frame.x) + "," +
                        std::to_string(frame.y) + " lies outside the " +
                        std::to_string(image.width) + " x " + std::to_string(image.height) +
                        " picture; ";
            continue;
        }
        mostInk = std::max(mostInk, frameInk(image, frame));
        if (f > 0 && !sameFrames(image, first, frame))
            allSame = false;
    }
    // Some frames may be empty (a mark not earned yet, a fade's end), but a
    // strip of bare page holds no drawing at all.
    if (mostInk < 0.05)
        problems += "no frame holds a drawing; ";
    if (allSame)
        problems += "every frame is the same picture; ";
    return problems;
}

} // namespace framestrips

} // namespace

TEST(FrameStripsContent, EverySteppedSpriteFindsOneFrameOfItsShapeAndTheWholeStripOnItsPicture)
{
    using namespace framestrips;
    const auto list =
        parseXml(readBytes(std::filesystem::path(zdtest::builtDataDir()) / "textures.xml"));
    std::map<std::string, const XmlNode*> listed;
    for (const auto& entry : list->children)
        listed[resourceName(entry->attributes.at("name"))] = entry.get();

    cPictures pictures;
    const std::vector<sStrip> strips = shippedStrips();
    size_t listedStrips = 0;
    for (const sStrip& strip : strips) {
        SCOPED_TRACE(strip.where + " texture " + strip.texture);
        ASSERT_TRUE(strip.hasRect && strip.rect.w > 0 && strip.rect.h > 0)
            << "a sprite stepped through frames needs the size of one in its rect";
        const auto entry = listed.find(strip.texture);
        if (entry == listed.end()) {
            // The data's own rectangle on the picture file of that name.
            const Image* image = pictures.get(strip.texture);
            ASSERT_NE(image, nullptr) << "no picture of that name in the built data";
            EXPECT_EQ(stripProblems(*image, strip.rect, strip.frames), "");
            continue;
        }
        ++listedStrips;
        for (const char* resolution : {"1", "2"}) {
            const auto texture =
                entry->second->attributes.find(std::string("texture") + resolution);
            if (texture == entry->second->attributes.end() || texture->second.empty())
                continue;
            SCOPED_TRACE(std::string("list entry rect") + resolution + " on " + texture->second);
            sRect first;
            ASSERT_TRUE(rectOf(*entry->second, (std::string("rect") + resolution).c_str(), first));
            // One frame of the data's shape: the game scales it to the data's
            // size, and steps by its width.
            EXPECT_EQ(int64_t(first.w) * strip.rect.h, int64_t(first.h) * strip.rect.w)
                << "the list gives " << first.w << " x " << first.h << " for a frame of "
                << strip.rect.w << " x " << strip.rect.h;
            const Image* image = pictures.get(resourceName(texture->second));
            ASSERT_NE(image, nullptr) << "no picture " << texture->second << " in the built data";
            EXPECT_EQ(stripProblems(*image, first, strip.frames), "");
        }
    }
    // The units', towers', castle's and perks' animations and icons; of
    // them the twelve perks' rank marks and the mill are listed names.
    EXPECT_GT(strips.size(), 100u);
    EXPECT_GE(listedStrips, 13u);
}

TEST(FrameStripsContent, AnAtlasBlockWiderThanItsListedFrameIsAStripTheDataStepsThrough)
{
    using namespace framestrips;
    const std::filesystem::path data = zdtest::builtDataDir();
    // name -> the frame counts the data steps it through.
    std::map<std::string, std::set<int>> steppedFrames;
    for (const sStrip& strip : shippedStrips())
        steppedFrames[strip.texture].insert(strip.frames);
    const auto list = parseXml(readBytes(data / "textures.xml"));
    std::map<std::string, sRect> listedFrame;
    for (const auto& entry : list->children) {
        sRect first;
        if (rectOf(*entry, "rect1", first))
            listedFrame[resourceName(entry->attributes.at("name"))] = first;
    }
    size_t blocks = 0, strips = 0;
    const auto atlases = parseXml(readBytes(data / "atlases.xml"));
    for (const auto& atlas : atlases->children) {
        const auto map = parseXml(readBytes(data / atlas->child("Map")->text));
        for (const auto& sprite : map->children) {
            const std::string name = resourceName(sprite->child("Name")->text);
            SCOPED_TRACE(atlas->child("Map")->text + ": " + name);
            std::istringstream size(sprite->child("Size")->text);
            int width = 0;
            size >> width;
            const auto frame = listedFrame.find(name);
            ASSERT_NE(frame, listedFrame.end()) << "the block is not in the texture list";
            ++blocks;
            if (width == frame->second.w)
                continue;
            ++strips;
            ASSERT_GT(frame->second.w, 0);
            EXPECT_EQ(width % frame->second.w, 0);
            EXPECT_EQ(steppedFrames[name], std::set<int>{width / frame->second.w})
                << "a block of " << width << " for a frame of " << frame->second.w;
        }
    }
    EXPECT_GT(blocks, 100u);
    EXPECT_GE(strips, 1u) << "the rank marks";
}

#endif
