// The commanders shop with a storage present: the list (each commander once,
// by level, the invitation last), selecting a commander, the skills union,
// buying skill levels with skill points, with coins for missing points and
// with asks, the refusals, and the specialisation dialog opened from "buy".
#include "CommandersShopTestSupport.h"

#include "TextConversions.h"
#include "common/PointerInput.h"
#include "help/TutorialManager.h"
#include "shop/CommandersButton.h"
#include "shop/CommandersShop.h"
#include "shop/CommandersSkillIcons.h"
#include "shop/InvitationView.h"
#include "shop/SpecialisationDialog.h"
#include "ui/CheatsPanel.h"
#include "ui/guiButton.h"
#include "ui/guiList.h"
#include "ui/guiMultiText.h"
#include "ui/guiText.h"
#include "ui/guiUnion.h"

#include <gtest/gtest.h>

using namespace Commanders;
using zdtest::commanders::cCommandersWorld;
using zdtest::commanders::cFakeSocial;
using zdtest::commanders::sReports;
using zdtest::frame::cTraceCapture;

namespace
{

// Archer skills: damage, then exp (first level 3 points), then crit (first
// level 2 points).
const char* kChainTable = R"(<commanders_skill experience="0 100 250 500 1000 2000 4000">
  <archer>
    <damage value="0.1 0.2 0.3" skill_point_price="1 1" ask_price="4"/>
    <exp value="1 1.2" skill_point_price="3" prev_skill="damage"/>
    <crit value1="1.5 2" value2="0.1 0.2" skill_point_price="2 3" prev_skill="exp"/>
  </archer>
</commanders_skill>)";

class CommandersShopTest : public ::testing::Test
{
  protected:
    void SetUp() override { world.start(); }
    void TearDown() override
    {
        g_dialogsManager->removeAll();
        cCommandersWorld::frame();
        g_cheatsPanel = nullptr;
    }

    // A shop over the test's storage, shown and settled.
    cCommandersShop* openShop()
    {
        auto* shop = new cCommandersShop(world.storage.get());
        shop->setDeleteOnClose(true);
        shop->setBankOpener([this](const char* page) { bankPages.push_back(page); });
        shop->show();
        cCommandersWorld::settle();
        return shop;
    }
    static guiList* list(cCommandersShop* shop)
    {
        return dynamic_cast<guiList*>(shop->getChild("commanders_list"));
    }
    static cCommanderButton* buttonOf(cCommandersShop* shop, const tCommanderPtr& commander)
    {
        for (guiObject* item : list(shop)->getItems()) {
            auto* button = dynamic_cast<cCommanderButton*>(item);
            if (button != nullptr && button->getCommander() == commander)
                return button;
        }
        return nullptr;
    }
    static std::u16string textOf(guiUnion* owner, const char* name)
    {
        auto* text = dynamic_cast<guiText*>(owner->getChild(name));
        return text != nullptr ? text->getText() : u"<none>";
    }
    static bool shown(guiUnion* owner, const char* name)
    {
        guiObject* widget = owner->getChild(name);
        return widget != nullptr && widget->isVisible();
    }
    static int shownCaption(guiButton* button)
    {
        for (size_t i = 0; i < button->getCaptionCount(); ++i)
            if (button->getCaption(i)->isVisible())
                return int(i);
        return -1;
    }
    // Clicks the skill's icon in the selected commander's skills union.
    void clickSkill(cCommandersShop* shop, const char* skill)
    {
        cSkillIconsUnion* icons =
            shop->getSkillsUnion(shop->getSelectedCommander()->getSpecialization());
        ASSERT_NE(icons, nullptr);
        ASSERT_NE(icons->getChild(skill), nullptr) << skill;
        world.click(icons->getChild(skill));
    }
    static size_t saves(const cTraceCapture& trace)
    {
        return trace.count("debug", "--- SaveGame ---");
    }

    cCommandersWorld world;
    std::vector<std::string> bankPages;
    // Outlives the shops the test leaves open.
    std::unique_ptr<cCheatsPanel> cheats;
};

} // namespace

