// The battle field reads at 960 x 640: measured on the generated pictures as
// the shipped data cuts them, every enemy stands at least 24 pixels tall, a
// tower place is a platform wider than a tower's base (not a flag) and no
// bonus mark is drawn in the red of "forbidden", the castle is a building
// larger than any unit or tower, every world has the ground its places stand
// on and the ruin its destroyed towers leave, by the names its world type
// gives, and the wave number's one is written as a one.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace
{

#if defined(ZD_HAVE_TOOLS)
struct sSpriteBox {
    uint32_t width = 0;
    uint32_t height = 0;
    // Opaque pixels in the ember red of danger and "cannot", and all opaque ones.
    uint32_t red = 0;
    uint32_t opaque = 0;
};

class BattleFieldArt : public ::testing::Test
{
  protected:
    // The box of the sprite's opaque pixels (alpha of at least one half),
    // its first frame cut by the element's "rect" from its "texture".
    sSpriteBox measure(const contenttest::XmlNode& element)
    {
        const std::string texture = element.attributes.at("texture");
        if (!m_pictures.count(texture))
            m_pictures[texture] = contenttest::decodePng(contenttest::readBytes(m_data / texture));
        const contenttest::Image& picture = m_pictures[texture];
        std::istringstream rect(element.attributes.at("rect"));
        uint32_t x = 0, y = 0, w = 0, h = 0;
        rect >> x >> y >> w >> h;
        uint32_t left = w, right = 0, top = h, bottom = 0;
        sSpriteBox box;
        for (uint32_t py = y; py < std::min(y + h, picture.height); ++py)
            for (uint32_t px = x; px < std::min(x + w, picture.width); ++px) {
                const uint8_t* p = picture.at(px, py);
                if (p[3] < 128)
                    continue;
                ++box.opaque;
                box.red += p[0] > 170 && p[1] < 100 && p[2] < 90 ? 1 : 0;
                left = std::min(left, px - x);
                right = std::max(right, px - x + 1);
                top = std::min(top, py - y);
                bottom = std::max(bottom, py - y + 1);
            }
        box.width = right > left ? right - left : 0;
        box.height = bottom > top ? bottom - top : 0;
        return box;
    }
    std::unique_ptr<contenttest::XmlNode> read(const char* file) const
    {
        return contenttest::parseXml(contenttest::readBytes(m_data / file));
    }

    const std::filesystem::path m_data{zdtest::builtDataDir()};
    std::map<std::string, contenttest::Image> m_pictures;
};

TEST_F(BattleFieldArt, EveryEnemyStandsAtLeast24PixelsTall)
{
    const auto units = read("game/units.xml");
    ASSERT_EQ(units->children.size(), 9u);
    for (const auto& unit : units->children) {
        // Each facing of its idle and attack, first frame.
        for (const char* animation : {"idle", "attack"}) {
            const contenttest::XmlNode* frames = unit->child("base")->child(animation);
            ASSERT_NE(frames, nullptr) << unit->name;
            for (const auto& facing : frames->children) {
                const sSpriteBox box = measure(*facing);
                EXPECT_GE(box.height, 24u) << unit->name << " " << animation << " " << facing->name;
                EXPECT_GE(box.width, 16u) << unit->name << " " << animation << " " << facing->name;
            }
        }
    }
}

TEST_F(BattleFieldArt, TowerPlacesArePlatformsAndBonusMarksAreNeverRed)
{
    const auto bonuses = read("game/slot_bonus.xml");
    const contenttest::XmlNode* cell = bonuses->child("cell");
    ASSERT_NE(cell, nullptr);
    std::vector<const contenttest::XmlNode*> places;
    for (const auto& kind : cell->children) {
        if (kind->name == "none")
            for (const auto& flag : kind->children)
                places.push_back(flag->child("image"));
        else
            places.push_back(kind->child("image"));
    }
    ASSERT_EQ(places.size(), 5u);
    for (const contenttest::XmlNode* image : places) {
        ASSERT_NE(image, nullptr);
        const sSpriteBox box = measure(*image);
        SCOPED_TRACE(image->attributes.at("rect"));
        // Wider than the 48-pixel base of a tower that will stand on it.
        EXPECT_GE(box.width, 64u);
        EXPECT_GE(box.height, 32u);
        EXPECT_LT(box.red * 20, box.opaque) << "drawn in the red of \"cannot build\"";
    }
}

TEST_F(BattleFieldArt, TheCastleIsTheLargestBuildingOfTheField)
{
    const auto castles = read("castle/castle_on_field.xml");
    const contenttest::XmlNode* terrains = castles->child("castle");
    ASSERT_NE(terrains, nullptr);
    ASSERT_FALSE(terrains->children.empty());
    for (const auto& terrain : terrains->children) {
        const contenttest::XmlNode* keep = nullptr;
        for (const auto& widget : terrain->children)
            if (widget->attributes.count("tag") && widget->attributes.at("tag") == "castle")
                keep = widget.get();
        ASSERT_NE(keep, nullptr) << terrain->name;
        // Its standing look, three tower bases wide and higher than the
        // largest unit's frame.
        const sSpriteBox box = measure(*keep);
        EXPECT_GE(box.width, 144u) << terrain->name;
        EXPECT_GE(box.height, 96u) << terrain->name;
    }
}
TEST_F(BattleFieldArt, EveryWorldHasItsPlacesGroundAndItsRuin)
{
    const auto worlds = read("missionselector/world_types.xml");
    const auto game = read("game/game.xml");
    const auto towers = read("game/towers.xml");
    const contenttest::XmlNode* cells = game->child("cells");
    const contenttest::XmlNode* ruins = towers->child("dead_tower");
    ASSERT_NE(cells, nullptr);
    ASSERT_NE(ruins, nullptr);
    ASSERT_EQ(worlds->children.size(), 2u);
    for (const auto& world : worlds->children) {
        SCOPED_TRACE(world->attributes.at("name"));
        const contenttest::XmlNode* ground = cells->child(world->attributes.at("cell"));
        const contenttest::XmlNode* ruin = ruins->child(world->attributes.at("dead_tower_type"));
        ASSERT_NE(ground, nullptr) << world->attributes.at("cell");
        ASSERT_NE(ruin, nullptr) << world->attributes.at("dead_tower_type");
        // The ground shows as a rim around the 96-pixel platform of a free place.
        const sSpriteBox lot = measure(*ground);
        EXPECT_GE(lot.width, 100u);
        EXPECT_GE(lot.height, 56u);
        // The ruin covers most of a tower's 48-pixel base.
        const sSpriteBox wreck = measure(*ruin);
        EXPECT_GE(wreck.width, 40u);
        EXPECT_GE(wreck.height, 30u);
    }
}

// The wave number's one reads as a one, not as a bar: its stem has a flag
// reaching left at the top and stands on a foot twice as wide as itself.
TEST_F(BattleFieldArt, TheWaveNumbersOneHasItsFlagAndItsFoot)
{
    const auto digits = read("game/digits.xml");
    const contenttest::XmlNode* list = digits->child("digits");
    ASSERT_NE(list, nullptr);
    const contenttest::XmlNode* one = nullptr;
    for (const auto& digit : list->children)
        if (digit->attributes.count("name") && digit->attributes.at("name") == "1")
            one = digit.get();
    ASSERT_NE(one, nullptr);
    // The digit's picture as the atlas holds it.
    const auto atlas = read("textures.xml");
    const contenttest::XmlNode* entry = nullptr;
    for (const auto& texture : atlas->children)
        if (texture->attributes.count("name") &&
            texture->attributes.at("name") == one->attributes.at("texture"))
            entry = texture.get();
    ASSERT_NE(entry, nullptr);
    const contenttest::Image page =
        contenttest::decodePng(contenttest::readBytes(m_data / entry->attributes.at("texture1")));
    std::istringstream rect(entry->attributes.at("rect1"));
    uint32_t left0 = 0, top0 = 0, width = 0, height = 0;
    rect >> left0 >> top0 >> width >> height;
    ASSERT_GT(height, 20u);
    ASSERT_LE(left0 + width, page.width);
    ASSERT_LE(top0 + height, page.height);
    // Each row's opaque span: its leftmost pixel and its width (0 when empty).
    const auto span = [&](uint32_t y) {
        uint32_t left = width, right = 0;
        for (uint32_t x = 0; x < width; ++x)
            if (page.at(left0 + x, top0 + y)[3] >= 128) {
                left = std::min(left, x);
                right = x + 1;
            }
        return std::pair<uint32_t, uint32_t>(left, right > left ? right - left : 0);
    };
    const auto [stemLeft, stem] = span(height / 2);
    ASSERT_GT(stem, 0u);
    uint32_t foot = 0, flagLeft = width;
    for (uint32_t y = height * 4 / 5; y < height; ++y)
        foot = std::max(foot, span(y).second);
    for (uint32_t y = 0; y < height / 3; ++y)
        if (span(y).second > 0)
            flagLeft = std::min(flagLeft, span(y).first);
    EXPECT_GE(foot, 2 * stem);
    EXPECT_LE(flagLeft + 4, stemLeft);
}
#endif

} // namespace
