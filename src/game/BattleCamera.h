// The battle's view over the map (double-click zoom). Until the battle map
// exists there is nothing to move.
#pragma once

class cBattleCamera
{
  public:
    cBattleCamera() = default;
    cBattleCamera(const cBattleCamera&) = delete;
    cBattleCamera& operator=(const cBattleCamera&) = delete;
    ~cBattleCamera() = default;

    void update(float /*dt*/) {}
};