TEST_F(CommandersShopTest, ListsEveryFreeCommanderOnceByLevelWithTheInvitationLast)
{
    const tCommanderPtr low = world.addCommander("a", kArcher, 0);
    const tCommanderPtr high = world.addCommander("b", kMage, 4);
    const tCommanderPtr middle = world.addCommander("c", kNoSpecialization, 2);
    cCommandersShop* shop = openShop();
    ASSERT_EQ(cCommandersWorld::topDialog(), shop);
    guiList* items = list(shop);
    ASSERT_NE(items, nullptr);

    const auto order = [&] {
        std::vector<int> levels;
        for (guiObject* item : items->getItems())
            levels.push_back(
                item->getId() == cCommandersShop::kInviteItemId
                    ? -1
                    : dynamic_cast<cCommanderButton*>(item)->getCommander()->getLevel());
        return levels;
    };
    EXPECT_EQ(order(), (std::vector<int>{5, 3, 1, -1}));
    for (const tCommanderPtr& commander : {low, high, middle})
        EXPECT_TRUE(commander->isPlaced()) << "a listed commander is taken";
    // The last commander listed is selected at once.
    EXPECT_EQ(shop->getSelectedCommander(), middle);

    // A commander that arrives while the shop is open gets its button in the
    // next frame, the list stays sorted, and nobody is listed twice.
    const tCommanderPtr late = world.addCommander("d", kFlame, 3);
    cCommandersWorld::frame();
    cCommandersWorld::frame();
    EXPECT_EQ(order(), (std::vector<int>{5, 4, 3, 1, -1}));
    EXPECT_EQ(shop->getSelectedCommander(), middle);

    // Closing the shop frees every commander for the next listing.
    shop->close(true);
    cCommandersWorld::frame();
    for (const tCommanderPtr& commander : {low, high, middle, late})
        EXPECT_FALSE(commander->isPlaced());
}

TEST_F(CommandersShopTest, SelectingACommanderShowsItsStateAndClearsItsNewSign)
{
    sReports reports;
    cTraceCapture trace;
    const tCommanderPtr archer = world.addCommander("a", kArcher, 2);
    const tCommanderPtr fresh = world.addCommander("b", kNoSpecialization, 0);
    cCommandersShop* shop = openShop();
    EXPECT_TRUE(trace.has("analytics", "show_commanders_shop"));
    ASSERT_EQ(shop->getSelectedCommander(), fresh);

    // Without a specialisation: "?" on the button, "buy" offers the choice,
    // the placeholder shows and no skills union does.
    cCommanderButton* freshButton = buttonOf(shop, fresh);
    ASSERT_NE(freshButton, nullptr);
    EXPECT_EQ(textOf(freshButton->getDataUnion(), "level"), u"?");
    auto* buy = dynamic_cast<guiButton*>(shop->getChild("buy"));
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(buy->isVisible());
    EXPECT_EQ(shownCaption(buy), 3);
    EXPECT_TRUE(shown(shop, "zaglushka"));
    auto* specialization = dynamic_cast<guiMultiText*>(shop->getChild("specialization"));
    ASSERT_NE(specialization, nullptr);
    EXPECT_EQ(specialization->getCurrentText(), specialization->getText("no_spec"));
    for (int speciality = 0; speciality < kSpecializationCount; ++speciality)
        EXPECT_FALSE(shop->getSkillsUnion(speciality)->isVisible()) << speciality;

    // The archer, clicked in the list, before it was ever selected.
    cCommanderButton* archerButton = buttonOf(shop, archer);
    ASSERT_NE(archerButton, nullptr);
    EXPECT_TRUE(shown(archerButton->getDataUnion(), "new"));
    EXPECT_TRUE(shown(archerButton->getDataUnion(), "skill_points"));
    EXPECT_EQ(textOf(archerButton->getDataUnion(), "skill_points"), u"2");
    world.click(archerButton);
    ASSERT_EQ(shop->getSelectedCommander(), archer);
    EXPECT_FALSE(archer->isNew());
    EXPECT_FALSE(shown(archerButton->getDataUnion(), "new"));
    EXPECT_FALSE(shown(archerButton->getDataUnion(), "new_text"));
    EXPECT_EQ(textOf(archerButton->getDataUnion(), "level"), u"3");
    EXPECT_EQ(textOf(shop, "level"), u"3");
    EXPECT_EQ(textOf(shop, "name"), u"friend a");
    // Level 3 reached with 250 experience; level 4 needs 500.
    EXPECT_EQ(textOf(shop, "expa"), u"250/500");
    EXPECT_EQ(specialization->getCurrentText(), specialization->getText("archer"));
    EXPECT_FALSE(shown(shop, "zaglushka"));
    EXPECT_FALSE(buy->isVisible());
    EXPECT_TRUE(shop->getSkillsUnion(kArcher)->isVisible());

    // The skills union: damage and exp learned, crit open but not learned.
    cSkillIconsUnion* icons = shop->getSkillsUnion(kArcher);
    auto* crit = dynamic_cast<guiButton*>(icons->getChild("crit"));
    ASSERT_NE(crit, nullptr);
    EXPECT_EQ(crit->getCaption(0)->getText(), u"0");
    EXPECT_EQ(crit->getState(), 0);
    EXPECT_TRUE(shown(icons, "crit_disabled_arrows"));
    EXPECT_FALSE(shown(icons, "crit_enabled_arrows"));
    EXPECT_TRUE(shown(icons, "damage_enabled_arrows"));

    // Back to the commander without a specialisation: the archer's union goes.
    world.click(freshButton);
    EXPECT_EQ(shop->getSelectedCommander(), fresh);
    EXPECT_FALSE(icons->isVisible());
    EXPECT_TRUE(buy->isVisible());
}

