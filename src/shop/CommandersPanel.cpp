// The tower pop-up's commander list; see CommandersPanel.h.
#include "shop/CommandersPanel.h"

#include "Platform.h"
#include "common/GameObjects.h"
#include "game/BattleCamera.h"
#include "game/commanders/CommandersStorage.h"
#include "interfaces/IResourceManager.h"
#include "shop/CommandersButton.h"
#include "ui/guiInput.h"
#include "xml/XML.h"

namespace Commanders
{

namespace
{

int commanderLevel(guiObject* item)
{
    auto* button = dynamic_cast<cCommanderButton*>(item);
    return button != nullptr && button->getCommander() ? button->getCommander()->getLevel() : 0;
}

void setCameraInput(bool enabled)
{
    if (battleCameraHolder)
        battleCameraHolder->enabled = enabled;
}

} // namespace

cPanel::cPanel(int id, const Engine::cXML* element, cCommandersStorage* storage, tAssign assign)
    : guiList(id, element), m_storage(storage), m_assign(std::move(assign))
{
    setVisible(false);
    setEnable(false);
}

cPanel::~cPanel() = default;

void cPanel::fill(int specialization)
{
    m_specialization = specialization;
    setCameraInput(false);
    setVisible(true);
    setEnable(true);
    clearItems();
    m_wasDown = isInputPressed(0, nullptr);
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    if (layout == nullptr) {
        Engine::debugPrintString(std::string("(EE) No layout ") + kLayoutPath);
        return;
    }
    if (m_storage != nullptr) {
        // Each button takes its commander, so the walk ends with the free ones.
        while (tCommanderPtr commander = m_storage->findFreeCommander(specialization))
            addItem(new cCommanderButton(getFreeId(), layout, "commanderd_btn", commander));
    }
    sortItems([](guiObject* a, guiObject* b) { return commanderLevel(a) > commanderLevel(b); });
    Engine::releaseXml(layout);
}

void cPanel::hide()
{
    setCameraInput(true);
    setVisible(false);
    setEnable(false);
    clearItems();
}

int cPanel::update(float dt)
{
    guiList::update(dt);
    const bool down = isInputDownUnconsumed(0, nullptr);
    const bool newPress = down && !m_wasDown;
    m_wasDown = isInputPressed(0, nullptr);
    // The list refreshes its clicked item only while the pointer is up or
    // inside it: an old click must not choose for a list filled anew.
    auto* clicked = isInputPressed(0, nullptr)
                        ? nullptr
                        : dynamic_cast<cCommanderButton*>(findItem(getLastActivatedId()));
    if (clicked != nullptr) {
        // The buttons go with hide: the commander is kept for the tower.
        const tCommanderPtr commander = clicked->getCommander();
        hide();
        // From now on the tower holds the commander.
        if (commander)
            commander->setPlaced(true);
        if (m_assign)
            m_assign(commander);
        return getId();
    }
    if (newPress)
        hide();
    return 0;
}

void cPanel::setOffset(const Engine::cVector2& /*offset*/) {}

} // namespace Commanders
