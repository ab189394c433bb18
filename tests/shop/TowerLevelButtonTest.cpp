// The towers shop's level buttons and page background: the "bought/levels"
// caption and its sound, the description chosen by the level, the locked
// look, the unlock, and the fades (0.2 s; the tree's root never fades).
#include "shop/TowersShopFixture.h"

#include "game/Perks.h"
#include "shop/TowerLevelButton.h"
#include "ui/guiText.h"

#include <gtest/gtest.h>

using namespace towershoptest;

namespace
{

// The constructor installs a one-perk table in the global g_perks and parses the towers and page
// documents the buttons read. The destructor deletes the table and sets the global back to null,
// so no later test sees a freed one.
class TowerLevelButtonTest : public ::testing::Test
{
  protected:
    TowerLevelButtonTest()
    {
        const auto perks =
            widgetTest::parseXml("<p><a name='perk_archer_a' chanse='1' value='1' price='1'>"
                                 "<icon_shop rect='0 0 4 4'/></a></p>");
        g_perks = new cPerks(perks.get(), "common/perks.xml");
        // "short" gives only description and description_2; the description test uses it to show
        // how an absent one is skipped.
        towers = widgetTest::parseXml("<towers>" + nodeElement("archer", 100, 100) +
                                      nodeElement("archer_a", 50, 200) +
                                      "<short description='only' description_2='second'>"
                                      "<button><out " +
                                      spriteKeys(0, 0) + "/></button></short></towers>");
        page =
            widgetTest::parseXml("<page><selection rect='0 0 4 4'/><max_level_tick rect='0 0 4 4'/>"
                                 "<particles stars='level_up' icons='unlock'/></page>");
    }
    ~TowerLevelButtonTest() override
    {
        delete g_perks;
        g_perks = nullptr;
    }

    std::u16string caption(cTowerLevelButton& button)
    {
        guiText* text = button.getCaption(0);
        return text != nullptr ? text->getText() : u"<none>";
    }