TEST_F(CommandersShopTest, ASkillClickShowsItsTextsAndTheBuyButtonByCurrency)
{
    const tCommanderPtr archer = world.addCommander("a", kArcher, 1);
    cCommandersShop* shop = openShop();
    auto* buy = dynamic_cast<guiButton*>(shop->getChild("buy"));
    ASSERT_NE(buy, nullptr);

    // crit costs 2 points; the archer has 1: the missing point in coins.
    clickSkill(shop, "crit");
    EXPECT_EQ(shop->getShownSkill(), int(kSkillCrit));
    EXPECT_EQ(shop->getSkillsUnion(kArcher)->getSelectedSkill(), int(kSkillCrit));
    EXPECT_TRUE(shown(shop->getSkillsUnion(kArcher), "selection"));
    EXPECT_FALSE(shown(shop, "expa"));
    EXPECT_FALSE(shown(shop, "specialization"));
    EXPECT_TRUE(buy->isVisible());
    EXPECT_EQ(shownCaption(buy), 2);
    EXPECT_EQ(buy->getCaption(2)->getText(), u"Learn: 1 coins");
    EXPECT_EQ(textOf(shop, "name"), u"Critical hit");
    // Level 0 has no values; level 1 hits 1.5 times with chance 0.1.
    EXPECT_EQ(textOf(shop, "current_skill"), u"Hits x0 with chance 0");
    EXPECT_EQ(textOf(shop, "next_skill"), u"Next level: x1.5 with chance 0.1");

    // damage's next level costs 1 point, which the archer has.
    clickSkill(shop, "damage");
    EXPECT_EQ(shownCaption(buy), 1);
    EXPECT_EQ(buy->getCaption(1)->getText(), u"Learn: 1 points");
    EXPECT_EQ(textOf(shop, "current_skill"), u"Damage bonus now: 0.05");
    EXPECT_EQ(textOf(shop, "next_skill"), u"Next level: 0.1");

    // Its last level is sold for asks.
    archer->addLevels(1, world.storage->getExperienceTable());
    ASSERT_TRUE(archer->buySkillLevel(kSkillDamage));
    clickSkill(shop, "damage");
    EXPECT_EQ(shownCaption(buy), 0);
    EXPECT_EQ(buy->getCaption(0)->getText(), u"Learn: 5 asks");
}

