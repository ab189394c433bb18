// The two dialogs that advertise a running promotion when the player comes
// back from a battle to the world map:
//   the actions dialog ("actions/actions_dialog.xml"): the gold mine's offer,
//   a slider of real-money buy rows ("btn_buy" elements, with the row layout
//   of BuyWithRealMoney.h) and "bonus_text" whose "%percent_" becomes the
//   gold mine's percent;
//   the happy-hours dialog ("actions/happy_days_actions_dialog.xml"): one
//   product with its extra reward ("castle" and "magic" hold one icon element
//   per upgrade and spell, named by its type name; the reward's is added as
//   "icon"), the price ("price_text", its "%d"), an economy text, the percent
//   ("bonus_text") and the time left ("action_timer"). It closes itself when
//   its product is bought.
// Both close on "close" and delete themselves once closed. Without an
// actions manager (the shipped game) neither is ever shown after a battle.
#pragma once

#include "shop/TransactionsNotifier.h"
#include "ui/TemplateDialog.h"

#include <memory>
#include <string>

class cSlider;
class guiText;

inline constexpr const char* actionsDialogPath = "actions/actions_dialog.xml";
inline constexpr const char* happyHoursDialogPath = "actions/happy_days_actions_dialog.xml";

class cActionsDialog : public cTemplateDialog
{
  public:
    cActionsDialog();
    ~cActionsDialog() override;

    void draw() override;
    int update(float dt) override;
    void load(const Engine::cXML* node) override;
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;
    void show() override;

    cSlider* getSlider() const { return m_slider.get(); }

  private:
    std::unique_ptr<cSlider> m_slider;
};

class cHappyHoursActionDialog : public cTemplateDialog, public iTransactionObserver
{
  public:
    cHappyHoursActionDialog();
    ~cHappyHoursActionDialog() override;

    int update(float dt) override;
    void load(const Engine::cXML* node) override;
    void setActive(bool active) override;
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;
    void onTransaction(const std::string& purchaseKey) override;

    const std::u16string& getPriceText() const { return m_priceText; }

  private:
    void fillReward(const Engine::cXML* node);

    guiText* m_timerText = nullptr;
    std::u16string m_priceText;
};

// Each makes the dialog from its layout and shows it (deleted once closed).
cActionsDialog* showActionsDialog();
cHappyHoursActionDialog* showHappyHoursDialog();
// Once per profile, after a battle, while the gold mine runs.
void showActionsDialogAfterBattle();
// Once per mission, after a battle of a listed mission, while happy hours run.
void showHappyHoursDialogAfterBattle();
