// The shipped layouts of the battle interface: each builds without an error,
// holds the widgets its code binds by name, and names only pictures the art
// generator draws; every battle counter stands beside its icon.
#include "game/healthbar/HealthBar.h"
#include "game/infobar/InfoPanel.h"
#include "game/infobar/MissionOver.h"
#include "game/infobar/PulseRecovery.h"
#include "game/infobar/WaveInfoEffect.h"
#include "game/tournament/TournamentResurectDialog.h"
#include "game/tournament/WinDefeatView.h"
#include "support/ContentFolders.h"

#include "support/game/BattleTestSupport.h"

#include "Conversions.h"
#include "common/GameObjects.h"
#include "graphics/Texture.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace
{

using contentTest::generated;
using contentTest::readText;
using contentTest::shipped;

const char* const kLayouts[] = {
    "game/healthbar.xml",      "game/digits.xml",
    "game/info_panel.xml",     "game/mission_over.xml",
    "game/victory_view.xml",   "game/defeat_view.xml",
    "game/pulse_recovery.xml", "castle/resurect_dialogs/tournament_resurect_dialog.xml",
};

} // namespace

TEST(HudContent, LayoutsNameOnlyGeneratedPictures)
{
    const std::string textures = readText(generated / "textures.xml");
    ASSERT_FALSE(textures.empty()) << "the art generator has not run";
    const std::regex texture("texture=\"([^\"]+\\.png)\"");
    for (const char* layout : kLayouts) {
        const std::string text = readText(shipped / layout);
        ASSERT_FALSE(text.empty()) << layout;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), texture);
             it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1];
            if (name.rfind("fonts/", 0) == 0)
                continue;
            EXPECT_NE(textures.find("\"" + name + "\""), std::string::npos)
                << layout << " names " << name;
        }
    }
}

TEST(HudContent, ShippedLayoutsBuildWithTheirWidgets)
{
    registerGuiWidgets();
    battletest::cBattleWorld world;
    world.start();
    // The layouts' texts draw with fonts, which read their pictures as engine
    // textures.
    world.files.resources->registerLoader(
        Engine::RESOURCE_TEXTURE,
        {[](const std::string& name) -> Engine::iResource* { return new Engine::cTexture(name); },
         nullptr});
    infoPanelHolder = std::make_unique<cInfoPanel>(nullptr);
    // Errors of the battle world itself are not the layouts'.
    const int errorsBefore = world.debugLinesWith("(EE)");
    // The settings a dialog reads itself are no unknown widgets.
    const int unknownBefore = world.debugLinesWith("' is unknown.");
    {
        auto load = [](const char* layout) {
            const std::string text = readText(shipped / layout);
            return std::make_unique<Engine::cXML>(text.c_str(), text.size());
        };

        auto bars = load("game/healthbar.xml");
        cHealthBar healthBar(bars.get());
        EXPECT_NE(healthBar.heartbeat().heart, nullptr);

        auto digits = load("game/digits.xml");
        EXPECT_EQ(cWaveInfoEffect(digits.get()).getDigitCount(), 10);

        auto panelLayout = load("game/info_panel.xml");
        cInfoPanel panel(panelLayout.get());
        for (const char* name :
             {"coins", "stars", "game_money", "add_coins", "add_game_money", "lives", "waves",
              "level_score", "avatar", "big_heart", "magic_img", "options", "empty_stars"})
            EXPECT_NE(panel.getChild(name), nullptr) << name;
        EXPECT_EQ(panel.getLogic()->getStarPositions().size(), 3u);

        auto over = load("game/mission_over.xml");
        cMissionOver dialog(true, "forest_1", 2, 6, 900, over.get());
        for (const char* name :
             {"title", "score", "continue", "twit", "post", "login", "not_logged", "stars"})
            EXPECT_NE(dialog.getChild(name), nullptr) << name;

        for (const char* layout : {"game/victory_view.xml", "game/defeat_view.xml"}) {
            auto view = load(layout);
            EXPECT_FLOAT_EQ(cWinDefeatView(true, view.get()).getDisplayTime(), 1.5f) << layout;
        }

        auto offer = load("game/pulse_recovery.xml");
        cPulseRecovery recovery(nullptr, offer.get());
        EXPECT_NE(recovery.getButton(), nullptr);
        EXPECT_FLOAT_EQ(recovery.getCoefficient(), 2.0f);

        auto resurrection = load("castle/resurect_dialogs/tournament_resurect_dialog.xml");
        cTournamentResurectDialog resurrect(nullptr);
        resurrect.load(resurrection.get());
        EXPECT_EQ(resurrect.getCost(), 98);
        EXPECT_NE(resurrect.getChild("ok"), nullptr);

        EXPECT_EQ(world.debugLinesWith("(EE)"), errorsBefore) << world.trace.text();
        EXPECT_EQ(world.debugLinesWith("' is unknown."), unknownBefore) << world.trace.text();
    }
    infoPanelHolder.reset();
    world.stop();
}

