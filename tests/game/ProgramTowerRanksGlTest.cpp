// End to end on OpenGL (SDL's offscreen driver): a saved battle of the third
// forest mission, resumed and left paused, with three archers side by side at
// sub-levels 0, 1 and 2. Each tower's rank mark is drawn as the one frame of
// the rank strip for its sub-level (one, two and three chevrons), pixel for
// pixel as the art generator drew that frame, not the whole strip squeezed
// into one frame's size. The towers with their marks are compared with the
// kept picture.
#include "support/game/ProgramGlSupport.h"
#include "support/tools/ContentReaders.h"

#include "graphics/ImageDecoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#if defined(ZD_HAVE_TOOLS)

namespace
{

namespace towerranks
{

constexpr const char* kRankName = "game/hud/rank.png";

struct sRankStrip {
    contenttest::Image page; // RGBA
    int x = 0, y = 0;        // the first frame's place on the page
    int w = 0, h = 0;        // one frame, as the data gives it
    int frames = 0;
};

std::vector<int> numbers(const std::string& text)
{
    std::istringstream in(text);
    std::vector<int> out;
    for (float n = 0; in >> n;)
        out.push_back(int(n));
    return out;
}

// The frames as the data cuts them (perks.xml's rank icon: its size and
// count) from where the texture list puts the strip on its page.
::testing::AssertionResult readRankStrip(sRankStrip& strip)
{
    const std::filesystem::path data = zdtest::builtDataDir();
    const auto perks = contenttest::parseXml(contenttest::readBytes(data / "common/perks.xml"));
    const contenttest::XmlNode* icon = nullptr;
    for (const auto& perk : perks->children)
        for (const auto& child : perk->children)
            if (icon == nullptr && child->name == "icon_rank")
                icon = child.get();
    if (icon == nullptr)
        return ::testing::AssertionFailure() << "no icon_rank in common/perks.xml";
    const std::vector<int> rect = numbers(icon->attributes.at("rect"));
    strip.frames = std::atoi(icon->attributes.at("frames").c_str());
    if (rect.size() != 4 || strip.frames < 3)
        return ::testing::AssertionFailure() << "icon_rank needs a rect and three frames";
    strip.w = rect[2];
    strip.h = rect[3];
    const auto list = contenttest::parseXml(contenttest::readBytes(data / "textures.xml"));
    for (const auto& entry : list->children) {
        if (entry->attributes.at("name") != kRankName)
            continue;
        const std::vector<int> place = numbers(entry->attributes.at("rect1"));
        strip.page =
            contenttest::decodePng(contenttest::readBytes(data / entry->attributes.at("texture1")));
        strip.x = place.at(0);
        strip.y = place.at(1);
        if (strip.x + strip.frames * strip.w > int(strip.page.width))
            return ::testing::AssertionFailure() << "the strip runs past its page";
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << kRankName << " is not in textures.xml";
}

struct sShot {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bgra;
};

bool near(const uint8_t* bgra, const uint8_t* rgba)
{
    return std::abs(int(bgra[2]) - int(rgba[0])) <= 8 &&
           std::abs(int(bgra[1]) - int(rgba[1])) <= 8 && std::abs(int(bgra[0]) - int(rgba[2])) <= 8;
}

// Whether the screen at (left, top) shows frame f: where the frame is opaque
// the screen has its colours, and where it is clear but another frame has a
// chevron the screen does not show that chevron (frame 0's one chevron is also
// part of frames 1 and 2).
bool showsFrame(const sShot& shot, int left, int top, const sRankStrip& strip, int f)
{
    int opaque = 0, matching = 0, elsewhere = 0, ghosts = 0;
    for (int y = 0; y < strip.h; ++y)
        for (int x = 0; x < strip.w; ++x) {
            const int sx = left + x, sy = top + y;
            if (sx < 0 || sy < 0 || sx >= int(shot.width) || sy >= int(shot.height))
                return false;
            const uint8_t* screen = &shot.bgra[(size_t(sy) * shot.width + size_t(sx)) * 4];
            const uint8_t* own =
                strip.page.at(uint32_t(strip.x + f * strip.w + x), uint32_t(strip.y + y));
            if (own[3] == 255) {
                ++opaque;
                matching += near(screen, own) ? 1 : 0;
                continue;
            }
            if (own[3] != 0)
                continue;
            for (int g = 0; g < strip.frames; ++g) {
                const uint8_t* other =
                    strip.page.at(uint32_t(strip.x + g * strip.w + x), uint32_t(strip.y + y));
                if (g != f && other[3] == 255) {
                    ++elsewhere;
                    ghosts += near(screen, other) ? 1 : 0;
                    break;
                }
            }
        }
    return opaque > 0 && matching * 10 >= opaque * 9 && ghosts * 5 <= elsewhere;
}

// The frames the screen shows with their top-left corner at (left, top).
std::vector<int> framesShown(const sShot& shot, int left, int top, const sRankStrip& strip)
{
    std::vector<int> shown;
    for (int f = 0; f < strip.frames; ++f)
        if (showsFrame(shot, left, top, strip, f))
            shown.push_back(f);
    return shown;
}

// The trace gives field places; the camera shows the field shifted by its
// offset (at zoom 1 here). Whether some shift within reach shows every rank i
// (of the tower at sub-level i) as exactly frame i.
bool someShiftShowsEachRank(const sShot& shot, const std::vector<zdtest::gui::sDrawnItem>& ranks,
                            const sRankStrip& strip)
{
    constexpr int kReach = 120;
    for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dx = -kReach; dx <= kReach; ++dx) {
            bool all = true;
            for (size_t i = 0; i < ranks.size() && all; ++i)
                all = framesShown(shot, ranks[i].x + dx, ranks[i].y + dy, strip) ==
                      std::vector<int>{int(i)};
            if (all)
                return true;
        }
    return false;
}

} // namespace towerranks

} // namespace

