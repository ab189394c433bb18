// The stars shop's dialog; see OwnShop.h.
#include "shop/OwnShop.h"

#include "Platform.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

cOwnShop::cOwnShop()
{
    setTraceName(kLayoutPath);
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    if (layout == nullptr)
        return;
    m_loaded = layout->getChildCount() > 0;
    if (m_loaded)
        load(layout);
    Engine::releaseXml(layout);
}

cOwnShop::~cOwnShop() = default;

int cOwnShop::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    if (clicked != 0 && clicked == getChildId("close"))
        close(false);
    return clicked;
}

bool openOwnShop()
{
    auto shop = std::make_unique<cOwnShop>();
    if (!shop->isLoaded()) {
        Engine::debugPrint("(WW) The shop cannot open: %s is not there.", cOwnShop::kLayoutPath);
        return false;
    }
    shop->setDeleteOnClose(true);
    shop.release()->show();
    return true;
}