namespace
{

// A widget of the info panel by its tag, with its box on the screen: images
// stand at their top-left corner, progress bars at their middle, texts at
// their pen's start.
struct sPanelWidget {
    std::string texture;
    float x = 0, y = 0, width = 0, height = 0;
};

sPanelWidget panelWidget(const Engine::cXML& layout, const std::string& tag)
{
    sPanelWidget widget;
    for (const auto& [name, child] : layout.children()) {
        std::string childTag;
        fromWString(childTag, child->getAttribute("tag"));
        if (childTag != tag)
            continue;
        const Engine::cXML* picture = child.get();
        Engine::cXML* inner = nullptr;
        if (name == "progress" && child->getChild("image", inner))
            picture = inner;
        fromWString(widget.texture, picture->getAttribute("texture"));
        Engine::cVector2 at;
        fromWString(at, child->getAttribute("position"));
        Engine::cRect rect;
        fromWString(rect, picture->getAttribute("rect"));
        Engine::cVector2 size(rect.maxX, rect.maxY);
        if (!picture->getAttribute("sprite_size").empty())
            fromWString(size, picture->getAttribute("sprite_size"));
        if (name == "progress")
            at -= size * 0.5f;
        widget = {widget.texture, at.x, at.y, size.x, size.y};
    }
    return widget;
}

} // namespace

TEST(HudContent, EveryBattleCounterStandsBesideItsIcon)
{
    const std::string text = readText(shipped / "game/info_panel.xml");
    const Engine::cXML layout(text.c_str(), text.size());
    const struct {
        const char* counter;
        const char* icon;
        const char* picture;
    } counters[] = {{"lives", "big_heart", "game/hud/heart.png"},
                    {"game_money", "game_money_icon", "ui/icon_coin.png"},
                    {"waves", "waves_icon", "game/hud/wave_icon.png"}};
    for (const auto& counter : counters) {
        SCOPED_TRACE(counter.counter);
        const sPanelWidget number = panelWidget(layout, counter.counter);
        const sPanelWidget icon = panelWidget(layout, counter.icon);
        EXPECT_EQ(icon.texture, counter.picture);
        // Just left of the number's start, on its line (the pen stands on
        // the text's foot, about 12 pixels under its middle).
        const float gap = number.x - (icon.x + icon.width);
        EXPECT_GE(gap, 0.0f);
        EXPECT_LE(gap, 16.0f);
        EXPECT_NEAR(icon.y + icon.height / 2, number.y - 12.0f, 10.0f);
    }
    // The result bar is a row of stars: gold stars cut over their dark slots.
    const sPanelWidget slots = panelWidget(layout, "empty_stars");
    const sPanelWidget stars = panelWidget(layout, "level_score");
    EXPECT_EQ(slots.texture, "game/hud/result_stars_empty.png");
    EXPECT_EQ(stars.texture, "game/hud/result_stars_full.png");
    EXPECT_FLOAT_EQ(stars.x, slots.x);
    EXPECT_FLOAT_EQ(stars.y, slots.y);
    EXPECT_FLOAT_EQ(stars.width, slots.width);
    EXPECT_FLOAT_EQ(stars.height, slots.height);
}

// The tournament's offer to raise the castle asks for coins: its price on the
// "ok" button stands beside the coin, both inside the button.
TEST(HudContent, TheTournamentCastleOfferShowsItsPriceBesideTheCoin)
{
    const std::string text =
        readText(shipped / "castle/resurect_dialogs/tournament_resurect_dialog.xml");
    const Engine::cXML layout(text.c_str(), text.size());
    Engine::cXML* ok = nullptr;
    for (const auto& [name, child] : layout.children()) {
        std::string tag;
        fromWString(tag, child->getAttribute("tag"));
        if (tag == "ok")
            ok = child.get();
    }
    ASSERT_NE(ok, nullptr);
    Engine::cXML* button = nullptr;
    Engine::cXML* out = nullptr;
    Engine::cXML* caption = nullptr;
    ASSERT_TRUE(ok->getChild("button", button) && button->getChild("out", out));
    ASSERT_TRUE(ok->getChild("caption", caption));
    Engine::cVector2 at;
    fromWString(at, out->getAttribute("position"));
    Engine::cRect rect;
    fromWString(rect, out->getAttribute("rect"));
    Engine::cVector2 pen;
    fromWString(pen, caption->getAttribute("position"));
    pen += at;

    const sPanelWidget coin = panelWidget(layout, "price_coin");
    EXPECT_EQ(coin.texture, "ui/icon_coin.png");
    EXPECT_GE(coin.x, at.x);
    EXPECT_GE(coin.y, at.y);
    EXPECT_LE(coin.x + coin.width, at.x + rect.maxX);
    EXPECT_LE(coin.y + coin.height, at.y + rect.maxY);
    // The centred price of up to three digits (about 10 pixels each) starts
    // right of the coin, on its line.
    const float priceStart = pen.x - 15.0f;
    EXPECT_GE(priceStart - (coin.x + coin.width), 0.0f);
    EXPECT_LE(priceStart - (coin.x + coin.width), 16.0f);
    EXPECT_NEAR(coin.y + coin.height / 2, pen.y - 12.0f, 10.0f);
}
