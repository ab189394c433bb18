// The upgrade price button: it needs a node and a tower, shows the offered
// node's perk, asks the tower for the cost every frame unless the tower
// upgrades for free, and greys out while the money falls short.
#include "support/game/TowersTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/GameObjects.h"
#include "game/Perks.h"
#include "game/towers/TowerBase.h"
#include "game/towers/UpgradeButton.h"
#include "system/GameState.h"
#include "ui/guiImage.h"

#include <gtest/gtest.h>

using namespace widgetTest;

namespace
{

// The layout both buttons below are built from under the name "upgrade": a button image with its
// out state, a price label with its font, and a backing image for the label.
const char* kLayout = R"(<root><upgrade>
  <button><out position="100 50" rect="0 0 40 20"/></button>
  <price font="fonts/block.fnt" texture="fonts/block.png" localized="0" align="1"/>
  <price_back position="0 20" rect="0 0 30 10"/>
</upgrade></root>)";

class UpgradeButtonTest : public ::testing::Test
{
  protected:
    // The widget world is started and image elements are registered before any layout is parsed.
    // The perk catalogue and game state are globals the button reads, so they are created here and
    // deleted and nulled in the destructor, leaving nothing for later tests.
    UpgradeButtonTest()
    {
        m_world.start();
        guiImage::registerElements();
        hierarchy = std::make_unique<cTowersHierarchy>(
            towerstest::parse(towerstest::hierarchyText()).get());
        // The catalogue holds only perk_archer. The root node's perk gets an icon, and the child
        // node's perk gets none, which the last check relies on.
        const auto perks = towerstest::parse(
            "<p><a name='perk_archer' chanse='1' value='1' price='1'><icon_game rect='0 0 4 4'/>"
            "</a></p>");
        g_perks = new cPerks(perks.get(), "common/perks.xml");
        g_gameState = new cGameState();
    }
    ~UpgradeButtonTest() override
    {
        delete g_gameState;
        g_gameState = nullptr;
        delete g_perks;
        g_perks = nullptr;
    }

    cWidgetWorld m_world;
    std::unique_ptr<cTowersHierarchy> hierarchy;
};

TEST_F(UpgradeButtonTest, ShowsTheCostOfTheOfferedUpgradeAndGreysOutWithoutTheMoney)
{
    const auto layout = parseXml(kLayout);
    cUpgradeButton button(1, layout.get(), "upgrade");
    cNode* archer = hierarchy->getRootNode(0);
    cTowerBase tower(nullptr, nullptr, 0, archer, nullptr);

    // With neither node nor tower set, update returns 0. A node without a tower, or a tower
    // without a node, leaves the button unconfigured, so getNode stays null.
    EXPECT_EQ(button.update(0.01f), 0) << "not configured";
    button.setNode(nullptr, &tower);
    button.setNode(archer, nullptr);
    EXPECT_EQ(button.getNode(), nullptr);

    button.setNode(archer, &tower);
    EXPECT_NE(button.getPerkIcon(), nullptr) << "the root's perk";
    button.update(0.01f);
    EXPECT_EQ(button.getPrice(), 20) << "the next sub-level";
    tower.setHealth(50.0f); // repair cost int(0.5 x 5 + 0.5) = 3
    button.update(0.01f);
    // 20 for the next sub-level plus the repair cost of 3 gives 23.
    EXPECT_EQ(button.getPrice(), 23);

    // draw compares the price with the money: 22 is short of 23 and greys the button, 23 is enough
    // and enables it.
    g_gameState->setGameMoney(22);
    button.draw();
    EXPECT_FALSE(button.isEnabled());
    g_gameState->setGameMoney(23);
    button.draw();
    EXPECT_TRUE(button.isEnabled());

    // At full health the repair cost would be 0 and the price 20. It stays 23 because a
    // free-upgrade tower is no longer asked for the cost.
    tower.setFreeUpgrade(true);
    tower.setHealth(100.0f);
    button.update(0.01f);
    EXPECT_EQ(button.getPrice(), 23) << "a free upgrade keeps the last price";

    cUpgradeButton branch(2, layout.get(), "upgrade");
    branch.setNode(archer->getChild(0), &tower);
    EXPECT_EQ(branch.getPerkIcon(), nullptr) << "a perk the catalogue lacks shows no icon";
}

} // namespace