TEST_F(CommandersShopTest, BuyingWithSkillPointsRaisesTheSkillAndSavesOnce)
{
    sReports reports;
    const tCommanderPtr archer = world.addCommander("a", kArcher, 3);
    cCommandersShop* shop = openShop();
    clickSkill(shop, "crit");
    g_gameState->setCoins(40);
    cTraceCapture trace;
    world.click(shop->getChild("buy"));

    EXPECT_EQ(archer->getSkillLevels()[kSkillCrit], 1);
    EXPECT_EQ(archer->getSkillPoints(), 1);
    EXPECT_EQ(archer->getLevel(), 4);
    EXPECT_EQ(g_gameState->getCoins(), 40);
    EXPECT_EQ(saves(trace), 1u);
    // The saved profile holds the purchase.
    const tCommanderPtr saved = makeCommanderFromText(g_gameState->getString("commander_0", ""));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getSkillLevels(), archer->getSkillLevels());
    EXPECT_EQ(saved->getSkillPoints(), 1);
    EXPECT_EQ(trace.count("analytics", "unlock_ability ability=crit"), 1u);
    EXPECT_TRUE(
        trace.has("analytics", "ability=crit specialization=archer level=1 method=skill_points"));
    // The union and texts follow: crit is learned now; its last level is
    // sold for asks.
    cSkillIconsUnion* icons = shop->getSkillsUnion(kArcher);
    EXPECT_EQ(dynamic_cast<guiButton*>(icons->getChild("crit"))->getCaption(0)->getText(), u"1");
    EXPECT_TRUE(shown(icons, "crit_enabled_arrows"));
    auto* buy = dynamic_cast<guiButton*>(shop->getChild("buy"));
    EXPECT_EQ(shownCaption(buy), 0);
    EXPECT_EQ(buy->getCaption(0)->getText(), u"Learn: 8 asks");
    EXPECT_EQ(textOf(buttonOf(shop, archer)->getDataUnion(), "skill_points"), u"1");

    // A second level of an already learned skill unlocks nothing.
    clickSkill(shop, "damage");
    world.click(shop->getChild("buy"));
    EXPECT_EQ(archer->getSkillLevels()[kSkillDamage], 2);
    EXPECT_EQ(archer->getSkillPoints(), 0);
    EXPECT_EQ(trace.count("analytics", "unlock_ability"), 1u);
}

TEST_F(CommandersShopTest, MissingSkillPointsAreBoughtWithCoinsAndRaiseTheLevel)
{
    sReports reports;
    world.useSkillTable(kChainTable);
    appSettingsMap["skill_points_to_coins"] = u"10";
    const tCommanderPtr archer = world.addCommander("a", kArcher, 2);
    cCommandersShop* shop = openShop();
    // crit needs exp, which is not learned: both first levels, 2 + 3 points.
    clickSkill(shop, "crit");
    ASSERT_EQ(archer->getSkillCost(kSkillCrit), std::make_pair(5, 0));
    auto* buy = dynamic_cast<guiButton*>(shop->getChild("buy"));
    EXPECT_EQ(buy->getCaption(2)->getText(), u"Learn: 30 coins");

    // 29 coins are short: the bank is asked for, nothing changes or saves.
    g_gameState->setCoins(29);
    const cCommander before = *archer;
    {
        cTraceCapture trace;
        world.click(buy);
        EXPECT_EQ(bankPages, (std::vector<std::string>{"buy_page"}));
        EXPECT_EQ(*archer, before);
        EXPECT_EQ(g_gameState->getCoins(), 29);
        EXPECT_EQ(saves(trace), 0u);
    }

    // Without a positive rate in the settings the missing points are not
    // sold at all, not given away.
    for (const char16_t* rate : {u"0", u"-10"}) {
        appSettingsMap["skill_points_to_coins"] = rate;
        g_gameState->setCoins(35);
        world.click(buy);
        EXPECT_EQ(*archer, before);
        EXPECT_EQ(g_gameState->getCoins(), 35);
    }
    appSettingsMap["skill_points_to_coins"] = u"10";

    cTraceCapture trace;
    world.click(buy);
    EXPECT_EQ(g_gameState->getCoins(), 5);
    EXPECT_EQ(archer->getLevel(), 6);
    EXPECT_EQ(archer->getSkillPoints(), 0);
    EXPECT_EQ(archer->getSkillLevels()[kSkillCrit], 1);
    EXPECT_EQ(archer->getSkillLevels()[kSkillExp], 1);
    EXPECT_EQ(saves(trace), 1u);
    EXPECT_EQ(trace.count("analytics", "unlock_ability ability=crit"), 1u);
    EXPECT_EQ(trace.count("analytics", "unlock_ability ability=exp"), 1u);
    EXPECT_TRUE(trace.has("analytics", "commander_level new_level=6 levels_uped=3"));
    // Coins and commander reach the profile together.
    EXPECT_EQ(makeCommanderFromText(g_gameState->getString("commander_0", ""))->getLevel(), 6);
}

