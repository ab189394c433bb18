// The reminders of running events, shown in the menus. Until reminders exist
// there is none to run.
#pragma once

class cRemindersManager
{
  public:
    cRemindersManager() = default;
    cRemindersManager(const cRemindersManager&) = delete;
    cRemindersManager& operator=(const cRemindersManager&) = delete;
    virtual ~cRemindersManager() = default;

    virtual void update(float /*dt*/) {}
};
