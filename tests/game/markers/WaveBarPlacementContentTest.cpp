// The shipped wave bar's icons against the battle's bottom row: the row (the
// spells, the wave progress bar and its call button) is drawn over the
// field's menus, which stand above it, so every icon of the bar, a boss's
// too, must lie inside the row, on the screen and clear of the spells and the
// progress bar, for as many unit kinds as any shipped wave sends.
#include "support/tools/ShippedContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace wavebarcontent
{

using contenttest::attributeNumbers;
using contenttest::loadShipped;
using contenttest::XmlNode;

constexpr float kScreenWidth = 960.0f, kScreenHeight = 640.0f;

// The most unit kinds one wave of a shipped mission sends.
size_t mostKindsInAWave()
{
    size_t most = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(contenttest::shippedDataDir() / "game" / "worlds")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml" || name.find("_map") != std::string::npos)
            continue;
        const auto level = contenttest::parseXml(contenttest::readBytes(entry.path()));
        const XmlNode* waves = level->child("waves");
        if (waves == nullptr)
            continue;
        for (const auto& wave : waves->children) {
            std::set<std::string> kinds;
            if (const XmlNode* enemies = wave->child("enemies"))
                for (const auto& group : enemies->children)
                    kinds.insert(group->attributes.at("enemy_id"));
            most = std::max(most, kinds.size());
        }
    }
    return most;
}

struct sBox {
    float left, top, right, bottom;
    bool overlaps(const sBox& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

TEST(WaveBarPlacementContent, TheBarsIconsStandInsideTheBottomRowClearOfItsControls)
{
    const auto game = loadShipped("game/game.xml");
    const XmlNode* progress = game->child("progress");
    ASSERT_NE(progress, nullptr);
    // The progress bar's position is its middle; the markers place their bar
    // from its y.
    const std::vector<float> barAt = attributeNumbers(*progress, "position");
    const std::vector<float> barSize = attributeNumbers(*progress, "size");
    ASSERT_EQ(barAt.size(), 2u);
    ASSERT_EQ(barSize.size(), 2u);
    const sBox bar{barAt[0] - barSize[0] / 2, barAt[1] - barSize[1] / 2, barAt[0] + barSize[0] / 2,
                   barAt[1] + barSize[1] / 2};
    const XmlNode* call = game->child("invoke_wave")->child("button")->child("out");
    const std::vector<float> callAt = attributeNumbers(*call, "position");
    const std::vector<float> callSize = attributeNumbers(*call, "sprite_size");
    ASSERT_EQ(callSize.size(), 2u);
    std::vector<sBox> controls = {
        bar, {callAt[0], callAt[1], callAt[0] + callSize[0], callAt[1] + callSize[1]}};
    // The spells: their buttons and the frames their cool-downs fill.
    float rowTop = std::min(bar.top, callAt[1]);
    const auto magic = loadShipped("game/magic.xml");
    const std::function<void(const XmlNode&)> visit = [&](const XmlNode& node) {
        const std::vector<float> at = attributeNumbers(node, "position");
        if (node.name == "union" && at.size() == 2) {
            rowTop = std::min(rowTop, at[1]);
            controls.push_back({at[0], at[1], at[0] + 64.0f, at[1] + 64.0f});
        }
        const std::vector<float> size = attributeNumbers(node, "sprite_size");
        if (node.name == "out" && at.size() == 2 && size.size() == 2)
            controls.push_back({at[0], at[1], at[0] + size[0], at[1] + size[1]});
        for (const auto& child : node.children)
            visit(*child);
    };
    visit(*magic);
    ASSERT_GT(controls.size(), 6u);
    ASSERT_GT(rowTop, 500.0f);

    const auto markers = loadShipped("game/main_wave_marker.xml");
    const std::vector<float> delta = attributeNumbers(*markers, "markers_delta");
    const std::vector<float> offset = attributeNumbers(*markers, "begin_offset_x");
    ASSERT_EQ(delta.size(), 2u);
    ASSERT_EQ(offset.size(), 1u);
    const XmlNode* icons = markers->child("icons");
    ASSERT_NE(icons, nullptr);
    ASSERT_EQ(icons->children.size(), 18u);
    const size_t most = mostKindsInAWave();
    ASSERT_GE(most, 2u);
    // A bar of n icons: icon i stands at its loaded position plus
    // (i - (n - 1) / 2) times the spacing, slid by half the screen and the
    // offset, at the progress bar's y plus the delta; a boss's icon is bigger.
    for (size_t n = 1; n <= most; ++n) {
        for (const auto& icon : icons->children) {
            SCOPED_TRACE(std::to_string(n) + " icons, " + icon->name);
            const std::vector<float> at = attributeNumbers(*icon, "position");
            const std::vector<float> rect = attributeNumbers(*icon, "rect");
            const std::vector<float> hotspot = attributeNumbers(*icon, "hotspot");
            ASSERT_EQ(rect.size(), 4u);
            ASSERT_EQ(hotspot.size(), 2u);
            for (size_t i = 0; i < n; ++i) {
                const float x = at.at(0) + (float(i) - float(n - 1) / 2) * delta[0] +
                                kScreenWidth / 2 + offset[0];
                const float y = at.at(1) + barAt[1] + delta[1];
                const sBox box{x - hotspot[0], y - hotspot[1], x - hotspot[0] + rect[2],
                               y - hotspot[1] + rect[3]};
                EXPECT_GE(box.top, rowTop) << "over the menus above the row";
                EXPECT_LE(box.bottom, kScreenHeight);
                EXPECT_GE(box.left, 0.0f);
                EXPECT_LE(box.right, kScreenWidth);
                for (const sBox& control : controls)
                    EXPECT_FALSE(box.overlaps(control))
                        << "icon " << i << " at " << box.left << "," << box.top
                        << " covers the control at " << control.left << "," << control.top;
            }
        }
    }
}

} // namespace wavebarcontent
