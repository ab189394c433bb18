// The mission selection, the scene of mode 2, holding the mission selector.
// Until its world maps exist it is empty: a tap starts a battle, and the back
// key returns to the main menu.
#pragma once

#include "common/ResourceLoader.h"

class cMissionSelector;

class cSelectionManager : public cResourceLoader
{
  public:
    cSelectionManager();

    virtual bool prepare();
    virtual void update(float dt);
    virtual void draw();

    // The selector over the world maps; none until the world maps exist.
    cMissionSelector* getMissionSelector() const { return m_missionSelector; }

  private:
    cMissionSelector* m_missionSelector = nullptr;
    bool m_reported = false;
};
