// The magic panel (see MagicPanel.h).
#include "game/magic/MagicPanel.h"

#include "Platform.h"
#include "game/magic/MagicDescriptionStorage.h"
#include "game/magic/MagicPanelLogic.h"
#include "game/towers/TowerBase.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

namespace
{

// The battle's panel that follows the towers' damage for the repair hint.
cMagicPanelLogic* damageFollower = nullptr;

// Passes the damage report on only while a battle panel is registered; otherwise the report is
// dropped.
void towerDamaged(const cTowerBase* tower, float healthFraction)
{
    if (damageFollower != nullptr)
        damageFollower->onTowerDamaged(tower, healthFraction);
}

// Removes the tower from the logic's damage sets, so a tower that is gone stops counting toward
// the repair hint.
void towerForgotten(const cTowerBase* tower)
{
    if (damageFollower != nullptr)
        damageFollower->forgetTower(tower);
}

} // namespace

cMagicPanel::cMagicPanel(int id) : cConfigurableGuiUnion(id, nullptr)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document =
        resources != nullptr ? resources->getXML(kMagicDescriptionPath) : nullptr;
    // build installs a new cMagicPanelLogic as command handler even when the document is null,
    // which getLogic below relies on.
    build(document, nullptr);
    if (document != nullptr)
        Engine::releaseXml(document);
    m_resurrection = std::make_unique<cSpellResurrection>(*getLogic());
    setCastleResurrection(m_resurrection.get());
    // Only one panel's logic is followed at a time: a later panel's constructor overwrites this
    // pointer.
    damageFollower = getLogic();
    setTowerHealthListener({&towerDamaged, &towerForgotten});
}

cMagicPanel::~cMagicPanel()
{
    // Clears the castle's offer only if it is still this panel's, so a newer panel's registration
    // is not undone.
    if (m_resurrection && getCastleResurrection() == m_resurrection.get())
        setCastleResurrection(nullptr);
    // The same rule holds for the damage listener: it is unhooked only while this panel's logic is
    // still the one followed.
    if (damageFollower != nullptr && damageFollower == getLogic()) {
        setTowerHealthListener({});
        damageFollower = nullptr;
    }
}

// This constructor registers neither the resurrection offer nor the damage listener; only the one
// above does.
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
    // The handler is created whether or not the panel element was found; with a null panel its
    // constructor keeps its defaults.
    setCommandHandler(new cMagicPanelLogic(panel, battle));
}

cMagicPanelLogic* cMagicPanel::getLogic()
{
    // The static_cast relies on build having installed a cMagicPanelLogic as the handler.
    return static_cast<cMagicPanelLogic*>(getCommandHandler());
}

bool cSpellResurrection::isResurrectionBought() const
{
    // A spell whose mission the player has not reached has no bought level
    // yet: the shop does not sell it and the panel does not show it.
    const sMagicDescription* spell = getMagicDescription(kMagicResurrection);
    return spell != nullptr && spell->isUnlocked() && spell->getEffect(0) > 0.0f;
}

int cSpellResurrection::getResurrectionPrice() const
{
    // Zero while the spell is ready, which makes the offer free.
    return m_logic.getCooldownResetPrice(kMagicResurrection);
}

void cSpellResurrection::castResurrection()
{
    // The castle is raised first, then the cooldown restarts, so the next offer in this battle has
    // a price.
    m_logic.resurrectCastle();
    m_logic.restartCooldown(kMagicResurrection);
}

void cSpellResurrection::countBoughtResurrection()
{
    // Each bought resurrection adds one to the multiplier of the next price.
    m_logic.addCooldownReset(kMagicResurrection);
}
