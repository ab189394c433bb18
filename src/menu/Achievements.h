// The achievements views: the list of every achievement (from the main menu
// and from the uncollected-rewards dialog) and, on the world map after a
// battle, the dialog of completed achievements whose rewards wait, which
// collects them one star flight at a time and then opens the shop.
//
// Both listen to the event store: registering replays every stored event,
// which builds their rows, and later changes update them. A row is a
// configurable container laid out by the achievement's item in
// common/notifications.xml ("menu_notifications" or
// "uncollected_achievements", else the item "default"'s).
#pragma once

#include "events/EventActions.h"
#include "events/EventStorage.h"
#include "ui/Dialog.h"
#include "ui/TemplateDialog.h"

#include <memory>
#include <vector>

class cAchievementEventInfo;
class cFlyingEffect;
class guiList;

// The logic of one achievement row: fills it from its event, shows the
// "check_box" once the reward is collected, and collects on "get".
class cAchievementCommandHandler : public cActionForEvent
{
  public:
    // Remembers the row without installing itself; the creator installs it.
    cAchievementCommandHandler(cConfigurableGuiUnion* row, const cAchievementEventInfo& event);

    void handleCommand(const std::string& command) override;
    void setEvent(const cAchievementEventInfo& event);

    int getAchievementId() const { return m_achievementId; }

  private:
    int m_achievementId = 0;
};

class cAchievements : public cDialog, public iEventHandler
{
  public:
    static constexpr const char* kLayoutPath = "mainmenu/achievements_dialog.xml";

    cAchievements();
    ~cAchievements() override;

    // True once one of the dialog's buttons or the back key was pressed; the
    // opener deletes the dialog then.
    bool update(float dt) override;
    void onEventChanged(cEventInfo* event, int kind) override;

    guiList* getList() const { return m_list; }
    const std::vector<cConfigurableGuiUnion*>& getRows() const { return m_rows; }

  private:
    cConfigurableGuiUnion* findRow(int achievementId) const;

    guiList* m_list = nullptr;
    std::vector<cConfigurableGuiUnion*> m_rows;
};

class cUncollectedAchievements : public cTemplateDialog, public iEventHandler
{
  public:
    static constexpr const char* kLayoutPath = "mainmenu/uncollectedachievements.xml";

    cUncollectedAchievements();
    ~cUncollectedAchievements() override;

    // The clicked child's id, 0 for none.
    int update(float dt) override;
    void draw() override;
    void reload() override;
    void onEventChanged(cEventInfo* event, int kind) override;
    // The stars' flight is the dialog's own effect, not a widget.
    bool readsOwnElement(const std::string& elementName) const override;

    // A click on the child of that name; ignored while the rewards fly or the
    // full list is open.
    void onChildClicked(const std::string& name);
    // Closes at once and opens the shop.
    void continueToShop();

    // Every reward still to collect, stars and coins together: the dialog
    // closes when it reaches 0. Shown apart, each beside its own icon.
    int getTotal() const { return m_total; }
    int getStarsTotal() const { return m_starsTotal; }
    int getCoinsTotal() const { return m_coinsTotal; }
    bool isTakingAll() const { return m_takingAll; }
    cAchievements* getAchievementsDialog() const { return m_achievements.get(); }
    guiList* getList() const { return m_list; }

  private:
    void setTotalText();
    // The rows of the list in list order with their events.
    cAchievementEventInfo* rowEvent(guiObject* row) const;
    void collectNextReward();
    void dropFirstDoneRow();

    int m_total = 0;
    int m_starsTotal = 0;
    int m_coinsTotal = 0;
    bool m_totalsShown = false;
    bool m_takingAll = false;
    std::unique_ptr<cAchievements> m_achievements;
    std::unique_ptr<cFlyingEffect> m_starFlight;
    guiList* m_list = nullptr;
    Engine::cXML* m_layout = nullptr;
};

// The uncollected-rewards dialog when a reward waits; otherwise, when asked,
// the shop.
void openShopOrUncollectedAchievements(bool openShopOtherwise);
