// The towers tab of the stars shop; see TowersShop.h.
#include "shop/TowersShop.h"

#include "shop/PageTower.h"

cTowersShop::cTowersShop(int id) : guiUnion(id) {}

cTowersShop::~cTowersShop() = default;

void cTowersShop::draw()
{
    guiUnion::draw();
}

int cTowersShop::update(float dt)
{
    return guiUnion::update(dt);
}

void cTowersShop::load(const Engine::cXML* node)
{
    guiUnion::load(node);
}

void cTowersShop::setActive(bool active)
{
    guiUnion::setActive(active);
}
