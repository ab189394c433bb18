// The art generator: same bytes on every run, every picture decodes, and the
// atlas list, the map files and the texture list describe the same places (a
// strip of frames: the map the whole block, the list its first frame).
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <utility>

#if defined(ZD_HAVE_TOOLS)

namespace
{

using namespace contenttest;

const std::filesystem::path artDataDir = zdtest::builtDataDir();

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

Rect parseRect(const std::string& text)
{
    Rect r;
    std::istringstream in(text);
    in >> r.x >> r.y >> r.w >> r.h;
    return r;
}

double alphaSum(const Image& img, Rect r)
{
    double sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            sum += img.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y))[3] / 255.0;
    return sum;
}

TEST(ArtGen, SameBytesOnEveryRun)
{
    // The build ran the generator once already: a second run must write the
    // same bytes.
    TempDir first;
    ASSERT_EQ(runProgram(zdtest::artgenProgram(), {first.path().string()}), 0);
    EXPECT_EQ(compareWithBuilt(first.path(), zdtest::builtDataDir()), "");
}

TEST(ArtGen, EveryPictureDecodes)
{
    size_t pictures = 0;
    for (const std::string& name : listFiles(artDataDir)) {
        if (name.size() < 4 || name.substr(name.size() - 4) != ".png")
            continue;
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(decodePng(readBytes(artDataDir / name)));
        ++pictures;
    }
    EXPECT_GT(pictures, 10u);
}

