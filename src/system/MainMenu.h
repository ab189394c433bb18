// The main menu, the scene of mode 1. Until its screen exists it is empty: a
// tap plays (goes on to the mission selection), and the back key asks whether
// to leave the game.
#pragma once

#include "common/ResourceLoader.h"

class cMainMenu : public cResourceLoader
{
  public:
    cMainMenu();

    virtual bool prepare();
    // 1 to go to the mission selection, 0 to stay.
    virtual int update(float dt);
    virtual void draw();
    // Shows the current player's name on the profile button.
    virtual void refreshProfileName() {}

    // Set when the measured frame rate changed the performance setting.
    bool m_performanceChanged = false;

  private:
    bool m_reported = false;
};
