// The controller of the towers tab's upgrade page: the selected node's title,
// description and buy button, one sub-page per tower kind, and the nudge for
// new players: until the buy button has been pressed once it glows, shows its
// hint, and swallows presses elsewhere on the screen.
//
// The nudge never holds the player: presses outside pass while the buy
// button cannot be pressed (hidden, disabled because the stars are short or
// zero, the tab not on screen, another dialog above the shop).
#pragma once

#include "common/GlobalAccessors.h"
#include "common/SocialListener.h"
#include "ui/DialogsManager.h"

#include <memory>
#include <vector>

namespace Engine
{
class cXML;
}
class cPageTowerSub;
class cPriceButton;
class cTemplateDialog;
class guiManager;
class guiObject;
class guiText;

class cPageTower : public iBlockerScreen, public Social::iSocialListener<cShowDialogEvent>
{
  public:
    // The tower kinds a page can show (0 archer .. 3 mage).
    static constexpr unsigned kMaxSubPages = 4;
    static constexpr int kBuyButtonId = 1;
    // Hint "buy a tower upgrade".
    static constexpr int kBuyHint = 1;

    // holder: the widget that shows the page; the blocker works only while
    // it is visible. Null: always.
    explicit cPageTower(const Engine::cXML* pageXml, guiObject* holder = nullptr);
    cPageTower(const cPageTower&) = delete;
    cPageTower& operator=(const cPageTower&) = delete;
    ~cPageTower() override;

    // An index beyond the sub-pages is refused with a log line.
    void selectSubPage(unsigned index, bool immediate);
    void refreshInfo();
    void update(float dt);
    void draw();

    void onEvent(const cShowDialogEvent& event) override;
    void getAllowedRects(std::vector<Engine::cRect>& rects) override;
    bool isBlockerActive() override;

    unsigned getSelectedSubPage() const { return m_selected; }
    size_t getSubPageCount() const { return m_subPages.size(); }
    cPageTowerSub* getSubPage(unsigned index) const;
    cPriceButton* getBuyButton() const { return m_buyButton; }
    guiText* getInfoTitle() const { return m_infoTitle; }
    guiText* getInfoDescription() const { return m_infoDescription; }
    guiText* getInfoUnavailable() const { return m_infoUnavailable; }
    bool isRegistered() const { return m_registered; }

  private:
    void unregister();
    void showBuyHint();

    unsigned m_selected = 0;
    guiText* m_infoTitle = nullptr;
    guiText* m_infoDescription = nullptr;
    guiText* m_infoUnavailable = nullptr;
    cPriceButton* m_buyButton = nullptr;
    guiManager* m_manager;
    std::vector<std::unique_ptr<cPageTowerSub>> m_subPages;
    bool m_registered = false;
    guiObject* m_holder;
    // The dialog that was shown when the blocker started; it blocks only
    // while that dialog is the top one.
    cTemplateDialog* m_dialog = nullptr;
    // The shop was shown with the nudge on: the next update asks for the hint.
    bool m_buyHintDue = false;
};