TEST_F(CommandersShopTest, AskPricesArePaidInAsksOrSendTheRequestToFriends)
{
    sReports reports;
    cFakeSocial social;
    const tCommanderPtr archer = world.addCommander("a", kArcher, 1);
    ASSERT_TRUE(archer->buySkillLevel(kSkillDamage));
    cCommandersShop* shop = openShop();
    clickSkill(shop, "damage");
    ASSERT_EQ(archer->getSkillCost(kSkillDamage), std::make_pair(5, 1));

    g_gameState->setAsks(4);
    const cCommander before = *archer;
    {
        cTraceCapture trace;
        world.click(shop->getChild("buy"));
        EXPECT_EQ(social.trainingRequests(), 1);
        EXPECT_EQ(*archer, before);
        EXPECT_EQ(saves(trace), 0u);
    }
    g_gameState->setAsks(7);
    cTraceCapture trace;
    world.click(shop->getChild("buy"));
    EXPECT_EQ(social.trainingRequests(), 1);
    EXPECT_EQ(g_gameState->getAsks(), 2);
    EXPECT_EQ(archer->getSkillLevels()[kSkillDamage], 3);
    EXPECT_EQ(saves(trace), 1u);
    EXPECT_TRUE(
        trace.has("analytics", "ability=damage specialization=archer level=3 method=friend"));
    EXPECT_FALSE(trace.has("analytics", "unlock_ability"));
}

TEST_F(CommandersShopTest, NoCommanderNoSkillOrTheLastLevelBuysNothing)
{
    const tCommanderPtr archer = world.addCommander("a", kArcher, 5);
    cCommandersShop* shop = openShop();
    const cCommander before = *archer;
    {
        // No skill clicked yet: refused without a save.
        cTraceCapture trace;
        shop->buySkill();
        EXPECT_EQ(*archer, before);
        EXPECT_EQ(saves(trace), 0u);
    }
    // exp at its last level (the last one paid in asks): reported, nothing
    // bought, the state saved.
    g_gameState->setAsks(5);
    ASSERT_TRUE(archer->buySkillLevel(kSkillExp));
    ASSERT_TRUE(archer->buySkillLevel(kSkillExp));
    const cCommander atMaximum = *archer;
    shop->getSkillsUnion(kArcher)->selectSkill(kSkillExp);
    cTraceCapture trace;
    shop->buySkill();
    EXPECT_EQ(*archer, atMaximum);
    EXPECT_TRUE(trace.has("debug", "can't upgrade max level skill"));
    EXPECT_EQ(saves(trace), 1u);

    shop->selectCommander(nullptr);
    shop->buySkill();
    EXPECT_TRUE(trace.has("debug", "commander not selected"));
}

