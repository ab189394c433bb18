// The towers' pictures: every sprite that game/towers.xml, game/slot_bonus.xml
// and common/perks.xml cut lies inside its generated picture (or its place in
// an atlas page, by textures.xml) and is not blank.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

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
            // The region the sprite may cut: the whole picture, or its place.
            const sPlace region = packed != atlas.end()
                                      ? packed->second
                                      : sPlace{picturePath, 0, 0, picture.width, picture.height};
            std::istringstream rect(node->attributes.at("rect"));
            uint32_t x = 0, y = 0, w = 0, h = 0;
            rect >> x >> y >> w >> h;
            int frames = 1;
            if (node->attributes.count("frames"))
                frames = std::stoi(node->attributes.at("frames"));
            ASSERT_GT(w, 0u) << file << " " << node->name;
            EXPECT_LE(x + w * static_cast<uint32_t>(frames), region.w) << file << " " << node->name;
            EXPECT_LE(y + h, region.h) << file << " " << node->name;
            bool visible = false;
            const uint32_t right = std::min(region.x + x + w, picture.width);
            const uint32_t bottom = std::min(region.y + y + h, picture.height);
            for (uint32_t py = region.y + y; py < bottom && !visible; ++py)
                for (uint32_t px = region.x + x; px < right && !visible; ++px)
                    visible = picture.at(px, py)[3] > 0;
            EXPECT_TRUE(visible) << file << " " << node->name << " is blank";
            ++sprites;
        }
    }
    EXPECT_GT(sprites, 100u);
}
#endif

} // namespace
