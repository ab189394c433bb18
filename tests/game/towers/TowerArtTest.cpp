// The towers' pictures: every sprite that game/towers.xml, game/slot_bonus.xml
// and common/perks.xml cut (from its own rectangle, or from the place in an
// atlas page that textures.xml gives its name) lies inside its generated
// picture with all its frames and is not blank; each sub-level of a tower
// looks clearly different from the one before; the "ready to upgrade" mark is
// large enough to read.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <sstream>

namespace
{

#if defined(ZD_HAVE_TOOLS)
TEST(TowerArt, EverySpriteLiesInsideItsPictureAndShowsSomething)
{
    using contenttest::Image;
    const std::filesystem::path data(zdtest::builtDataDir());
    std::map<std::string, Image> pictures;
    // Names packed into atlas pages: the page and the place in it.
    struct sPlace {
        std::string page;
        uint32_t x = 0, y = 0, w = 0, h = 0;
    };
    std::map<std::string, sPlace> atlas;
    const auto textures = contenttest::parseXml(contenttest::readBytes(data / "textures.xml"));
    for (const auto& entry : textures->children) {
        sPlace place;
        place.page = entry->attributes.at("texture1");
        std::istringstream rect(entry->attributes.at("rect1"));
        rect >> place.x >> place.y >> place.w >> place.h;
        atlas[entry->attributes.at("name")] = place;
    }
    size_t sprites = 0;
    for (const char* file : {"game/towers.xml", "game/slot_bonus.xml", "common/perks.xml"}) {
        const auto root = contenttest::parseXml(contenttest::readBytes(data / file));
        std::vector<const contenttest::XmlNode*> pending{root.get()};
        while (!pending.empty()) {
            const auto* node = pending.back();
            pending.pop_back();
            for (const auto& c : node->children)
                pending.push_back(c.get());
            if (!node->attributes.count("texture"))
                continue;
            const std::string texture = node->attributes.at("texture");
            const auto packed = atlas.find(texture);
            const std::string picturePath = packed != atlas.end() ? packed->second.page : texture;
            if (!pictures.count(picturePath))
                pictures[picturePath] =
                    contenttest::decodePng(contenttest::readBytes(data / picturePath));
            const Image& picture = pictures[picturePath];
            std::istringstream rect(node->attributes.at("rect"));
            uint32_t x = 0, y = 0, w = 0, h = 0;
            rect >> x >> y >> w >> h;
            int frames = 1;
            if (node->attributes.count("frames"))
                frames = std::stoi(node->attributes.at("frames"));
            ASSERT_GT(w, 0u) << file << " " << node->name;
            // The first frame: a packed name's place replaces the sprite's
            // rectangle; further frames follow to its right on the picture.
            if (packed != atlas.end()) {
                x = packed->second.x;
                y = packed->second.y;
                w = packed->second.w;
                h = packed->second.h;
            }
            EXPECT_LE(x + w * static_cast<uint32_t>(frames), picture.width)
                << file << " " << node->name;
            EXPECT_LE(y + h, picture.height) << file << " " << node->name;
            bool visible = false;
            const uint32_t right = std::min(x + w, picture.width);
            const uint32_t bottom = std::min(y + h, picture.height);
            for (uint32_t py = y; py < bottom && !visible; ++py)
                for (uint32_t px = x; px < right && !visible; ++px)
                    visible = picture.at(px, py)[3] > 0;
            EXPECT_TRUE(visible) << file << " " << node->name << " is blank";
            ++sprites;
        }
    }
    EXPECT_GT(sprites, 100u);
}

// A tower as the battle draws it at one sub-level: the platform, the
// sub-level's mark and head (or the nearest ones below), laid over each other
// by their hot spots on a 96 x 128 canvas with the tower at (48, 88).
class cTowerPicture
{
  public:
    static constexpr uint32_t kWidth = 96, kHeight = 128;

