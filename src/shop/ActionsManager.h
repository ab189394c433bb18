// The actions manager: the timed promotions of the profile in use, created
// through the creator table from the settings file "actions/actions.xml"
// (one element per action, named by its kind name, with "condition" and
// "action" children). The file is read only when it exists: the shipped game
// has none, so no manager exists, no promotion runs and every caller, which
// tests the pointer, behaves as if none existed.
//
// The actions are driven at the moments a promotion can change, never per
// frame: at start-up once the profile is loaded, at the end of a mission and
// when the world map opens (driveActions). A change of profile configures the
// actions again from the new profile's values.
//
// The manager answers the purchase catalogue's questions about running
// promotions while it exists.
#pragma once

#include "shop/PurchaseCatalog.h"

#include <list>
#include <map>
#include <optional>
#include <string>

namespace Engine
{
class cXML;
}

class cBonusActionBase;
class cHappyHoursAction;

class cActionsManager : public iPurchasePromotions
{
  public:
    static constexpr const char* kFileName = "actions/actions.xml";

    cActionsManager() = default;
    cActionsManager(const cActionsManager&) = delete;
    cActionsManager& operator=(const cActionsManager&) = delete;
    // Deletes the actions listed for removal first, then every other one.
    ~cActionsManager() override;

    // Keeps the settings of every valid action of the document and creates
    // them (configure, load). An element of an unknown kind, a repeated kind,
    // or a negative, unreadable or non-finite number leaves that action out,
    // with one log line naming the file. False when none is left.
    bool loadSettings(const Engine::cXML* root, const std::string& fileName = kFileName);
    // Takes an action of its kind (a held one of the kind is deleted).
    void addAction(cBonusActionBase* action);
    // Null when no action of that kind is held.
    cBonusActionBase* getAction(int kind) const;
    cHappyHoursAction* getHappyHoursAction() const;
    // Configures the actions again from the settings read (the profile in use
    // changed).
    void recreateActions();
    // update() of each action in kind order; first re-creates the actions
    // when the profile in use is not the one they were configured for.
    void updateActions();

    std::optional<float> getActivePercent(eKind kind) const override;
    bool hasHappyHoursFor(const std::string& purchaseKey) const override;

  private:
    friend void createActionsManager();
    void deleteActions();

    std::map<int, cBonusActionBase*> m_actions;
    std::list<int> m_pendingRemovals;
    // Each valid action's settings element, by kind: the document read must
    // outlive the manager (the one of the file is held and released by it).
    std::map<int, const Engine::cXML*> m_settings;
    Engine::cXML* m_document = nullptr;
    std::string m_profileId;
};

// Null unless an actions file exists.
extern cActionsManager* g_actionsManager;

// Creates the manager when the data holds an actions file, hands it to the
// purchase catalogue and drives it once; otherwise nothing. A file that is not
// well-formed makes no manager (one log line): what was read before its error
// is no list of actions.
void createActionsManager();
void deleteActionsManager();
// updateActions of the manager, when there is one.
void driveActions();