TEST_F(CommandersShopTest, BuyWithoutSpecialisationOpensTheChoiceAndReselectsAfterIt)
{
    appSettingsMap["mission_to_open_flames"] = u"0";
    const tCommanderPtr fresh = world.addCommander("a", kNoSpecialization, 1);
    cCommandersShop* shop = openShop();
    world.click(shop->getChild("buy"));
    cCommandersWorld::settle();
    auto* dialog = dynamic_cast<cChooseSpecializationDialog*>(cCommandersWorld::topDialog());
    ASSERT_NE(dialog, nullptr);
    world.click(dialog->getChild("flame_spec"));
    world.click(dialog->getChild("ok"));
    cCommandersWorld::settle();

    EXPECT_EQ(fresh->getSpecialization(), int(kFlame));
    EXPECT_EQ(cCommandersWorld::topDialog(), shop);
    // The shop shows the commander again, now with its skills.
    EXPECT_TRUE(shop->getSkillsUnion(kFlame)->isVisible());
    EXPECT_FALSE(shop->getChild("buy")->isVisible());
    EXPECT_EQ(textOf(buttonOf(shop, fresh)->getDataUnion(), "level"), u"2");
}

TEST_F(CommandersShopTest, TheInvitationItemOpensTheInvitationViewOnce)
{
    world.addCommander("a", kArcher, 0);
    cCommandersShop* shop = openShop();
    world.click(list(shop)->findItem(cCommandersShop::kInviteItemId));
    cCommandersWorld::settle();
    auto* view = dynamic_cast<cInviteView*>(cCommandersWorld::topDialog());
    ASSERT_NE(view, nullptr);
    view->close(true);

    // Back in the shop with the pointer held outside the list: the list keeps
    // its old click, which must not open the view again.
    world.menu.pointer.press(700.0f, 200.0f);
    for (int i = 0; i < 3; ++i) {
        beginInputFrame();
        cCommandersWorld::frame();
        endInputFrame();
        world.menu.pointer.nextFrame();
    }
    world.menu.pointer.release();
    EXPECT_EQ(cCommandersWorld::topDialog(), shop);
    EXPECT_EQ(g_dialogsManager->getStack().size(), 1u);
}

TEST_F(CommandersShopTest, WithoutAStorageTheShopListsOnlyTheInvitation)
{
    world.addCommander("a", kArcher, 0);
    auto* shop = new cCommandersShop();
    EXPECT_EQ(shop->getStorage(), nullptr);
    shop->setDeleteOnClose(true);
    shop->show();
    cCommandersWorld::settle();
    ASSERT_NE(list(shop), nullptr);
    ASSERT_EQ(list(shop)->getItems().size(), 1u);
    EXPECT_EQ(list(shop)->getItems()[0]->getId(), cCommandersShop::kInviteItemId);
    EXPECT_EQ(shop->getSelectedCommander(), nullptr);
    cTraceCapture trace;
    shop->buySkill();
    EXPECT_TRUE(trace.has("debug", "commander not selected"));
    EXPECT_EQ(saves(trace), 0u);
}

TEST_F(CommandersShopTest, TheLevelCheatLivesWithTheShopAndRaisesTheSelectedCommander)
{
    const std::string panelText = R"(<cheats size="400 300" page_width="400" icons_scheme="2 2">
        <cheat_button><button><out rect="0 0 40 20"/></button><caption string=""/>
        </cheat_button></cheats>)";
    const Engine::cXML panelLayout(panelText.c_str(), panelText.size());
    cheats = std::make_unique<cCheatsPanel>(1, &panelLayout);
    cCheatsPanel& panel = *cheats;
    g_cheatsPanel = cheats.get();
    appSettingsMap["cheat_level_up_commander"] = u"l";
    const tCommanderPtr archer = world.addCommander("a", kArcher, 0);
    cCommandersShop* shop = openShop();
    ASSERT_TRUE(panel.hasCheat(cCommandersShop::kLevelUpCheat));
    typedKeys = {'l'};
    panel.updateHotkeys();
    typedKeys.clear();
    EXPECT_EQ(archer->getLevel(), 2);
    EXPECT_EQ(archer->getSkillPoints(), 1);

    shop->close(true);
    cCommandersWorld::frame();
    EXPECT_FALSE(panel.hasCheat(cCommandersShop::kLevelUpCheat));
}
