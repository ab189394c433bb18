// The bank: a dialog of pages behind tabs (buying currency, converting,
// free offers, and in battles buying money and health). Screens that find
// the player short of stars or coins open it on a page. The shipped game
// creates no bank (there is no store to buy from), so g_bankDialog stays null
// and every caller tests it; a build with a store creates one from a layout
// whose page elements carry "trigger" (their tab button's name) and are named
// by the page names below. "close" closes it; a "tutorial_glow_effect" child
// shows the bank lesson's glow.
#pragma once

#include "ui/TemplateDialog.h"

#include <memory>
#include <string>

struct sTabGroup;
class cTutorial;

inline constexpr const char* bankBuyPage = "buy_page";
inline constexpr const char* bankConversionPage = "conversion_page";
inline constexpr const char* bankFreePage = "free_page";
inline constexpr const char* bankBuyMoneyPage = "buy_money_page";
inline constexpr const char* bankBuyHealthsPage = "buy_healths_page";
inline constexpr const char* bankNoAdsLabel = "no_ads";
inline constexpr const char* firstPaymentBanner = "first_payment_action_banner";
inline constexpr const char* goldMineBanner = "gold_mine_action_banner";

class cBankDialog : public cTemplateDialog
{
  public:
    // The bank's lesson: its glow shows until the free page was seen.
    static constexpr int kBankTutorial = 8;

    cBankDialog();
    ~cBankDialog() override;

    void load(const Engine::cXML* node) override;
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;
    int update(float dt) override;

    // Shows the dialog when hidden; a new page is selected, its tabs set for
    // the mode, reported ("show_bank", tab) and the lesson's glow set.
    void showPage(const std::string& pageName);
    // Battle tabs (money, health) in battle, the others elsewhere.
    void updateTabsForMode();
    // What the screens call when coins run short.
    virtual void open(const std::string& pageName, bool fromShortage);

    const std::string& getCurrentPage() const { return m_currentPage; }
    sTabGroup& getTabs() { return *m_tabs; }

  protected:
    // The bank lesson from the profile's tutorial manager (which completes it
    // when asked in this game: there is no free page to teach).
    virtual std::shared_ptr<cTutorial> findBankLesson();

  private:
    std::unique_ptr<sTabGroup> m_tabs;
    std::string m_currentPage;
};

// Null in the shipped game.
extern cBankDialog* g_bankDialog;
