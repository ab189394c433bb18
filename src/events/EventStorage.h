// The store of timed events and offers of the current profile. Until events
// exist it holds none: updating and reloading it change nothing.
#pragma once

class cEventStorage
{
  public:
    cEventStorage() = default;
    cEventStorage(const cEventStorage&) = delete;
    cEventStorage& operator=(const cEventStorage&) = delete;
    virtual ~cEventStorage() = default;

    virtual void update(float /*dt*/) {}
    // Re-reads the current profile's event file.
    virtual void load() {}
};
