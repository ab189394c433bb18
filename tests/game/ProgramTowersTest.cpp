// End to end: the game itself, seeded and with a fixed frame time, plays the
// shipped first mission the way a player builds towers: a click on a tower
// place opens the buy menu, a click on the archer chooses it and a click on
// the check button buys it, for the price of the archer's first level in the
// shipped tower hierarchy. A click on a tower opens its pop-up; the first
// tower of the first mission cannot be sold, a second one can, after the
// confirmation, for its sell price. On OpenGL the buy menu and the pop-up are
// compared with the kept pictures (ZD_WRITE_GOLDEN=1 writes them anew; look at
// them before keeping them).
#include "support/game/ProgramBattleSupport.h"

#include "game/towers/TowersHierarchy.h"
#include "graphics/ImageDecoding.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// The camera fits forest_1's 1024 x 768 map on the 960 x 640 screen at zoom 1
// from field (32, 64): place 0 (250, 230) is at (218, 166) on screen, place 1
// (420, 290) at (388, 226). The menu's archer button stands 34 left of and 38
// above the place; the pop-up's sell button 40 right of and 48 below the tower.
const std::string kBuild = std::string(battletest::kToBattle) + "100 click 218 166\n"
                                                                "130 click 184 128\n"
                                                                "150 click 184 128\n"
                                                                "160 key SPACE\n"
                                                                "200 click 388 226\n"
                                                                "230 click 354 188\n";
// Then: the check button, the first tower's pop-up (no sell button: a click
// there does nothing), the second tower's pop-up, its sell button and "Sell"
// in the confirmation.
const std::string kBuildAndSell = kBuild + "250 click 354 188\n"
                                           "280 click 218 166\n"
                                           "300 click 258 214\n"
                                           "330 click 388 226\n"
                                           "360 click 428 274\n"
                                           "430 click 380 394\n";

std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The archer's first price and sell price in the shipped hierarchy.
void archerPrices(int& price, int& sellPrice)
{
    const std::string text =
        zdtest::readFile(std::string(ZD_SOURCE_DIR) + "/data/" + cTowersHierarchy::kPath);
    const Engine::cXML document(text.c_str(), text.size());
    const cTowersHierarchy hierarchy(&document);
    const cNode* archer = hierarchy.getRootNode(0);
    ASSERT_NE(archer, nullptr);
    price = archer->m_price[0];
    sellPrice = archer->m_sellPrice[0];
}

// Compares a screenshot with the kept picture of that name.
void expectLikeGolden(const std::string& shot, const char* name)
{
    const std::filesystem::path golden =
        std::filesystem::path(ZD_SOURCE_DIR) / "tests" / "data" / "game" / name;
    const std::vector<uint8_t> png = readBytes(shot);
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bgra;
    Engine::decodePngFamily(png.data(), png.size(), width, height, bgra);
    ASSERT_EQ(width, 960u);
    ASSERT_EQ(height, 640u);
    if (const char* write = std::getenv("ZD_WRITE_GOLDEN"); write != nullptr && *write == '1')
        std::ofstream(golden, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    const std::vector<uint8_t> kept = readBytes(golden.string());
    ASSERT_FALSE(kept.empty()) << "no picture at " << golden;
    uint32_t keptWidth = 0;
    uint32_t keptHeight = 0;
    std::vector<uint8_t> expected;
    Engine::decodePngFamily(kept.data(), kept.size(), keptWidth, keptHeight, expected);
    ASSERT_EQ(keptWidth, width);
    ASSERT_EQ(keptHeight, height);
    // Rasterisers may differ on edge pixels by a step or two.
    size_t off = 0;
    for (size_t i = 0; i < bgra.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(bgra[i + c]) - int(expected[i + c])) > 6) {
                ++off;
                break;
            }
    EXPECT_LE(off, size_t(width) * height / 100) << "pixels differing from " << golden;
}

} // namespace

TEST(ProgramTowers, BuyingTwoArchersAndSellingTheSecondPaysTheTablesPrices)
{
    int price = 0;
    int sellPrice = 0;
    archerPrices(price, sellPrice);
    ASSERT_GT(price, 0);

    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run({"--headless", "--frames", "470", "--fixed-dt", "0.016", "--seed", "5",
                       "--input", run.writeFile("input.txt", kBuildAndSell), "--trace", trace,
                       "--user-dir", run.path("user")}),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    const std::vector<std::string> events =
        zdtest::traceEvents(lines, {"money", "dialog", "click"});
    // The first mission starts with 220 in the battle purse.
    const int start = 220;
    const std::vector<std::string> expected = {
        "dialog\tmainmenu/profile_create.xml",
        "money\tpaid " + std::to_string(price) + " left " + std::to_string(start - price),
        "money\tpaid " + std::to_string(price) + " left " + std::to_string(start - 2 * price),
        "dialog\tshown game/confirmation_sell.xml",
        "dialog\tgame/confirmation_sell.xml",
        "click\tok",
        "money\tsold left " + std::to_string(start - 2 * price + sellPrice),
        "dialog\thidden game/confirmation_sell.xml"};
    EXPECT_EQ(events, expected) << lines;
    const std::vector<std::string> sounds = zdtest::traceEvents(lines, {"sound"});
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound\tbuild_tower"), 2) << lines;
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound\tsell_tower"), 1) << lines;
    EXPECT_EQ(lines.find("(EE) Layout"), std::string::npos) << lines;
}

TEST(ProgramTowersGl, TheBuyMenuAndThePopupOverTheBattle)
{
    zdtest::cProgramRunner run;
    const std::string menuShot = run.path("menu.png");
    const std::string popupShot = run.path("popup.png");
    const int code = run.runWithEnvironment(
        {"SDL_VIDEODRIVER=offscreen", "LSAN_OPTIONS=detect_leaks=0"},
        {"--frames", "351", "--fixed-dt", "0.016", "--seed", "7", "--input",
         run.writeFile("input.txt", kBuildAndSell), "--trace", run.path("trace.txt"), "--user-dir",
         run.path("user"), "--screenshot", "245:" + menuShot, "--screenshot", "350:" + popupShot});
    if (code != 0 && run.output().find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(code, 0) << run.output();
    expectLikeGolden(menuShot, "towers_buy_menu.png");
    expectLikeGolden(popupShot, "towers_popup.png");
}