    void lay(const contenttest::Image& picture, const contenttest::XmlNode& sprite)
    {
        std::istringstream rect(sprite.attributes.at("rect"));
        std::istringstream hotspot(sprite.attributes.at("hotspot"));
        int x = 0, y = 0, w = 0, h = 0, hx = 0, hy = 0;
        rect >> x >> y >> w >> h;
        hotspot >> hx >> hy;
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                const int cx = 48 - hx + px, cy = 88 - hy + py;
                if (cx < 0 || cy < 0 || cx >= int(kWidth) || cy >= int(kHeight))
                    continue;
                const uint8_t* from = picture.at(uint32_t(x + px), uint32_t(y + py));
                float* to = &m_rgba[(size_t(cy) * kWidth + size_t(cx)) * 4];
                const float a = float(from[3]) / 255.0f;
                for (int c = 0; c < 3; ++c)
                    to[c] = to[c] * (1.0f - a) + float(from[c]) * a;
                to[3] = to[3] * (1.0f - a) + 255.0f * a;
            }
    }
    // Pixels where the two pictures differ by more than a faint shade.
    size_t differingPixels(const cTowerPicture& other) const
    {
        size_t count = 0;
        for (size_t i = 0; i < m_rgba.size(); i += 4) {
            float most = 0.0f;
            for (size_t c = 0; c < 4; ++c)
                most = std::max(most, std::abs(m_rgba[i + c] - other.m_rgba[i + c]));
            count += most > 48.0f ? 1 : 0;
        }
        return count;
    }

  private:
    std::vector<float> m_rgba = std::vector<float>(size_t(kWidth) * kHeight * 4, 0.0f);
};

TEST(TowerArt, EachSubLevelOfATowerLooksClearlyDifferentFromTheOneBelow)
{
    const std::filesystem::path data(zdtest::builtDataDir());
    const auto towers = contenttest::parseXml(contenttest::readBytes(data / "game/towers.xml"));
    const contenttest::XmlNode* groups = towers->child("towers");
    ASSERT_NE(groups, nullptr);
    std::map<std::string, contenttest::Image> pictures;
    auto pictureOf = [&](const contenttest::XmlNode& sprite) -> const contenttest::Image& {
        const std::string texture = sprite.attributes.at("texture");
        if (!pictures.count(texture))
            pictures[texture] = contenttest::decodePng(contenttest::readBytes(data / texture));
        return pictures[texture];
    };
    // The sprite of a sub-level: its own, else the nearest one below.
    auto look = [](const contenttest::XmlNode& tower, const std::string& name, int subLevel) {
        for (int s = subLevel; s > 0; --s)
            if (const contenttest::XmlNode* own = tower.child(name + "_" + std::to_string(s)))
                return own;
        return tower.child(name);
    };
    size_t compared = 0;
    for (const char* group : {"tower_a", "tower_b", "tower_c", "tower_d"}) {
        const contenttest::XmlNode* kind = groups->child(group);
        ASSERT_NE(kind, nullptr) << group;
        for (const auto& tower : kind->children) {
            std::array<cTowerPicture, 3> levels;
            for (int s = 0; s < 3; ++s)
                for (const contenttest::XmlNode* sprite :
                     {tower->child("platform"), look(*tower, "platform2", s),
                      look(*tower, "head", s)})
                    if (sprite != nullptr)
                        levels[size_t(s)].lay(pictureOf(*sprite), *sprite);
            for (size_t s = 1; s < 3; ++s) {
                // A pennant, a parapet or a gilded roof: well over a hundred pixels.
                EXPECT_GE(levels[s].differingPixels(levels[s - 1]), 150u)
                    << tower->name << " sub-level " << s << " looks like sub-level " << s - 1;
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 24u) << "three nodes of four kinds, two steps each";
}

TEST(TowerArt, TheReadyToUpgradeMarkIsLargeEnoughToRead)
{
    const std::filesystem::path data(zdtest::builtDataDir());
    const auto bars = contenttest::parseXml(contenttest::readBytes(data / "game/healthbar.xml"));
    const contenttest::XmlNode* tower = bars->child("tower");
    ASSERT_NE(tower, nullptr);
    const contenttest::XmlNode* mark = tower->child("icon_upgrade");
    ASSERT_NE(mark, nullptr);
    std::istringstream rect(mark->attributes.at("rect"));
    uint32_t x = 0, y = 0, w = 0, h = 0;
    rect >> x >> y >> w >> h;
    EXPECT_GE(std::min(w, h), 24u);
    EXPECT_LE(std::max(w, h), 32u);
    // The picture the build packs has that size.
    const auto textures = contenttest::parseXml(contenttest::readBytes(data / "textures.xml"));
    bool packed = false;
    for (const auto& entry : textures->children) {
        if (entry->attributes.at("name") != mark->attributes.at("texture"))
            continue;
        std::istringstream packedRect(entry->attributes.at("rect1"));
        uint32_t px = 0, py = 0, pw = 0, ph = 0;
        packedRect >> px >> py >> pw >> ph;
        EXPECT_EQ(pw, w);
        EXPECT_EQ(ph, h);
        packed = true;
    }
    EXPECT_TRUE(packed) << mark->attributes.at("texture") << " is not in textures.xml";
}
#endif

} // namespace
