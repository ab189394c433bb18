// The mission selection, the scene of mode 2, holding the mission selector.
// Until its world maps exist it is empty: a tap starts a battle, and the back
// key returns to the main menu.
#pragma once

#include "common/ResourceLoader.h"

class cSelectionManager : public cResourceLoader
{
  public:
    cSelectionManager();

    virtual bool prepare();
    virtual void update(float dt);
    virtual void draw();

  private:
    bool m_reported = false;
};
