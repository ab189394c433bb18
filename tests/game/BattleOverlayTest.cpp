// The battle's overlay: the shipped layout names a picture the art generator
// drew, a vignette that leaves the middle of the field untouched and darkens
// its corners only a little; drawing it over the battle costs one draw.
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"
#include "support/game/HeavyBattle.h"
#include "support/game/ProgramBattleSupport.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The most the overlay may darken any part of the field (its alpha, 0..1).
constexpr float kMostDarkening = 0.35f;

#if defined(ZD_HAVE_TOOLS)
TEST(BattleOverlay, TheShippedVignetteLeavesTheMiddleClearAndDarkensTheCornersALittle)
{
    using contenttest::Image;
    const std::filesystem::path data(zdtest::builtDataDir());
    const auto game = contenttest::parseXml(contenttest::readBytes(data / "game" / "game.xml"));
    const contenttest::XmlNode* overlay = game->child("overlay");
    ASSERT_NE(overlay, nullptr) << "game/game.xml has no overlay";
    ASSERT_EQ(overlay->attributes.count("texture"), 1u);
    const std::string name = overlay->attributes.at("texture");

    const auto textures = contenttest::parseXml(contenttest::readBytes(data / "textures.xml"));
    const contenttest::XmlNode* listed = nullptr;
    for (const auto& entry : textures->children)
        if (entry->attributes.count("name") && entry->attributes.at("name") == name)
            listed = entry.get();
    ASSERT_NE(listed, nullptr) << name << " is not in textures.xml";
    const Image picture =
        contenttest::decodePng(contenttest::readBytes(data / listed->attributes.at("texture1")));
    // The sprite cuts the whole picture: a part of it stretched over the
    // screen would put the darkening off centre.
    std::istringstream rect(overlay->attributes.at("rect"));
    uint32_t x = 1, y = 1, w = 0, h = 0;
    rect >> x >> y >> w >> h;
    EXPECT_EQ(x, 0u);
    EXPECT_EQ(y, 0u);
    ASSERT_EQ(w, picture.width);
    ASSERT_EQ(h, picture.height);
    // Stretched over the 960 x 640 screen without distortion of its shape.
    EXPECT_EQ(picture.width * 2, picture.height * 3);

    const auto alpha = [&](uint32_t px, uint32_t py) { return picture.at(px, py)[3] / 255.0f; };
    // The middle third each way, where the fights are, is left as it is.
    for (uint32_t py = h / 3; py < h - h / 3; ++py)
        for (uint32_t px = w / 3; px < w - w / 3; ++px)
            ASSERT_EQ(picture.at(px, py)[3], 0) << "at " << px << ", " << py;
    float most = 0.0f;
    for (uint32_t py = 0; py < h; ++py)
        for (uint32_t px = 0; px < w; ++px) {
            const uint8_t* texel = picture.at(px, py);
            most = std::max(most, texel[3] / 255.0f);
            // It darkens: a dark colour wherever it covers anything.
            if (texel[3] > 0) {
                ASSERT_LT(std::max({texel[0], texel[1], texel[2]}), 80)
                    << "at " << px << ", " << py;
            }
        }
    EXPECT_LE(most, kMostDarkening);
    const float corners[] = {alpha(0, 0), alpha(w - 1, 0), alpha(0, h - 1), alpha(w - 1, h - 1)};
    for (const float corner : corners) {
        EXPECT_GT(corner, 0.15f) << "a corner is hardly darkened";
        EXPECT_FLOAT_EQ(corner, most) << "the corners are the darkest";
    }
    // The edges darken along their length, less than the corners.
    const float edges[] = {alpha(w / 2, 0), alpha(w / 2, h - 1), alpha(0, h / 2),
                           alpha(w - 1, h / 2)};
    for (const float edge : edges) {
        EXPECT_GT(edge, 0.05f);
        EXPECT_LT(edge, corners[0]);
    }
}
#endif

// The draw calls of every frame of a first run into the battle, from frame
// 100 on (the battle stands paused at its start: the same every run).
std::vector<int> battleDraws(zdtest::cProgramRunner& run, const std::string& data)
{
    const std::string trace = run.path("trace.txt");
    std::vector<std::string> args = zdtest::headlessArgs(run, "160", trace, battletest::kToBattle);
    if (!data.empty())
        args.insert(args.end(), {"--data", data});
    EXPECT_EQ(run.runWithEnvironment({"ZIRUDORAVE_TRACE_DRAWS=1"}, args), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_NE(lines.find("\tbattle\tstart"), std::string::npos) << lines;
    return heavybattle::tracedFrames(lines, 100).draws;
}

} // namespace

TEST(BattleOverlay, DrawingItOverTheBattleCostsOneDraw)
{
    zdtest::cProgramRunner with;
    const std::vector<int> shipped = battleDraws(with, "");

    // The same data without the overlay element.
    zdtest::cProgramRunner without;
    namespace fs = std::filesystem;
    const fs::path data = fs::path(without.folder()) / "data";
    fs::copy(zdtest::builtDataDir(), data, fs::copy_options::recursive);
    const fs::path layout = data / "game" / "game.xml";
    std::string text = zdtest::readFile(layout.string());
    const size_t begin = text.find("<overlay ");
    ASSERT_NE(begin, std::string::npos) << text;
    const size_t end = text.find("/>", begin);
    ASSERT_NE(end, std::string::npos);
    text.erase(begin, end + 2 - begin);
    std::ofstream(layout, std::ios::binary | std::ios::trunc) << text;
    const std::vector<int> bare = battleDraws(without, data.string());

    ASSERT_EQ(shipped.size(), 60u);
    ASSERT_EQ(bare.size(), shipped.size());
    for (size_t frame = 0; frame < shipped.size(); ++frame)
        EXPECT_EQ(shipped[frame], bare[frame] + 1) << "frame " << 100 + frame;
}
