// The castle-and-magic tab of the stars shop: the icons' captions, prices and
// last levels (with profile levels beyond the tables), purchases with enough
// and too few stars (one save holding both the stars and the level), the
// chain locks, layouts with unknown, repeated or missing icons, the tab's
// opening (pages by the missions reached, the guide's arrow) and the shipped
// layouts and texts.
#include "shop/CastleAndMagicShop.h"

#include "shop/UpgradeIcons.h"
#include "shop/UpgradesPage.h"

#include "support/AllocationCounter.h"
#include "support/BuildPaths.h"
#include "support/file/FileTestSupport.h"
#include "support/logic/ProfileTestSupport.h"
#include "support/resource/ResourceTestSupport.h"
#include "support/ui/GuiTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"
#include "support/xml/XMLTestSupport.h"

#include "Profile.h"
#include "ReportSystem.h"
#include "common/AppSettings.h"
#include "common/GameObjects.h"
#include "common/PointerInput.h"
#include "game/castle/CastleUpgradeLevels.h"
#include "game/magic/MagicDescriptionStorage.h"
#include "graphics/Texture.h"
#include "help/GameGuide.h"
#include "missionselector/MissionList.h"
#include "system/GameState.h"
#include "ui/TabGroup.h"
#include "ui/guiButton.h"
#include "ui/guiText.h"
#include "ui/guiWidgets.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// Stockade: 3 levels (3, 6, 10 stars); the castle tower after it: 2 levels;
// experience: 5 levels, more than an icon has texts for.
const char* const kCastleFile =
    "<castle><description>"
    "<a upgrade_type='stockade' previous_upgrade=''><levels>"
    "<l number='1' price='3' skill_property='20'/><l number='2' price='6' skill_property='40'/>"
    "<l number='3' price='10' skill_property='70'/></levels></a>"
    "<b upgrade_type='tower_on_base_bonus' previous_upgrade='stockade'><levels>"
    "<l number='1' price='4' skill_property='0.1'/><l number='2' price='8' skill_property='0.2'/>"
    "</levels></b>"
    "<c upgrade_type='experience_bonus' previous_upgrade=''><levels>"
    "<l number='1' price='1' skill_property='1'/><l number='2' price='2' skill_property='2'/>"
    "<l number='3' price='3' skill_property='3'/><l number='4' price='4' skill_property='4'/>"
    "<l number='5' price='5' skill_property='5'/></levels></c>"
    "</description></castle>";

// Meteor: 3 levels, each level's price what the next one costs.
const char* const kMagicFile =
    "<magic><description>"
    "<spell id='meteor'><levels>"
    "<level number='1' cooldown='40' price='4'/><level number='2' cooldown='36' price='8'/>"
    "<level number='3' cooldown='32' price='0'/></levels></spell>"
    "<spell id='freeze'><levels>"
    "<level number='1' cooldown='30' price='5'/><level number='2' cooldown='27' price='0'/>"
    "</levels></spell>"
    "</description></magic>";

// Missions gate the castle tab at 2 and the spell tab at 3. The meteor, first of the spell tags,
// is sold from mission 2, which the sale test checks with one and then two missions reached.
const char* const kSettings =
    "<s mission_to_open_castle_shop='2' mission_to_open_magic_shop='3'"
    " mission_to_open_meteor='2' mission_to_open_resurrection='3' mission_to_open_freeze='4'"
    " mission_to_open_repair='5'/>";

// Builds a button whose inner button has one w by h picture per look, all placed at (x, y): the
// plain look, the disabled look and the look in group 1, which the tests read as state 1. The
// caption comes after them.
std::string buttonText(const std::string& tag, int x, int y, int w, int h)
{
    // The rect starts at 0 0, so only the size comes from it and the place comes from position. A
    // 100 by 40 buy button at 400, 400 spans x 400 to 500 and y 400 to 440, which is why clicks at
    // 450, 420 hit it.
    const std::string place = " rect='0 0 " + std::to_string(w) + " " + std::to_string(h) +
                              "' position='" + std::to_string(x) + " " + std::to_string(y) + "'";
    return "<button tag='" + tag + "'><button><out texture='ui/a.png'" + place +
           "/><disabled texture='ui/b.png'" + place +
           "/><group group_id='1'><out texture='ui/c.png'" + place +
           "/></group></button><caption position='0 0'/></button>";
}

// An icon with texts "<tag>_d0".. and its children; icon n sits at x = 100 n.
std::string iconText(const std::string& tag, int n, bool castle)
{
    // Castle icons carry four texts: d0, d1, d2 and final. Spell icons add d3. The caption test
    // expects spells to show the text one below their level, so meteor at level 2 reads meteor_d1,
    // while stockade at level 2 reads stockade_d2.
    std::string text = "<icon tag='" + tag + "' name='" + tag + "_name' description='" + tag +
                       "_d0' description_1='" + tag + "_d1' description_2='" + tag +
                       "_d2' description_final='" + tag + "_final' locked_description='" + tag +
                       "_locked'" + (castle ? "" : " description_3='" + tag + "_d3'") + ">" +
                       buttonText("button", 100 * n, 100, 60, 60) +
                       "<image tag='max_level_tick' texture='ui/t.png' rect='0 0 8 8'/>"
                       "<image tag='selection' texture='ui/s.png' rect='0 0 8 8'/>";
    // Only castle icons get the glow and the lit and unlit arrow pictures. The chain test watches
    // these change as upgrades are bought.
    if (castle)
        text += "<image tag='effect' texture='ui/e.png' rect='0 0 8 8'/>"
                "<image tag='active_arrows' texture='ui/e.png' rect='0 0 8 8'/>"
                "<image tag='unactive_arrows' texture='ui/e.png' rect='0 0 8 8'/>";
    return text + "</icon>";
}

