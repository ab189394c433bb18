// The castle-and-magic tab; see CastleAndMagicShop.h.
#include "shop/CastleAndMagicShop.h"

#include "ui/TabGroup.h"

cCastleAndMagicShop::cCastleAndMagicShop(int id)
    : guiUnion(id), m_tabs(std::make_unique<sTabGroup>())
{
}

cCastleAndMagicShop::~cCastleAndMagicShop() = default;

void cCastleAndMagicShop::load(const Engine::cXML* node)
{
    guiUnion::load(node);
    m_tabs = std::make_unique<sTabGroup>();
    m_tabs->load(this, node);
}
