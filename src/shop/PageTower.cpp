// The towers tab's upgrade page; see PageTower.h.
#include "shop/PageTower.h"

cPageTower::cPageTower() = default;
cPageTower::~cPageTower() = default;
