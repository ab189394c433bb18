// The hired commanders of the player. Commanders are reached through an
// accessor that yields no storage on this platform, so the storage stays empty.
#pragma once

namespace Commanders
{

class cCommandersStorage
{
  public:
    cCommandersStorage() = default;
    cCommandersStorage(const cCommandersStorage&) = delete;
    cCommandersStorage& operator=(const cCommandersStorage&) = delete;
    ~cCommandersStorage() = default;

    // Reads the commanders from the player state; none are stored yet.
    void loadCommanders() {}
};

} // namespace Commanders
