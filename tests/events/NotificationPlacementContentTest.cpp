// The shipped pop-ups against the battle's top row: resting in a battle, every
// pop-up (each as wide as its layout says, centred on the 960-pixel screen)
// keeps clear of the info panel's counters and of the battle's buttons.
#include "support/tools/ShippedContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{

using contenttest::attributeNumbers;
using contenttest::loadShipped;
using contenttest::XmlNode;

struct sBox {
    float left = 0, top = 0, right = 0, bottom = 0;
    std::string what;
    bool overlaps(const sBox& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    std::string describe() const
    {
        return what + " at " + std::to_string(int(left)) + "," + std::to_string(int(top)) + ".." +
               std::to_string(int(right)) + "," + std::to_string(int(bottom));
    }
};

// A text's pen stands on its foot; the outlined font hangs 4 pixels under it
// and reaches its size above it.
constexpr float kTextDescent = 4.0f;
constexpr float kTextAscent = 28.0f;

// The size a picture element is drawn at: "sprite_size", else its "rect"'s.
std::vector<float> drawnSize(const XmlNode& sprite)
{
    std::vector<float> size = attributeNumbers(sprite, "sprite_size");
    if (size.size() != 2) {
        const std::vector<float> rect = attributeNumbers(sprite, "rect");
        size = rect.size() == 4 ? std::vector<float>{rect[2], rect[3]} : std::vector<float>{};
    }
    return size;
}

// The boxes of a layout's widgets with screen positions: pictures, buttons
// (their "out" picture) and texts (a foot as wide as the text's position
// itself), moved by the offset; the children of "tracking_person" as well.
// Hidden widgets and progress bars (their pictures count from the bar) are
// left out; with names given, only the elements of those names count.
void addBoxes(const XmlNode& layout, float dx, float dy, std::vector<sBox>& boxes,
              const std::set<std::string>& only = {})
{
    for (const auto& widget : layout.children) {
        if (!only.empty() && only.count(widget->name) == 0)
            continue;
        const auto visible = widget->attributes.find("visible");
        if (visible != widget->attributes.end() && visible->second == "0")
            continue;
        const auto tag = widget->attributes.find("tag");
        const std::string name =
            widget->name + (tag != widget->attributes.end() ? " " + tag->second : "");
        if (widget->name == "tracking_person") {
            addBoxes(*widget, dx, dy, boxes);
            continue;
        }
        const XmlNode* button = widget->child("button");
        const XmlNode* picture = button != nullptr ? button->child("out") : widget.get();
        if (picture == nullptr || widget->name == "progress")
            continue;
        const std::vector<float> at = attributeNumbers(*picture, "position");
        if (at.size() != 2)
            continue;
        if (widget->attributes.count("font") != 0) {
            boxes.push_back({at[0] + dx - 1, at[1] + dy - kTextAscent, at[0] + dx + 1,
                             at[1] + dy + kTextDescent, name});
            continue;
        }
        const std::vector<float> size = drawnSize(*picture);
        if (size.size() == 2)
            boxes.push_back(
                {at[0] + dx, at[1] + dy, at[0] + dx + size[0], at[1] + dy + size[1], name});
    }
}

} // namespace

TEST(NotificationPlacementContent, PopupsInABattleRestBelowItsTopRow)
{
    const auto notifications = loadShipped("common/notifications.xml");
    const auto panel = loadShipped("game/info_panel.xml");
    const auto game = loadShipped("game/game.xml");
    ASSERT_TRUE(notifications && panel && game);

    std::vector<sBox> hud;
    const std::vector<float> offset = attributeNumbers(*panel, "in_game_offset");
    ASSERT_EQ(offset.size(), 2u);
    addBoxes(*panel, offset[0], offset[1], hud);
    // The battle's own controls: the speed buttons with the pause's word, and
    // the next wave's call.
    addBoxes(*game, 0, 0, hud,
             {"btnpausetitle", "btnplay", "btnpause", "btnspeedup", "invoke_wave"});
    ASSERT_GT(hud.size(), 10u);

    // Pop-ups rest at the battle's place ("x,y"), as high as their background.
    const auto& attributes = notifications->attributes;
    const auto battle = attributes.find("battle_target");
    XmlNode place;
    std::string& rest = place.attributes["at"];
    rest = battle != attributes.end() ? battle->second : attributes.at("target");
    std::replace(rest.begin(), rest.end(), ',', ' ');
    const std::vector<float> restAt = attributeNumbers(place, "at");
    const XmlNode* background = notifications->child("background");
    ASSERT_EQ(restAt.size(), 2u);
    ASSERT_NE(background, nullptr);
    const std::vector<float> backgroundSize = drawnSize(*background);
    ASSERT_EQ(backgroundSize.size(), 2u);
    std::vector<float> widths;
    const XmlNode* items = notifications->child("items");
    ASSERT_NE(items, nullptr);
    for (const auto& item : items->children)
        if (const XmlNode* popup = item->child("pop_up"))
            widths.push_back(attributeNumbers(*popup, "width").at(0));
    ASSERT_GT(widths.size(), 2u);

    for (const float width : widths) {
        const sBox popup{480 - width / 2, restAt[1], 480 + width / 2, restAt[1] + backgroundSize[1],
                         "a pop-up " + std::to_string(int(width)) + " wide"};
        for (const sBox& widget : hud)
            EXPECT_FALSE(popup.overlaps(widget))
                << popup.describe() << " covers " << widget.describe();
        EXPECT_LE(popup.bottom, 640.0f);
    }
}
