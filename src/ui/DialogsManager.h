// The stack of open dialogs, updated and drawn over the current screen. Until
// the dialogs themselves exist the stack stays empty: nothing is open, so the
// screen below always gets its update.
#pragma once

class cDialogsManager
{
  public:
    cDialogsManager() = default;
    cDialogsManager(const cDialogsManager&) = delete;
    cDialogsManager& operator=(const cDialogsManager&) = delete;
    virtual ~cDialogsManager() = default;

    // True while a dialog is open (the screen below then gets no update).
    virtual bool update(float /*dt*/) { return false; }
    virtual void draw() {}
};