// Icons are laid out in list order, so index n sets both the tag and the x position. The buy
// button and its disabled twin share one rectangle.
std::string pageText(const std::string& element, const std::vector<std::string>& icons, bool castle)
{
    // The page's buy_button_start_text begins the buy button's caption, as in "Buy 3".
    std::string text = "<" + element + " buy_button_start_text='Buy '>";
    for (size_t n = 0; n < icons.size(); ++n)
        text += iconText(icons[n], static_cast<int>(n), castle);
    return text + "<text tag='icon_description'/><text tag='icon_name'/>" +
           "<text tag='levelup_description'/>" + buttonText("buy_button", 400, 400, 100, 40) +
           buttonText("buy_button_disable", 400, 400, 100, 40) + "</" + element + ">";
}

// This order sets where each castle icon sits. new_wave_bonus is fourth, so its button spans x 300
// to 360 and y 100 to 160, where the click at 330, 130 lands.
const std::vector<std::string> kCastleTags = {
    "experience_bonus", "reduce_damage",       "stockade",
    "new_wave_bonus",   "tower_on_base_bonus", "tower_on_field_bonus"};
// Only meteor and freeze have level tables in kMagicFile. The other two tags have no rows there.
const std::vector<std::string> kSpellTags = {"meteor", "resurrection", "freeze", "repair"};

using cCastlePage = cUpgradesPage<cCastleUpgradeIcon>;
using cMagicPage = cUpgradesPage<cMagicIcon>;

std::u16string textOf(guiObject* widget)
{
    auto* text = dynamic_cast<guiText*>(widget);
    return text != nullptr ? text->getText() : u"<none>";
}

std::u16string captionOf(guiObject* widget)
{
    auto* button = dynamic_cast<guiButton*>(widget);
    return button != nullptr && button->getCaption(0) != nullptr ? button->getCaption(0)->getText()
                                                                 : u"<none>";
}

// A missing child counts as hidden, so a check that a widget is not shown also passes when the
// layout lacks it.
bool shown(guiObject* widget)
{
    return widget != nullptr && widget->isVisible();
}

