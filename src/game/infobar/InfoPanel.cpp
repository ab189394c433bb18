// The info panel's union and factory; see InfoPanel.h.
#include "game/infobar/InfoPanel.h"

#include "Platform.h"
#include "game/infobar/FacebookLoginButton.h"
#include "game/infobar/TrackingPerson.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

// Two element names get the panel's own widgets; any other name falls back to the union factory.
// The tracking person gets null as its third argument.
guiObject* cGuiFactoryForInfoPanel::create(int id, const Engine::cXML* node,
                                           const std::string& elementName)
{
    if (elementName == "tracking_person")
        return new cTrackingPerson(id, node, nullptr);
    if (elementName == "login_button")
        return new cFacebookLoginButton(id, node);
    return cGuiFactoryForUnion::create(id, node, elementName);
}

// A missing layout still builds the logic, so getLogic has a handler to return.
cInfoPanel::cInfoPanel() : cConfigurableGuiUnion(0, new cGuiFactoryForInfoPanel())
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    if (layout == nullptr)
        Engine::debugPrint("(WW) %s not found: the info panel has no widgets", kFileName);
    loadLayout(layout);
    if (layout != nullptr)
        Engine::releaseXml(layout);
}

cInfoPanel::cInfoPanel(const Engine::cXML* layout)
    : cConfigurableGuiUnion(0, new cGuiFactoryForInfoPanel())
{
    loadLayout(layout);
}

void cInfoPanel::loadLayout(const Engine::cXML* layout)
{
    // The old widgets are removed first, so loading a second layout does not pile widgets on top
    // of the first.
    removeAll();
    if (layout != nullptr)
        load(layout);
    // The logic is built even for a null layout. It is set as the command handler before it is
    // attached.
    auto* logic = new cInfoPanelLogic(layout);
    setCommandHandler(logic);
    logic->attach(this, true);
}

guiObject* cInfoPanel::createObject(const Engine::cXML* node, const std::string& elementName)
{
    // Layout entries with these two names give no widget.
    if (elementName == "health_settings" || elementName == "stars_and_coins_pulse")
        return nullptr;
    return cConfigurableGuiUnion::createObject(node, elementName);
}

cInfoPanelLogic* cInfoPanel::getLogic()
{
    // The static_cast relies on loadLayout being where the handler is set, and it always sets a
    // cInfoPanelLogic.
    return static_cast<cInfoPanelLogic*>(getCommandHandler());
}
