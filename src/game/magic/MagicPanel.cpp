// The magic panel (see MagicPanel.h).
#include "game/magic/MagicPanel.h"

#include "Platform.h"
#include "game/magic/MagicDescriptionStorage.h"
#include "game/magic/MagicPanelLogic.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

cMagicPanel::cMagicPanel(int id) : cConfigurableGuiUnion(id, nullptr)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document =
        resources != nullptr ? resources->getXML(kMagicDescriptionPath) : nullptr;
    build(document, nullptr);
    if (document != nullptr)
        Engine::releaseXml(document);
}

cMagicPanel::cMagicPanel(int id, const Engine::cXML* root, iMagicBattle* battle)
    : cConfigurableGuiUnion(id, nullptr)
{
    build(root, battle);
}

void cMagicPanel::build(const Engine::cXML* root, iMagicBattle* battle)
{
    const Engine::cXML* panel = nullptr;
    if (root != nullptr && root->getChild(kPanelElement, panel))
        load(panel);
    else
        Engine::debugPrintString("(EE) " + std::string(kMagicDescriptionPath) + ": no magic panel");
    setCommandHandler(new cMagicPanelLogic(panel, battle));
}

cMagicPanelLogic* cMagicPanel::getLogic()
{
    return static_cast<cMagicPanelLogic*>(getCommandHandler());
}
