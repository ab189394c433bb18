// Without a commanders storage (the game's accessor yields none) the world map
// makes no commanders button, even from a layout that offers one, and the
// mission selection keeps its other buttons.
#include "support/BuildPaths.h"
#include "support/missionselector/MissionTestSupport.h"

#include "common/GameModes.h"
#include "common/GlobalAccessors.h"
#include "game/commanders/CommandersStorage.h"
#include "missionselector/SelectionManager.h"
#include "ui/DialogsManager.h"
#include "ui/guiManager.h"

#include <gtest/gtest.h>

using zdtest::missions::cMissionWorld;

TEST(CommandersWorldMap, WithoutAStorageTheMapHasNoCommandersButton)
{
    cMissionWorld world;
    // The shipped map with a commanders button in its layout.
    std::string layout = fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" +
                                             cSelectionManager::kLayoutPath);
    const std::string button = R"(<btncommanders>
    <button><out texture="ui/btn_shop_out.png" rect="0 0 72 72" position="16 552"/></button>
  </btncommanders>
  <btnshop>)";
    const size_t at = layout.find("<btnshop>");
    ASSERT_NE(at, std::string::npos);
    layout.replace(at, std::string("<btnshop>").size(), button);
    world.menu.world.writeData(cSelectionManager::kLayoutPath, layout);
    world.start(true);
    ASSERT_EQ(returnNull(), nullptr);
    ASSERT_EQ(Commanders::getCommandersStorage(), nullptr);

    g_gameMode = 2;
    g_selectionManager->startLoading();
    while (!g_selectionManager->prepare()) {
    }
    g_selectionManager->update(zdtest::menu::kDt);
    guiManager* buttons = g_selectionManager->getButtons();
    ASSERT_NE(buttons, nullptr);
    EXPECT_NE(buttons->find(cSelectionManager::kBack), nullptr);
    EXPECT_NE(buttons->find(cSelectionManager::kShop), nullptr);
    EXPECT_EQ(buttons->find(cSelectionManager::kCommanders), nullptr);

    // A press where the button would be opens nothing.
    world.menu.click(52.0f, 588.0f, [] { g_selectionManager->update(zdtest::menu::kDt); });
    EXPECT_TRUE(g_dialogsManager->getStack().empty());
}
