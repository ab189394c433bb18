// The controller of the towers tab's upgrade page.
#pragma once

class cPageTower
{
  public:
    cPageTower();
    ~cPageTower();
};
