// The shipped stars shop against the info panel drawn over it: the balances'
// "+" buttons beside the star and coin boxes keep clear of the shop's tab
// buttons, so neither covers the other's edge.
#include "support/tools/ShippedContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using contenttest::attributeNumbers;
using contenttest::loadShipped;
using contenttest::XmlNode;

struct sBox {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool overlaps(const sBox& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    std::string describe() const
    {
        return std::to_string(int(left)) + "," + std::to_string(int(top)) + ".." +
               std::to_string(int(right)) + "," + std::to_string(int(bottom));
    }
};

// The box a button's "out" picture covers ("position", "sprite_size" or the
// size of its "rect"), moved by the offset; none without a picture.
std::vector<sBox> buttonBoxes(const XmlNode& layout, const std::vector<std::string>& tags,
                              float dx = 0, float dy = 0)
{
    std::vector<sBox> boxes;
    for (const auto& widget : layout.children) {
        const auto tag = widget->attributes.find("tag");
        if (tag == widget->attributes.end())
            continue;
        bool wanted = false;
        for (const std::string& name : tags)
            wanted = wanted || tag->second == name;
        const XmlNode* button = widget->child("button");
        const XmlNode* out = button != nullptr ? button->child("out") : nullptr;
        if (!wanted || out == nullptr)
            continue;
        const std::vector<float> at = attributeNumbers(*out, "position");
        std::vector<float> size = attributeNumbers(*out, "sprite_size");
        if (size.size() != 2) {
            const std::vector<float> rect = attributeNumbers(*out, "rect");
            if (rect.size() == 4)
                size = {rect[2], rect[3]};
        }
        if (at.size() == 2 && size.size() == 2)
            boxes.push_back({at[0] + dx, at[1] + dy, at[0] + dx + size[0], at[1] + dy + size[1]});
    }
    return boxes;
}

} // namespace

TEST(OwnShopTabsContent, TheBalancesPlusButtonsKeepClearOfTheShopsTabs)
{
    const auto panel = loadShipped("game/info_panel.xml");
    const auto shop = loadShipped("shop/own_shop.xml");
    ASSERT_TRUE(panel && shop);
    // Outside a battle the panel stands at its main offset.
    const std::vector<float> offset = attributeNumbers(*panel, "main_offset");
    ASSERT_EQ(offset.size(), 2u);
    const std::vector<sBox> pluses =
        buttonBoxes(*panel, {"add_stars", "add_coins"}, offset[0], offset[1]);
    const std::vector<sBox> tabs = buttonBoxes(*shop, {"towers", "castle", "lock_castle_btn"});
    ASSERT_EQ(pluses.size(), 2u);
    ASSERT_EQ(tabs.size(), 3u);
    for (const sBox& plus : pluses)
        for (const sBox& tab : tabs)
            EXPECT_FALSE(plus.overlaps(tab))
                << "the \"+\" at " << plus.describe() << " covers the tab at " << tab.describe();
    // The tabs stay on the shop's board.
    const auto board = shop->children.front().get();
    ASSERT_EQ(board->attributes.at("tag"), "board");
    const std::vector<float> at = attributeNumbers(*board, "position");
    const std::vector<float> rect = attributeNumbers(*board, "rect");
    ASSERT_TRUE(at.size() == 2 && rect.size() == 4);
    for (const sBox& tab : tabs)
        EXPECT_TRUE(tab.left >= at[0] && tab.right <= at[0] + rect[2]) << tab.describe();
}