    cShopWorld world;
    std::unique_ptr<Engine::cXML> towers;
    std::unique_ptr<Engine::cXML> page;
};

TEST_F(TowerLevelButtonTest, CaptionCountsBoughtLevelsAndHidesAtTheLast)
{
    // Level -1 means nothing bought and level n shows n+1 of 3 bought. At level 2 the caption
    // hides, since nothing is left to buy.
    cTowerLevelButton button(8, world.node(0, 0), towers.get(), "archer_a", false);
    EXPECT_EQ(world.node(0, 0)->getShopButtonId(), 8) << "the node learns its button";
    const struct {
        int level;
        const char16_t* text;
        bool visible;
    } cases[] = {{-1, u"0/3", true}, {0, u"1/3", true}, {1, u"2/3", true}, {2, u"3/3", false}};
    for (const auto& c : cases) {
        button.setLevel(c.level, false);
        EXPECT_EQ(caption(button), c.text) << "level " << c.level;
        EXPECT_EQ(button.getCaption(0)->isVisible(), c.visible) << "level " << c.level;
    }
    button.setLevel(-1, false);
    EXPECT_TRUE(button.getCaption(0)->isVisible()) << "an unlocked node shows its caption again";
}

TEST_F(TowerLevelButtonTest, LevelUpSoundOnlyAboveTheFirstLevelAndWhenAsked)
{
    // The level-up sound plays only when the second argument is true and the level is above 0. The
    // first two calls are silent, and the next two play once each.
    cTowerLevelButton button(7, world.node(0), towers.get(), "archer", true);
    button.loadExtras(page.get());
    button.setLevel(0, true);
    button.setLevel(1, false);
    EXPECT_EQ(world.sounds("level_up"), 0u);
    button.setLevel(1, true);
    button.setLevel(2, true);
    EXPECT_EQ(world.sounds("level_up"), 2u);
}

TEST_F(TowerLevelButtonTest, DescriptionFollowsTheLevelAndAbsentOnesShiftForward)
{
    cTowerLevelButton full(7, world.node(0), towers.get(), "archer", true);
    cTowerLevelButton shorter(8, world.node(1), towers.get(), "short", true);
    // Level l shows description l+1, and a level outside the list, such as 3 or -2, shows the
    // first. The absent description_1 of "short" is skipped, so description_2 takes the second
    // place. Level 0 then shows "second", and level 1, now outside the list, shows "only".
    ASSERT_EQ(full.getDescriptionCount(), 4u);
    ASSERT_EQ(shorter.getDescriptionCount(), 2u);
    EXPECT_EQ(full.getTitle(), u"T archer");
    const struct {
        int level;
        const char16_t* full;
        const char16_t* shorter;
    } cases[] = {{-1, u"D0 archer", u"only"}, {0, u"D1 archer", u"second"},
                 {1, u"D2 archer", u"only"},  {2, u"D3 archer", u"only"},
                 {3, u"D0 archer", u"only"},  {-2, u"D0 archer", u"only"}};
    for (const auto& c : cases) {
        EXPECT_EQ(full.getDescription(&c.level), c.full) << "level " << c.level;
        EXPECT_EQ(shorter.getDescription(&c.level), c.shorter) << "level " << c.level;
    }
}

TEST_F(TowerLevelButtonTest, BranchIsLockedUntilItsParentIsCompleteAndUnlockResetsIt)
{
    cTowerLevelButton button(8, world.node(0, 0), towers.get(), "archer_a", false);
    button.loadExtras(page.get());
    ASSERT_NE(button.getPerkIcon(), nullptr);
    // Building the button raises the roots to level 0. The branch stays locked, with perk frame 1,
    // until its root's open sub-level reaches 2.
    EXPECT_TRUE(button.isLocked()) << "a fresh profile: the root stands at its first level";
    EXPECT_EQ(button.getPerkFrame(), 1);
    EXPECT_EQ(world.node(0)->getOpenSubLevel(), 0) << "roots are raised to level 0";

    world.node(0)->setOpenSubLevel(2);
    EXPECT_FALSE(button.isLocked());
    // playUnlock resets the caption to nothing bought, shows perk frame 0 and plays the unlock
    // sound once, without buying the node.
    button.playUnlock();
    EXPECT_EQ(caption(button), u"0/3");
    EXPECT_EQ(button.getPerkFrame(), 0);
    EXPECT_EQ(world.sounds("unlock"), 1u);
    EXPECT_EQ(world.node(0, 0)->getOpenSubLevel(), -1) << "the node itself is not bought";
}

TEST_F(TowerLevelButtonTest, MissingButtonPictureIsReported)
{
    cTowerLevelButton button(9, world.node(0, 1), towers.get(), "archer_b", false);
    EXPECT_EQ(button.getOutSprite(), nullptr);
    EXPECT_TRUE(world.trace.has("debug", "(EE) Tower icon 'archer_b' can't be loaded"));
    // With no sprite, setLevel and draw are still run, so that path is exercised.
    button.setLevel(0, true);
    button.draw();
}

TEST_F(TowerLevelButtonTest, FadesTakeAFifthOfASecondAndTheRootNeverFades)
{
    cTowerLevelButton branch(8, world.node(0, 0), towers.get(), "archer_a", false);
    cTowerLevelButton root(7, world.node(0), towers.get(), "archer", true);
    guiImageBackground background(1, page.get(), "selection");

    for (guiObject* widget : {static_cast<guiObject*>(&branch), static_cast<guiObject*>(&root),
                              static_cast<guiObject*>(&background)})
        widget->onShow();
    EXPECT_FLOAT_EQ(branch.getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(background.getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(root.getAlpha(), 1.0f);
    EXPECT_TRUE(branch.isShown());
    // A fade takes 0.2 s, so 0.1 s brings alpha to 0.5. A further 0.15 s overshoots, so alpha
    // clamps at 1 and the fade ends. The background's sprite follows its alpha.
    branch.update(0.1f);
    background.update(0.1f);
    EXPECT_NEAR(branch.getAlpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(background.getAlpha(), 0.5f, 1e-5f);
    branch.update(0.15f);
    background.update(0.15f);
    EXPECT_FLOAT_EQ(branch.getAlpha(), 1.0f);
    EXPECT_EQ(branch.getFade(), kFadeNone);
    EXPECT_FLOAT_EQ(background.getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(background.getSprite()->getAlpha(), 1.0f);

    branch.onHide();
    // Hiding leaves the root at full alpha, while the branch fades out and 0.3 s takes it to 0.
    root.onHide();
    EXPECT_FALSE(branch.isShown());
    EXPECT_EQ(branch.getFade(), kFadeOut);
    EXPECT_FLOAT_EQ(root.getAlpha(), 1.0f);
    branch.update(0.3f);
    EXPECT_FLOAT_EQ(branch.getAlpha(), 0.0f);

    // In immediate mode, show and hide jump straight to their end value, leaving no fade running.
    branch.setImmediate(true);
    background.setImmediate(true);
    branch.onShow();
    background.onHide();
    EXPECT_FLOAT_EQ(branch.getAlpha(), 1.0f);
    EXPECT_EQ(branch.getFade(), kFadeNone);
    EXPECT_FLOAT_EQ(background.getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(background.getSprite()->getAlpha(), 0.0f);
}

} // namespace