TEST(ProgramTowerRanksGl, EachTowerShowsTheOneRankFrameOfItsSubLevel)
{
    using namespace towerranks;
    sRankStrip strip;
    ASSERT_TRUE(readRankStrip(strip));

    zdtest::cProgramRunner run;
    sBattleSaveData save = battletest::guardedThirdMission(1, 300);
    // In the middle of the field, where the battle's vignette leaves the
    // colours as they are.
    save.towers = battletest::towersOnPlaces(
        {{0, "archer", 400, 330, 0}, {0, "archer", 500, 330, 1}, {0, "archer", 600, 330, 2}},
        1000.0f);
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
    ASSERT_TRUE(battletest::plantInts(run, {{"tower_0_level_0_sublevel", 2}}));

    const std::string shot = run.path("ranks.png");
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "161", "--fixed-dt", "0.016", "--seed", "7", "--input",
              run.writeFile("second.txt", battletest::kToSavedBattle), "--trace",
              run.path("trace.txt"), "--screenshot", "160:" + shot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string lines = zdtest::readFile(run.path("trace.txt"));
    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(lines, shot);

    std::vector<zdtest::gui::sDrawnItem> ranks;
    for (const zdtest::gui::sDrawnItem& frame : screen.frames)
        if (frame.what.rfind(std::string(kRankName) + " ", 0) == 0)
            ranks.push_back(frame);
    ASSERT_EQ(ranks.size(), 3u) << lines;
    // Left to right, as the towers stand: sub-levels 0, 1 and 2.
    std::sort(ranks.begin(), ranks.end(), [](auto& a, auto& b) { return a.x < b.x; });

    sShot picture;
    const std::vector<uint8_t> png = zdtest::gui::readPictureFile(shot);
    Engine::decodePngFamily(png.data(), png.size(), picture.width, picture.height, picture.bgra);
    ASSERT_EQ(picture.width, 960u);
    for (int subLevel = 0; subLevel < 3; ++subLevel)
        EXPECT_EQ(ranks[size_t(subLevel)].what,
                  std::string(kRankName) + " " + std::to_string(subLevel));
    // One camera shift puts each mark on the screen as its own frame alone.
    EXPECT_TRUE(someShiftShowsEachRank(picture, ranks, strip))
        << "no place on the screen shows one, two and three chevrons as the rank strip's frames";
    // The three towers with their marks, still while the battle is paused.
    EXPECT_EQ(zdtest::gui::compareWithGolden(shot, {330, 200, 330, 180},
                                             std::filesystem::path(zdtest::sourceDir()) /
                                                 "tests/data/game/tower_ranks.png"),
              "");
}

#endif
