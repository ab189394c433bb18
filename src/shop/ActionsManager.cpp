// The actions manager (see ActionsManager.h).
#include "shop/ActionsManager.h"

#include "Conversions.h"
#include "Platform.h"
#include "Profile.h"
#include "TextConversions.h"
#include "common/DataNumbers.h"
#include "common/GameObjects.h"
#include "common/WellFormedXml.h"
#include "interfaces/IFileManager.h"
#include "interfaces/IResourceManager.h"
#include "shop/BonusActions.h"
#include "shop/HappyHoursAction.h"
#include "system/GameState.h"
#include "xml/XML.h"

// Set only by createActionsManager and cleared by deleteActionsManager, so it stays null when the
// data holds no actions file.
cActionsManager* g_actionsManager = nullptr;

namespace
{

// A number an action reads: its kind, child, attribute, whether it is whole,
// and whether the action needs it (it has no default of its own).
struct sActionNumber {
    int kind;
    const char* child;
    const char* attribute;
    // True where the attribute must read as a whole number, as a count does; false allows
    // fractions. The flag is passed on to datanum::isNumberText.
    bool whole;
    // A required number refuses the action when it is absent or empty. An optional one that is
    // absent lets the action keep its own default.
    bool required;
};

// Checked only by badNumber at load. cBonusAction, cEffectiveDefenseAction and cGoldMineAction
// read the same child and attribute pairs in configure. A kind whose numbers are all optional,
// like happy hours, is accepted even when its element is empty.
constexpr sActionNumber actionNumbers[] = {
    {kEffectiveDefenceAction, "condition", "repeat_mission_count", true, false},
    {kEffectiveDefenceAction, "condition", "period", false, false},
    {kEffectiveDefenceAction, "action", "bonus_money_multiplier", false, false},
    {kFirstPaymentAction, "action", "percent", false, true},
    {kGoldMineAction, "condition", "min_start_delay", false, false},
    {kGoldMineAction, "condition", "max_start_delay", false, false},
    {kGoldMineAction, "condition", "first_start_after_level", true, false},
    {kGoldMineAction, "action", "percent", false, true},
    {kGoldMineAction, "action", "time", false, false},
    {kHappyHoursAction, "action", "percent", false, false},
    {kHappyHoursAction, "action", "time", false, false},
};

// Gives the element name's index in actionKindNames, which is also its index into actionCreators,
// or -1 for a name not listed. For example, "gold_mine" gives 2.
int kindOfName(const std::string& name)
{
    for (int kind = 0; kind < kActionKindCount; ++kind)
        if (name == actionKindNames[kind])
            return kind;
    return -1;
}

// Why the element cannot be the action of its kind: a number it needs that is
// missing, or one that is present but not a finite number of 0 or more. Empty
// when every number of the kind reads.
std::string badNumber(int kind, const Engine::cXML* element)
{
    for (const sActionNumber& number : actionNumbers) {
        if (number.kind != kind)
            continue;
        Engine::cXML* child = nullptr;
        const std::u16string* text = nullptr;
        if (element->getChild(number.child, child))
            text = &child->getAttribute(number.attribute);
        // A missing child and an empty attribute both count as absent.
        if (text == nullptr || text->empty()) {
            if (number.required)
                return std::string("missing number \"") + number.attribute + "\"";
            continue;
        }
        // Present text is checked even for an optional number. A bad optional value therefore
        // refuses the whole action instead of falling back to the default.
        if (!datanum::isNumberText(*text, number.whole))
            return std::string("bad number \"") + number.attribute + "\"";
    }
    return {};
}

std::string currentProfileName()
{
    const Engine::cProfile* profile = Engine::cProfile::instance();
    return profile != nullptr ? profile->getName() : std::string();
}

} // namespace

cActionsManager::~cActionsManager()
{
    for (int kind : m_pendingRemovals) {
        const auto found = m_actions.find(kind);
        if (found != m_actions.end()) {
            delete found->second;
            m_actions.erase(found);
        }
    }
    m_pendingRemovals.clear();
    // The settings elements point into the document, so the document is released only after every
    // action configured from it is gone.
    deleteActions();
    if (m_document != nullptr)
        Engine::releaseXml(m_document);
}

void cActionsManager::deleteActions()
{
    for (auto& [kind, action] : m_actions)
        delete action;
    m_actions.clear();
}

