// The tower pop-up's commander list: only free commanders of the tower's
// specialisation, highest level first; a click hands one to the tower and
// closes the list, a press elsewhere only closes it; the battle camera rests
// while the list is open.
#include "CommandersShopTestSupport.h"

#include "common/GameObjects.h"
#include "game/BattleCamera.h"
#include "shop/CommandersButton.h"
#include "shop/CommandersPanel.h"

#include <gtest/gtest.h>

using namespace Commanders;
using zdtest::commanders::cCommandersWorld;

namespace
{

const char* kList = R"(<list position="100 100" extents="220 480" item_offset="110" vertical="1">
  <slider><button vertical="1" length="460" position="230 0"><out rect="0 0 10 10"/></button></slider>
</list>)";

class CommandersPanelTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world.start();
        ASSERT_NE(battleCameraHolder, nullptr);
        document = std::make_unique<Engine::cXML>(kList, std::strlen(kList));
        panel = std::make_unique<cPanel>(
            9, document.get(), world.storage.get(),
            [this](const tCommanderPtr& commander) { assigned.push_back(commander); });
    }
    void TearDown() override { panel.reset(); }

    std::vector<int> levels() const
    {
        std::vector<int> out;
        for (guiObject* item : panel->getItems())
            out.push_back(dynamic_cast<cCommanderButton*>(item)->getCommander()->getLevel());
        return out;
    }
    void click(float x, float y)
    {
        world.menu.click(x, y, [this] { panel->update(zdtest::menu::kDt); });
    }

    cCommandersWorld world;
    std::unique_ptr<Engine::cXML> document;
    std::unique_ptr<cPanel> panel;
    std::vector<tCommanderPtr> assigned;
};

} // namespace

TEST_F(CommandersPanelTest, ListsTheFreeCommandersOfTheSpecialisationByLevel)
{
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->isEnabled());
    world.addCommander("a", kArcher, 1);
    world.addCommander("b", kMage, 6);
    world.addCommander("c", kArcher, 4);
    const tCommanderPtr inTower = world.addCommander("d", kArcher, 5);
    inTower->setPlaced(true);
    world.addCommander("e", kNoSpecialization, 2);

    panel->fill(towerTypeToSpecialization(0));
    EXPECT_EQ(panel->getSpecialization(), int(kArcher));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_FALSE(battleCameraHolder->enabled);
    EXPECT_EQ(levels(), (std::vector<int>{5, 2}));

    // Filled again, the same commanders (their buttons were released).
    panel->fill(kArcher);
    EXPECT_EQ(levels(), (std::vector<int>{5, 2}));
    panel->hide();
    EXPECT_TRUE(battleCameraHolder->enabled);
    EXPECT_TRUE(panel->getItems().empty());
    for (const tCommanderPtr& commander : world.storage->getCommanders())
        EXPECT_EQ(commander->isPlaced(), commander == inTower) << commander->getUser().uid;
}

TEST_F(CommandersPanelTest, AClickedCommanderGoesToTheTowerAndAPressElsewhereOnlyCloses)
{
    world.addCommander("a", kFlame, 1);
    const tCommanderPtr strong = world.addCommander("b", kFlame, 3);
    world.addCommander("c", kFlame, 0);
    panel->fill(kFlame);
    ASSERT_EQ(panel->getItems().size(), 3u);
    const Engine::cVector2 first = panel->getItems()[0]->getScreenPosition();
    click(first.x + 20.0f, first.y + 20.0f);
    ASSERT_EQ(assigned.size(), 1u);
    EXPECT_EQ(assigned[0], strong);
    EXPECT_TRUE(strong->isPlaced()) << "the tower holds it";
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(battleCameraHolder->enabled);

    // The next time only the other flame commanders are offered; a press
    // outside the list (in whose frame the list keeps its old click, whose
    // button id a new button now has) closes it without a choice.
    panel->fill(kFlame);
    EXPECT_EQ(levels(), (std::vector<int>{2, 1}));
    click(700.0f, 400.0f);
    EXPECT_EQ(assigned.size(), 1u);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(battleCameraHolder->enabled);
}