class CastleAndMagicShop : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The report system is installed before the files and widgets start. The trace counts in
        // the tests read the lines logged through it.
        m_reports = std::make_unique<Engine::cReportSystem>();
        Engine::g_reportSystem = m_reports.get();
        constants.strings["game/profiles"] = "profiles";
        // The catalogues and settings are written before start so that the loads in start read
        // them. The shipped-layout test writes the real files over these before it calls start.
        files.writeData("game/castle.xml", kCastleFile);
        files.writeData("game/magic.xml", kMagicFile);
        files.writeData("common/app_settings.xml", kSettings);
        registerGuiWidgets();
    }
    void TearDown() override
    {
        // Teardown undoes things in turn: first the guide, then the state and profile, then the
        // file world. After that it clears the global settings and spell descriptions and reloads
        // the castle upgrades from an empty document. The report pointer goes last, while
        // m_reports still owns its target.
        delete g_gameGuide;
        g_gameGuide = nullptr;
        stopState();
        files.stop();
        appSettingsMap.clear();
        forgetMagicDescriptions();
        loadCastleUpgrades(Engine::cXML());
        Engine::g_reportSystem = nullptr;
    }

    // The services and a player state on a real profile; catalogues read.
    void start()
    {
        files.start();
        // The layouts' texts draw with fonts, which read their pictures as
        // engine textures.
        files.resources->registerLoader(Engine::RESOURCE_TEXTURE,
                                        {[](const std::string& name) -> Engine::iResource* {
                                             return new Engine::cTexture(name);
                                         },
                                         nullptr});
        // The settings map is emptied before the state starts. A test override, such as the
        // castle-shop threshold in the tab test, therefore has to be set after start.
        appSettingsMap.clear();
        // One forest mission is enough for the list. The tests set how many missions are reached
        // through main_mission_opened, not through this list.
        const char* const missions = "<d><missions><m1 level_type='forest'/></missions></d>";
        Engine::cXML descriptions(missions, std::strlen(missions));
        loadMissionList(&descriptions);
        startState();
    }
    void startState()
    {
        // The profile is loaded only when checkProfileFile returns false, and ensureProfile runs
        // either way. The castle and spell catalogues are loaded after the state exists. The
        // restart check reads boughtLevel straight after this runs.
        g_gameState = new cGameState();
        if (!g_gameState->checkProfileFile())
            g_gameState->loadProfile();
        g_gameState->ensureProfile();
        loadCastleUpgrades();
        loadMagicDescriptions();
    }
    void stopState()
    {
        delete g_gameState;
        g_gameState = nullptr;
        // Deletes the profile singleton after the state, then empties the mission list by passing
        // null.
        delete Engine::cProfile::instance();
        loadMissionList(nullptr);
    }
    // The program stops without saving anything more, as a crash would, and
    // starts again from what is on disk.
    void crashAndRestart()
    {
        // With saving turned off, tearing down the state writes nothing. The next start therefore
        // sees only what an earlier SaveGame put on disk.
        Engine::cProfile::instance()->setSaveDisabled(true);
        stopState();
        // stopState emptied the mission list, so the list is loaded again before the new state
        // starts.
        const char* const missions = "<d><missions><m1 level_type='forest'/></missions></d>";
        Engine::cXML descriptions(missions, std::strlen(missions));
        loadMissionList(&descriptions);
        startState();
    }

    void setCastleLevel(int type, int level)
    {
        // Type 2 writes castle_upgrade_2_level. The tests rely on the icons reading their levels
        // back from these keys.
        g_gameState->setInt(("castle_upgrade_" + std::to_string(type) + "_level").c_str(), level);
    }
    void setSpellLevel(int type, int level)
    {
        // Spell levels use magic_<type>_level, for example magic_0_level for type 0.
        g_gameState->setInt(("magic_" + std::to_string(type) + "_level").c_str(), level);
    }
    void setLevel(bool castle, int type, int level)
    {
        if (castle)
            setCastleLevel(type, level);
        else
            setSpellLevel(type, level);
    }
    // The count of missions reached gates both tabs and each spell. Ten is past every threshold in
    // kSettings.
    void openMissions(int count) { g_gameState->setInt("main_mission_opened", count); }

    std::unique_ptr<cCastlePage> castlePage(const std::vector<std::string>& tags = kCastleTags)
    {
        // The parsed layout stays in m_layouts for the fixture's whole life, so the node the page
        // was built from outlives the page. The 1 is the id handed to the page.
        m_layouts.push_back(xmltest::parseText(pageText("castle_page", tags, true)));
        return std::make_unique<cCastlePage>(1, m_layouts.back().get());
    }
    std::unique_ptr<cMagicPage> magicPage(const std::vector<std::string>& tags = kSpellTags)
    {
        m_layouts.push_back(xmltest::parseText(pageText("magic_page", tags, false)));
        return std::make_unique<cMagicPage>(1, m_layouts.back().get());
    }

    // A press and a release at the point, one update each.
    void click(guiUnion& page, float x, float y)
    {
        // The press and the release each get their own input frame and page update, and the
        // pointer advances a frame after each. The page therefore sees them in separate frames.
        pointer.press(x, y);
        beginInputFrame();
        page.update(0.02f);
        endInputFrame();
        pointer.nextFrame();
        pointer.release();
        beginInputFrame();
        page.update(0.02f);
        endInputFrame();
        pointer.nextFrame();
    }

    // Counts the debug lines that SaveGame leaves. The purchase test compares the count before and
    // after a buy.
    int saves() const { return static_cast<int>(trace.count("debug", "--- SaveGame ---")); }

    widgetTest::cTrace trace;
    resTest::cResourceWorld files;
    profileTest::cConstantsStub constants;
    zdtest::gui::cScriptedPointer pointer;

  private:
    // m_reports owns the object that g_reportSystem points at. TearDown clears that pointer before
    // this member is destroyed.
    std::unique_ptr<Engine::cReportSystem> m_reports;
    // Holds every layout parsed for castlePage and magicPage, so the pages' source nodes stay
    // valid until the fixture goes.
    std::vector<std::unique_ptr<Engine::cXML>> m_layouts;
};

} // namespace

