// A wave start whose save cannot land: the battle goes on, the trace does not
// call the wave saved, and the player is told the progress is not saved. The
// next saving wave start that can write lands and says so.
#include "support/game/BattleTestSupport.h"

#include "game/BattleSave.h"
#include "options/DefectiveProfileDlg.h"
#include "ui/DialogsManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using battletest::cBattleWorld;

TEST(BattleSaveFailure, AWaveWhoseSaveCannotLandIsNotCalledSavedAndThePlayerIsTold)
{
    cBattleWorld battle;
    cDialogsManager dialogs;
    battle.start();
    battle.game->setPaused(false);
    ASSERT_TRUE(battle.clearTheField());
    // The places of the battle save and of the profile's values taken by
    // folders that no save can replace.
    const std::vector<std::string> taken = {battle.files.user + getBattleSavePath(),
                                            battle.files.user + "profiles/00000001.xml"};
    for (const std::string& path : taken) {
        std::filesystem::remove(path);
        std::filesystem::create_directories(path + "/kept");
    }
    ASSERT_TRUE(battle.game->startWave(1, true));
    EXPECT_EQ(battle.trace.count("wave", "2"), 1u);
    EXPECT_EQ(battle.trace.count("wave", "saved"), 0u) << battle.trace.text();
    EXPECT_EQ(battle.debugLinesWith("(EE) The player state could not be saved"), 1);
    const cDefectiveProfileDlg* notice =
        getDefectiveProfileDlg(cDefectiveProfileDlg::kNotSavedLayoutPath);
    ASSERT_NE(notice, nullptr);

    for (const std::string& path : taken)
        std::filesystem::remove_all(path);
    ASSERT_TRUE(battle.clearTheField());
    ASSERT_TRUE(battle.game->startWave(2, true));
    EXPECT_EQ(battle.trace.count("wave", "3 saved"), 1u) << battle.trace.text();
    EXPECT_TRUE(battleSaveExists());
    EXPECT_EQ(battle.debugLinesWith("The player state is saved again"), 1);
}

} // namespace