TEST(ArtGen, StandAlonePicturesHaveTheirSizes)
{
    const struct {
        const char* name;
        uint32_t w, h;
    } cases[] = {{"splash/splash.png", 960, 640},
                 {"ui/cursor.png", 32, 32},
                 {"icon/zirudorave_32.png", 32, 32},
                 {"icon/zirudorave_64.png", 64, 64},
                 {"icon/zirudorave_256.png", 256, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image img = decodePng(readBytes(artDataDir / c.name));
        EXPECT_EQ(img.width, c.w);
        EXPECT_EQ(img.height, c.h);
    }
    // The splash is opaque everywhere; the cursor's tip is its hot spot.
    const Image splash = decodePng(readBytes(artDataDir / "splash/splash.png"));
    EXPECT_DOUBLE_EQ(alphaSum(splash, {0, 0, 960, 640}), 960.0 * 640.0);
    const Image cursor = decodePng(readBytes(artDataDir / "ui/cursor.png"));
    EXPECT_GT(cursor.at(2, 2)[3], 200);
    EXPECT_EQ(cursor.at(30, 2)[3], 0);
}

// page -> sprite -> the block the atlas map gives it.
std::map<std::string, std::map<std::string, Rect>> atlasBlocks()
{
    const auto atlases = parseXml(readBytes(artDataDir / "atlases.xml"));
    std::map<std::string, std::map<std::string, Rect>> mapped;
    for (const auto& atlas : atlases->children) {
        const std::string page = atlas->child("Path")->text;
        const auto map = parseXml(readBytes(artDataDir / atlas->child("Map")->text));
        for (const auto& sprite : map->children) {
            std::istringstream pos(sprite->child("Pos")->text);
            std::istringstream size(sprite->child("Size")->text);
            Rect r;
            pos >> r.x >> r.y;
            size >> r.w >> r.h;
            mapped[page][sprite->child("Name")->text] = r;
        }
    }
    return mapped;
}

TEST(ArtGen, TextureListPlacesEverySpriteInsideItsAtlasPage)
{
    const auto list = parseXml(readBytes(artDataDir / "textures.xml"));
    const auto mapped = atlasBlocks();
    ASSERT_FALSE(mapped.empty());

    std::map<std::string, Image> pages;
    auto page = [&pages](const std::string& name) -> const Image& {
        auto it = pages.find(name);
        if (it == pages.end())
            it = pages.emplace(name, decodePng(readBytes(artDataDir / name))).first;
        return it->second;
    };
    size_t atlasSprites = 0;
    for (const auto& entry : list->children) {
        const std::string name = entry->attributes.at("name");
        SCOPED_TRACE(name);
        const Rect r1 = parseRect(entry->attributes.at("rect1"));
        const Image& normal = page(entry->attributes.at("texture1"));
        ASSERT_LE(r1.x + r1.w, static_cast<int>(normal.width));
        ASSERT_LE(r1.y + r1.h, static_cast<int>(normal.height));
        // The battle's overlay is a faint veil by design (its own test
        // measures it); every other sprite covers a tenth of its place.
        const double least = name == "game/overlay.png" ? 0.0 : 0.1;
        EXPECT_GT(alphaSum(normal, r1), least * r1.w * r1.h) << "the sprite's place is empty";
        if (!entry->attributes.count("texture2"))
            continue;
        ++atlasSprites;
        const Rect r2 = parseRect(entry->attributes.at("rect2"));
        EXPECT_EQ(r2.x, 2 * r1.x);
        EXPECT_EQ(r2.y, 2 * r1.y);
        EXPECT_EQ(r2.w, 2 * r1.w);
        EXPECT_EQ(r2.h, 2 * r1.h);
        const Image& high = page(entry->attributes.at("texture2"));
        EXPECT_EQ(high.width, 2 * normal.width);
        EXPECT_EQ(high.height, 2 * normal.height);
        // The atlas map of the page lists the same place under the same name:
        // the sprite, or the strip of its frames that the listed frame starts.
        const auto& sprites = mapped.at(entry->attributes.at("texture1"));
        ASSERT_EQ(sprites.count(name), 1u);
        const Rect m = sprites.at(name);
        EXPECT_EQ(m.x, r1.x);
        EXPECT_EQ(m.y, r1.y);
        ASSERT_GT(r1.w, 0);
        EXPECT_EQ(m.w % r1.w, 0) << "the block is not a whole number of frames";
        EXPECT_EQ(m.h, r1.h);
        for (int x = r1.x + r1.w; x < m.x + m.w; x += r1.w)
            EXPECT_GT(alphaSum(normal, {x, r1.y, r1.w, r1.h}), least * r1.w * r1.h)
                << "the frame at " << x << " is empty";
    }
    size_t mappedSprites = 0;
    for (const auto& [p, sprites] : mapped)
        mappedSprites += sprites.size();
    EXPECT_EQ(atlasSprites, mappedSprites);
}

TEST(ArtGen, ThePiecesDrawnOverEveryUnitShareOnePage)
{
    // Bars, hearts, upgrade and rank marks are drawn for any number of units
    // and towers: on one page, the bars of them all take one draw.
    const auto list = parseXml(readBytes(artDataDir / "textures.xml"));
    std::map<std::string, std::string> pageOf;
    for (const auto& entry : list->children)
        pageOf[entry->attributes.at("name")] = entry->attributes.at("texture1");
    std::set<std::string> pages;
    for (const char* piece : {"bar_back", "bar_enemy", "bar_white", "bar_experience",
                              "bar_experience_max", "bar_reload", "heart", "upgrade", "rank"}) {
        const std::string name = std::string("game/hud/") + piece + ".png";
        ASSERT_EQ(pageOf.count(name), 1u) << name;
        pages.insert(pageOf.at(name));
    }
    EXPECT_EQ(pages, (std::set<std::string>{"ui/unit_hud_0.png"}));
}

TEST(ArtGen, RankStripIsListedByItsFirstFrame)
{
    // The game moves the listed rectangle along by its width per sub-level,
    // so the list names one 14 x 14 mark; the page holds all three.
    const auto list = parseXml(readBytes(artDataDir / "textures.xml"));
    const XmlNode* rank = nullptr;
    for (const auto& entry : list->children)
        if (entry->attributes.at("name") == "game/hud/rank.png")
            rank = entry.get();
    ASSERT_NE(rank, nullptr);
    const Rect r1 = parseRect(rank->attributes.at("rect1"));
    const Rect r2 = parseRect(rank->attributes.at("rect2"));
    EXPECT_EQ(r1.w, 14);
    EXPECT_EQ(r1.h, 14);
    EXPECT_EQ(r2.w, 28);
    EXPECT_EQ(r2.h, 28);
    const Rect block = atlasBlocks().at(rank->attributes.at("texture1")).at("game/hud/rank.png");
    EXPECT_EQ(block.x, r1.x);
    EXPECT_EQ(block.y, r1.y);
    EXPECT_EQ(block.w, 3 * 14);
    EXPECT_EQ(block.h, 14);
    // One, two and three chevrons: each frame holds more than the one before.
    for (const auto& [texture, rect] :
         {std::pair{rank->attributes.at("texture1"), r1}, {rank->attributes.at("texture2"), r2}}) {
        SCOPED_TRACE(texture);
        const Image page = decodePng(readBytes(artDataDir / texture));
        double before = 0.0;
        for (int frame = 0; frame < 3; ++frame) {
            const double ink = alphaSum(page, {rect.x + frame * rect.w, rect.y, rect.w, rect.h});
            EXPECT_GT(ink, before + 0.1 * rect.w * rect.h / 3) << "frame " << frame;
            before = ink;
        }
    }
}

TEST(ArtGen, SpritesOfOnePageDoNotOverlap)
{
    // Atlas sprites by their whole blocks (a strip of frames takes more room
    // than the frame the list names).
    const auto list = parseXml(readBytes(artDataDir / "textures.xml"));
    const auto mapped = atlasBlocks();
    std::map<std::string, std::vector<Rect>> byPage;
    for (const auto& entry : list->children) {
        const std::string& page = entry->attributes.at("texture1");
        Rect place = parseRect(entry->attributes.at("rect1"));
        if (const auto blocks = mapped.find(page); blocks != mapped.end())
            if (const auto block = blocks->second.find(entry->attributes.at("name"));
                block != blocks->second.end())
                place = block->second;
        byPage[page].push_back(place);
    }
    for (const auto& [page, rects] : byPage)
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const Rect a = rects[i], b = rects[j];
                const bool apart =
                    a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << page << ": sprites " << i << " and " << j;
            }
}

TEST(ArtGen, EveryButtonHasItsThreeLooks)
{
    const auto list = parseXml(readBytes(artDataDir / "textures.xml"));
    std::set<std::string> names;
    for (const auto& entry : list->children)
        names.insert(entry->attributes.at("name"));
    size_t buttons = 0;
    for (const std::string& name : names) {
        const std::string suffix = "_out.png";
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string base = name.substr(0, name.size() - suffix.size());
        EXPECT_EQ(names.count(base + "_pressed.png"), 1u) << base;
        EXPECT_EQ(names.count(base + "_disabled.png"), 1u) << base;
        ++buttons;
    }
    EXPECT_GE(buttons, 20u);
    for (const char* needed :
         {"ui/button_green_out.png", "ui/btn_close_out.png", "ui/panel_dialog.png",
          "ui/progress_fill.png", "ui/progress_back.png", "ui/icon_star.png", "ui/icon_coin.png",
          "splash/splash.png"})
        EXPECT_EQ(names.count(needed), 1u) << needed;
}

} // namespace

#endif