TEST_F(CastleAndMagicShop, CaptionsPricesAndLastLevelsFollowTheProfileHeldToTheTables)
{
    start();
    openMissions(10);
    // Each case gives the icon kind, the level stored in the profile, and the expected caption,
    // last-level flag, price and selected description.
    struct sCase {
        const char* name;
        bool castle;
        int type;
        // Stored in the profile; absent when below -100.
        int stored;
        const char16_t* caption;
        bool tick;
        int price;
        const char16_t* description;
    };
    // A castle price is the price of the next level: stockade at level 2 costs 10, the price of
    // level 3. A spell price is its own level's price attribute: meteor at 2 costs 8, and at 3 it
    // costs the 0 of its last row. A stored spell level of 0 reads as 1, and a kind missing from
    // the file shows 0/0 as its last level.
    const sCase cases[] = {
        {"new castle upgrade", true, kStockadeUpgrade, -1000, u"0/3", false, 3, u"stockade_d0"},
        {"castle level 2", true, kStockadeUpgrade, 2, u"2/3", false, 10, u"stockade_d2"},
        {"castle last level", true, kStockadeUpgrade, 3, u"3/3", true, 0, u"stockade_final"},
        {"castle beyond the table", true, kStockadeUpgrade, 9, u"3/3", true, 0, u"stockade_final"},
        {"castle below zero", true, kStockadeUpgrade, -4, u"0/3", false, 3, u"stockade_d0"},
        // Five levels, four texts: the last text stands for the levels past it.
        {"more levels than texts", true, kExperienceBonus, 5, u"5/5", true, 0,
         u"experience_bonus_final"},
        {"kind the file lacks", true, kReduceDamage, -1000, u"0/0", true, 0, u"reduce_damage_d0"},
        {"new spell", false, kMagicMeteor, -1000, u"1/3", false, 4, u"meteor_d0"},
        {"spell level 2", false, kMagicMeteor, 2, u"2/3", false, 8, u"meteor_d1"},
        {"spell last level", false, kMagicMeteor, 3, u"3/3", true, 0, u"meteor_d2"},
        {"spell beyond the table", false, kMagicMeteor, 100, u"3/3", true, 0, u"meteor_d2"},
        {"spell level 0", false, kMagicMeteor, 0, u"1/3", false, 4, u"meteor_d0"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every castle level is reset to 0 and the meteor to 1 on each pass, so no stored level
        // carries over to the next case. Cases marked -1000 see only these reset values.
        for (int type = 0; type < castleUpgradeCount; ++type)
            setCastleLevel(type, 0);
        setSpellLevel(kMagicMeteor, 1);
        if (c.stored > -100)
            setLevel(c.castle, c.type, c.stored);
        std::unique_ptr<guiUnion> page;
        cUpgradeIcon* icon = nullptr;
        if (c.castle) {
            auto castle = castlePage();
            // The icon is selected first so the page fills its shared texts from it. The
            // icon_description check below depends on that.
            castle->select(static_cast<unsigned>(c.type));
            icon = castle->getIcon(static_cast<unsigned>(c.type));
            page = std::move(castle);
        } else {
            auto magic = magicPage();
            magic->select(static_cast<unsigned>(c.type));
            icon = magic->getIcon(static_cast<unsigned>(c.type));
            page = std::move(magic);
        }
        ASSERT_NE(icon, nullptr);
        auto* button = dynamic_cast<guiButton*>(icon->getChild("button"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getCaption(0)->getText(), c.caption);
        // The caption shows only below the last level. At the last level the tick replaces it.
        EXPECT_EQ(button->getCaption(0)->isVisible(), !c.tick);
        EXPECT_EQ(shown(icon->getChild("max_level_tick")), c.tick);
        EXPECT_EQ(icon->isMaxLevel(), c.tick);
        EXPECT_EQ(icon->getPrice(), c.price);
        EXPECT_EQ(icon->getDescription(), c.description);
        // The page's description text mirrors the selected icon's text. The level-up text stays
        // empty in every case here.
        EXPECT_EQ(textOf(page->getChild("icon_description")), c.description);
        EXPECT_EQ(textOf(page->getChild("levelup_description")), u"");
        // At the last level neither buy button shows; below it the price does.
        EXPECT_EQ(shown(page->getChild("buy_button")), !c.tick);
        EXPECT_FALSE(shown(page->getChild("buy_button_disable")));
        if (!c.tick) {
            // Stockade at level 2 gives "Buy 10": the page's start text followed by the price.
            EXPECT_EQ(captionOf(page->getChild("buy_button")),
                      u"Buy " + utf8ToWide(std::to_string(c.price)));
        }
    }
}

TEST_F(CastleAndMagicShop, APurchaseTakesTheStarsAndRaisesTheLevelInOneSave)
{
    start();
    openMissions(10);
    struct sCase {
        const char* name;
        bool castle;
        int type;
        int level;
        int stars;
        bool bought;
    };
    // "chain closed" is the tower while the stockade before it is still at 0. "one star short" has
    // 9 stars against the 10 of stockade level 3, and the spell case has 7 against meteor's 8.
    const sCase cases[] = {
        {"castle, just enough", true, kStockadeUpgrade, 0, 3, true},
        {"castle, more than enough", true, kStockadeUpgrade, 1, 50, true},
        {"castle, one star short", true, kStockadeUpgrade, 2, 9, false},
        {"castle, no stars", true, kStockadeUpgrade, 0, 0, false},
        {"castle, last level", true, kStockadeUpgrade, 3, 50, false},
        {"castle, chain closed", true, kTowerOnBaseBonus, 0, 50, false},
        {"spell, just enough", false, kMagicMeteor, 1, 4, true},
        {"spell, one star short", false, kMagicMeteor, 2, 7, false},
        {"spell, last level", false, kMagicMeteor, 3, 50, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int type = 0; type < castleUpgradeCount; ++type)
            setCastleLevel(type, 0);
        setLevel(c.castle, c.type, c.level);
        g_gameState->setStars(c.stars);
        // Saves the starting stars and level, so the restart below finds them even when nothing is
        // bought. The save count is sampled only after this save.
        g_gameState->SaveGame();

        std::unique_ptr<guiUnion> page;
        cUpgradeIcon* icon = nullptr;
        if (c.castle) {
            auto castle = castlePage();
            castle->select(static_cast<unsigned>(c.type));
            icon = castle->getIcon(static_cast<unsigned>(c.type));
            page = std::move(castle);
        } else {
            auto magic = magicPage();
            magic->select(static_cast<unsigned>(c.type));
            icon = magic->getIcon(static_cast<unsigned>(c.type));
            page = std::move(magic);
        }
        ASSERT_NE(icon, nullptr);
        // The price is read before buying, because afterwards the icon quotes the next level.
        const int price = icon->getPrice();
        const int savesBefore = saves();
        const size_t reportsBefore =
            trace.count("analytics", c.castle ? "buy_castle_upgrade" : "buy_magic_upgrade");
        EXPECT_EQ(icon->buy(), c.bought);
        const int level = c.bought ? c.level + 1 : c.level;
        EXPECT_EQ(icon->getLevel(), level);
        // For example, stockade at level 1 with 50 stars pays 6 and keeps 44.
        EXPECT_EQ(g_gameState->getStars(), c.bought ? c.stars - price : c.stars);
        EXPECT_EQ(saves() - savesBefore, c.bought ? 1 : 0);
        EXPECT_EQ(trace.count("analytics", c.castle ? "buy_castle_upgrade" : "buy_magic_upgrade") -
                      reportsBefore,
                  c.bought ? 1u : 0u);
        if (c.bought) {
            // Only the first two characters are compared, which works while levels are single
            // digits: level 1 gives "1/".
            EXPECT_EQ(captionOf(icon->getChild("button")).substr(0, 2),
                      utf8ToWide(std::to_string(level)) + u"/");
        }

        // The one save holds both: a program that stops right after it finds
        // them, and the battle reads the new level.
        crashAndRestart();
        // The restarted state is new, so the missions reached must be set again.
        openMissions(10);
        EXPECT_EQ(g_gameState->getStars(), c.bought ? c.stars - price : c.stars);
        if (c.castle) {
            // The stockade's table has 3 levels, so the expected bought level is capped at 3.
            EXPECT_EQ(getCastleUpgradeDescription(c.type).boughtLevel, std::min(level, 3));
        } else {
            // Spell levels are refreshed from the restarted profile before the description is
            // read.
            refreshMagicLevels();
            EXPECT_EQ(getMagicDescription(c.type)->level, level);
            // The cooldown follows the level's row: level 2 gives 40 − 4 = 36 and level 3 gives
            // 32, as in kMagicFile.
            EXPECT_FLOAT_EQ(getMagicDescription(c.type)->getCooldown(),
                            40.0f - 4.0f * static_cast<float>(level - 1));
        }
    }
}

TEST_F(CastleAndMagicShop, TheBuyButtonFollowsTheStarsAndBuysOnItsClick)
{
    start();
    openMissions(10);
    g_gameState->setStars(5);
    auto page = castlePage();
    page->select(kStockadeUpgrade);
    guiObject* buy = page->getChild("buy_button");
    ASSERT_NE(buy, nullptr);
    // The enabled state is checked only after an update. After the purchase below, the caption is
    // checked at once and the enabled state after the next update.
    page->update(0.02f);
    EXPECT_TRUE(buy->isEnabled());

    // 3 stars for level 1; then 6 for level 2, which 2 stars do not pay.
    click(*page, 450, 420);
    EXPECT_EQ(getCastleUpgradeDescription(kStockadeUpgrade).boughtLevel, 1);
    EXPECT_EQ(g_gameState->getStars(), 2);
    EXPECT_EQ(captionOf(buy), u"Buy 6");
    page->update(0.02f);
    EXPECT_FALSE(buy->isEnabled());
    // A second click with 2 stars against a price of 6 leaves both the level and the stars
    // unchanged.
    click(*page, 450, 420);
    EXPECT_EQ(getCastleUpgradeDescription(kStockadeUpgrade).boughtLevel, 1);
    EXPECT_EQ(g_gameState->getStars(), 2);

    // A click on another icon selects it and shows its texts.
    click(*page, 330, 130);
    // (330, 130) lies inside the fourth listed icon's button, and kCastleTags lists new_wave_bonus
    // fourth.
    EXPECT_EQ(page->getSelectedIcon(), page->getIcon(kNewWaveBonus));
    EXPECT_EQ(textOf(page->getChild("icon_name")), u"new_wave_bonus_name");
    EXPECT_TRUE(shown(page->getIcon(kNewWaveBonus)->getChild("selection")));
    EXPECT_FALSE(shown(page->getIcon(kStockadeUpgrade)->getChild("selection")));
}

TEST_F(CastleAndMagicShop, AFrameOfEitherPageAllocatesNothing)
{
    start();
    openMissions(10);
    g_gameState->setStars(5);
    auto castle = castlePage();
    auto magic = magicPage();
    // One warm-up update per page runs before the counter exists, so only the steady frames are
    // counted.
    castle->update(0.02f);
    magic->update(0.02f);
    // The counter counts allocations made from its construction on.
    const zdtest::cAllocationCounter counter;
    for (int frame = 0; frame < 10; ++frame) {
        castle->update(0.02f);
        magic->update(0.02f);
    }
    EXPECT_EQ(counter.count(), 0u);
}

TEST_F(CastleAndMagicShop, AClosedChainShowsItsLockUntilThePreviousUpgradeIsBought)
{
    start();
    openMissions(10);
    g_gameState->setStars(100);
    auto page = castlePage();
    // The tower follows the stockade, which a fresh profile has not bought, so the tower starts
    // locked.
    page->select(kTowerOnBaseBonus);
    cCastleUpgradeIcon* tower = page->getIcon(kTowerOnBaseBonus);
    ASSERT_NE(tower, nullptr);
    page->update(0.02f);
    auto* towerButton = dynamic_cast<guiButton*>(tower->getChild("button"));
    // The locked tower's button is in state 1, the look the layout's group 1 supplies.
    EXPECT_EQ(towerButton->getState(), 1);
    EXPECT_FALSE(shown(tower->getChild("effect")));
    EXPECT_TRUE(shown(tower->getChild("unactive_arrows")));
    EXPECT_FALSE(shown(tower->getChild("active_arrows")));
    EXPECT_FALSE(shown(page->getChild("buy_button")));
    guiObject* locked = page->getChild("buy_button_disable");
    EXPECT_TRUE(shown(locked));
    EXPECT_FALSE(locked->isEnabled());
    // The disabled buy button carries the icon's locked description in place of a price.
    EXPECT_EQ(captionOf(locked), u"tower_on_base_bonus_locked");

    // Bought through the page, the stockade opens the tower after it.
    page->select(kStockadeUpgrade);
    // Stockade level 1 costs 3 of the 100 stars.
    click(*page, 450, 420);
    ASSERT_EQ(page->getIcon(kStockadeUpgrade)->getLevel(), 1);
    // Selecting the tower again refreshes the page's buy buttons from it.
    page->select(kTowerOnBaseBonus);
    EXPECT_EQ(towerButton->getState(), 0);
    EXPECT_TRUE(shown(tower->getChild("effect")));
    EXPECT_TRUE(shown(page->getChild("buy_button")));
    EXPECT_FALSE(shown(locked));
    EXPECT_EQ(captionOf(page->getChild("buy_button")), u"Buy 4");
    // The arrow into the upgrade lights once the upgrade itself is bought.
    EXPECT_TRUE(shown(tower->getChild("unactive_arrows")));
    // The tower's first level costs 4, and buying it swaps the arrows.
    click(*page, 450, 420);
    ASSERT_EQ(tower->getLevel(), 1);
    EXPECT_TRUE(shown(tower->getChild("active_arrows")));
    EXPECT_FALSE(shown(tower->getChild("unactive_arrows")));
}

TEST_F(CastleAndMagicShop, ASpellIsForSaleOnceItsMissionIsReached)
{
    start();
    g_gameState->setStars(100);
    // kSettings opens the meteor at mission 2. With 1 mission reached, the meteor is shut, the
    // disabled button shows and buy refuses. With 2, it sells. A fresh page is built on each pass.
    for (const int opened : {1, 2}) {
        SCOPED_TRACE(opened);
        openMissions(opened);
        auto page = magicPage();
        cMagicIcon* meteor = page->getIcon(kMagicMeteor);
        ASSERT_NE(meteor, nullptr);
        EXPECT_EQ(meteor->canBuy(), opened >= 2);
        EXPECT_EQ(shown(page->getChild("buy_button")), opened >= 2);
        EXPECT_EQ(shown(page->getChild("buy_button_disable")), opened < 2);
        EXPECT_EQ(meteor->buy(), opened >= 2);
    }
}

TEST_F(CastleAndMagicShop, LayoutsWithUnknownRepeatedOrMissingIconsStaySafe)
{
    start();
    openMissions(10);
    g_gameState->setStars(100);
    // An unknown tag and a second stockade are refused; the selection starts
    // at the first icon present when icon 0 is missing.
    const size_t refusedBefore = trace.count("debug", "Shop icon");
    // Of the four tags, moat is no castle upgrade and the second stockade repeats one. That logs
    // two refusal lines and builds only two icons.
    auto page = castlePage({"moat", "stockade", "stockade", "tower_on_base_bonus"});
    EXPECT_EQ(trace.count("debug", "Shop icon") - refusedBefore, 2u);
    EXPECT_FALSE(page->hasChild("moat"));
    // Types up to two past the last slot are asked for, and only the two built icons answer.
    for (unsigned type = 0; type <= cCastleUpgradeIcon::kSlotCount + 1; ++type) {
        const bool present = type == kStockadeUpgrade || type == kTowerOnBaseBonus;
        EXPECT_EQ(page->getIcon(type) != nullptr, present) << type;
    }
    EXPECT_EQ(page->getSelectedIcon(), page->getIcon(kStockadeUpgrade));
    // Selecting a type that has no icon keeps the current selection.
    page->select(kExperienceBonus);
    EXPECT_EQ(page->getSelectedIcon(), page->getIcon(kStockadeUpgrade));
    // Updates still run while most slots are empty.
    for (int frame = 0; frame < 3; ++frame)
        page->update(0.02f);

    // A page without icons shows no buy button and ignores its clicks.
    auto empty = magicPage({"lightning"});
    EXPECT_EQ(empty->getSelectedIcon(), nullptr);
    EXPECT_FALSE(shown(empty->getChild("buy_button")));
    EXPECT_FALSE(shown(empty->getChild("buy_button_disable")));
    click(*empty, 450, 420);
    EXPECT_EQ(g_gameState->getStars(), 100);
}

namespace
{

// The layout has two tab buttons and two inner pages, each page naming its tab button through
// trigger. The inner pages have no icons.
const char* const kTabLayout =
    "<castle_page>"
    "<button tag='tab_castle'><button><out texture='ui/a.png' rect='0 0 50 20' position='100 20'/>"
    "<group group_id='1'><out texture='ui/b.png' rect='0 0 50 20' position='100 20'/></group>"
    "</button></button>"
    "<button tag='tab_magic'><button><out texture='ui/a.png' rect='0 0 50 20' position='200 20'/>"
    "<group group_id='1'><out texture='ui/b.png' rect='0 0 50 20' position='200 20'/></group>"
    "</button></button>"
    "<castle_page trigger='tab_castle' buy_button_start_text='Buy '/>"
    "<magic_page trigger='tab_magic' buy_button_start_text='Buy '/>"
    "</castle_page>";

} // namespace

TEST_F(CastleAndMagicShop, OpeningTheTabPicksThePagesByTheMissionsReached)
{
    start();
    struct sCase {
        int opened;
        bool castle;
        bool magic;
        const char* page;
    };
    // With 1 mission neither tab is open, yet the spell page is the one shown. With 2 the castle
    // opens. With 3 both open, and the castle page is shown first.
    const sCase cases[] = {
        {1, false, false, "magic_page"},
        {2, true, false, "castle_page"},
        {3, true, true, "castle_page"},
    };
    auto layout = xmltest::parseText(kTabLayout);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.opened);
        openMissions(c.opened);
        // Each case builds a new tab, so it reads the missions reached for that case.
        cCastleAndMagicShop tab(7);
        tab.load(layout.get());
        ASSERT_EQ(tab.getTabs().m_entries.size(), 2u);
        // Turning the tab off and then on runs its opening once, which logs exactly one show
        // report.
        tab.setActive(false);
        const size_t shownBefore = trace.count("analytics", "show_castle_and_magic_shop");
        tab.setActive(true);
        EXPECT_EQ(trace.count("analytics", "show_castle_and_magic_shop") - shownBefore, 1u);
        EXPECT_EQ(tab.getChild("tab_castle")->isEnabled(), c.castle);
        EXPECT_EQ(tab.getChild("tab_magic")->isEnabled(), c.magic);
        for (const char* page : {"castle_page", "magic_page"}) {
            const bool selected = std::string(page) == c.page;
            EXPECT_EQ(tab.getChild(page)->isVisible(), selected) << page;
            // getButtonName gives the tab button a page is bound to. The shown page's button is in
            // state 1 and the other in state 0.
            const std::string& button = tab.getTabs().getButtonName(page);
            EXPECT_EQ(dynamic_cast<guiButton*>(tab.getChild(button))->getState(), selected ? 1 : 0);
        }
    }
    // The spells open before the castle: the spell page, the castle tab closed.
    appSettingsMap["mission_to_open_castle_shop"] = u"5";
    openMissions(3);
    cCastleAndMagicShop tab(7);
    tab.load(layout.get());
    tab.setActive(true);
    EXPECT_FALSE(tab.getChild("tab_castle")->isEnabled());
    EXPECT_TRUE(tab.getChild("magic_page")->isVisible());
    EXPECT_FALSE(tab.getChild("castle_page")->isVisible());
}

