// The shipped buy menu and tower pop-up against the battle's bottom row: the
// spells, the wave bar and its call button are drawn over the field's menus,
// so the menus' margins must hold every button, price and the place's bonus
// above that row, at the lowest place of any mission, and on the screen.
#include "support/tools/ShippedContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace towermenuscontent
{

using contenttest::XmlNode;

using contenttest::attributeNumbers;
using contenttest::loadShipped;

// The lower edge of a sprite element: its position's y plus its drawn height.
float spriteBottom(const XmlNode& sprite)
{
    const std::vector<float> at = attributeNumbers(sprite, "position");
    std::vector<float> size = attributeNumbers(sprite, "sprite_size");
    if (size.size() != 2) {
        const std::vector<float> rect = attributeNumbers(sprite, "rect");
        size = rect.size() == 4 ? std::vector<float>{rect[2], rect[3]} : std::vector<float>{0, 0};
    }
    return at.size() == 2 ? at[1] + size[1] : 0.0f;
}

// A text's pen stands on its foot; the outlined font hangs 4 pixels under it.
constexpr float kTextDescent = 4.0f;

// How far under the anchor a menu's button reaches, with its price texts and
// the backs under them (their positions are from the button's corner); -1000
// without a button.
float buttonBottom(const XmlNode& widget)
{
    const XmlNode* button = widget.child("button");
    const XmlNode* out = button != nullptr ? button->child("out") : nullptr;
    if (out == nullptr)
        return -1000.0f;
    const float top = attributeNumbers(*out, "position").at(1);
    float bottom = spriteBottom(*out);
    for (const auto& part : widget.children) {
        if (part.get() == button)
            continue;
        const std::vector<float> at = attributeNumbers(*part, "position");
        if (at.size() != 2)
            continue;
        const bool text = part->attributes.count("font") != 0;
        bottom = std::max(bottom, text ? top + at[1] + kTextDescent : top + spriteBottom(*part));
    }
    return bottom;
}

// The top of the battle's bottom row: the spell buttons' frames, the wave
// bar (a progress bar stands at its middle) and the call button.
float bottomRowTop()
{
    float top = 640.0f;
    const auto game = loadShipped("game/game.xml");
    const XmlNode* invoke = game->child("invoke_wave")->child("button")->child("out");
    top = std::min(top, attributeNumbers(*invoke, "position").at(1));
    const XmlNode* bar = game->child("progress");
    top = std::min(top, attributeNumbers(*bar, "position").at(1) -
                            attributeNumbers(*bar, "size").at(1) / 2);
    const auto magic = loadShipped("game/magic.xml");
    const std::function<void(const XmlNode&)> visit = [&](const XmlNode& node) {
        if (node.name == "union" && node.attributes.count("position"))
            top = std::min(top, attributeNumbers(node, "position").at(1));
        for (const auto& child : node.children)
            visit(*child);
    };
    visit(*magic);
    return top;
}

TEST(TowerMenusPlacementContent, MenusStandAboveTheBottomRowAtTheLowestPlace)
{
    const float rowTop = bottomRowTop();
    ASSERT_LT(rowTop, 600.0f);
    ASSERT_GT(rowTop, 500.0f);

    const auto buy = loadShipped("game/tower_selection_menu.xml");
    const auto popup = loadShipped("game/towerinfo.xml");
    struct sMenu {
        const char* name;
        const XmlNode* root;
        std::vector<const XmlNode*> widgets;
        const XmlNode* under = nullptr;
    };
    std::vector<sMenu> menus = {{"buy menu", buy.get(), {}, buy->child("bonus_text")},
                                {"pop-up", popup.get(), {}}};
    for (const auto& slot : buy->child("slots")->children)
        menus[0].widgets.push_back(slot.get());
    for (const auto& button : popup->child("gui")->children)
        menus[1].widgets.push_back(button.get());
    for (const sMenu& menu : menus) {
        SCOPED_TRACE(menu.name);
        ASSERT_GE(menu.widgets.size(), 4u);
        const std::vector<float> border = attributeNumbers(*menu.root, "border_delta");
        ASSERT_EQ(border.size(), 4u);
        // The lowest place of any mission holds the menu this far down.
        const float lowest = 640.0f - border[3];
        for (const XmlNode* widget : menu.widgets) {
            SCOPED_TRACE(widget->name);
            const float bottom = lowest + buttonBottom(*widget);
            EXPECT_GT(bottom, 0.0f) << "the widget has no button";
            EXPECT_LE(bottom, rowTop);
        }
        if (menu.under != nullptr) {
            EXPECT_LE(lowest + attributeNumbers(*menu.under, "position").at(1) + kTextDescent,
                      rowTop)
                << "the place's bonus";
        }
    }
}

} // namespace towermenuscontent