bool cActionsManager::loadSettings(const Engine::cXML* root, const std::string& fileName)
{
    // Earlier settings are dropped first. On a null root the loop never runs and no action is
    // created.
    m_settings.clear();
    std::string name;
    Engine::cXML* element = nullptr;
    // Children are read in document order. Of two elements of one kind, the first is kept and the
    // second is logged as repeated.
    for (unsigned i = 0; root != nullptr && root->getChildAt(i, element, &name); ++i) {
        const int kind = kindOfName(name);
        std::string refusal;
        if (kind < 0)
            refusal = "unknown action";
        else if (m_settings.count(kind) != 0)
            refusal = "repeated action";
        else
            refusal = badNumber(kind, element);
        if (!refusal.empty()) {
            Engine::debugPrintString("(WW) " + fileName + ": " + refusal + " '" + name +
                                     "' left out");
            continue;
        }
        m_settings[kind] = element;
    }
    if (m_settings.empty())
        Engine::debugPrintString("(WW) " + fileName + ": no action to run");
    // Runs even when nothing is kept, so the actions of an earlier load are deleted.
    recreateActions();
    return !m_settings.empty();
}

void cActionsManager::addAction(cBonusActionBase* action)
{
    if (action == nullptr)
        return;
    const int kind = action->getKind();
    const auto found = m_actions.find(kind);
    // Replacing an action deletes the old one. Adding the same pointer again must not delete it.
    if (found != m_actions.end() && found->second != action)
        delete found->second;
    // Lets the action reach its siblings through findAction.
    action->setManager(this);
    m_actions[kind] = action;
}

cBonusActionBase* cActionsManager::getAction(int kind) const
{
    const auto found = m_actions.find(kind);
    return found != m_actions.end() ? found->second : nullptr;
}

cHappyHoursAction* cActionsManager::getHappyHoursAction() const
{
    // Also null when the action held for that kind is of another class.
    return dynamic_cast<cHappyHoursAction*>(getAction(kHappyHoursAction));
}

void cActionsManager::recreateActions()
{
    deleteActions();
    // Records which profile the actions are configured for, so updateActions can tell when it
    // changes.
    m_profileId = currentProfileName();
    // All exist before any is configured: the gold mine's load looks at the
    // first-payment bonus.
    for (const auto& [kind, settings] : m_settings)
        addAction(actionCreators[kind]());
    for (const auto& [kind, settings] : m_settings)
        m_actions[kind]->configure(settings);
}

void cActionsManager::updateActions()
{
    // Without settings there is nothing to rebuild, so a profile change is ignored.
    if (!m_settings.empty() && currentProfileName() != m_profileId)
        recreateActions();
    for (int kind = 0; kind < kActionKindCount; ++kind)
        if (cBonusActionBase* action = getAction(kind))
            action->update();
}

std::optional<float> cActionsManager::getActivePercent(eKind kind) const
{
    const cBonusActionBase* action = getAction(kind);
    // An effective defence in a tournament battle reports itself inactive and so gives no percent.
    if (action == nullptr || !action->isActive())
        return std::nullopt;
    return action->getPercent();
}

bool cActionsManager::hasHappyHoursFor(const std::string& purchaseKey) const
{
    const cHappyHoursAction* happyHours = getHappyHoursAction();
    return happyHours != nullptr && happyHours->getProductKey() == purchaseKey;
}

void createActionsManager()
{
    Engine::iFileManager* files = Engine::iFileManager::instance();
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    // openFile only probes for the file. Without the file the function returns quietly and leaves
    // any earlier manager in place.
    if (files == nullptr || resources == nullptr ||
        !files->openFile(cActionsManager::kFileName, Engine::fileAccessRead))
        return;
    std::string error;
    Engine::cXML* document = getWellFormedXml(cActionsManager::kFileName, error);
    if (document == nullptr) {
        Engine::debugPrintString(std::string("(WW) ") + cActionsManager::kFileName +
                                 ": not well-formed (" + error + "); no action runs");
        return;
    }
    auto* manager = new cActionsManager();
    // Owned by the manager from here on; its destructor releases it after the actions.
    manager->m_document = document;
    // The result is not checked. A file with no valid action still makes a manager, which answers
    // as if no promotion ran.
    manager->loadSettings(document);
    // The old manager is unregistered and deleted before the new one is published, so the
    // catalogue never points at a deleted manager.
    deleteActionsManager();
    g_actionsManager = manager;
    if (g_purchaseCatalog != nullptr)
        g_purchaseCatalog->setPromotions(g_actionsManager);
    driveActions();
}

void deleteActionsManager()
{
    // Unregistered before the delete, so the catalogue cannot ask a deleted manager.
    if (g_purchaseCatalog != nullptr)
        g_purchaseCatalog->setPromotions(nullptr);
    delete g_actionsManager;
    g_actionsManager = nullptr;
}

void driveActions()
{
    if (g_actionsManager != nullptr)
        g_actionsManager->updateActions();
}