TEST_F(CastleAndMagicShop, OpeningTheTabClearsTheGuidesArrowToIt)
{
    // The shipped guide file is copied in before start, so the guide is built from the real hints.
    files.writeData("game/game_guide/game_guid.xml",
                    fileTest::readBytes(std::string(zdtest::sourceDir()) +
                                        "/data/game/game_guide/game_guid.xml"));
    start();
    openMissions(3);
    g_gameGuide = new cGameGuide();
    auto layout = xmltest::parseText(kTabLayout);
    cCastleAndMagicShop tab(7);
    tab.load(layout.get());

    // Another hint's arrow stays.
    g_gameGuide->pointArrowAt({300, 40}, "guide_select_mission", true);
    tab.setActive(true);
    EXPECT_NE(g_gameGuide->getArrow().getShownArrow(), nullptr);
    // The was-open key stays 0 while the arrow points at another hint.
    EXPECT_EQ(g_gameState->getInt(cCastleAndMagicShop::kWasOpenKey, 0), 0);

    g_gameGuide->pointArrowAt({300, 40}, cCastleAndMagicShop::kGuideHint, true);
    ASSERT_NE(g_gameGuide->getArrow().getShownArrow(), nullptr);
    // The tab is toggled off and on to run its opening again, now with its own hint's arrow shown.
    // This time the arrow goes and the was-open key becomes 1.
    tab.setActive(false);
    tab.setActive(true);
    EXPECT_EQ(g_gameGuide->getArrow().getShownArrow(), nullptr);
    EXPECT_EQ(g_gameState->getInt(cCastleAndMagicShop::kWasOpenKey, 0), 1);
}

