// A player state over a real profile store in a temporary per-user folder
// (see the profile store's test world), with a known mission list whose first
// mission the app setting "first_mission_name" names, so tests check what the
// profile files on disk hold.
#pragma once

#include "support/logic/ProfileTestSupport.h"

#include "Profile.h"
#include "system/GameState.h"

#include <memory>
#include <optional>
#include <string>

namespace gameStateTest
{

class cGameStateWorld
{
  public:
    cGameStateWorld();
    ~cGameStateWorld();
    cGameStateWorld(const cGameStateWorld&) = delete;
    cGameStateWorld& operator=(const cGameStateWorld&) = delete;

    // Deletes the player state and the profile object (which saves), as a
    // program exit does, then builds a new player state.
    void restartState();
    // Deletes the profile object without building a new one.
    static void closeProfile();

    profileTest::cProfileWorld files;

  private:
    std::optional<std::u16string> m_firstMissionSetting;
};

} // namespace gameStateTest
