// The towers' pictures: every sprite that game/towers.xml, game/slot_bonus.xml
// and common/perks.xml cut lies inside its generated picture and is not blank.
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace
{

#if defined(ZD_ARTGEN_PROGRAM)
TEST(TowerArt, EverySpriteLiesInsideItsPictureAndShowsSomething)
{
    using contenttest::Image;
    const std::filesystem::path data(ZD_DATA_DIR);
    std::map<std::string, Image> pictures;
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
            if (!pictures.count(texture))
                pictures[texture] = contenttest::decodePng(contenttest::readBytes(data / texture));
            const Image& picture = pictures[texture];
            std::istringstream rect(node->attributes.at("rect"));
            uint32_t x = 0, y = 0, w = 0, h = 0;
            rect >> x >> y >> w >> h;
            int frames = 1;
            if (node->attributes.count("frames"))
                frames = std::stoi(node->attributes.at("frames"));
            ASSERT_GT(w, 0u) << file << " " << node->name;
            EXPECT_LE(x + w * static_cast<uint32_t>(frames), picture.width)
                << file << " " << node->name;
            EXPECT_LE(y + h, picture.height) << file << " " << node->name;
            bool visible = false;
            for (uint32_t py = y; py < std::min(y + h, picture.height) && !visible; ++py)
                for (uint32_t px = x; px < std::min(x + w, picture.width) && !visible; ++px)
                    visible = picture.at(px, py)[3] > 0;
            EXPECT_TRUE(visible) << file << " " << node->name << " is blank";
            ++sprites;
        }
    }
    EXPECT_GT(sprites, 100u);
}
#endif

} // namespace