namespace
{

std::string shippedShopFile(const std::string& path)
{
    // Reads the file from the source tree's data folder, so these checks see the files the game
    // ships.
    return fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" + path);
}

// Every string id of sys/strings.xml at the path.
std::set<std::string> stringIds(const std::string& path)
{
    std::set<std::string> ids;
    const std::string text = shippedShopFile(path);
    const Engine::cXML document(text.c_str(), text.size());
    for (const auto& [name, entry] : document.children()) {
        const Engine::cXML* key = nullptr;
        // Each top-level entry with a text child adds that text as an id, converted to UTF-8.
        // Entries without one add nothing.
        if (entry->getChild("text", key))
            ids.insert(wideToUtf8(key->getValueWString()));
    }
    return ids;
}

} // namespace

TEST_F(CastleAndMagicShop, TheShippedLayoutsBuildBothPagesWithEveryIconAndText)
{
    // The shipped layouts, catalogues and settings replace the test ones before start, so
    // everything below reads the real data.
    for (const char* path :
         {"castle/castle_dialog.xml", "castle/castle_page.xml", "castle/magic_page.xml",
          "game/castle.xml", "game/magic.xml", "common/app_settings.xml"})
        files.writeData(path, shippedShopFile(path));
    start();
    openMissions(10);
    g_gameState->setStars(1000);

    // kCastleDialogLayout names the dialog resource. The tab loads from its castle_page node.
    Engine::cXML* dialog = files.resources->getXML(cCastleAndMagicShop::kCastleDialogLayout);
    ASSERT_NE(dialog, nullptr);
    const Engine::cXML* node = nullptr;
    ASSERT_TRUE(dialog->getChild("castle_page", node));
    auto tab = std::make_unique<cCastleAndMagicShop>(3);
    const size_t unknownBefore = trace.count("debug", "is unknown");
    tab->load(node);
    // The dialog is released only after load, because node points into it.
    Engine::releaseXml(dialog);
    // Every element of the layouts is one the tab, its pages or the toolkit make.
    EXPECT_EQ(trace.count("debug", "is unknown"), unknownBefore);
    tab->setActive(true);
    // The tab finds exactly two pages: the castle and the spells.
    ASSERT_EQ(tab->getTabs().m_entries.size(), 2u);

    auto* castle = dynamic_cast<cCastlePage*>(tab->getChild("castle_page"));
    auto* magic = dynamic_cast<cMagicPage*>(tab->getChild("magic_page"));
    ASSERT_NE(castle, nullptr);
    ASSERT_NE(magic, nullptr);
    // Each icon text must appear in both the English and the Russian string tables.
    const std::set<std::string> english = stringIds("sys/strings.xml");
    const std::set<std::string> russian = stringIds("lang/ru/sys/strings.xml");
    const auto checkIcon = [&](cUpgradeIcon* icon, bool castleIcon) {
        ASSERT_NE(icon, nullptr);
        for (const char* child : {"button", "max_level_tick", "selection"})
            EXPECT_TRUE(icon->hasChild(child)) << child;
        if (castleIcon) {
            EXPECT_TRUE(icon->hasChild("effect"));
        }
        for (const std::u16string& text :
             {icon->getName(), icon->getDescription(), icon->getLockedDescription()}) {
            EXPECT_TRUE(english.contains(wideToUtf8(text))) << wideToUtf8(text);
            EXPECT_TRUE(russian.contains(wideToUtf8(text))) << wideToUtf8(text);
        }
        // With the shipped tables, every icon has a price above zero at its starting level.
        EXPECT_GT(icon->getPrice(), 0);
    };
    for (unsigned type = 0; type < cCastleUpgradeIcon::kSlotCount; ++type)
        checkIcon(castle->getIcon(type), true);
    for (unsigned type = 0; type < cMagicIcon::kSlotCount; ++type)
        checkIcon(magic->getIcon(type), false);
    for (const char* id : {"shop_tab_castle", "shop_tab_magic", "shop_buy_start"})
        EXPECT_TRUE(english.contains(id) && russian.contains(id)) << id;

    // Every castle upgrade can be bought to its last level, its texts all
    // present, in the order of its chain; then every spell.
    for (const unsigned type : {kStockadeUpgrade, kTowerOnBaseBonus, kReduceDamage,
                                kTowerOnFieldBonus, kExperienceBonus, kNewWaveBonus}) {
        // The list is in chain order, so each upgrade's previous one is already at its last level
        // when its turn comes. showSelected refreshes the page after each purchase, before the new
        // description is checked.
        castle->select(type);
        cCastleUpgradeIcon* icon = castle->getIcon(type);
        while (icon->buy()) {
            castle->showSelected();
            EXPECT_TRUE(english.contains(wideToUtf8(icon->getDescription())));
        }
        EXPECT_TRUE(icon->isMaxLevel()) << type;
        // Every shipped castle upgrade ends at level 3.
        EXPECT_EQ(icon->getLevel(), 3) << type;
    }
    for (unsigned type = 0; type < cMagicIcon::kSlotCount; ++type) {
        cMagicIcon* icon = magic->getIcon(type);
        // Spells are bought in slot order until buy refuses, and each new description is checked
        // against the English table.
        while (icon->buy())
            EXPECT_TRUE(english.contains(wideToUtf8(icon->getDescription())));
        EXPECT_TRUE(icon->isMaxLevel()) << type;
    }
}
