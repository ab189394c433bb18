// The battle scene, the scene of mode 3. Until battles exist it is empty: a
// tap ends the mission to the main menu, the back key returns to the mission
// selection.
#pragma once

#include "common/ResourceLoader.h"

class cGame : public cResourceLoader
{
  public:
    cGame();

    // One loading step per call; true when the battle is ready.
    virtual bool prepare();
    // 0 to stay, 1 to go to the mission selection, 2 to the main menu.
    virtual int update(float dt);
    virtual void draw();
    // Pauses a running battle when the window loses the focus.
    virtual void pauseOnDeactivate() {}

  private:
    bool m_reported = false;
};
